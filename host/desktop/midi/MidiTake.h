#pragma once
// The notes of one recording, written to their Standard MIDI File as they are played
// (format 0: one track, a tempo of 120 beats a minute at 1000 ticks a beat, half a
// millisecond a tick). After every flush the file is whole, its track closed and its
// length right, so a program killed mid-take leaves a file readers open, holding the
// notes up to its last flush; repair() then ends the notes it left sounding. What is
// flushed reaches the disk about a second behind (FileSyncer), and the whole file once
// it is finished or repaired, so a power cut costs no more than that. The file is
// created exclusively and locked (flock) while the take runs, so no other program
// repairs or takes it meanwhile.
#include <array>
#include <cstdint>
#include <string>

#include "host/desktop/midi/HeldNotes.h"

class MidiTake {
public:
    MidiTake() = default;
    ~MidiTake();
    MidiTake(const MidiTake&) = delete;
    MidiTake& operator=(const MidiTake&) = delete;

    // Creates the file, empty track and all, never over a file of that name. False when
    // it cannot (getFailure() says why).
    bool create(const std::string& path);

    // `seconds` since the take began; events come in time order and wait for flush().
    void noteOn(double seconds, int note, int velocity);
    // A note lasts at least one tick; a note off with no note on before it is left out.
    void noteOff(double seconds, int note);
    // The sustain pedal (controller 64), down or up.
    void sustain(double seconds, bool held);

    // Writes what came since the last flush. False once a write has failed.
    bool flush();
    // Ends the notes still on and the pedal at `seconds`, where the track ends too, and
    // closes the file. False when the file could not be completed.
    bool finish(double seconds);
    bool isOpen() const { return fd >= 0; }
    // Why creating or writing failed, in the system's words ("No space left on device").
    const std::string& getFailure() const { return failure; }

    enum class Repair { Whole, Completed, InUse, Unreadable };
    // Completes a file a killed take left: its last whole event kept, every note and the
    // pedal still on ended, and the track closed at `seconds` (or at its last event, if
    // later). A file that a take still writes is left alone (InUse).
    static Repair repair(const std::string& path, double seconds);

private:
    void add(double seconds, uint8_t status, int data1, int data2);
    void endEverything(double seconds);
    bool writePending();
    bool writeAt(const std::string& bytes, uint64_t offset);

    int fd = -1;         // owned
    int syncWatch = -1;  // the FileSyncer's, while the file is written
    std::string path;
    std::string pending;                  // events not yet in the file
    uint32_t lastTick = 0;                // of the last event added
    uint64_t endOfTrackAt = 0;            // where the file's closing event begins
    std::array<uint32_t, 128> onTicks{};  // the tick of each note's last note on
    HeldNotes held;
    bool pedalDown = false;
    std::string failure;
};
