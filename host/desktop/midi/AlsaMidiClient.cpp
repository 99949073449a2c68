#include "host/desktop/midi/AlsaMidiClient.h"

#include <RtMidi.h>
#include <unistd.h>

#include "stage/platform/Log.h"

namespace {

constexpr const char* kLogTag = "MIDI";
constexpr unsigned kQueueLimit = 1024;

// RtMidi reports problems through this, instead of printing them or throwing.
void logError(RtMidiError::Type, const std::string& text, void*) {
    stage::logPrint(stage::LogPriority::Warn, kLogTag, "%s", text.c_str());
}

// Ports of our own client are left out: "out" would otherwise match our own "out".
template <class Port>
void connectFirst(Port& port, const std::string& match, const char* ourPortName) {
    if (match.empty()) return;
    const std::string ownPrefix = std::string(MidiClient::kName) + ":";
    for (unsigned i = 0; i < port.getPortCount(); ++i) {
        std::string name = port.getPortName(i);
        if (name.rfind(ownPrefix, 0) == 0 || name.find(match) == std::string::npos) continue;
        port.openPort(i, ourPortName);
        stage::logPrint(stage::LogPriority::Info, kLogTag, "connected to \"%s\"", name.c_str());
        return;
    }
    stage::logPrint(stage::LogPriority::Warn, kLogTag, "no port whose name contains \"%s\"", match.c_str());
}

}  // namespace

std::unique_ptr<AlsaMidiClient> AlsaMidiClient::open(Receiver receiver) {
    // Without the sequencer's device, ALSA and RtMidi would each print their complaint
    // to the terminal before RtMidi gave up; the caller's one warning says it all.
    if (::access("/dev/snd/seq", R_OK | W_OK) != 0) return nullptr;
    std::unique_ptr<AlsaMidiClient> client(new AlsaMidiClient());
    client->receiver = std::move(receiver);
    try {
        client->in = std::make_unique<RtMidiIn>(RtMidi::LINUX_ALSA, kName, kQueueLimit);
        client->in->setErrorCallback(logError);
        client->in->setCallback(receive, client.get());
        client->in->openVirtualPort("in");
        client->out = std::make_unique<RtMidiOut>(RtMidi::LINUX_ALSA, kName);
        client->out->setErrorCallback(logError);
        client->out->openVirtualPort("out");
    } catch (const RtMidiError& error) {
        stage::logPrint(stage::LogPriority::Debug, kLogTag, "%s", error.getMessage().c_str());
        return nullptr;
    }
    return client;
}

AlsaMidiClient::~AlsaMidiClient() = default;

void AlsaMidiClient::receive(double, std::vector<unsigned char>* bytes, void* self) {
    static_cast<AlsaMidiClient*>(self)->receiver(bytes->data(), bytes->size());
}

void AlsaMidiClient::send(const uint8_t* bytes, size_t size) { out->sendMessage(bytes, size); }

void AlsaMidiClient::connectMatching(const std::string& inputMatch, const std::string& outputMatch) {
    connectFirst(*in, inputMatch, "in");
    connectFirst(*out, outputMatch, "out");
}
