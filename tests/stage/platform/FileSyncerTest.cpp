// The thread that puts files written as they go on the disk.
#include "stage/platform/FileSyncer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>

#include "tests/support/TempFolder.h"

namespace {

size_t openDescriptors() {
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
    return count;
}

// The syncer holds each watched file open, but never so that it keeps the writer's lock
// (the recordings list and the start-up repair would take a finished take for one still
// being written), nor past the end of its watch.
TEST(FileSyncerTest, AWatchKeepsNeitherTheWritersLockNorADescriptorPastItsEnd) {
    TempFolder folder;
    const std::string path = folder.write("take.mp3", "");
    const size_t before = openDescriptors();
    stage::FileSyncer syncer;
    const int writer = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(writer, LOCK_EX), 0);
    const int watch = syncer.watch(path);
    ASSERT_GE(watch, 0);
    ASSERT_EQ(::write(writer, "sound", 5), 5);
    ::close(writer);
    const int reader = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    EXPECT_EQ(::flock(reader, LOCK_EX | LOCK_NB), 0) << "the writer is done, yet its lock is held";
    ::close(reader);

    syncer.finish(watch);
    syncer.syncNameOf(path);
    syncer.waitForFinished();
    EXPECT_EQ(openDescriptors(), before);
    EXPECT_EQ(syncer.watch(folder / "none.mp3"), -1);
}

}  // namespace
