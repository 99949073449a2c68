/*
 * Opens one MIDI client, on ALSA or JACK, and moves notes both ways through it. Arriving bytes
 * reach receive(), which parses them into a queue under queueMutex and then calls the arrival
 * hook; takeMessages() empties that queue. Outgoing notes are checked against sentNotes, one set
 * for each channel, so that close() can end what still sounds before the client is dropped.
 */
#include "host/desktop/midi/MidiPorts.h"

#include "host/desktop/midi/AlsaMidiClient.h"
#include "host/desktop/midi/JackMidiClient.h"
#include "host/desktop/midi/MidiVoices.h"
#include "stage/platform/Log.h"

namespace {

constexpr uint8_t kNoteOn = 0x90;
constexpr uint8_t kNoteOff = 0x80;

const char* systemsTried(MidiPorts::System system) {
    switch (system) {
        case MidiPorts::System::Alsa: return "ALSA sequencer";
        case MidiPorts::System::Jack: return "JACK server";
        default: return "ALSA sequencer or JACK server";
    }
}

}  // namespace

MidiPorts::MidiPorts() = default;

MidiPorts::~MidiPorts() { close(); }

bool MidiPorts::open(const Settings& settings, ArrivalHook onArrival) {
    // The old client must still exist here, since its remaining note offs go out through it; the
    // hook is replaced only afterwards.
    close();
    arrivalHook = std::move(onArrival);
    auto receiver = [this](const uint8_t* bytes, size_t size) { receive(bytes, size); };
    // A null client leads on to the next system. Default with jackAudio tries JACK, then ALSA;
    // Default without it tries ALSA, then JACK; Alsa and Jack try only their own, even when
    // jackAudio is set.
    const bool jackFirst =
        settings.system == System::Jack || (settings.jackAudio && settings.system == System::Default);
    if (jackFirst) client = openJack(settings, receiver);
    if (!client && settings.system != System::Jack) client = AlsaMidiClient::open(receiver);
    if (!client && !jackFirst && settings.system != System::Alsa) client = openJack(settings, receiver);
    if (!client) {
        stage::logPrint(stage::LogPriority::Warn, "MIDI", "found no %s; playing on without MIDI",
                        systemsTried(settings.system));
        return false;
    }
    stage::logPrint(stage::LogPriority::Info, "MIDI", "client \"%s\" open with ports \"in\" and \"out\"",
                    MidiClient::kName);
    client->connectMatching(settings.inputMatch, settings.outputMatch);
    return true;
}

std::unique_ptr<MidiClient> MidiPorts::openJack(const Settings& settings, const MidiClient::Receiver& receiver) {
    if (settings.jackAudio) return JackMidiClient::attach(*settings.jackAudio, receiver, settings.voices);
    return JackMidiClient::open(receiver);
}

void MidiPorts::close() {
    if (!client) return;
    // With the system gone there is nobody to send the note offs to, nor to wait for.
    const bool reachable = !client->hasStopped();
    for (int channel = 0; channel < int(sentNotes.size()); ++channel)
        sentNotes[size_t(channel)].releaseAll([this, channel, reachable](int note) {
            if (reachable) send(kNoteOff, channel, note, 0);
        });
    if (reachable) client->flush();
    client.reset();
}

void MidiPorts::receive(const uint8_t* bytes, size_t size) {
    {
        std::lock_guard lock(queueMutex);
        // The parser keeps a half-read message between calls, so it needs the lock as much as the
        // queue does.
        parser.feed(bytes, size, queue);
    }
    // Called with the lock released, so a hook may call takeMessages() without deadlocking.
    if (arrivalHook) arrivalHook();
}

void MidiPorts::takeMessages(std::vector<MidiMessage>& messages) {
    std::lock_guard lock(queueMutex);
    messages.insert(messages.end(), queue.begin(), queue.end());
    queue.clear();
}

void MidiPorts::sendNoteOn(int note, int velocity, int channel) {
    if (client && channel >= 0 && channel < int(sentNotes.size()) && sentNotes[size_t(channel)].press(note))
        send(kNoteOn, channel, note, velocity);
}

void MidiPorts::sendNoteOff(int note, int channel) {
    if (client && channel >= 0 && channel < int(sentNotes.size()) && sentNotes[size_t(channel)].release(note))
        send(kNoteOff, channel, note, 0);
}

void MidiPorts::send(uint8_t status, int channel, int note, int velocity) {
    // The channel fills the status byte's low four bits: a note on for channel 2 is 0x90 | 2 =
    // 0x92. Both callers have checked the range 0..15, which keeps the kind bits intact.
    const uint8_t message[] = {uint8_t(status | channel), uint8_t(note), uint8_t(velocity)};
    client->send(message, sizeof message);
}
