#pragma once
// Records the final mix of the installed sound player into an MP3 file (LAME, CBR
// 128 kbps at the mix's rate), after an ID3v2 tag with the file's name as its title,
// the date and the program's name. The mix arrives through a MixStream, whose worker
// thread encodes and appends whole frames to the file as it goes, so a
// process killed mid-recording still leaves a playable file. stop() writes the Info
// header that gives players the exact length. What is written reaches the disk about a
// second behind (FileSyncer), and all of it when the file is complete. A failed write (a full disk) ends the
// recording, keeping what was written as a playable file, and is logged and told to
// the failure handler.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "stage/platform/Id3Tag.h"
#include "stage/platform/MixStream.h"

struct lame_global_struct;

class Mp3Recorder {
public:
    Mp3Recorder();
    ~Mp3Recorder();
    Mp3Recorder(const Mp3Recorder&) = delete;
    Mp3Recorder& operator=(const Mp3Recorder&) = delete;

    // Hears once why a recording ended on an error ("No space left on device"), and
    // whether sound written before it is kept: on the encoder thread, or within stop().
    // Set it while no recording runs.
    using FailureHandler = std::function<void(const std::string& why, bool kept)>;
    void setFailureHandler(FailureHandler handler) { failureHandler = std::move(handler); }
    // Hears of each stretch of sound that could not be made in time (a stalled machine),
    // in seconds: the take holds silence there and keeps the time that passed. On the
    // encoder thread. Set it while no recording runs.
    using GapHandler = std::function<void(double seconds)>;
    void setGapHandler(GapHandler handler) { gapHandler = std::move(handler); }

    // Makes the file and subscribes to the installed sound player. A recording already
    // running is finished first. The file is made under its name at once, never replacing
    // a file of that name, and locked (flock) until stop(). False, logged, when the name
    // is taken (errno EEXIST) or the file cannot be made.
    bool start(const std::string& path);
    // Why the last start() failed ("Permission denied"); empty after one that worked.
    const std::string& getStartFailure() const { return startFailure; }
    // The last start() failed because a file has that name.
    bool wasNameTaken() const { return nameTaken; }
    // Unsubscribes, encodes what is still buffered and completes the file. Harmless
    // when nothing is recording.
    void stop();
    // From start() until stop() or a failed write.
    bool isRecording() const { return recording.load(); }
    // How much sound the recording has heard so far: the time in the file of what is
    // mixed next. Any thread.
    double getHeardSeconds() const;

private:
    bool create(const std::string& file);
    void writeTag();
    bool holdsSound() const { return fileBytes > stage::Id3Tag::kBytes; }
    bool openEncoder(int channels, int sampleRate);
    void encode(const int16_t* samples, size_t count);
    void finishFile();
    void writeWholeFrames();
    void append(const unsigned char* bytes, size_t count);
    void fail(const std::string& why);

    std::string path;
    int fd = -1;
    int syncWatch = -1;  // the FileSyncer's, while the file is written
    std::atomic<bool> recording{false};
    lame_global_struct* lame = nullptr;  // owned; made on the first period, when the format is known
    int encoderChannels = 0;
    std::vector<unsigned char> pending;  // encoded, not yet a whole frame
    uint64_t fileBytes = 0;              // what reached the file in whole writes
    bool writeFailed = false;
    std::string startFailure;
    bool nameTaken = false;
    FailureHandler failureHandler;
    GapHandler gapHandler;
    stage::MixStream stream;
};
