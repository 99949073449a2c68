/*
 * Writes a recording's notes and pedal as a one-track MIDI file and repairs such a file when it
 * was left unfinished. Events are encoded into `pending` with times relative to lastTick; a flush
 * writes them over the closing event at endOfTrackAt, adds a new closing event and then updates
 * the track length. Repair walks the existing events to rebuild the same state, lastTick, held
 * notes, pedal and endOfTrackAt, and lets finish() end the take from there. The first write error
 * is kept in `failure` and blocks later writes.
 */
#include "host/desktop/midi/MidiTake.h"

#include "stage/platform/FileSyncer.h"
#include "stage/platform/SystemError.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <optional>

namespace {

constexpr uint16_t kTicksPerBeat = 1000;
constexpr uint32_t kMicrosecondsPerBeat = 500000;
// 1000 * 1e6 / 500000 = 2000 ticks a second.
constexpr double kTicksPerSecond = kTicksPerBeat * 1e6 / kMicrosecondsPerBeat;
constexpr uint8_t kNoteOn = 0x90;
constexpr uint8_t kNoteOff = 0x80;
constexpr uint8_t kControlChange = 0xB0;
constexpr int kSustainController = 64;
// Header chunk (14 bytes), then the track chunk's name and the length that follows it.
constexpr uint64_t kTrackLengthAt = 18;
// 14 bytes of header chunk, 4 of track name and 4 of length; the track length counts from here.
constexpr uint64_t kTrackStart = 22;
// The explicit size keeps the final zero byte, at which a plain C string would end.
const std::string kEndOfTrack("\xFF\x2F\x00", 3);

void putBigEndian(std::string& out, uint32_t value, int bytes) {
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

// Seven bits a byte, most significant first, every byte but the last with its top bit set.
void putVariableLength(std::string& out, uint32_t value) {
    // Five groups of seven bits cover all 32. They are collected lowest first and written in
    // reverse: 200 splits into 0x48 and 0x01 and comes out as 0x81 0x48.
    uint8_t groups[5];
    int count = 0;
    do {
        groups[count++] = value & 0x7F;
        value >>= 7;
    } while (value);
    while (count > 1) out.push_back(static_cast<char>(groups[--count] | 0x80));
    out.push_back(static_cast<char>(groups[0]));
}

// The clamp keeps the result within 32 bits: 1e6 seconds make 2e9 ticks. Negative times become
// tick 0.
uint32_t tickOf(double seconds) {
    return static_cast<uint32_t>(std::lround(std::clamp(seconds, 0.0, 1e6) * kTicksPerSecond));
}

std::string header() {
    std::string file = "MThd";
    putBigEndian(file, 6, 4);
    putBigEndian(file, 0, 2);  // format 0
    putBigEndian(file, 1, 2);  // one track
    putBigEndian(file, kTicksPerBeat, 2);
    file += "MTrk";
    putBigEndian(file, 0, 4);  // the track's length, written with every flush
    putVariableLength(file, 0);
    // The tempo event at delta 0, with three data bytes to follow. It brings the header to 29
    // bytes, where a new take's closing event begins.
    file += "\xFF\x51\x03";
    putBigEndian(file, kMicrosecondsPerBeat, 3);
    return file;
}

std::string trackLength(uint64_t fileEnd) {
    std::string bytes;
    putBigEndian(bytes, static_cast<uint32_t>(fileEnd - kTrackStart), 4);
    return bytes;
}

// Goes on after a partial write or an interrupting signal. On false, errno holds the reason; a
// write of zero bytes sets none itself, so EIO is put there.
bool writeWhole(int fd, const std::string& bytes, uint64_t offset) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// What a walk over a track finds, up to its closing event or the first event cut short.
struct TrackWalk {
    uint64_t lastWhole = kTrackStart;  // where the first event not taken begins
    uint32_t tick = 0;                 // of the last event taken
    HeldNotes held;
    bool pedalDown = false;
    uint8_t runningStatus = 0;
};

class TrackReader {
public:
    TrackReader(const std::string& fileBytes, size_t start) : bytes(fileBytes), at(start) {}
    size_t position() const { return at; }
    std::optional<uint8_t> byte() {
        if (at >= bytes.size()) return std::nullopt;
        return static_cast<uint8_t>(bytes[at++]);
    }
    // Reads at most four bytes; a fourth that still announces another makes the number unreadable,
    // as does the end of the data.
    std::optional<uint32_t> variableLength() {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            std::optional<uint8_t> b = byte();
            if (!b) return std::nullopt;
            value = (value << 7) | (*b & 0x7F);
            if (!(*b & 0x80)) return value;
        }
        return std::nullopt;
    }
    bool skip(uint32_t count) {
        // `at` never passes the end, so this subtraction cannot wrap, while adding a huge count
        // from a damaged file to `at` might.
        if (bytes.size() - at < count) return false;
        at += count;
        return true;
    }

private:
    const std::string& bytes;
    size_t at;
};

// Taken: the event was whole and counted. Closed: the end of track was reached. Cut: the data
// ended early or made no sense.
enum class Step { Taken, Closed, Cut };

// A channel message, with running status.
bool walkChannelMessage(TrackReader& reader, TrackWalk& walk, uint8_t first) {
    // A first byte below 0x80 is already data1 under the previous status: after 90 3C 40, the
    // bytes 3E 40 are another note on. With no earlier status, runningStatus is 0 and the event is
    // refused.
    const uint8_t status = first >= 0x80 ? first : walk.runningStatus;
    if (status < 0x80) return false;
    std::optional<uint8_t> data1 = first >= 0x80 ? reader.byte() : std::optional<uint8_t>(first);
    const uint8_t kind = status & 0xF0;
    // Program change (0xC0) and channel pressure (0xD0) have one data byte; the 0 only satisfies
    // the check below.
    std::optional<uint8_t> data2 = kind == 0xC0 || kind == 0xD0 ? std::optional<uint8_t>(0) : reader.byte();
    if (!data1 || !data2) return false;
    walk.runningStatus = status;
    if (kind == kNoteOn && *data2 > 0) walk.held.press(*data1);
    if (kind == kNoteOff || (kind == kNoteOn && *data2 == 0)) walk.held.release(*data1);
    if (kind == kControlChange && *data1 == kSustainController) walk.pedalDown = *data2 >= 64;
    return true;
}

Step walkEvent(TrackReader& reader, TrackWalk& walk) {
    std::optional<uint32_t> delta = reader.variableLength();
    std::optional<uint8_t> first = reader.byte();
    if (!delta || !first) return Step::Cut;
    if (*first == 0xFF) {
        std::optional<uint8_t> type = reader.byte();
        std::optional<uint32_t> length = reader.variableLength();
        if (!type || !length || !reader.skip(*length)) return Step::Cut;
        // Returns before tick and lastWhole move, so lastWhole still points at the closing event,
        // delta included, and a repair writes over it.
        if (*type == 0x2F) return Step::Closed;
    } else if (*first == 0xF0 || *first == 0xF7) {
        std::optional<uint32_t> length = reader.variableLength();
        if (!length || !reader.skip(*length)) return Step::Cut;
    } else if (!walkChannelMessage(reader, walk, *first)) {
        return Step::Cut;
    }
    walk.tick += *delta;
    // Moved only after a whole event, so one cut short is overwritten rather than kept.
    walk.lastWhole = reader.position();
    return Step::Taken;
}

std::optional<std::string> readAll(int fd) {
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) return bytes;
        bytes.append(buffer, static_cast<size_t>(n));
    }
}

}  // namespace

MidiTake::~MidiTake() {
    stage::FileSyncer::getInstance().finish(syncWatch);
    if (fd >= 0) ::close(fd);
}

bool MidiTake::create(const std::string& file) {
    path = file;
    // O_EXCL makes an existing file an error, so the unlink further down can only remove a file
    // created here.
    fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        failure = stage::describeSystemError(errno);
        return false;
    }
    ::flock(fd, LOCK_EX);
    endOfTrackAt = header().size();
    // Calls writePending() directly because flush() does nothing while no event waits; this writes
    // the closing event and length of the empty track.
    if (writeAt(header(), 0) && writePending()) {
        syncWatch = stage::FileSyncer::getInstance().watch(path);
        return true;
    }
    ::close(fd);
    fd = -1;
    ::unlink(file.c_str());
    return false;
}

void MidiTake::add(double seconds, uint8_t status, int data1, int data2) {
    // A time before the last event (a clock step) would need a negative delta: keep the order.
    const uint32_t tick = std::max(tickOf(seconds), lastTick);
    // With lastTick 2000, an event at 1.25 s falls on tick 2500 and gets delta 500, written 0x83
    // 0x74.
    putVariableLength(pending, tick - lastTick);
    lastTick = tick;
    pending.push_back(static_cast<char>(status));
    pending.push_back(static_cast<char>(data1));
    // A value above 127 would have its top bit set and be read as a status byte.
    pending.push_back(static_cast<char>(std::clamp(data2, 0, 127)));
}

void MidiTake::noteOn(double seconds, int note, int velocity) {
    if (!held.press(note)) return;
    add(seconds, kNoteOn, note, velocity);
    // Takes lastTick rather than the tick of `seconds`, because add() may have moved the event
    // later to keep the order.
    onTicks[static_cast<size_t>(note)] = lastTick;
}

void MidiTake::noteOff(double seconds, int note) {
    if (!held.release(note)) return;
    // A note on at tick 2000 ends no earlier than 2001 / 2000 = 1.0005 s, even if released at the
    // same instant.
    const double earliest = (onTicks[static_cast<size_t>(note)] + 1) / kTicksPerSecond;
    add(std::max(seconds, earliest), kNoteOff, note, 0);
}

void MidiTake::sustain(double seconds, bool down) {
    if (down == pedalDown) return;
    pedalDown = down;
    add(seconds, kControlChange, kSustainController, down ? 127 : 0);
}

void MidiTake::endEverything(double seconds) {
    held.releaseAll([&](int note) {
        // Pressed again because noteOff() writes nothing unless its own release() finds the note
        // held.
        held.press(note);
        noteOff(seconds, note);
    });
    sustain(seconds, false);
}

bool MidiTake::writeAt(const std::string& bytes, uint64_t offset) {
    // Keeps the first reason from being overwritten by later failures.
    if (!failure.empty()) return false;
    if (writeWhole(fd, bytes, offset)) return true;
    failure = stage::describeSystemError(errno);
    return false;
}

// The new events go where the closing event was, closed again after them; then the
// track's length takes them in.
bool MidiTake::flush() {
    if (fd < 0 || !failure.empty()) return false;
    return pending.empty() || writePending();
}

bool MidiTake::writePending() {
    std::string bytes = pending;
    putVariableLength(bytes, 0);
    bytes += kEndOfTrack;
    if (!writeAt(bytes, endOfTrackAt)) return false;
    // Moved on and cleared only once the events are written. The closing event is not counted, as
    // the next flush replaces it.
    endOfTrackAt += pending.size();
    pending.clear();
    // The closing event takes 4 bytes, a zero delta and three more. One 4-byte note in a new take
    // moves endOfTrackAt from 29 to 33, so the file ends at 37 and the length is 15.
    return writeAt(trackLength(endOfTrackAt + 4), kTrackLengthAt);
}

bool MidiTake::finish(double seconds) {
    if (fd < 0) return false;
    endEverything(seconds);
    // A failed write does not return early: the file still has to be closed below.
    bool written = flush();
    // The track lasts as long as the take.
    std::string closing;
    // Ending the notes may have pushed lastTick past `seconds`, hence the max. With the last event
    // at tick 2000 and an end at 3 s, the closing delta is 6000 - 2000 = 4000.
    putVariableLength(closing, std::max(tickOf(seconds), lastTick) - lastTick);
    closing += kEndOfTrack;
    const uint64_t fileEnd = endOfTrackAt + closing.size();
    // What lay beyond (an event cut short, in a repaired file) goes.
    written = written && writeAt(closing, endOfTrackAt) && writeAt(trackLength(fileEnd), kTrackLengthAt) &&
              ::ftruncate(fd, static_cast<off_t>(fileEnd)) == 0;
    stage::FileSyncer::getInstance().finish(syncWatch);
    syncWatch = -1;
    ::close(fd);
    fd = -1;
    return written;
}

MidiTake::Repair MidiTake::repair(const std::string& file, double seconds) {
    MidiTake take;
    take.fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
    if (take.fd < 0) return Repair::Unreadable;
    // Does not wait for the lock, since a running take holds it until it closes the file. Every
    // early return from here leaves closing the descriptor, and with it the lock, to the
    // destructor of `take`.
    if (::flock(take.fd, LOCK_EX | LOCK_NB) != 0) return errno == EWOULDBLOCK ? Repair::InUse : Repair::Unreadable;
    const std::optional<std::string> bytes = readAll(take.fd);
    if (!bytes || bytes->size() < kTrackStart || bytes->compare(0, 4, "MThd") != 0 ||
        bytes->compare(14, 4, "MTrk") != 0)
        return Repair::Unreadable;

    TrackWalk walk;
    TrackReader reader(*bytes, kTrackStart);
    Step step = Step::Taken;
    while (step == Step::Taken) step = walkEvent(reader, walk);
    bool sounding = false;
    // Hands the notes left sounding to `take`, whose finish() then writes their note offs.
    walk.held.releaseAll([&](int note) {
        sounding = true;
        take.held.press(note);
    });
    // Whole needs all of it: a closing event, no note or pedal left on, nothing after the close,
    // and a length that matches the file's size. Anything else is rewritten.
    const bool whole = step == Step::Closed && !sounding && !walk.pedalDown && reader.position() == bytes->size() &&
                       bytes->compare(kTrackLengthAt, 4, trackLength(bytes->size())) == 0;
    if (whole) return Repair::Whole;

    // The take goes on from its last whole event and ends at once.
    take.lastTick = walk.tick;
    take.pedalDown = walk.pedalDown;
    take.endOfTrackAt = walk.lastWhole;
    take.syncWatch = stage::FileSyncer::getInstance().watch(file);
    return take.finish(std::max(seconds, walk.tick / kTicksPerSecond)) ? Repair::Completed : Repair::Unreadable;
}
