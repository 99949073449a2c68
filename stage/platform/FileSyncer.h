#pragma once
// Puts files that are written as they go on the disk, about a second behind at most, so
// that a power cut keeps what came before it: from a thread of its own, because
// fdatasync can take seconds on slow or busy storage, which neither the audio thread,
// an encoder with a ring to drain, nor the main thread may wait for. Each file's folder
// is synced too, so its name survives with it.
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace stage {

class FileSyncer {
public:
    // Alive until the process ends; its thread starts with the first watch.
    static FileSyncer& getInstance();

    FileSyncer() = default;
    // Syncs what is still watched one last time, then ends its thread.
    ~FileSyncer();
    FileSyncer(const FileSyncer&) = delete;
    FileSyncer& operator=(const FileSyncer&) = delete;

    // From now on the file at `path` reaches the disk each second until finish(). The
    // syncer opens it for itself (not sharing the writer's locks) and closes it at the end.
    // Returns the watch's number, or -1 (logged) when it cannot be opened.
    int watch(const std::string& path);
    // The watch's file and its folder are synced once more, after what was written
    // before the call, and the watch ends. Returns at once; -1 is ignored.
    void finish(int watch);
    // The name of `path` (made, renamed or removed just now) reaches the disk soon: its
    // folder is synced. Returns at once.
    void syncNameOf(const std::string& path);
    // Returns once every watch finished and name asked for before the call is on the disk.
    void waitForFinished();

private:
    struct Watched {
        int number;
        int fd;  // owned; -1 when only the name is synced
        std::string path;
        bool finishing = false;
        bool folderSynced = false;
        bool warned = false;
    };

    void add(Watched file);
    void run();
    void sync(Watched& file);

    std::mutex lock;
    std::condition_variable wake;
    std::condition_variable finished;
    std::vector<Watched> files;  // under `lock`; only the thread closes their descriptors
    int nextNumber = 0;
    bool stopping = false;
    bool finishAsked = false;
    std::thread thread;
};

}  // namespace stage
