#!/usr/bin/env bash
# Renders the 88 key samples and the button click into Resources/res/sounds.
# Source: the grand piano (program 0) of the MuseScore General soundfont (package
# musescore-general-soundfont; its piano is a public-domain recording), rendered dry by
# fluidsynth, shaped by KeySampleTool, encoded by LAME. The results are committed, so
# this only runs when the sound should change. It installs what it needs itself:
#   render.sh [KeySampleTool]   (default: build/tools/KeySampleTool, as `make samples` builds it)
# RENDER_WORK=DIR keeps the work (raw renders, plan, last pass) in DIR; with RENDER_KEEP_RAW=1
# as well, a run reuses the raw renders found there and only shapes and measures again.
#
# Each note is rendered once, held with no release, long enough to ring out. Then, in
# passes, KeySampleTool folds each into one channel without cancelling what either
# microphone heard, retunes it by resampling, cuts it where its natural decay has fallen
# 46 dB below its loudest stretch (the lowest octave no sooner than 20 s), voices it towards the colour and
# sustain of its neighbours (tools/samples/KeyVoicing.h) and sets its peak; LAME encodes it; and the
# tool measures every encoded note (the content test's measurement, see
# tools/samples/KeySampleMeter.h) and plans each note's retuning and level for the next
# pass, until every note sits on the stretched tuning curve of tools/samples/StretchTuning.h,
# on one straight loudness line that falls gently towards the treble, and near its voicing's aims.
#
# assets/samples/channels.txt keeps what the fold did to each key and the level and
# fundamental of the louder channel at the sample's own gain, which the content test
# holds the mono files to.
set -euo pipefail
export LC_ALL=C

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
tool=${1:-$root/build/tools/KeySampleTool}
out=$root/Resources/res/sounds
soundfont=/usr/share/sounds/sf3/MuseScore_General.sf3
rate=48000
velocity=100
# Held this long: long enough that every note falls 46 dB below its loudest stretch before the
# render ends.
bassSeconds=60
topSeconds=16
# The first pass peaks every note here; the plan moves each from there.
firstPeakDb=-6
# VBR quality: transparent on piano tones at a modest size.
lameQuality=4
budgetBytes=12000000
mostPasses=10
jobs=8

"$root/tools/install-deps.sh" fluidsynth musescore-general-soundfont sox lame
[ -r "$soundfont" ] || { echo "render.sh: soundfont $soundfont not found" >&2; exit 1; }
[ -x "$tool" ] || { echo "render.sh: $tool not found (make samples builds it)" >&2; exit 1; }

work=${RENDER_WORK:-$(mktemp -d)}
[ -n "${RENDER_WORK:-}" ] || trap 'rm -rf "$work"' EXIT

byte() { printf "\\$(printf %03o "$1")"; }

bytes32() { byte $(($1 >> 24 & 255)); byte $(($1 >> 16 & 255)); byte $(($1 >> 8 & 255)); byte $(($1 & 255)); }

# MIDI variable-length quantity: 7 bits a byte, high bit set on all but the last.
vlq() {
    local value=$1
    local -a groups=($((value & 127)))
    value=$((value >> 7))
    while [ "$value" -gt 0 ]; do
        groups=($((value & 127 | 128)) "${groups[@]}")
        value=$((value >> 7))
    done
    for g in "${groups[@]}"; do byte "$g"; done
}

# A tempo of 480000 µs per quarter over 480 ticks makes one tick one millisecond. The note
# is held to the end of the track, so it only decays.
noteTrack() {
    local note=$1 holdMs=$2
    vlq 0; byte 0xff; byte 0x51; byte 3; byte 0x07; byte 0x53; byte 0x00
    vlq 0; byte 0xc0; byte 0
    vlq 0; byte 0x90; byte "$note"; byte "$velocity"
    vlq "$holdMs"; byte 0xff; byte 0x2f; byte 0
}

writeMidi() {
    local file=$1
    shift
    noteTrack "$@" > "$file.track"
    {
        printf 'MThd'; bytes32 6; byte 0; byte 0; byte 0; byte 1; byte 0x01; byte 0xe0
        printf 'MTrk'; bytes32 "$(stat -c %s "$file.track")"
        cat "$file.track"
    } > "$file"
}

holdMs() {
    awk -v n="$1" -v bass="$bassSeconds" -v top="$topSeconds" \
        'BEGIN { printf "%d", 1000 * bass * (top / bass) ^ ((n - 21) / 87) + 0.5 }'
}

encode() {
    lame --quiet --noreplaygain -m m -V "$lameQuality" "$1" "$2"
}

# `$1 ARGS...` for each line of standard input's words, $jobs at a time.
inParallel() {
    local command=$1
    local -a running=()
    while read -r -a words; do
        "$command" "${words[@]}" < /dev/null &
        running+=($!)
        if [ ${#running[@]} -eq "$jobs" ]; then
            for pid in "${running[@]}"; do wait "$pid"; done
            running=()
        fi
    done
    for pid in "${running[@]}"; do wait "$pid"; done
}

# One key's note into $work/raw/NAME.raw: 32-bit float stereo, no reverb or chorus.
renderRaw() {
    local file=$1 note=$2
    local name=${file%.mp3}
    writeMidi "$work/raw/$name.mid" "$note" "$(holdMs "$note")"
    fluidsynth -ni -q -r "$rate" -R 0 -C 0 -T raw -O float -F "$work/raw/$name.raw" "$soundfont" "$work/raw/$name.mid"
}

encodeKey() {
    local name=${1%.mp3}
    encode "$work/pass/$name.wav" "$work/pass/$name.mp3"
}

# A short soft tick: two partials with a fast exponential decay, softened on top.
renderClick() {
    sox -R -V1 -n -r "$rate" -c 1 -b 16 "$work/buttonEff.wav" \
        synth 0.05 sine 1250 synth 0.05 sine mix 2600 \
        fade l 0.0005 0.05 0.0495 lowpass 3500 gain -n -15
    lame --quiet --noreplaygain -m m -V 2 "$work/buttonEff.wav" "$out/buttonEff.mp3"
}

mkdir -p "$work/raw"
"$tool" keys > "$work/keys"
[ -n "${RENDER_KEEP_RAW:-}" ] && [ -n "$(ls "$work/raw"/*.raw 2>/dev/null)" ] || inParallel renderRaw < "$work/keys"
awk -v peak="$firstPeakDb" '{ print $1, $2, 0, peak }' "$work/keys" > "$work/plan"
converged=
for pass in $(seq 1 "$mostPasses"); do
    rm -rf "$work/pass"
    mkdir -p "$work/pass"
    "$tool" shape "$work/raw" "$work/plan" "$work/pass" > "$work/channels"
    inParallel encodeKey < "$work/keys"
    echo "render.sh: pass $pass: $("$tool" measure "$work/pass" | tail -n 3 | head -n 2 | tr '\n' ' ')"
    status=0
    "$tool" plan "$work/pass" "$work/plan" > "$work/next" || status=$?
    [ "$status" -le 1 ] || exit 1
    if [ "$status" -eq 0 ]; then
        converged=yes
        break
    fi
    mv "$work/next" "$work/plan"
done
[ -n "$converged" ] || { echo "render.sh: tuning and levels did not settle in $mostPasses passes" >&2; exit 1; }

mkdir -p "$out"
cp "$work/pass"/*.mp3 "$out"/
{
    echo "# file note angleDegrees lagFrames levelLossDb fundamentalLossDb plainMeanLossDb louderLevelDb louderFundamentalDb"
    cat "$work/channels"
} > "$here/channels.txt"
renderClick
"$tool" measure "$out"

total=$(cat "$out"/w_*.mp3 "$out"/b_*.mp3 | wc -c)
echo "render.sh: 88 samples, $total bytes"
if [ "$total" -ge "$budgetBytes" ]; then
    echo "render.sh: samples exceed the budget of $budgetBytes bytes" >&2
    exit 1
fi
