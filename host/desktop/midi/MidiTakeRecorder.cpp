/*
 * Holds at most one running take, which start opens, the note calls fill and stop writes out;
 * notes outside a take are dropped.
 */
#include "host/desktop/midi/MidiTakeRecorder.h"

#include "stage/platform/Log.h"

void MidiTakeRecorder::start(const std::string& takePath, Clock takeClock) {
    // Comes first because a take still running must end on its own clock and path, both replaced
    // below.
    stop();
    take.emplace();
    path = takePath;
    clock = std::move(takeClock);
}

void MidiTakeRecorder::stop() {
    if (!take) return;
    take->releaseAll(clock());
    if (!take->write(path)) stage::logWarning("MIDI: the take \"%s\" could not be written", path.c_str());
    take.reset();
}

void MidiTakeRecorder::noteOn(int note, int velocity) {
    if (take) take->noteOn(clock(), note, velocity);
}

void MidiTakeRecorder::noteOff(int note) {
    if (take) take->noteOff(clock(), note);
}
