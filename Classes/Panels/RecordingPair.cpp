/*
 * Renames or deletes a recording's sound and notes together, and probes whether a recorder still
 * writes it. The sound goes first, because its outcome decides whether the notes are touched, and
 * a successful change ends with the sound's path handed to the FileSyncer. Neither operation tests
 * the lock or a taken name itself, so that is left to the caller.
 */
#include "Classes/Panels/RecordingPair.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "stage/platform/FileLocator.h"
#include "stage/platform/FileSyncer.h"
#include "stage/platform/Id3Tag.h"
#include "stage/platform/Log.h"
#include "stage/platform/SystemError.h"

namespace {

// lstat does not follow links, so a link whose target is gone still counts as existing.
bool exists(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

}  // namespace

bool RecordingPair::isBeingRecorded() const {
    const int fd = ::open(soundPath().c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    // flock locks belong to the open file, not the process, so this fresh open also collides with
    // a recorder in this program. errno is read before close() can change it.
    const bool locked = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return locked;
}

bool RecordingPair::isNameTaken(const std::string& folder, const std::string& name) {
    return exists(folder + name + ".mp3") || exists(folder + name + ".mid");
}

bool RecordingPair::hasNotes() const { return exists(notesPath()); }

std::string RecordingPair::renameTo(const std::string& newName) const {
    stage::FileLocator& files = stage::FileLocator::getInstance();
    if (!files.renameFile(folder, name + ".mp3", newName + ".mp3")) return stage::describeSystemError(errno);
    if (hasNotes() && !files.renameFile(folder, name + ".mid", newName + ".mid")) {
        // Kept before the rename back, which may overwrite errno.
        std::string why = stage::describeSystemError(errno);
        if (!files.renameFile(folder, newName + ".mp3", name + ".mp3"))
            stage::logWarning("RecordingPair: %s%s.mp3 keeps its new name, its notes the old one", folder.c_str(),
                              newName.c_str());
        return why;
    }
    // A file the program did not make has no tag of its own to retitle.
    if (!stage::Id3Tag::retitle(folder + newName + ".mp3", newName))
        stage::log("RecordingPair: %s%s.mp3 keeps its title", folder.c_str(), newName.c_str());
    stage::FileSyncer::getInstance().syncNameOf(folder + newName + ".mp3");
    return {};
}

// Notes left without their sound are named in the list's log at its next opening.
RecordingPair::Removal RecordingPair::remove() const {
    stage::FileLocator& files = stage::FileLocator::getInstance();
    Removal removal;
    removal.removed = files.removeFile(soundPath());
    // A missing sound is no failure: the notes still go, and the result is removed == false with
    // an empty why.
    if (!removal.removed && errno != ENOENT) {
        removal.why = stage::describeSystemError(errno);
        return removal;
    }
    if (hasNotes()) files.removeFile(notesPath());
    stage::FileSyncer::getInstance().syncNameOf(soundPath());
    return removal;
}
