// The settings against a real preference file: first-run defaults, write-through of
// every setter, and values read back by a fresh process.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "Classes/Settings/UserData.h"
#include "stage/platform/PreferenceStore.h"

namespace {

namespace fs = std::filesystem;

stage::PreferenceStore& store() { return stage::PreferenceStore::getInstance(); }
UserData& data() { return *UserData::getInstance(); }

// Every setting as one line "key value", floats in hex so they compare bit for bit.
std::string describe() {
    char text[512];
    // The arguments must stay in the order of the labels. A float is widened to double without
    // loss, so %a shows its exact value: 0.5 prints as 0x1p-1 and 1 as 0x1p+0.
    std::snprintf(text, sizeof text,
                  "isText %d\ncurIndex %d\nsingle %a\npk1 %a\npk2 %a\ndouble1 %a\ndouble2 %a\nsgScale %a\n"
                  "pkScale %a\ndbScale %a\n",
                  data().getTextVist(), data().getCurIndex(), data().getSingle(), data().getPk1(), data().getPk2(),
                  data().getDouble1(), data().getDouble2(), data().getSgScale(), data().getPkScale(),
                  data().getDbScale());
    return text;
}

// Each test gets a new folder, so its preference file does not exist at the start. The store is
// one shared object, which is why it is pointed at the file here and away from it again before the
// folder is removed.
class UserDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "glissando-userdata-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so the folder's real name is in pattern only
        // after this call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        file = (folder / "preferences.xml").string();
        store().setFilePath(file);
    }
    void TearDown() override {
        store().setFilePath("");
        fs::remove_all(folder);
    }
    fs::path folder;
    std::string file;
};

TEST_F(UserDataTest, FirstRunWritesTheDefaultsOnce) {
    // Before isHaveSaveFile has run, unset values read as zero or false; the defaults come from
    // that call and not from the getters.
    EXPECT_EQ(data().getSgScale(), 0.0f);
    EXPECT_EQ(data().getCurIndex(), 0);
    EXPECT_FALSE(data().getTextVist());

    EXPECT_FALSE(data().isHaveSaveFile());
    store().setFilePath(file);  // what reached the disk
    EXPECT_TRUE(store().getBool("isHaveSaveFileXml"));
    EXPECT_EQ(describe(), "isText 0\ncurIndex 1\nsingle 0x1p-1\npk1 0x1p-1\npk2 0x1p-1\ndouble1 0x1p-1\n"
                          "double2 0x1p-1\nsgScale 0x1p+0\npkScale 0x1p+0\ndbScale 0x1p+0\n");

    // Neither value is a default. If the second isHaveSaveFile wrote the defaults again, these
    // would read 0.5 and 1.
    data().setSingle(0.75f);
    data().setCurIndex(0);
    EXPECT_TRUE(data().isHaveSaveFile());
    EXPECT_EQ(data().getSingle(), 0.75f);
    EXPECT_EQ(data().getCurIndex(), 0);
}

TEST_F(UserDataTest, EverySetterReachesTheFileAtOnce) {
    struct Case {
        const char* key;
        std::function<void()> set;
        std::function<bool()> readBack;
    };
    // No defaults are written in this test, so a setting that missed the file would read back as
    // zero or false. Every value here differs from that and from the other cases. The floats are
    // compared exactly, so the file has to keep enough digits to restore the same bits.
    const Case cases[] = {
        {"isText", [] { data().setTextVist(true); }, [] { return data().getTextVist(); }},
        {"curIndex", [] { data().setCurIndex(2); }, [] { return data().getCurIndex() == 2; }},
        {"single", [] { data().setSingle(0.1f); }, [] { return data().getSingle() == 0.1f; }},
        {"pk1", [] { data().setPk1(0.2f); }, [] { return data().getPk1() == 0.2f; }},
        {"pk2", [] { data().setPk2(0.3f); }, [] { return data().getPk2() == 0.3f; }},
        {"double1", [] { data().setDouble1(0.4f); }, [] { return data().getDouble1() == 0.4f; }},
        {"double2", [] { data().setDouble2(0.6f); }, [] { return data().getDouble2() == 0.6f; }},
        {"sgScale", [] { data().setSgScale(0.1836969f); }, [] { return data().getSgScale() == 0.1836969f; }},
        {"pkScale", [] { data().setPkScale(1.25f); }, [] { return data().getPkScale() == 1.25f; }},
        {"dbScale", [] { data().setDbScale(1.5920398f); }, [] { return data().getDbScale() == 1.5920398f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        c.set();
        store().setFilePath(file);  // drops memory, reloads the file
        EXPECT_TRUE(c.readBack());
    }
}

TEST_F(UserDataTest, ValuesWrittenAreReadBackByAFreshProcess) {
    // Writes the defaults first, so the settings not changed below also have something other than
    // zero to bring back.
    data().isHaveSaveFile();
    data().setTextVist(true);
    data().setCurIndex(2);
    data().setSingle(0.123456789f);
    data().setPk2(0.95f);
    data().setDbScale(0.1836969f);
    std::string expected = describe();

    // On Linux this link names the running test binary, which is started again with the option
    // that main handles. The child shares no memory with this process, so what it prints can only
    // come from the file.
    std::string self = fs::read_symlink("/proc/self/exe").string();
    std::string command = "'" + self + "' --print-user-data '" + file + "'";
    FILE* child = popen(command.c_str(), "r");
    ASSERT_NE(child, nullptr);
    std::string printed;
    char buffer[256];
    while (size_t n = fread(buffer, 1, sizeof buffer, child)) printed.append(buffer, n);
    // The output is read to its end before closing, and a status of 0 means that the child exited
    // normally with code 0.
    EXPECT_EQ(pclose(child), 0);
    EXPECT_EQ(printed, expected);
}

}  // namespace

// With --print-user-data <file> the binary is the fresh process: it loads the file and
// prints every setting.
int main(int argc, char** argv) {
    // Handled before GoogleTest starts, because the parent compares the whole output and any extra
    // line would break the match.
    if (argc == 3 && std::string(argv[1]) == "--print-user-data") {
        store().setFilePath(argv[2]);
        std::fputs(describe().c_str(), stdout);
        return 0;
    }
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
