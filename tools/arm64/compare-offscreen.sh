#!/usr/bin/env bash
# Plays tools/arm64/glide-and-chord.script offscreen with the x86 program and with the
# arm64 one under qemu, each from an empty data folder, and compares their sound mix
# (within 1 LSB) and their screenshot (pixel for pixel).
#   tools/arm64/compare-offscreen.sh NATIVE_BUILD ARM64_BUILD
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
native=$(realpath "$1")/host/desktop/glissando
arm64=$(realpath "$2")/host/desktop/glissando
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One run in a folder of its own: the screenshot lands beside the script.
play() {
    local folder=$work/$1
    shift
    mkdir -p "$folder"
    cp "$here/glide-and-chord.script" "$folder/"
    "$@" --offscreen --fast --script "$folder/glide-and-chord.script" --audio-out "$folder/mix.wav" \
        --data-dir "$folder/data" 2>"$folder/log.txt" || { cat "$folder/log.txt" >&2; return 1; }
}

play x86 "$native"
start=$(date +%s)
JAVA_HOME=/usr/lib/jvm/java-17-openjdk-arm64 play arm64 qemu-aarch64-static "$arm64"
echo "arm64 run under qemu: $(($(date +%s) - start)) s"
/usr/bin/python3 "$here/compare-runs.py" "$work/x86/mix.wav" "$work/arm64/mix.wav" \
    "$work/x86/chord.png" "$work/arm64/chord.png"
