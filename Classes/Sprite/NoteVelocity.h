#pragma once
// How loud a note from outside plays: its velocity 127 at the full level every touch
// has, 1 about 40 dB below, evenly in decibels between, as loudness is heard.
class NoteVelocity {
public:
    static constexpr float kSoftestDecibels = -40;

    // The sound player's gain for a velocity; velocities beyond 1..127 count as the
    // nearest end.
    static float getGain(int velocity);
    // The velocity a gain comes from, 1..127; gains beyond the curve count as its ends.
    static int getVelocity(float gain);
};
