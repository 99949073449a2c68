/*
 * Runs one MidiTake at a time, stamping each event with the recording's clock; without a take,
 * events are ignored.
 */
#include "host/desktop/midi/MidiTakeRecorder.h"

#include "stage/platform/Log.h"

bool MidiTakeRecorder::start(const std::string& takePath, Clock takeClock) {
    stop();
    path = takePath;
    clock = std::move(takeClock);
    failed = false;
    take = std::make_unique<MidiTake>();
    if (take->create(path)) return true;
    // Comes before the reset because fail() reads the reason from the take.
    fail();
    take.reset();
    return false;
}

void MidiTakeRecorder::stop() {
    if (!take) return;
    // The clock is read once more here, so it must still be callable when the recording stops.
    if (!take->finish(clock())) fail();
    take.reset();
}

void MidiTakeRecorder::flush() {
    if (take && !take->flush()) fail();
}

void MidiTakeRecorder::noteOn(int note, int velocity) {
    if (take) take->noteOn(clock(), note, velocity);
}

void MidiTakeRecorder::noteOff(int note) {
    if (take) take->noteOff(clock(), note);
}

void MidiTakeRecorder::sustain(bool held) {
    if (take) take->sustain(clock(), held);
}

void MidiTakeRecorder::fail() {
    // After a write error every later flush() fails too, which would otherwise repeat the report
    // each frame.
    if (failed) return;
    failed = true;
    const std::string& why = take->getFailure();
    stage::logWarning("MIDI: the take \"%s\" could not be written: %s", path.c_str(), why.c_str());
    if (failureHandler) failureHandler(why);
}
