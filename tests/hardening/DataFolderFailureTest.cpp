// The real program with its data folder on a file system that fails it: full, read
// only, or with the recordings folder unopenable. It records, drags the scroll bar
// (which writes the preferences), opens the recordings list and plays a row, then
// quits: each failure is logged and the program runs its whole script. The file
// system is a small tmpfs mounted in a mount namespace of the run's own, so nothing
// stays mounted whatever becomes of the test.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/hardening/KilledRun.h"
#include "tests/hardening/PreferenceFile.h"
#include "tests/support/EarlierPreferences.h"
#include "tests/support/Mp3Files.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

constexpr int kNoPrivateMount = 77;
// Room for the preferences and the earlier take, and a second or so of a new recording.
constexpr const char* kFileSystemSize = "size=32k";

// A recording, the bar dragged to both ends, then the list opened and its first row
// played (the list's card is at (865, 615) on the single screen).
std::string script() {
    std::string text = "waitfor SingleLayer\nwait 0.5\ntap Button_record\n";
    for (int i = 0; i < 10; ++i)
        text += "down 1 304 100\nwait 0.15\nup 1 304 100\ndown 2 572 100\nwait 0.15\nup 2 572 100\n";
    return text +
           "tap Button_record\nwait 0.3\n"
           "down 1 950 588\nwait 0.05\nmove 1 0 588\nwait 0.05\nmove 1 1280 588\nwait 0.05\ncancel 1 1280 588\nwait "
           "0.3\n"
           "tap Button_list\nwait 0.7\ndown 0 545 493\nup 0 545 493\nwait 0.3\nkey back\nwait 0.6\nquit\n";
}

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

bool writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path);
    out << text;
    return static_cast<bool>(out);
}

// Root in a namespace of its own as a user who is not root: the mapping the kernel asks for.
bool becomeRootOfOwnNamespace() {
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    return ::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0 && writeText("/proc/self/setgroups", "deny") &&
           writeText("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") &&
           writeText("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
}

// ReadOnlyParent: the data folder is not there yet, and the folder it would be made in is
// read only.
enum class Failure { Full, ReadOnly, ReadOnlyParent, RecordingsUnopenable };

struct Case {
    const char* name;
    Failure failure;
    std::vector<std::string> logged;  // lines the program must have written
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class DataFolderFailureTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        ASSERT_FALSE(scratch.getPath().empty());
        fs::create_directories(seed());
        ASSERT_TRUE(writeText(seed() + "/preferences.xml", kEarlierPreferences));
        if (GetParam().failure == Failure::RecordingsUnopenable) {
            ASSERT_TRUE(writeText(seed() + "/recordings", "a file where the folder should be"));
        } else {
            fs::create_directories(seed() + "/recordings");
            ASSERT_TRUE(writeMp3(seed() + "/recordings/take.mp3", {.seconds = 0.3}));
        }
        ASSERT_TRUE(writeText(scratch / "script.txt", script()));
    }

    std::string seed() const { return scratch / "seed"; }
    std::string data() const { return scratch / "data"; }
    std::string after() const { return scratch / "after"; }

    // In a child: its own mount namespace, the tmpfs over the data folder filled from the
    // seed (made read-only if asked), the program run on it, and what it left copied out.
    int runOnOwnFileSystem() {
        const pid_t child = ::fork();
        if (child == 0) ::_exit(childRun());
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    int childRun() {
        if (::unshare(CLONE_NEWNS) != 0 && !becomeRootOfOwnNamespace()) return kNoPrivateMount;
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return kNoPrivateMount;
        fs::create_directories(data());
        if (::mount("tmpfs", data().c_str(), "tmpfs", 0, kFileSystemSize) != 0) return kNoPrivateMount;
        fs::copy(seed(), data(), fs::copy_options::recursive);
        const bool readOnly = GetParam().failure == Failure::ReadOnly || GetParam().failure == Failure::ReadOnlyParent;
        if (readOnly && ::mount("tmpfs", data().c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, kFileSystemSize) != 0)
            return kNoPrivateMount;
        if (GetParam().failure == Failure::ReadOnlyParent) return runInMissingFolder();
        KilledRun run(scratch.getPath(), data(), "", 0);
        if (!run.start(GLISSANDO_PROGRAM)) return 126;
        KilledRun::finishAll({&run});
        fs::copy(data(), after(), fs::copy_options::recursive);
        return WIFEXITED(run.getStatus()) ? WEXITSTATUS(run.getStatus()) : 128 + WTERMSIG(run.getStatus());
    }

    int runInMissingFolder() {
        const std::string command = std::string(GLISSANDO_PROGRAM) + " --verbose --offscreen --script '" +
                                    (scratch / "script.txt") + "' --data-dir '" + data() + "/glissando' 2>'" +
                                    (scratch / "log.txt") + "'";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::vector<std::string> logLines() const {
        std::ifstream in(scratch / "log.txt");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    TempFolder scratch = TempFolder::inMemory();
};

TEST_P(DataFolderFailureTest, EachFailureIsLoggedAndTheProgramRunsToItsEnd) {
    const Case& c = GetParam();
    const int exitCode = runOnOwnFileSystem();
    if (exitCode == kNoPrivateMount) {
        GTEST_SKIP() << "this machine gives a process no mount namespace of its own";
    }
    const std::vector<std::string> lines = logLines();
    std::string log;
    for (const std::string& line : lines) log += line + "\n";
    ASSERT_EQ(exitCode, 0) << log;
    for (const std::string& line : c.logged) EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
    if (c.failure == Failure::ReadOnlyParent) {
        EXPECT_EQ(log.find("No such file or directory"), std::string::npos) << "the notice names the real cause\n"
                                                                            << log;
        return;
    }

    const std::optional<PreferenceFile> preferences = PreferenceFile::read(after() + "/preferences.xml");
    ASSERT_TRUE(preferences);
    EXPECT_EQ(preferences->findImplausible(), "");
    if (c.failure == Failure::RecordingsUnopenable) {
        EXPECT_TRUE(fs::is_regular_file(after() + "/recordings"));
        return;
    }
    // Where nothing could be written the preferences are whole, as before.
    EXPECT_EQ(preferences->getFloat("single"), 0.3f);
    // Every recording plays, the earlier one untouched; the list played one of them.
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(after() + "/recordings")) {
        if (entry.path().extension() != ".mp3") continue;
        names.push_back(entry.path().filename());
        const DecodedMp3 decoded = decodeMp3(entry.path().string());
        EXPECT_TRUE(decoded.opened && decoded.clean && decoded.seconds > 0) << names.back();
    }
    EXPECT_EQ(readBytes(after() + "/recordings/take.mp3"), readBytes(seed() + "/recordings/take.mp3"));
    EXPECT_EQ(names.size(), c.failure == Failure::Full ? 2u : 1u);
    EXPECT_TRUE(std::any_of(names.begin(), names.end(), [&lines](const std::string& name) {
        return std::find(lines.begin(), lines.end(), "D/stage: " + name) != lines.end();
    })) << "no row played";
}

INSTANTIATE_TEST_SUITE_P(
    Failures, DataFolderFailureTest,
    ::testing::Values(
        Case{"Full",
             Failure::Full,
             {"write failed (No space left on device); the recording ends here", "PreferenceStore: cannot save"}},
        Case{"ReadOnly", Failure::ReadOnly, {"cannot start a recording", "PreferenceStore: cannot save"}},
        Case{"ReadOnlyParent",
             Failure::ReadOnlyParent,
             {"/glissando/recordings (Read-only file system); nothing was saved", "PreferenceStore: cannot save"}},
        Case{"RecordingsUnopenable", Failure::RecordingsUnopenable, {"cannot start a recording", "cannot open "}}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
