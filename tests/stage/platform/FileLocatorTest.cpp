/*
 * Checks name lookup and file operations of the one shared FileLocator against real files in
 * temporary folders. SetUp points the locator at the fixture's folder, with one added search path
 * and four resolution folders, so a test can write files there and ask by bare name which of them
 * wins. Other tests change the files or the folder order between lookups, or provoke failing
 * writes and renames and check that existing files stay as they were and that a log line tells of
 * it.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "stage/platform/FileLocator.h"
#include "stage/platform/LogCapture.h"
#include "tests/support/StageFixture.h"
#include "tests/support/TempFolder.h"

using namespace stage;

namespace {

class FileLocatorTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        locator().setDefaultRoot(root.getPath());
        locator().addSearchPath("res");
        // The order counts: within one search path these folders are tried front to back, then the
        // path itself, and only then the next search path. So f.png is sought as fonts/f.png,
        // res/sounds/f.png and so on, then as f.png, and after that as res/fonts/f.png.
        locator().setResolutionFolders({"fonts", "res/sounds", "res/picture", "res/picture/ask"});
    }
    static FileLocator& locator() { return FileLocator::getInstance(); }
    // Folder listing, to see what a write left behind.
    std::vector<std::string> namesIn(const std::string& folder) const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        // A directory iterator gives its entries in no set order; sorted, they can be compared
        // with a fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }

    const TempFolder& root = tempFolder;
};

TEST_F(FileLocatorTest, BareNamesResolveBySearchPathThenResolutionFolder) {
    struct Case {
        const char* what;
        std::vector<std::string> present;  // relative to the default root
        const char* found;                 // "" for nothing
    };
    const Case cases[] = {
        {"only in the last folder", {"res/picture/ask/f.png"}, "res/picture/ask/f.png"},
        {"the earlier folder wins", {"res/picture/f.png", "res/sounds/f.png"}, "res/sounds/f.png"},
        {"folders before the bare search path", {"f.png", "fonts/f.png"}, "fonts/f.png"},
        {"the default root before an added path", {"res/res/sounds/f.png", "res/picture/f.png"}, "res/picture/f.png"},
        {"an added path's own folders", {"res/res/picture/ask/f.png"}, "res/res/picture/ask/f.png"},
        {"the bare added path last", {"res/f.png"}, "res/f.png"},
        {"nowhere", {"other/f.png"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        // SetUp added "res" under another root, yet the cases expect it below this folder: a
        // relative search path follows the default root.
        locator().setDefaultRoot(folder.getPath());
        for (const std::string& file : c.present) folder.write(file, file);
        // *c.found is the first character, zero for "", so the case with nothing to find expects
        // an empty path.
        std::string expected = *c.found ? folder / c.found : "";
        EXPECT_EQ(locator().fullPathFor("f.png"), expected);
        EXPECT_EQ(locator().isFileExist("f.png"), *c.found != 0);
    }
}

TEST_F(FileLocatorTest, AbsoluteNamesStandForThemselves) {
    std::string file = root.write("elsewhere/a.txt", "a");
    EXPECT_EQ(locator().fullPathFor(file), file);
    EXPECT_EQ(locator().fullPathFor(root / "missing.txt"), "");
    EXPECT_EQ(locator().fullPathFor(""), "");
    EXPECT_EQ(locator().fullPathFor("elsewhere"), "");  // a folder is not a file
    EXPECT_TRUE(locator().isDirectory("elsewhere"));
    EXPECT_TRUE(locator().isDirectory(root.getPath()));
    EXPECT_FALSE(locator().isDirectory(file));
}

TEST_F(FileLocatorTest, SearchPathsAreFullPathsInOrder) {
    locator().addSearchPath("/abs/path");
    // The default root comes first, the relative "res" is made full, and a path already absolute
    // stays as given, though no such folder need exist.
    EXPECT_EQ(locator().getSearchPaths(), (std::vector<std::string>{root.getPath(), root / "res", "/abs/path"}));
    EXPECT_EQ(locator().getResolutionFolders().front(), "fonts");
}

TEST_F(FileLocatorTest, LookupsFollowChangesToFilesAndFolders) {
    std::string picture = root.write("res/picture/k.png", "p");
    root.write("res/sounds/other.png", "o");
    ASSERT_EQ(locator().fullPathFor("k.png"), picture);

    // res/sounds precedes res/picture, so this new file must displace the answer already given for
    // k.png.
    std::string sound = root / "res/sounds/k.png";
    ASSERT_TRUE(locator().writeFileAtomically(sound, "s"));
    EXPECT_EQ(locator().fullPathFor("k.png"), sound);

    locator().setResolutionFolders({"res/picture", "res/sounds"});
    EXPECT_EQ(locator().fullPathFor("k.png"), picture);

    ASSERT_TRUE(locator().removeFile(picture));
    EXPECT_EQ(locator().fullPathFor("k.png"), sound);

    std::filesystem::remove(sound);  // behind the locator's back
    // No locator call announced this removal, so the earlier answer must not be repeated.
    EXPECT_EQ(locator().fullPathFor("k.png"), "");
}

TEST_F(FileLocatorTest, ReadFileGivesEveryByteOrNothing) {
    // The length is passed because a plain literal would end at the zero byte, leaving one byte of
    // the four.
    std::string bytes("a\0b\xff", 4);
    root.write("res/sounds/blob.bin", bytes);
    EXPECT_EQ(locator().readFile("blob.bin"), bytes);

    LogCapture log(true);
    EXPECT_EQ(locator().readFile("missing.bin"), std::nullopt);
    EXPECT_TRUE(log.contains("\"missing.bin\" not found"));
}

TEST_F(FileLocatorTest, AtomicWriteReplacesTheFileAndLeavesNoTemporary) {
    std::string file = root.write("data/prefs.xml", "old");
    ASSERT_TRUE(locator().writeFileAtomically(file, "new"));
    EXPECT_EQ(TempFolder::read(file), "new");
    EXPECT_EQ(namesIn(root / "data"), (std::vector<std::string>{"prefs.xml"}));
}

TEST_F(FileLocatorTest, AtomicWriteThatCannotStartFailsWithALogLine) {
    // A regular file stands where the path needs a folder, so nothing can be created below it,
    // whatever the user's permissions.
    std::string notAFolder = root.write("plain", "x");
    LogCapture log(true);
    EXPECT_FALSE(locator().writeFileAtomically(notAFolder + "/prefs.xml", "new"));
    EXPECT_FALSE(locator().writeFileAtomically("", "new"));
    EXPECT_EQ(log.count("FileLocator: cannot write"), 2u);
    EXPECT_EQ(TempFolder::read(notAFolder), "x");
}

TEST_F(FileLocatorTest, RenameStaysInItsFolderAndNeverOverwrites) {
    struct Case {
        const char* what;
        const char* from;
        const char* to;
        bool renamed;
    };
    const Case cases[] = {
        {"plain rename", "a.mp3", "b.mp3", true},
        {"names may hold spaces and dots", "a.mp3", "my song.v2.mp3", true},
        {"target exists", "a.mp3", "taken.mp3", false},
        {"same name", "a.mp3", "a.mp3", false},
        {"empty new name", "a.mp3", "", false},
        {"slash in the new name", "a.mp3", "../a.mp3", false},
        {"slash in the old name", "sub/a.mp3", "b.mp3", false},
        {"dot-dot", "a.mp3", "..", false},
        {"no such file", "none.mp3", "b.mp3", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A successful rename moves a.mp3 away, so each case needs a folder of its own.
        TempFolder folder;
        folder.write("a.mp3", "A");
        folder.write("taken.mp3", "T");
        LogCapture log(true);
        EXPECT_EQ(locator().renameFile(folder.getPath(), c.from, c.to), c.renamed);
        if (c.renamed) {
            EXPECT_EQ(TempFolder::read(folder / c.to), "A");
            EXPECT_FALSE(std::filesystem::exists(folder / c.from));
        } else {
            // A refusal logs exactly one line and touches neither file, even when the old and new
            // names are the same.
            EXPECT_EQ(log.getLines().size(), 1u);
            EXPECT_EQ(TempFolder::read(folder / "a.mp3"), "A");
            EXPECT_EQ(TempFolder::read(folder / "taken.mp3"), "T");
        }
    }
}

TEST_F(FileLocatorTest, RemovingAMissingFileFailsWithALogLine) {
    LogCapture log(true);
    EXPECT_FALSE(locator().removeFile(root / "none.mp3"));
    EXPECT_TRUE(log.contains("cannot remove"));
}

}  // namespace
