#include "host/desktop/midi/MidiTake.h"

#include <algorithm>
#include <cmath>

#include "stage/platform/FileLocator.h"

namespace {

constexpr uint16_t kTicksPerBeat = 1000;
constexpr uint32_t kMicrosecondsPerBeat = 500000;
constexpr double kTicksPerSecond = kTicksPerBeat * 1e6 / kMicrosecondsPerBeat;
constexpr uint8_t kNoteOn = 0x90;
constexpr uint8_t kNoteOff = 0x80;

void putBigEndian(std::string& out, uint32_t value, int bytes) {
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

// Seven bits a byte, most significant first, every byte but the last with its top bit set.
void putVariableLength(std::string& out, uint32_t value) {
    uint8_t groups[5];
    int count = 0;
    do {
        groups[count++] = value & 0x7F;
        value >>= 7;
    } while (value);
    while (count > 1) out.push_back(static_cast<char>(groups[--count] | 0x80));
    out.push_back(static_cast<char>(groups[0]));
}

}  // namespace

void MidiTake::add(double seconds, uint8_t status, int note, int velocity) {
    // A time before the last event (a clock step) would need a negative delta: keep the order.
    uint32_t tick = static_cast<uint32_t>(std::lround(std::max(0.0, seconds) * kTicksPerSecond));
    if (!events.empty()) tick = std::max(tick, events.back().tick);
    events.push_back({tick, status, static_cast<uint8_t>(note), static_cast<uint8_t>(std::clamp(velocity, 0, 127))});
}

void MidiTake::noteOn(double seconds, int note, int velocity) {
    if (held.press(note)) add(seconds, kNoteOn, note, velocity);
}

// A note off with no note on before it would only confuse a reader.
void MidiTake::noteOff(double seconds, int note) {
    if (held.release(note)) add(seconds, kNoteOff, note, 0);
}

void MidiTake::releaseAll(double seconds) {
    held.releaseAll([&](int note) { add(seconds, kNoteOff, note, 0); });
}

std::string MidiTake::toFileBytes() const {
    std::string track;
    putVariableLength(track, 0);
    track += "\xFF\x51\x03";
    putBigEndian(track, kMicrosecondsPerBeat, 3);
    uint32_t lastTick = 0;
    for (const Event& event : events) {
        putVariableLength(track, event.tick - lastTick);
        lastTick = event.tick;
        track.push_back(static_cast<char>(event.status));
        track.push_back(static_cast<char>(event.note));
        track.push_back(static_cast<char>(event.velocity));
    }
    putVariableLength(track, 0);
    track += std::string("\xFF\x2F\x00", 3);

    std::string file = "MThd";
    putBigEndian(file, 6, 4);
    putBigEndian(file, 0, 2);  // format 0
    putBigEndian(file, 1, 2);  // one track
    putBigEndian(file, kTicksPerBeat, 2);
    file += "MTrk";
    putBigEndian(file, static_cast<uint32_t>(track.size()), 4);
    return file + track;
}

bool MidiTake::write(const std::string& path) const {
    return stage::FileLocator::getInstance().writeFileAtomically(path, toFileBytes());
}
