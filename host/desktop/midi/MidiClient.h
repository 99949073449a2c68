#pragma once
// The program's client in one MIDI system, with its input port "in" and output port
// "out". What arrives at "in" goes to the receiver, on the system's own thread, as the
// bytes of one event at a time.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

class MidiClient {
public:
    using Receiver = std::function<void(const uint8_t* bytes, size_t size)>;

    static constexpr const char* kName = "Glissando";

    virtual ~MidiClient() = default;
    // Main thread: one message out of "out", sent at once.
    virtual void send(const uint8_t* bytes, size_t size) = 0;
    // Also connects "in" to the first other port whose name contains `inputMatch`, and
    // "out" to the first that contains `outputMatch` ("" for none); one not found is
    // logged and the virtual port stays.
    virtual void connectMatching(const std::string& inputMatch, const std::string& outputMatch) = 0;
    // Sees what was sent reach the system before the client goes.
    virtual void flush() {}
    // The MIDI system went away under the client (a JACK server that stopped): nothing
    // arrives any more, and what is sent goes nowhere.
    virtual bool hasStopped() const { return false; }
};
