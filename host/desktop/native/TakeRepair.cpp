#include "host/desktop/native/TakeRepair.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "host/desktop/media/Mp3Duration.h"
#include "host/desktop/midi/MidiTake.h"
#include "stage/platform/Log.h"

namespace fs = std::filesystem;

namespace {

// Longer than what a take writes before its first frame of sound; a file of someone
// else's this small with no sound in it is no recording either.
constexpr uintmax_t kLargestSoundless = 4096;
// A take's first frame holds only the placeholder of its length header.
constexpr double kLongestSoundless = 0.05;

bool isInUse(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool locked = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return locked;
}

// A take killed before its first frame of sound left an MP3 with none, and notes with
// none either: the pair goes.
void removeIfSoundless(const fs::directory_entry& entry) {
    std::error_code error;
    const fs::path& mp3 = entry.path();
    if (entry.file_size(error) > kLargestSoundless || error ||
        Mp3Duration::secondsOf(mp3.string()) > kLongestSoundless || isInUse(mp3))
        return;
    fs::path take = mp3;
    take.replace_extension(".mid");
    fs::remove(mp3, error);
    fs::remove(take, error);
    stage::log("Removed %s: its program ended before it held any sound", mp3.c_str());
}

// Earlier versions wrote a take's notes whole at its end, through a temporary file that a
// kill at that moment left behind.
void removeIfLeftover(const fs::directory_entry& entry) {
    const std::string name = entry.path().filename().string();
    if (name.find(".mid.tmp-") == std::string::npos) return;
    std::error_code error;
    if (fs::remove(entry.path(), error)) stage::log("Removed %s, left by an unfinished save", entry.path().c_str());
}

}  // namespace

void TakeRepair::repairFolder(const std::string& folder) {
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        if (entry.path().extension() == ".mp3" && entry.is_regular_file(error)) removeIfSoundless(entry);
        removeIfLeftover(entry);
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        const fs::path& take = entry.path();
        if (take.extension() != ".mid" || !entry.is_regular_file(error)) continue;
        fs::path mp3 = take;
        const double seconds = Mp3Duration::secondsOf(mp3.replace_extension(".mp3").string());
        switch (MidiTake::repair(take.string(), seconds)) {
            case MidiTake::Repair::Completed:
                stage::log("Completed the notes of %s, cut short when its program ended", take.c_str());
                break;
            case MidiTake::Repair::Unreadable:
                stage::logWarning("The notes of %s do not read as a MIDI file; left as they are", take.c_str());
                break;
            case MidiTake::Repair::Whole:
            case MidiTake::Repair::InUse: break;
        }
    }
}
