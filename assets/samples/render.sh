#!/usr/bin/env bash
# Renders the 88 key samples and the button click into Resources/res/sounds.
# Source: the acoustic grand (program 0) of the FluidR3_GM soundfont, rendered
# by fluidsynth, shaped by sox, encoded by LAME. The results are committed, so
# this only runs when the sound should change.
set -euo pipefail
export LC_ALL=C

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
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
peakDb=-6
# VBR quality: clean on piano tones, and keeps all 88 notes well under 8 MB.
lameQuality=2
budgetBytes=8000000

"$root/tools/install-deps.sh" fluidsynth fluid-soundfont-gm sox lame
[ -r "$soundfont" ] || { echo "render.sh: soundfont $soundfont not found" >&2; exit 1; }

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

# A tempo of 480000 µs per quarter over 480 ticks makes one tick one millisecond.
noteTrack() {
    local note=$1 holdMs=$2 tailMs=$3
    vlq 0; byte 0xff; byte 0x51; byte 3; byte 0x07; byte 0x53; byte 0x00
    vlq 0; byte 0xc0; byte 0
    vlq 0; byte 0x90; byte "$note"; byte "$velocity"
    vlq "$holdMs"; byte 0x80; byte "$note"; byte 64
    vlq "$tailMs"; byte 0xff; byte 0x2f; byte 0
}

writeMidi() {
    local file=$1 note=$2 holdMs=$3 tailMs=$4
    noteTrack "$note" "$holdMs" "$tailMs" > "$file.track"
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

renderNote() {
    local note=$1 name=$2
    local ms; ms=$(lengthMs "$note")
    local seconds; seconds=$(awk -v ms="$ms" 'BEGIN { printf "%.3f", ms / 1000 }')
    writeMidi "$work/$name.mid" "$note" $((ms - releaseMs)) 1000
    fluidsynth -ni -q -r "$rate" -C 0 -O float -F "$work/$name.raw.wav" "$soundfont" "$work/$name.mid"
    # Normalise first so the silence threshold is relative to the note's own peak.
    sox -R -V1 "$work/$name.raw.wav" -b 16 "$work/$name.wav" \
        remix - gain -n silence 1 0 -60d trim 0 "$seconds" \
        fade h 0 "$seconds" "$fadeSeconds" gain -n "$peakDb"
    encode "$work/$name.wav" "$out/$name.mp3"
}

# A short soft tick: two partials with a fast exponential decay, softened on top.
renderClick() {
    sox -R -V1 -n -r "$rate" -c 1 -b 16 "$work/buttonEff.wav" \
        synth 0.05 sine 1250 synth 0.05 sine mix 2600 \
        fade l 0.0005 0.05 0.0495 lowpass 3500 gain -n -15
    encode "$work/buttonEff.wav" "$out/buttonEff.mp3"
}

# White key i (0-based) in MIDI: A0 and B0, then the C major scale from C1.
whiteNote() {
    local i=$1
    local -a steps=(0 2 4 5 7 9 11)
    if [ "$i" -lt 2 ]; then echo $((21 + 2 * i)); return; fi
    echo $((24 + 12 * ((i - 2) / 7) + steps[(i - 2) % 7]))
}

blackKeySlots=(0 2 3 5 6 7 9 10 12 13 14 16 17 19 20 21 23 24 26 27 28 30 31 33 34 35 37 38 40 41 42 44 45 47 48 49)

mkdir -p "$out"
for i in $(seq 0 51); do
    renderNote "$(whiteNote "$i")" "w_$((i + 1))"
done
for j in "${!blackKeySlots[@]}"; do
    renderNote $(($(whiteNote "${blackKeySlots[j]}") + 1)) "b_$((j + 1))"
done
renderClick

total=$(cat "$out"/w_*.mp3 "$out"/b_*.mp3 | wc -c)
echo "render.sh: 88 samples, $total bytes"
if [ "$total" -ge "$budgetBytes" ]; then
    echo "render.sh: samples exceed the budget of $budgetBytes bytes" >&2
    exit 1
fi
