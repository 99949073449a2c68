// The settings against a real preference file: first-run defaults, write-through of
// every setter, and values read back by a fresh process.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "Classes/Settings/ProgramSettings.h"
#include "Classes/Settings/UserData.h"
#include "stage/platform/LogCapture.h"
#include "stage/platform/PreferenceStore.h"
#include "tests/support/OwnProgram.h"
#include "tests/support/StageFixture.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

stage::PreferenceStore& store() { return stage::PreferenceStore::getInstance(); }
UserData& data() { return *UserData::getInstance(); }

// Every setting as one line "key value", floats in hex so they compare bit for bit.
std::string describe() {
    char text[512];
    std::snprintf(text, sizeof text,
                  "isText %d\ncurIndex %d\nsingle %a\npk1 %a\npk2 %a\ndouble1 %a\ndouble2 %a\nsgScale %a\n"
                  "pkScale %a\ndbScale %a\n",
                  data().getTextVist(), data().getCurIndex(), double(data().getSingle()), double(data().getPk1()),
                  double(data().getPk2()), double(data().getDouble1()), double(data().getDouble2()),
                  double(data().getSgScale()), double(data().getPkScale()), double(data().getDbScale()));
    return text;
}

std::string read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

// Every stored entry's text but one key's, as the store holds them, read by no getter.
std::string entriesBut(const std::string& key) {
    std::string texts;
    for (const char* name : {"isHaveSaveFileXml", "isText", "curIndex", "single", "pk1", "pk2", "double1", "double2",
                             "sgScale", "pkScale", "dbScale", "note"})
        if (name != key) texts += std::string(name) + "=" + store().getString(name) + "\n";
    return texts;
}

class UserDataTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        store().setFilePath(file);
    }
    const TempFolder& folder = tempFolder;
    std::string file = folder / "preferences.xml";
};

TEST_F(UserDataTest, FirstRunWritesTheDefaultsOnce) {
    // Before the defaults exist, a getter gives its key's first-run value; the layout
    // index, the store's 0 for a missing int (no unusable value, so no warning).
    stage::LogCapture log(true);
    EXPECT_EQ(data().getSgScale(), 1.0f);
    EXPECT_EQ(data().getCurIndex(), 0);
    EXPECT_FALSE(log.contains("curIndex"));
    EXPECT_FALSE(data().getTextVist());

    EXPECT_FALSE(data().isHaveSaveFile());
    store().setFilePath(file);  // what reached the disk
    EXPECT_TRUE(store().getBool("isHaveSaveFileXml"));
    EXPECT_EQ(describe(),
              "isText 0\ncurIndex 1\nsingle 0x1p-1\npk1 0x1p-1\npk2 0x1p-1\ndouble1 0x1p-1\n"
              "double2 0x1p-1\nsgScale 0x1p+0\npkScale 0x1p+0\ndbScale 0x1p+0\n");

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
        {"dbScale", [] { data().setDbScale(1.4925373f); }, [] { return data().getDbScale() == 1.4925373f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        c.set();
        store().setFilePath(file);  // drops memory, reloads the file
        EXPECT_TRUE(c.readBack());
    }
}

// A file edited by hand or written by an older build: each value no screen can use reads
// as its key's first-run value, with one warning naming the key and what it held; the
// repair is written with the next save, and every other entry stays as it was.
TEST_F(UserDataTest, AStoredValueNoScreenCanUseGivesWayToItsFirstRunValue) {
    struct Case {
        const char* key;
        const char* type;
        const char* text;  // null: the key is missing
        std::function<std::string()> read;
        const char* firstRun;
    };
    auto number = [](float value) { return std::to_string(value); };
    const auto sgScale = [&] { return number(data().getSgScale()); };
    const Case cases[] = {
        {"sgScale", "float", "0", sgScale, "1.000000"},
        {"sgScale", "float", "nan", sgScale, "1.000000"},
        {"sgScale", "float", "1000", sgScale, "1.000000"},
        {"sgScale", "float", "-5", sgScale, "1.000000"},
        {"sgScale", "float", "0.18", sgScale, "1.000000"},
        {"sgScale", "float", "1e39", sgScale, "1.000000"},
        {"sgScale", "float", "wide", sgScale, "1.000000"},
        {"sgScale", "float", nullptr, sgScale, "1.000000"},
        {"pkScale", "float", "inf", [&] { return number(data().getPkScale()); }, "1.000000"},
        {"dbScale", "float", nullptr, [&] { return number(data().getDbScale()); }, "1.000000"},
        {"single", "float", "nan", [&] { return number(data().getSingle()); }, "0.500000"},
        {"pk1", "float", "1.0001", [&] { return number(data().getPk1()); }, "0.500000"},
        {"pk2", "float", "-0.25", [&] { return number(data().getPk2()); }, "0.500000"},
        {"double1", "float", nullptr, [&] { return number(data().getDouble1()); }, "0.500000"},
        {"double2", "float", "-inf", [&] { return number(data().getDouble2()); }, "0.500000"},
        {"curIndex", "int", "99999", [&] { return std::to_string(data().getCurIndex()); }, "1"},
        {"curIndex", "int", "-7", [&] { return std::to_string(data().getCurIndex()); }, "1"},
        {"curIndex", "int", "1.5", [&] { return std::to_string(data().getCurIndex()); }, "1"},
        {"isText", "bool", "yes", [&] { return std::to_string(data().getTextVist()); }, "0"},
    };
    stage::LogCapture log(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + (c.text ? c.text : "missing"));
        // Valid except for the one key; "note" is no key of ours and must survive too.
        data().isHaveSaveFile();
        store().setString("note", "kept");
        store().setFloat("pk1", 0.25f);
        store().setFloat("sgScale", 1.25f);
        store().setInt("curIndex", 2);
        store().flush();
        std::string text = read(file);
        const std::string entry = std::string("<entry key=\"") + c.key + "\"";
        const size_t at = text.find(entry);
        ASSERT_NE(at, std::string::npos);
        const size_t end = text.find('\n', at);
        text.replace(at, end - at, c.text ? entry + " type=\"" + c.type + "\">" + c.text + "</entry>" : std::string());
        write(file, text);
        store().setFilePath(file);
        const std::string before = entriesBut(c.key);
        log.clear();

        EXPECT_EQ(c.read(), c.firstRun);
        EXPECT_EQ(c.read(), c.firstRun);
        EXPECT_EQ(log.count(std::string("\"") + c.key + "\""), 1u) << "one warning";
        EXPECT_TRUE(log.contains(c.text ? std::string("\"") + c.text + "\"" : "missing"));
        EXPECT_EQ(read(file), text) << "nothing is written before the next save";

        data().setTextVist(false);  // the next save, whatever it changes
        store().setFilePath(file);
        EXPECT_EQ(entriesBut(c.key), before) << "the other entries are as they were";
        EXPECT_EQ(c.read(), c.firstRun) << "the repair reached the file";
        EXPECT_EQ(log.count(std::string("\"") + c.key + "\""), 1u);
        store().setFilePath("");
        fs::remove(file);
        store().setFilePath(file);
    }
}

// A marker lost or garbled costs no value beside it: each stored value stays, a missing
// key gets its first-run value, and a warning says so.
TEST_F(UserDataTest, ALostMarkerKeepsEveryOtherStoredValue) {
    const char* markers[] = {nullptr, "maybe", ""};
    for (const char* marker : markers) {
        SCOPED_TRACE(marker ? std::string("\"") + marker + "\"" : "missing");
        write(file,
              std::string("<preferences>") +
                  (marker ? std::string("<entry key=\"isHaveSaveFileXml\" type=\"bool\">") + marker + "</entry>" : "") +
                  "<entry key=\"isText\" type=\"bool\">true</entry><entry key=\"curIndex\" type=\"int\">2</entry>"
                  "<entry key=\"single\" type=\"float\">0.25</entry><entry key=\"sgScale\" "
                  "type=\"float\">1.25</entry></preferences>");
        store().setFilePath(file);
        stage::LogCapture log(true);
        data().isHaveSaveFile();
        EXPECT_TRUE(log.contains("\"isHaveSaveFileXml\"")) << "a warning";
        store().setFilePath(file);  // what reached the disk
        EXPECT_TRUE(store().getBool("isHaveSaveFileXml"));
        EXPECT_EQ(describe(),
                  "isText 1\ncurIndex 2\nsingle 0x1p-2\npk1 0x1p-1\npk2 0x1p-1\ndouble1 0x1p-1\n"
                  "double2 0x1p-1\nsgScale 0x1.4p+0\npkScale 0x1p+0\ndbScale 0x1p+0\n");
    }
}

// The program's own settings: a value of the wrong type or out of range reads as the
// setting's first-run value, with one warning, and the repair goes with the next save.
TEST_F(UserDataTest, AProgramSettingThatCannotBeUsedReadsAsItsFirstRunValue) {
    ProgramSettings& settings = *ProgramSettings::getInstance();
    const std::string own = folder / ProgramSettings::kFileName;
    struct Case {
        const char* key;
        const char* type;
        const char* text;
        std::function<int()> read;
        int firstRun;
    };
    const auto level = [&] { return settings.getKeyboardLevel(); };
    const Case cases[] = {
        {"damper", "int", "1", [&] { return int{settings.getDamper()}; }, 0},
        {"touchVelocity", "bool", "yes", [&] { return int{settings.getTouchVelocity()}; }, 0},
        {"keyboardLevel", "int", "11", level, ProgramSettings::kKeyboardLevelSteps},
        {"keyboardLevel", "int", "-1", level, ProgramSettings::kKeyboardLevelSteps},
        {"keyboardLevel", "float", "2.5", level, ProgramSettings::kKeyboardLevelSteps},
        {"keyboardLevel", "bool", "true", level, ProgramSettings::kKeyboardLevelSteps},
    };
    stage::LogCapture log(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.text);
        write(own, std::string("<preferences><entry key=\"") + c.key + "\" type=\"" + c.type + "\">" + c.text +
                       "</entry><entry key=\"note\" type=\"string\">kept</entry></preferences>");
        settings.setFilePath(own);
        log.clear();
        EXPECT_EQ(c.read(), c.firstRun);
        EXPECT_EQ(c.read(), c.firstRun);
        EXPECT_EQ(log.count(std::string("\"") + c.key + "\" holds \"" + c.text + "\""), 1u) << "one warning";
        settings.setDamper(false);  // the next save
        settings.setFilePath(own);
        log.clear();
        EXPECT_EQ(c.read(), c.firstRun);
        EXPECT_TRUE(log.getLines().empty()) << "the repair reached the file";
        EXPECT_NE(read(own).find("kept"), std::string::npos);
    }
    settings.setFilePath("");
}

// The program's own settings are off until set, and live beside the preferences in a
// file of their own: the preference file keeps exactly its keys.
TEST_F(UserDataTest, ProgramSettingsKeepAFileOfTheirOwn) {
    ProgramSettings& settings = *ProgramSettings::getInstance();
    const std::string own = folder / ProgramSettings::kFileName;
    settings.setFilePath(own);
    EXPECT_FALSE(settings.getDamper());
    EXPECT_FALSE(settings.getTouchVelocity());
    EXPECT_EQ(settings.getKeyboardLevel(), ProgramSettings::kKeyboardLevelSteps);

    data().isHaveSaveFile();
    settings.setDamper(true);
    settings.setTouchVelocity(true);
    settings.setKeyboardLevel(99);
    EXPECT_EQ(settings.getKeyboardLevel(), ProgramSettings::kKeyboardLevelSteps);
    settings.setKeyboardLevel(3);
    settings.setFilePath("");
    EXPECT_FALSE(settings.getDamper());
    settings.setFilePath(own);
    EXPECT_TRUE(settings.getDamper());
    EXPECT_TRUE(settings.getTouchVelocity());
    EXPECT_EQ(settings.getKeyboardLevel(), 3);

    store().setFilePath(file);
    EXPECT_EQ(describe(),
              "isText 0\ncurIndex 1\nsingle 0x1p-1\npk1 0x1p-1\npk2 0x1p-1\ndouble1 0x1p-1\n"
              "double2 0x1p-1\nsgScale 0x1p+0\npkScale 0x1p+0\ndbScale 0x1p+0\n");
    std::ifstream preferences(file);
    std::string line;
    int entries = 0;
    while (std::getline(preferences, line)) entries += line.find("<entry") != std::string::npos;
    EXPECT_EQ(entries, 11);
    settings.setFilePath("");
}

TEST_F(UserDataTest, ValuesWrittenAreReadBackByAFreshProcess) {
    data().isHaveSaveFile();
    data().setTextVist(true);
    data().setCurIndex(2);
    data().setSingle(0.123456789f);
    data().setPk2(0.95f);
    data().setDbScale(0.1836969f);
    std::string expected = describe();
    store().flush();  // the writer thread's last save is on the disk

    std::string self = fs::read_symlink("/proc/self/exe").string();
    std::string command = ownProgramShellCommand(self) + " --print-user-data '" + file + "'";
    FILE* child = popen(command.c_str(), "r");
    ASSERT_NE(child, nullptr);
    std::string printed;
    char buffer[256];
    while (size_t n = fread(buffer, 1, sizeof buffer, child)) printed.append(buffer, n);
    EXPECT_EQ(pclose(child), 0);
    EXPECT_EQ(printed, expected);
}

}  // namespace

// With --print-user-data <file> the binary is the fresh process: it loads the file and
// prints every setting.
int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--print-user-data") {
        store().setFilePath(argv[2]);
        std::fputs(describe().c_str(), stdout);
        return 0;
    }
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
