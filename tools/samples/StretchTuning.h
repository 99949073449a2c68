#pragma once
// Where a tuner sets each key of a grand against equal temperament at A4 = 440 Hz, in
// cents of its fundamental: a stiff string's partials lie sharp of the harmonic series,
// so octaves tuned beat-free to them come out wider than 2:1, more so the farther from
// the middle, flat in the bass and sharp in the treble (the Railsback curve). One smooth
// curve, flat at A4, within a few cents from C3 to C6, steepening towards both ends.
class StretchTuning {
public:
    static constexpr double kCentsAtA0 = -20;
    static constexpr double kCentsAtC8 = +26;

    static double centsAt(int midiNote);
};
