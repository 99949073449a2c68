#pragma once
// Evens a recorded note's tone with its neighbours', as a piano technician voices the
// hammers: the source was sampled every few keys, and each sample's colour and decay
// carry over the keys it was stretched across, so neighbours a zone apart jump. Three
// controls, each set per key by the render's plan:
//   - the fundamental, raised or lowered by a peaking filter (Q 1.4) at the key's pitch;
//   - the brightness, a high shelf from four times the key's pitch (from 1.5 times where
//     that would lie above 12 kHz);
//   - the first fall, made faster (or slower) by `fallDbPerSecond` from the start of the
//     note until `fallSeconds`, after which the note decays as it was recorded.
#include "tools/samples/MonoSound.h"

class KeyVoicing {
public:
    double fundamentalDb = 0;
    double brightnessDb = 0;
    double fallDbPerSecond = 0;
    double fallSeconds = 0;

    MonoSound applied(const MonoSound& note, double pitchHz) const;
};
