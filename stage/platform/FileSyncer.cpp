/*
 * Runs one background thread that puts watched files on the disk in rounds. Callers only edit the
 * list under `lock`; the thread copies it, syncs the copy unlocked, then locks again and merges
 * the results by number. An entry leaves the list only after a round that copied it with
 * `finishing` already set, so a finish() during a round is served by the next one.
 */
#include "stage/platform/FileSyncer.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>

#include "stage/platform/Log.h"
#include "stage/platform/SystemError.h"

namespace stage {

namespace {

constexpr std::chrono::seconds kInterval{1};

void syncFolderOf(const std::string& path) {
    // A bare name has an empty parent path, which stands for the working directory.
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0)
        logWarning("Cannot put the names in %s on the disk: %s", folder.c_str(), describeSystemError(errno).c_str());
    if (fd >= 0) ::close(fd);
}

}  // namespace

FileSyncer& FileSyncer::getInstance() {
    static FileSyncer syncer;
    return syncer;
}

FileSyncer::~FileSyncer() {
    {
        std::lock_guard held(lock);
        // Marking every entry makes the thread sync, close and erase them all; run() returns only
        // once the list is empty. The lock must be let go before the join, because run() needs it
        // to get there.
        for (Watched& file : files) file.finishing = true;
        stopping = true;
    }
    wake.notify_all();
    if (thread.joinable()) thread.join();
}

int FileSyncer::watch(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        logWarning("%s is not put on the disk as it is written: %s", path.c_str(), describeSystemError(errno).c_str());
        return -1;
    }
    std::lock_guard held(lock);
    const int number = nextNumber;
    add({number, fd, path});
    return number;
}

void FileSyncer::syncNameOf(const std::string& path) {
    {
        std::lock_guard held(lock);
        // With no descriptor and `finishing` set from the start, the entry lives for one round
        // that syncs just the folder. The file itself need not exist, as after a removal.
        add({nextNumber, -1, path, true});
        finishAsked = true;
    }
    wake.notify_all();
}

// Under the lock.
void FileSyncer::add(Watched file) {
    // The new thread first waits for the lock its starter holds, so it finds the entry already in
    // the list.
    if (!thread.joinable()) thread = std::thread([this] { run(); });
    files.push_back(std::move(file));
    ++nextNumber;
}

void FileSyncer::finish(int number) {
    {
        std::lock_guard held(lock);
        auto file = std::find_if(files.begin(), files.end(), [number](const Watched& w) { return w.number == number; });
        if (file == files.end()) return;
        file->finishing = true;
        finishAsked = true;
    }
    wake.notify_all();
}

void FileSyncer::waitForFinished() {
    std::unique_lock held(lock);
    // The whole list is tested, so finishes asked for during the wait are waited for too. Watches
    // still running do not hold it up.
    finished.wait(held,
                  [this] { return std::none_of(files.begin(), files.end(), [](auto& w) { return w.finishing; }); });
}

void FileSyncer::run() {
    std::unique_lock held(lock);
    for (;;) {
        wake.wait_for(held, kInterval, [this] { return finishAsked || stopping; });
        if (stopping && files.empty()) return;
        // Cleared before the list is copied: a finish() during the syncs sets it again, and the
        // next wait returns at once.
        finishAsked = false;
        // The syscalls run unlocked: a watch or finish never waits for the disk.
        std::vector<Watched> round = files;
        held.unlock();
        for (Watched& file : round) sync(file);
        held.lock();
        for (const Watched& done : round) {
            auto file =
                std::find_if(files.begin(), files.end(), [&](const Watched& w) { return w.number == done.number; });
            // The copy's flag decides, not the list's. Had finish() come mid-round, bytes written
            // just before it might have missed this sync. The entry is always found, since only
            // this thread erases.
            if (done.finishing) {
                files.erase(file);
            } else {
                file->folderSynced = true;
                file->warned = done.warned;
            }
        }
        finished.notify_all();
    }
}

// fsync at the end also puts the file's size and times on the disk; fdatasync, meanwhile,
// only what reading the data back needs.
// A file that cannot be synced is named once, and again if its last sync fails too.
void FileSyncer::sync(Watched& file) {
    if (file.fd >= 0 && (file.finishing ? ::fsync(file.fd) : ::fdatasync(file.fd)) != 0 &&
        (!file.warned || file.finishing)) {
        logWarning("Cannot put %s on the disk: %s", file.path.c_str(), describeSystemError(errno).c_str());
        file.warned = true;
    }
    // The name needs one folder sync after the first round, and another at the end.
    if (!file.folderSynced || file.finishing) syncFolderOf(file.path);
    // The copies share the descriptor. It is closed once, because run() erases a finishing entry
    // in the same round.
    if (file.finishing && file.fd >= 0) ::close(file.fd);
}

}  // namespace stage
