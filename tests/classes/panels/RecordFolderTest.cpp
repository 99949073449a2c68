// The recordings list against folders as they turn up in the wild: many files, odd
// names, links that go nowhere, entries it may not read, and files that change under it.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Classes/Panels/MsgBoxManager.h"
#include "Classes/Panels/RecordLayer.h"
#include "stage/ui/Menu.h"
#include "stage/ui/TextInput.h"
#include "tests/classes/panels/PanelFixture.h"
#include "tests/classes/panels/PanelTestSupport.h"
#include "tests/support/TestJvm.h"

namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

class RecordFolderTest : public PanelFixture {
protected:
    // The folder must be filled before this call, because the list takes its names when it opens.
    // The host calls made while opening are dropped, so what a test takes afterwards comes from
    // its own taps.
    RecordLayer* openListNow() {
        runScreen();
        RecordLayer* list = openList();
        TestJvm::takeCalls();
        return list;
    }
};

// The zero-padded number makes byte order the same as numeric order, so the expected list needs no
// sort of its own.
TEST_F(RecordFolderTest, TenThousandRecordingsAreAllListedInOrder) {
    Names expected;
    for (int i = 0; i < 10000; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "take %05d", i);
        addFile(std::string(name) + ".mp3");
        expected.push_back(name);
    }
    // The names were made in ascending order and the list sorts descending, so "take 09999"
    // belongs in row 0 and "take 00000" in row 9999.
    std::reverse(expected.begin(), expected.end());
    RecordLayer* list = openListNow();
    EXPECT_EQ(list->getRecordNames(), expected);
    EXPECT_EQ(list->getListView()->getItemCount(), 10000u);
    EXPECT_EQ(rowWidget(list, 9999, "Button_delect")->getTag(), 9999);
}

TEST_F(RecordFolderTest, OddNamesAreListedPlayedSharedAndRenamedAsTheyAre) {
    // The bytes FF and FE occur in no UTF-8 text, and E5 BD is a three-byte character without its
    // last byte.
    const Names names = {"🎹 take", "录音 1", "with  spaces ", "\"quoted\" 'both'", "bad \xff\xfe bytes", "\xe5\xbd"};
    for (const std::string& name : names) addFile(name + ".mp3");
    RecordLayer* list = openListNow();
    Names sorted = names;
    // std::string compares bytes as unsigned, so the emoji (F0) comes first. "录音 1" begins E5 BD
    // 95 and, being longer, stands before the bare E5 BD. The quoted name (22) comes last.
    std::sort(sorted.begin(), sorted.end(), std::greater<>());
    ASSERT_EQ(list->getRecordNames(), sorted);
    for (size_t row = 0; row < sorted.size(); ++row) {
        SCOPED_TRACE(row);
        tapRowWidget(list, row, "Button_share");
        tapRowWidget(list, row, "Button_stop");
        // The second tap ends the playback. Without it the next row's stop button would stop this
        // recording instead of playing its own, and the count of three calls would not hold.
        tapRowWidget(list, row, "Button_stop");
        const Names calls = TestJvm::takeCalls();
        ASSERT_EQ(calls.size(), 3u);
        if (row == 0) {
            EXPECT_EQ(calls, (Names{"shareRecord(🎹 take.mp3)", "initPlayerWithFile(🎹 take.mp3)", "stopMusic()"}));
        }
    }
    // The names were just found equal to the sorted ones, so a position in the sorted vector is
    // also the row number, here 5.
    const auto quoted =
        static_cast<size_t>(std::find(sorted.begin(), sorted.end(), "\"quoted\" 'both'") - sorted.begin());
    tapRowWidget(list, quoted, "Button_edit");
    MsgBoxManager* box = findDescendant<MsgBoxManager>(list);
    ASSERT_NE(box, nullptr);
    // The dialog starts with the current name and typing adds to its end, so the new name is the
    // old one followed by " 🎻".
    stage::TextInput::getInstance().insertText(" 🎻");
    tapNode(findDescendant<stage::Menu>(box)->getChildByTag(0));
    EXPECT_TRUE(fs::exists(folder + "/\"quoted\" 'both' 🎻.mp3"));
    // An unchanged count shows that the file was moved to the new name and not copied.
    EXPECT_EQ(folderEntries().size(), names.size());
}

TEST_F(RecordFolderTest, LinksAreFollowedAndLoopsAndDanglingLinksSkipped) {
    addFile("real.mp3");
    // A relative target is resolved from the folder that holds the link, so these targets name
    // entries beside it.
    fs::create_symlink("real.mp3", folder + "/link.mp3");
    fs::create_symlink("loop.mp3", folder + "/loop.mp3");
    fs::create_symlink("ping.mp3", folder + "/pong.mp3");
    fs::create_symlink("pong.mp3", folder + "/ping.mp3");
    fs::create_symlink("gone.mp3", folder + "/dangling.mp3");
    // This one does resolve, but to the recordings folder itself, so its .mp3 ending must not be
    // enough to list it.
    fs::create_directory_symlink(".", folder + "/self.mp3");
    RecordLayer* list = openListNow();
    // A link is listed under its own name, not its target's, and "real" precedes "link" in
    // descending order.
    EXPECT_EQ(list->getRecordNames(), (Names{"real", "link"}));
}

TEST_F(RecordFolderTest, EntriesItMayNotReadAreListedOnlyWhenTheyAreFiles) {
    addFile("locked.mp3");
    addFolder("closed.mp3");
    // Finding out an entry's type needs search permission on the folder around it and no rights on
    // the entry, so the file can still be told from the folder.
    fs::permissions(folder + "/locked.mp3", fs::perms::none);
    fs::permissions(folder + "/closed.mp3", fs::perms::none);
    RecordLayer* list = openListNow();
    EXPECT_EQ(list->getRecordNames(), Names{"locked"});
}

// The scan never moves the working folder: the app's relative paths keep working.
TEST_F(RecordFolderTest, AFolderThatCannotBeOpenedGivesAnEmptyListAndTheAppGoesOn) {
    addFile("a.mp3");
    const fs::path before = fs::current_path();
    const std::string file = folder + "/a.mp3";
    // "missing" does not exist, and the last path puts a "/" after a regular file, which cannot be
    // opened as a folder.
    for (const std::string& path : {std::string(""), folder + "/missing/", file + "/"}) {
        SCOPED_TRACE(path);
        // The host's path has to be set before the list opens, since the list asks for it then.
        TestJvm::setSavePath(path);
        RecordLayer* list = openListNow();
        EXPECT_TRUE(list->getRecordNames().empty());
        EXPECT_EQ(list->getListView()->getItemCount(), 0u);
        EXPECT_TRUE(logs.contains("D/stage: cannot open " + path));
        EXPECT_EQ(fs::current_path(), before);
    }
    // A scan that succeeds has to leave the working folder alone too, so the good path gets its
    // turn.
    TestJvm::setSavePath(savePath());
    openListNow();
    EXPECT_EQ(fs::current_path(), before);
}

// The host hands the folder's name back as the bridge sends names, so a folder whose
// name is not UTF-8 is the very folder the list reads and changes.
TEST_F(RecordFolderTest, AFolderWhoseNameIsNotUtf8IsListedAndChanged) {
    const std::string odd = folder + "/caf\xE9 \xFF/";
    fs::create_directory(odd);
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // list is opened.
    std::ofstream(odd + "a.mp3") << "ID3";
    std::ofstream(odd + "b.mp3") << "ID3";
    TestJvm::setSavePath(odd);
    RecordLayer* list = openListNow();
    ASSERT_EQ(list->getRecordNames(), (Names{"b", "a"}));
    tapRowWidget(list, 0, "Button_delect");
    EXPECT_FALSE(fs::exists(odd + "b.mp3"));
    EXPECT_TRUE(fs::exists(odd + "a.mp3"));
}

// Another program removes the file after the list was built.
TEST_F(RecordFolderTest, AFileGoneBeforeATapIsLoggedAndNothingElseIsTouched) {
    struct Case {
        const char* widget;
        Names listedAfter;
        const char* logged;
    };
    const Case cases[] = {
        {"Button_stop", {"b", "a"}, "D/stage: b.mp3"},
        {"Button_share", {"b", "a"}, "D/stage: b.mp3"},
        {"Button_edit", {"b", "a"}, "D/stage: newName = b2"},
        {"Button_delect", {"a"}, "D/stage: 删除文件失败:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.widget);
        emptyFolder();
        for (const char* file : {"a.mp3", "b.mp3", "c.txt"}) addFile(file);
        RecordLayer* list = openListNow();
        // Row 0 was built from b.mp3 and still stands for it, so each tap acts on a name with no
        // file behind it.
        fs::remove(folder + "/b.mp3");
        tapRowWidget(list, 0, c.widget);
        // Of the four widgets only the edit button brings up the dialog. There the typed "2" makes
        // "b2" out of the offered "b".
        if (MsgBoxManager* box = findDescendant<MsgBoxManager>(list)) {
            stage::TextInput::getInstance().insertText("2");
            tapNode(findDescendant<stage::Menu>(box)->getChildByTag(0));
        }
        // A rename that finds no file leaves the old name in its row. A delete logs its failure
        // but still drops the row, as nothing is left for it to stand for.
        EXPECT_EQ(list->getRecordNames(), c.listedAfter);
        EXPECT_TRUE(logs.contains(c.logged));
        // Neither b.mp3 nor b2.mp3 may appear, and c.txt, which is not a recording, stays.
        EXPECT_EQ(folderEntries(), (Names{"a.mp3", "c.txt"}));
        stepSeconds(0.1);
    }
}

}  // namespace
