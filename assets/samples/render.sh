#!/usr/bin/env bash
# Renders the 88 key samples and the button click into Resources/res/sounds.
# Source: the acoustic grand (program 0) of the FluidR3_GM soundfont, rendered
# by fluidsynth, shaped by sox, encoded by LAME. The results are committed, so
# this only runs when the sound should change.
#
# The soundfont's zones are out of tune with each other and uneven in level, so the
# keyboard is rendered in passes: KeySampleTool measures every encoded note (pitch of
# the fundamental partial, RMS of the first 0.4 s; see tools/samples/KeySampleMeter.h,
# the same measurement the content test makes) and plans each note's pitch bend and
# level for the next pass, until every note sits on equal temperament at A4 = 440 Hz and
# on one straight loudness line that falls gently towards the treble.
#   render.sh [KeySampleTool]   (default: build/tools/KeySampleTool, as `make samples` builds it)
set -euo pipefail
export LC_ALL=C

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
tool=${1:-$root/build/tools/KeySampleTool}
out=$root/Resources/res/sounds
soundfont=/usr/share/sounds/sf2/FluidR3_GM.sf2
rate=48000
velocity=100
# Lengths fall geometrically from the bass to the top, as a piano's decay does.
bassSeconds=10.0
topSeconds=2.5
# The damper falls this long before the end, so the release is heard and not cut.
releaseMs=600
fadeSeconds=0.12
# The first pass peaks every note here; the plan moves each from there.
firstPeakDb=-6
# VBR quality: clean on piano tones, and keeps all 88 notes well under 8 MB.
lameQuality=2
budgetBytes=8000000
mostPasses=6
jobs=8

"$root/tools/install-deps.sh" fluidsynth fluid-soundfont-gm sox lame
[ -r "$soundfont" ] || { echo "render.sh: soundfont $soundfont not found" >&2; exit 1; }
[ -x "$tool" ] || { echo "render.sh: $tool not found (make samples builds it)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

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

# The wheel's 14 bits span ±2 semitones (fluidsynth's default bend range) around 8192.
# fluidsynth turns pitch into a frequency in whole cents, so a note lands within half a
# cent of its bend, and a correction smaller than that changes nothing.
bendValue() {
    awk -v cents="$1" 'BEGIN { v = int(8192 + cents * 8192 / 200 + 0.5); print (v < 0 ? 0 : v > 16383 ? 16383 : v) }'
}

# A tempo of 480000 µs per quarter over 480 ticks makes one tick one millisecond.
noteTrack() {
    local note=$1 holdMs=$2 tailMs=$3 bend=$4
    vlq 0; byte 0xff; byte 0x51; byte 3; byte 0x07; byte 0x53; byte 0x00
    vlq 0; byte 0xc0; byte 0
    vlq 0; byte 0xe0; byte $((bend & 127)); byte $((bend >> 7))
    vlq 0; byte 0x90; byte "$note"; byte "$velocity"
    vlq "$holdMs"; byte 0x80; byte "$note"; byte 64
    vlq "$tailMs"; byte 0xff; byte 0x2f; byte 0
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

lengthMs() {
    awk -v n="$1" -v bass="$bassSeconds" -v top="$topSeconds" \
        'BEGIN { printf "%d", 1000 * bass * (top / bass) ^ ((n - 21) / 87) + 0.5 }'
}

encode() {
    lame --quiet --noreplaygain -m m --resample 48 -V "$lameQuality" "$1" "$2"
}

# One key into $folder/$file: its note bent by $bendCents and peaking at $peakDb.
renderNote() {
    local folder=$1 file=$2 note=$3 bendCents=$4 peakDb=$5
    local name=${file%.mp3}
    local ms; ms=$(lengthMs "$note")
    local seconds; seconds=$(awk -v ms="$ms" 'BEGIN { printf "%.3f", ms / 1000 }')
    writeMidi "$work/$name.mid" "$note" $((ms - releaseMs)) 1000 "$(bendValue "$bendCents")"
    fluidsynth -ni -q -r "$rate" -C 0 -O float -F "$work/$name.raw.wav" "$soundfont" "$work/$name.mid"
    # Normalise first so the silence threshold is relative to the note's own peak; at
    # -50 dB the file starts within a few samples of the 1 % onset the content test reads.
    sox -R -V1 "$work/$name.raw.wav" -b 16 "$work/$name.wav" \
        remix - gain -n silence 1 0 -50d trim 0 "$seconds" \
        fade h 0 "$seconds" "$fadeSeconds" gain -n "$peakDb"
    encode "$work/$name.wav" "$folder/$file"
}

# Every key of the plan (lines: file note bendCents peakDb) into $1, $jobs at a time.
renderPass() {
    local folder=$1 plan=$2
    local -a running=()
    mkdir -p "$folder"
    while read -r file note bendCents peakDb; do
        renderNote "$folder" "$file" "$note" "$bendCents" "$peakDb" < /dev/null &
        running+=($!)
        if [ ${#running[@]} -eq "$jobs" ]; then
            for pid in "${running[@]}"; do wait "$pid"; done
            running=()
        fi
    done < "$plan"
    for pid in "${running[@]}"; do wait "$pid"; done
}

# A short soft tick: two partials with a fast exponential decay, softened on top.
renderClick() {
    sox -R -V1 -n -r "$rate" -c 1 -b 16 "$work/buttonEff.wav" \
        synth 0.05 sine 1250 synth 0.05 sine mix 2600 \
        fade l 0.0005 0.05 0.0495 lowpass 3500 gain -n -15
    encode "$work/buttonEff.wav" "$out/buttonEff.mp3"
}

"$tool" keys | awk -v peak="$firstPeakDb" '{ print $1, $2, 0, peak }' > "$work/plan"
converged=
for pass in $(seq 1 "$mostPasses"); do
    rm -rf "$work/pass"
    renderPass "$work/pass" "$work/plan"
    echo "render.sh: pass $pass: $("$tool" measure "$work/pass" | tail -n 1)"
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
renderClick
"$tool" measure "$out"

total=$(cat "$out"/w_*.mp3 "$out"/b_*.mp3 | wc -c)
echo "render.sh: 88 samples, $total bytes"
if [ "$total" -ge "$budgetBytes" ]; then
    echo "render.sh: samples exceed the budget of $budgetBytes bytes" >&2
    exit 1
fi
