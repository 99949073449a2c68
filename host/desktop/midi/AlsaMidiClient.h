#pragma once
// The client on the ALSA sequencer, through RtMidi (which makes one sequencer client for
// each direction, both named "Glissando").
#include <memory>
#include <vector>

#include "host/desktop/midi/MidiClient.h"

class RtMidiIn;
class RtMidiOut;

class AlsaMidiClient : public MidiClient {
public:
    // Null when there is no ALSA sequencer (logged at debug level only: the caller says it).
    static std::unique_ptr<AlsaMidiClient> open(Receiver receiver);
    ~AlsaMidiClient() override;

    void send(const uint8_t* bytes, size_t size) override;
    void connectMatching(const std::string& inputMatch, const std::string& outputMatch) override;

private:
    AlsaMidiClient() = default;
    static void receive(double timeStamp, std::vector<unsigned char>* bytes, void* self);

    Receiver receiver;
    std::unique_ptr<RtMidiIn> in;
    std::unique_ptr<RtMidiOut> out;
};
