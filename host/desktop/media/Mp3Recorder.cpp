#include "host/desktop/media/Mp3Recorder.h"

#include <fcntl.h>
#include <lame/lame.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <vector>

#include "host/desktop/media/Mp3FrameHeader.h"
#include "stage/platform/FileSyncer.h"
#include "stage/platform/Id3Tag.h"
#include "stage/platform/Log.h"
#include "stage/platform/SoundPlayer.h"
#include "stage/platform/SystemError.h"

namespace {

constexpr size_t kRingSamples = 4 * 48000 * 2;  // four seconds of stereo at 48 kHz
// Even, so that reading a block never splits a stereo frame: every period is written whole.
constexpr size_t kBlockSamples = 8192;
constexpr int kBitrateKbps = 128;
constexpr const char* kProgramName = "Glissando";
// LAME's own bound for its output buffer: 1.25 × samples + 7200 bytes.
constexpr size_t kMp3BufferBytes = kBlockSamples * 5 / 4 + 7200;

}  // namespace

Mp3Recorder::Mp3Recorder() : stream(kRingSamples, kBlockSamples) {}

Mp3Recorder::~Mp3Recorder() { stop(); }

bool Mp3Recorder::start(const std::string& file) {
    stop();
    if (!create(file)) {
        nameTaken = errno == EEXIST;
        startFailure = stage::describeSystemError(errno);
        stage::logWarning("Cannot create recording %s: %s", file.c_str(), startFailure.c_str());
        return false;
    }
    startFailure.clear();
    path = file;
    fileBytes = 0;
    writeFailed = false;
    writeTag();
    encoderChannels = 0;
    recording.store(true);
    stream.start(
        stage::SoundPlayer::getInstance(), [this](const int16_t* samples, size_t count) { encode(samples, count); },
        [this](size_t missing) {
            const int rate = stream.getSampleRate() * stream.getChannels();
            if (gapHandler && rate > 0) gapHandler(double(missing) / rate);
        });
    return true;
}

// Under its name from the first byte, so no other program can take the name meanwhile,
// and locked while it is written: the recordings list and the start-up repair leave it be.
bool Mp3Recorder::create(const std::string& file) {
    fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    ::flock(fd, LOCK_EX);
    syncWatch = stage::FileSyncer::getInstance().watch(file);
    return true;
}

// Before the sound: a music library shows the take by its name and date.
void Mp3Recorder::writeTag() {
    char date[32] = "";
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local)) std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &local);
    const std::string tag = stage::Id3Tag::make({std::filesystem::path(path).stem().string(), date, kProgramName});
    append(reinterpret_cast<const unsigned char*>(tag.data()), tag.size());
}

void Mp3Recorder::stop() {
    if (!stream.isRunning()) return;
    const size_t silence = stream.stop();
    finishFile();
    recording.store(false);
    if (silence > 0)
        stage::logWarning("Recording %s holds %zu samples of silence where the sound could not be made in time",
                          path.c_str(), silence);
}

double Mp3Recorder::getHeardSeconds() const {
    const int rate = stream.getSampleRate();
    return rate > 0 ? double(stream.getFramesHeard()) / rate : 0.0;
}

bool Mp3Recorder::openEncoder(int frameChannels, int rate) {
    if (frameChannels != 1 && frameChannels != 2) {
        stage::logWarning("Recording %s: cannot encode %d channels", path.c_str(), frameChannels);
        return false;
    }
    lame = lame_init();
    if (!lame) {
        stage::logWarning("Recording %s: the MP3 encoder does not start", path.c_str());
        return false;
    }
    lame_set_in_samplerate(lame, rate);
    lame_set_num_channels(lame, frameChannels);
    lame_set_mode(lame, frameChannels == 1 ? MONO : JOINT_STEREO);
    lame_set_brate(lame, kBitrateKbps);
    lame_set_quality(lame, 3);
    lame_set_write_id3tag_automatic(lame, 0);
    lame_set_bWriteVbrTag(lame, 1);
    if (lame_init_params(lame) < 0) {
        stage::logWarning("Recording %s: the MP3 encoder refuses %d Hz, %d channels", path.c_str(), rate,
                          frameChannels);
        lame_close(lame);
        lame = nullptr;
        return false;
    }
    encoderChannels = frameChannels;
    return true;
}

void Mp3Recorder::encode(const int16_t* samples, size_t count) {
    if (writeFailed) return;  // keep draining so the ring never backs up
    if (!lame && !openEncoder(stream.getChannels(), stream.getSampleRate())) {
        fail("the MP3 encoder does not take this sound");
        return;
    }
    unsigned char mp3[kMp3BufferBytes];
    int frames = static_cast<int>(count / static_cast<size_t>(encoderChannels));
    auto* pcm = const_cast<short*>(samples);  // LAME's interface is not const-correct
    int n = encoderChannels == 2 ? lame_encode_buffer_interleaved(lame, pcm, frames, mp3, sizeof mp3)
                                 : lame_encode_buffer(lame, pcm, pcm, frames, mp3, sizeof mp3);
    if (n < 0) {
        stage::logWarning("Recording %s: MP3 encoding failed (%d); the recording ends here", path.c_str(), n);
        fail("MP3 encoding failed");
        return;
    }
    pending.insert(pending.end(), mp3, mp3 + n);
    writeWholeFrames();
}

void Mp3Recorder::writeWholeFrames() {
    // LAME's output can end inside a frame. Holding the rest back keeps the file a
    // clean run of frames whenever a write fails or the process dies.
    size_t whole = 0;
    while (whole + 4 <= pending.size()) {
        auto frame = Mp3FrameHeader::parse(&pending[whole]);
        if (!frame || whole + frame->bytes > pending.size()) break;
        whole += frame->bytes;
    }
    append(pending.data(), whole);
    pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(whole));
}

void Mp3Recorder::append(const unsigned char* bytes, size_t count) {
    size_t done = 0;
    while (done < count) {
        ssize_t n = ::write(fd, bytes + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const std::string why = n < 0 ? stage::describeSystemError(errno) : "nothing written";
            stage::logWarning("Recording %s: write failed (%s); the recording ends here", path.c_str(), why.c_str());
            // Every write is whole frames: cutting back to the last whole write leaves
            // no partial frame at the end.
            if (::ftruncate(fd, static_cast<off_t>(fileBytes)) != 0)
                stage::logWarning("Recording %s: cannot cut off the partial frame (%s)", path.c_str(),
                                  stage::describeSystemError(errno).c_str());
            fail(why);
            return;
        }
        done += static_cast<size_t>(n);
    }
    fileBytes += count;
}

void Mp3Recorder::fail(const std::string& why) {
    writeFailed = true;
    recording.store(false);
    if (failureHandler) failureHandler(why, holdsSound());
}

void Mp3Recorder::finishFile() {
    // A recording that heard nothing still becomes a valid (empty) MP3.
    if (!lame && !writeFailed) writeFailed = !openEncoder(2, 48000);
    if (!writeFailed) {
        unsigned char mp3[7200];
        int n = lame_encode_flush(lame, mp3, sizeof mp3);
        if (n > 0) pending.insert(pending.end(), mp3, mp3 + n);
        append(pending.data(), pending.size());
    }
    // After a failed write the frame count LAME knows is more than the file holds, so
    // the placeholder stays and players count the frames themselves.
    if (!writeFailed) {
        unsigned char tag[2880];
        size_t n = lame_get_lametag_frame(lame, tag, sizeof tag);
        if (n > 0 && ::pwrite(fd, tag, n, stage::Id3Tag::kBytes) != static_cast<ssize_t>(n))
            stage::logWarning("Recording %s: cannot write the length header (%s)", path.c_str(),
                              stage::describeSystemError(errno).c_str());
    }
    if (lame) lame_close(lame);
    lame = nullptr;
    pending.clear();
    // A recording that failed before any frame reached the file leaves none behind.
    if (!holdsSound() && writeFailed) ::unlink(path.c_str());
    stage::FileSyncer::getInstance().finish(syncWatch);
    syncWatch = -1;
    if (::close(fd) != 0 && !writeFailed)
        stage::logWarning("Recording %s: closing failed (%s)", path.c_str(), stage::describeSystemError(errno).c_str());
    fd = -1;
}
