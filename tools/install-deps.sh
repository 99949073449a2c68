#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the program need, when missing.
# As root directly, otherwise through sudo; the command is printed before it runs.
set -euo pipefail

packages=(
    g++ cmake ninja-build pkg-config make dpkg-dev file
    libsdl2-dev libsdl2-mixer-dev libsdl2-image-dev libjpeg-dev libsdl2-ttf-dev libfontconfig-dev libx11-dev
    jackd2 libjack-jackd2-dev librtmidi-dev python3-mido
    libmp3lame-dev libmpg123-dev nlohmann-json3-dev libpugixml-dev libstb-dev
    fonts-liberation fonts-wqy-microhei
    openjdk-17-jdk-headless
    libgtest-dev libgmock-dev googletest libbenchmark-dev
    xvfb xauth
    "$@"
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
run() { echo "+ $*"; "$@"; }
export DEBIAN_FRONTEND=noninteractive
run "${sudo[@]}" apt-get update -qq
run "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
