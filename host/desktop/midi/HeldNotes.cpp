/*
 * Counts presses per note: pressing 60 twice takes two release() calls, or makes releaseAll() call
 * end(60) twice, lowering the count only after each call returns.
 */
#include "host/desktop/midi/HeldNotes.h"

bool HeldNotes::press(int note) {
    if (note < 0 || note >= int(counts.size())) return false;
    ++counts[size_t(note)];
    return true;
}

bool HeldNotes::release(int note) {
    if (note < 0 || note >= int(counts.size()) || counts[size_t(note)] == 0) return false;
    --counts[size_t(note)];
    return true;
}

void HeldNotes::releaseAll(const std::function<void(int note)>& end) {
    for (size_t note = 0; note < counts.size(); ++note)
        for (; counts[note] > 0; --counts[note]) end(int(note));
}
