/*
 * Drives the process-wide preference store through memory-only use, real files, helper processes
 * and deliberately broken conditions. Since the store is a single instance, calling setFilePath
 * again with the same path makes it load the file afresh, so reads after that show what reached
 * the disk rather than what was in memory. Helper processes are spawned and waited for to play
 * other programs using the same file, and LogCapture checks which failures are reported.
 */
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "stage/platform/LogCapture.h"
#include "stage/platform/PreferenceStore.h"
#include "tests/stage/platform/PreferenceSamples.h"
#include "tests/support/OwnProgram.h"
#include "tests/support/StageFixture.h"
#include "tests/support/TempFolder.h"

extern char** environ;

using namespace stage;

namespace {

class PreferenceStoreTest : public StageFixture {
protected:
    static PreferenceStore& store() { return PreferenceStore::getInstance(); }

    const TempFolder& folder = tempFolder;
    std::string file = folder / "prefs.xml";
};

// Compares representations because == would accept 0.0 for -0.0. Only fits types without padding
// bytes, such as float and double.
template <class T>
bool sameBits(T a, T b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Returns without waiting for the child, so several helpers can run at once; the pid, or -1 when
// the spawn fails, goes to waitForHelper.
pid_t startHelper(std::vector<std::string> arguments) {
    std::vector<std::string> command = ownProgramCommand(PREFERENCE_STORE_HELPER);
    command.insert(command.end(), arguments.begin(), arguments.end());
    // These pointers reach into the strings of command, hence the loop by reference, and command
    // must not change until the spawn has returned.
    std::vector<char*> argv;
    for (std::string& argument : command) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    return posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0 ? pid : -1;
}

// Gives the helper's exit code, or -1 when it was not started, could not be waited for or died
// from a signal. The check for a negative pid comes first because waitpid(-1) would wait for any
// child, possibly another writer.
int waitForHelper(pid_t pid) {
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int runHelper(const std::string& path) { return waitForHelper(startHelper({path})); }

TEST_F(PreferenceStoreTest, TypedValuesWithDefaultsInMemory) {
    EXPECT_EQ(store().getInt("missing", 7), 7);
    EXPECT_EQ(store().getString("missing", "none"), "none");
    store().setInt("count", 3);
    store().setBool("on", false);
    store().setString("name", "");
    EXPECT_EQ(store().getInt("count"), 3);
    EXPECT_FALSE(store().getBool("on", true));
    EXPECT_EQ(store().getString("name", "x"), "");
    EXPECT_TRUE(store().flush());  // nowhere to write: memory only
}

TEST_F(PreferenceStoreTest, ValueOfAnotherTypeReadsAsTheDefaultUnlessItConverts) {
    // A -1 in asInt or asDouble means the default came back: 0.5 is not truncated to 0 and "12abc"
    // is not read as 12. The stored false must win over the default true.
    struct Case {
        const char* what;
        void (*set)();
        int asInt;
        bool asBool;
        double asDouble;
    };
    const Case cases[] = {
        {"int read as double", [] { store().setInt("k", 4); }, 4, true, 4.0},
        {"float read as int", [] { store().setFloat("k", 0.5f); }, -1, true, 0.5},
        {"text", [] { store().setString("k", "12abc"); }, -1, true, -1},
        {"bool", [] { store().setBool("k", false); }, -1, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.set();
        EXPECT_EQ(store().getInt("k", -1), c.asInt);
        EXPECT_EQ(store().getBool("k", true), c.asBool);
        EXPECT_EQ(store().getDouble("k", -1), c.asDouble);
    }
}

TEST_F(PreferenceStoreTest, ValuesSurviveIntoAFreshProcessBitExact) {
    ASSERT_EQ(runHelper(file), 0);
    store().setFilePath(file);
    using namespace preference_samples;
    EXPECT_TRUE(sameBits(store().getFloat("single"), kSingle));
    EXPECT_TRUE(sameBits(store().getFloat("tiny"), kTiny));
    EXPECT_TRUE(sameBits(store().getFloat("negativeZero", 1), kNegativeZero));
    EXPECT_TRUE(sameBits(store().getDouble("third"), kThird));
    EXPECT_TRUE(sameBits(store().getDouble("huge"), kHuge));
    EXPECT_EQ(store().getInt("lowest"), kLowest);
    EXPECT_EQ(store().getBool("flag"), kFlag);
    EXPECT_EQ(store().getString("text"), kText);
}

// Programs sharing the file each change their own keys: what one wrote after another
// loaded the file, or while it writes, is never lost to it.
TEST_F(PreferenceStoreTest, ProgramsSharingTheFileKeepEachOthersChanges) {
    store().setFilePath(file);
    store().setInt("mine", 1);
    ASSERT_TRUE(store().flush());
    ASSERT_EQ(waitForHelper(startHelper({file, "theirs", "3"})), 0);
    store().setInt("mine", 2);  // this store has not seen "theirs"
    // Flushing has to merge the one changed key into the file as it now stands; writing out this
    // store's memory whole would drop "theirs".
    ASSERT_TRUE(store().flush());
    store().setFilePath(file);
    EXPECT_EQ(store().getInt("mine"), 2);
    EXPECT_EQ(store().getInt("theirs"), 3);

    std::vector<pid_t> writers;
    // Four processes save 200 times each while this one does the same, so their writes to the file
    // can interleave.
    for (const char* key : {"a", "b", "c", "d"}) writers.push_back(startHelper({file, key, "200"}));
    for (int i = 1; i <= 200; ++i) {
        store().setInt("mine", i);
        store().save();
    }
    ASSERT_TRUE(store().flush());
    // Every writer must have exited before the reload, or a key could still be short of 200.
    for (pid_t writer : writers) EXPECT_EQ(waitForHelper(writer), 0);
    store().setFilePath(file);
    for (const char* key : {"mine", "a", "b", "c", "d"}) EXPECT_EQ(store().getInt(key), 200) << key;
    EXPECT_EQ(store().getInt("theirs"), 3);
}

TEST_F(PreferenceStoreTest, FlushThatCannotWriteKeepsTheOldFileAndTheValues) {
    store().setFilePath(file);
    store().setFloat("single", 0.25f);
    ASSERT_TRUE(store().flush());
    std::string saved = TempFolder::read(file);

    // The temporary file cannot grow past a few bytes: its writing fails midway.
    rlimit original{};
    getrlimit(RLIMIT_FSIZE, &original);
    rlimit tight = original;
    tight.rlim_cur = 8;
    // Exceeding the limit raises SIGXFSZ, which kills the process by default; with it ignored the
    // write fails with an error instead.
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &tight);
    store().setFloat("single", 0.75f);
    store().setString("long", std::string(1000, 'x'));
    LogCapture log(true);
    // Kept in a variable so that the limit and the handler, which affect the whole process, are
    // restored before anything is checked.
    bool flushed = store().flush();
    setrlimit(RLIMIT_FSIZE, &original);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(flushed);
    EXPECT_TRUE(log.contains("PreferenceStore: cannot save"));
    EXPECT_EQ(TempFolder::read(file), saved);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.getPath()), {}), 1);  // no temporary left
    EXPECT_EQ(store().getFloat("single"), 0.75f);

    EXPECT_TRUE(store().flush());  // the next flush tries again
    store().setFilePath(file);
    EXPECT_EQ(store().getFloat("single"), 0.75f);
}

TEST_F(PreferenceStoreTest, SavesReachTheFileFromTheWriterThreadTheNewestLast) {
    store().setFilePath(file);
    // No flush follows the saves, so reading 100 below shows that the reload waits for the pending
    // writes and that no older one lands last.
    for (int i = 0; i <= 100; ++i) {
        store().setInt("curIndex", i);
        store().save();
    }
    store().setFilePath(file);  // once the writer is done, what reached the disk
    EXPECT_EQ(store().getInt("curIndex"), 100);
}

TEST_F(PreferenceStoreTest, FlushOrSaveIntoAnImpossiblePlaceFailsWithALogLine) {
    // A regular file standing where the path needs a folder makes writing fail even for root,
    // which missing permissions would not.
    std::string notAFolder = folder.write("plain", "x");
    store().setFilePath(notAFolder + "/prefs.xml");
    store().setInt("curIndex", 2);
    LogCapture log(true);
    EXPECT_FALSE(store().flush());
    EXPECT_TRUE(log.contains("PreferenceStore: cannot save"));
    EXPECT_EQ(store().getInt("curIndex"), 2);

    // The writer's failure is not taken for a save: the next flush writes again.
    log.clear();
    store().setInt("curIndex", 1);
    store().save();
    EXPECT_FALSE(store().flush());
    EXPECT_TRUE(log.contains("PreferenceStore: cannot save"));
    EXPECT_EQ(store().getInt("curIndex"), 1);
}

// Each corrupt file goes aside under a name of its own, none over an earlier one; the
// entries that read well stay, and are in the file again at once.
TEST_F(PreferenceStoreTest, CorruptFileIsMovedAsideKeepingTheEntriesThatReadWell) {
    const std::string good = "<entry key=\"b\" type=\"int\">2</entry>";
    struct Case {
        const char* what;
        std::string content;
        int kept;  // "b", or -1 when nothing reads
    };
    // Damage to the document itself loses everything, even the complete entries in "cut short";
    // damage to one entry costs that entry alone.
    const Case cases[] = {
        {"empty", "", -1},
        {"not xml", "garbage \x01\x02", -1},
        {"cut short", "<preferences>" + good + "<entry key=\"a\" type=\"int\">1</entry>", -1},
        {"another root", "<settings>" + good + "</settings>", -1},
        {"entry without key", "<preferences><entry type=\"int\">1</entry>" + good + "</preferences>", 2},
        {"unknown type", "<preferences><entry key=\"a\" type=\"colour\">red</entry>" + good + "</preferences>", 2},
        {"foreign element", "<preferences><item key=\"a\" type=\"int\">1</item>" + good + "</preferences>", 2},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first file set aside ends in ".corrupt", the second in ".corrupt-2", the seventh in
        // ".corrupt-7". The condition increments n before to_string reads it.
        const std::string aside = file + ".corrupt" + (++n == 1 ? "" : "-" + std::to_string(n));
        folder.write("prefs.xml", c.content);
        store().setInt("stale", 1);
        LogCapture log(true);
        store().setFilePath(file);
        EXPECT_TRUE(log.contains("is corrupt, moved aside to \"" + aside + "\"")) << aside;
        EXPECT_TRUE(log.contains(c.kept < 0 ? "starting empty" : "keeping the 1 entries that read well"));
        EXPECT_EQ(TempFolder::read(aside), c.content);
        // Kept entries are written back during the load; with none kept, no file appears until the
        // next flush.
        EXPECT_EQ(std::filesystem::exists(file), c.kept >= 0);
        EXPECT_EQ(store().getInt("a", -1), -1);
        EXPECT_EQ(store().getInt("b", -1), c.kept);
        EXPECT_EQ(store().getInt("stale", -1), -1);

        store().setInt("a", 5);
        ASSERT_TRUE(store().flush());
        store().setFilePath(file);
        EXPECT_EQ(store().getInt("a"), 5);
        EXPECT_EQ(store().getInt("b", -1), c.kept);
        std::filesystem::remove(file);
    }
    for (int i = 1; i <= n; ++i)
        EXPECT_TRUE(std::filesystem::exists(file + ".corrupt" + (i == 1 ? "" : "-" + std::to_string(i))));
}

// What a writer killed mid-save leaves: its temporary goes, the store and its
// look-alikes stay.
TEST_F(PreferenceStoreTest, TemporaryLeftByAnInterruptedSaveIsRemovedOnLoad) {
    store().setFilePath(file);
    store().setInt("a", 7);
    ASSERT_TRUE(store().flush());
    // Holds a newer value, 8, but is cut short: the 7 of the finished save must win.
    folder.write("prefs.xml.tmp-Ab3xQz", "<preferences><entry key=\"a\" type=\"int\">8");
    // Look-alikes: this suffix has four characters instead of six, and the next name belongs to
    // another store.
    folder.write("prefs.xml.tmp-keep", "not ours");
    folder.write("other.xml.tmp-Ab3xQz", "not ours");
    LogCapture log(true);
    store().setFilePath(file);
    EXPECT_FALSE(std::filesystem::exists(file + ".tmp-Ab3xQz"));
    EXPECT_TRUE(std::filesystem::exists(file + ".tmp-keep"));
    EXPECT_TRUE(std::filesystem::exists(folder / "other.xml.tmp-Ab3xQz"));
    EXPECT_TRUE(log.contains("left by an interrupted save"));
    EXPECT_EQ(store().getInt("a"), 7);
}

TEST_F(PreferenceStoreTest, MissingFileIsAnEmptyStoreAndNoError) {
    LogCapture log(true);
    store().setFilePath(file);
    EXPECT_EQ(store().getFilePath(), file);
    EXPECT_TRUE(log.getLines().empty());
    EXPECT_FALSE(std::filesystem::exists(file + ".corrupt"));
}

}  // namespace
