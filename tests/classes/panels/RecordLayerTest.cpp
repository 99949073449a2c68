/*
 * Drives the recordings list with taps, keys and host events over a real folder, and compares what
 * the list holds, what its rows show, what is on disk and what the host was asked to do. Files are
 * written before the list opens, because it reads the folder and asks for the lengths at that
 * moment. Row 0 is the greatest name in byte order, and a row's number is also its widgets' tag
 * and its index in the record names. Taking the host's calls empties their log, so each check sees
 * what happened since the last one. Renames go through the dialog and the shared text input, and
 * refusals are read back from the panel's notice.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <numeric>
#include <string>
#include <vector>

#include "Classes/Panels/MsgBoxManager.h"
#include "Classes/Panels/RecordLayer.h"
#include "Classes/Shell/HostEntries.h"
#include "Classes/ZP/HostClass.h"
#include "Classes/ZP/ZP_JniManage.h"
#include "stage/input/EventDispatcher.h"
#include "stage/input/KeyCode.h"
#include "stage/platform/jni/JniHelper.h"
#include "stage/ui/Button.h"
#include "stage/ui/Menu.h"
#include "stage/ui/MenuItemSprite.h"
#include "stage/ui/Panel.h"
#include "stage/ui/Text.h"
#include "stage/ui/TextInput.h"
#include "tests/classes/panels/PanelFixture.h"
#include "tests/classes/panels/PanelTestSupport.h"
#include "tests/support/TestJvm.h"

namespace {

using Names = std::vector<std::string>;

// The tint of the stop button in the row that is playing; in other rows the button is white.
const stage::Color3B kGreen{65, 239, 16};

// Repeats whole strings, since std::string's count constructor repeats a single byte and cannot
// build runs of multi-byte characters.
std::string repeat(const std::string& text, int times) {
    std::string result;
    for (int i = 0; i < times; ++i) result += text;
    return result;
}

class RecordLayerTest : public PanelFixture {
protected:
    // Takes file names with their endings and adds them to whatever the folder already holds, so a
    // test that calls this in a loop empties the folder between rounds. The calls and sounds of
    // opening are dropped; tests about the opening itself do these steps by hand.
    RecordLayer* openListOn(const Names& files) {
        for (const std::string& file : files) addFile(file);
        runScreen();
        RecordLayer* list = openList();
        TestJvm::takeCalls();
        sounds.clear();
        return list;
    }
    // Scrolls from the top to the end half a box at a time, drawing each step.
    static void scrollThrough(RecordLayer* list) {
        stage::ListView* view = list->getListView();
        const float halfBox = view->getContentSize().height / 2;
        // The bound lies half a box past the greatest offset so that the last step reaches the end
        // even when the distance is no multiple of the step. With a half box of 200 and a greatest
        // offset of 500, the offsets are 0, 200, 400 and 600. A list that fits its box gets the
        // single offset 0.
        for (float offset = 0; offset < view->getMaxScrollOffset() + halfBox; offset += halfBox) {
            view->setScrollOffset(offset);
            step();
        }
    }
    // Null when no dialog is open, which tests also use to see that it has closed.
    static MsgBoxManager* dialogOf(RecordLayer* list) { return findDescendant<MsgBoxManager>(list); }
    // Replaces the dialog's text as a user would, then presses OK.
    static void renameTo(RecordLayer* list, size_t row, const std::string& text) {
        // The assertion below needs a void function and leaves only this helper, so the caller's
        // own checks still run after it fails.
        tapRowWidget(list, row, "Button_edit");
        MsgBoxManager* box = dialogOf(list);
        ASSERT_NE(box, nullptr);
        // Keys go to the one shared text input, which edits the open dialog. Deleting goes on
        // until the dialog itself reads empty, so the offered name's length and encoding do not
        // matter.
        stage::TextInput& entry = stage::TextInput::getInstance();
        while (!box->getEditText().empty()) entry.deleteBackward();
        entry.insertText(text);
        auto* ok = dynamic_cast<stage::MenuItemSprite*>(findDescendant<stage::Menu>(box)->getChildByTag(0));
        tapNode(ok);
    }
    // Gives an empty string when there is no notice, so comparing with "" checks that nothing is
    // being said.
    static std::string noticeOf(RecordLayer* list) {
        stage::Node* notice = list->getPanelNode()->getChildByName("notice");
        auto* text = notice ? findDescendant<stage::Text>(notice) : nullptr;
        return text ? text->getString() : "";
    }
    static stage::Color3B stopTint(RecordLayer* list, size_t row) {
        return rowWidget(list, row, "Button_stop")->getColor();
    }
};

TEST_F(RecordLayerTest, TheListHoldsTheFoldersRecordingsInDescendingByteOrder) {
    struct Case {
        const char* what;
        Names files;
        Names folders;
        Names shown;
    };
    // "c.MP3" is left out because the ending is matched with its case, "d.mp3.txt" because it ends
    // otherwise, and "f.mp3" because it is a folder. "é" starts with the byte C3, which would be
    // negative as a signed char and sort last; as unsigned it comes before "z" (7A).
    const Case cases[] = {
        {"empty folder", {}, {}, {}},
        {"only .mp3 files, case kept", {"a.mp3", "B.mp3", "c.MP3", "d.mp3.txt", "e.mp3"}, {"f.mp3"}, {"e", "a", "B"}},
        {"bytes as unsigned", {"z.mp3", "é.mp3", "Z.mp3", "b.c.mp3"}, {}, {"é", "z", "b.c", "Z"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::string& name : c.folders) addFolder(name);
        RecordLayer* list = openListOn(c.files);
        EXPECT_EQ(list->getRecordNames(), c.shown);
        EXPECT_EQ(shownNames(list), c.shown);
        // Tags count up from 0 in row order, so three rows must carry 0, 1, 2.
        std::vector<int> tags(c.shown.size());
        std::iota(tags.begin(), tags.end(), 0);
        EXPECT_EQ(rowTags(list, "Image"), tags);
        EXPECT_EQ(rowTags(list, "Button_delect"), tags);
        EXPECT_TRUE(logs.contains("D/stage: 遍历文件夹目录：" + savePath()));
        // The next case adds its files to the same folder, and leftovers would show up in its
        // list.
        emptyFolder();
    }
}

TEST_F(RecordLayerTest, LongNamesAreCutWhereTheyOutgrowTheRow) {
    struct Case {
        std::string name;
        std::string shown;
    };
    // The number of characters kept depends on which they are: 36 of "q", 21 of "7", 29 of "я".
    // Bytes alone do not decide either, as 14 "音" take 42 bytes and stay whole while 41 sevens are
    // cut. A single "7" above 40 costs twenty of them, so a name that is cut drops well below the
    // longest one shown whole.
    const Case cases[] = {
        {std::string(45, 'q'), std::string(36, 'q') + "..."},
        {std::string(41, '7'), std::string(21, '7') + "..."},
        {std::string(40, '8'), std::string(40, '8')},
        {repeat("音", 14), repeat("音", 14)},
        {repeat("录", 25), repeat("录", 21) + "..."},
        {"short name", "short name"},
        // Never inside a character, and wide enough to be cut at all.
        {repeat("🎹", 30), repeat("🎹", 21) + "..."},
        {repeat("я", 60), repeat("я", 29) + "..."},
        {repeat("ü", 35), repeat("ü", 29) + "..."},
        {repeat("я", 14), repeat("я", 14)},
        {"take \xE9" + repeat("x", 40), "take \xE9" + repeat("x", 28) + "..."},
    };
    Names files;
    for (const Case& c : cases) files.push_back(c.name + ".mp3");
    RecordLayer* list = openListOn(files);
    const Names shown = shownNames(list);
    // The list keeps the full names and cuts only the text in the row. Because it also sorts the
    // files, each case finds its row by looking up the full name.
    const Names& names = list->getRecordNames();
    ASSERT_EQ(shown.size(), std::size(cases));
    for (const Case& c : cases) {
        const auto row = std::find(names.begin(), names.end(), c.name) - names.begin();
        EXPECT_EQ(shown[static_cast<size_t>(row)], c.shown) << c.name;
    }
}

TEST_F(RecordLayerTest, LengthsShowMinutesAndSecondsAndHoursFromOneHour) {
    struct Case {
        const char* file;
        double seconds;
        const char* shown;
    };
    // 65 is 1 * 60 + 5, and 3725 is 3600 + 2 * 60 + 5, which brings in the hours field. Fractions
    // are dropped and not rounded, so 59.99 stays at 00:59. Negative, NaN and absurdly large
    // lengths show as zero. The files stand in descending byte order, "Z" (5A) after "a" (61), so
    // the cases follow the order of the rows.
    const Case cases[] = {
        {"f.mp3", 65, "01:05"},    {"e.mp3", 3725, "01:02:05"},
        {"d.mp3", 0, "00:00"},     {"c.mp3", 59.99, "00:59"},
        {"b.mp3", -5, "00:00"},    {"a.mp3", std::numeric_limits<double>::quiet_NaN(), "00:00"},
        {"Z.mp3", 1e300, "00:00"},
    };
    Names files;
    for (const Case& c : cases) {
        files.push_back(c.file);
        // The length must be known to the host before the list opens, because each row's length is
        // asked for then and not again.
        TestJvm::setRecordTime(c.file, c.seconds);
    }
    addFile("unknown.mp3");  // the host knows no length: 0
    RecordLayer* list = openListOn(files);
    ASSERT_EQ(list->getListView()->getItemCount(), std::size(cases) + 1);
    // Rows are made as they come into view, so the lengths are read after the whole list has
    // passed through the box.
    scrollThrough(list);
    for (size_t row = 0; row < std::size(cases); ++row) {
        // "unknown" sorts above "f" and takes row 0, which moves every case down by one.
        auto* time = dynamic_cast<stage::Text*>(rowWidget(list, row + 1, "Text_time"));
        EXPECT_EQ(time->getString(), cases[row].shown) << cases[row].file;
    }
    EXPECT_EQ(dynamic_cast<stage::Text*>(rowWidget(list, 0, "Text_time"))->getString(), "00:00");
}

TEST_F(RecordLayerTest, EachRowAsksTheHostForItsLengthOnce) {
    for (const char* file : {"a.mp3", "b.mp3", "c.mp3"}) addFile(file);
    // The usual helper would drop the very calls this test is about, so the list is opened by
    // hand.
    runScreen();
    RecordLayer* list = openList();
    const Names calls = TestJvm::takeCalls();
    // The folder is asked for once, then the lengths from the top row down.
    EXPECT_EQ(calls, (Names{"getSavePath()", "getRecordTime(c.mp3)", "getRecordTime(b.mp3)", "getRecordTime(a.mp3)"}));
    scrollThrough(list);
    EXPECT_TRUE(TestJvm::takeCalls().empty()) << "rows coming into view ask nothing more";
}

TEST_F(RecordLayerTest, TheLeftOfARowAndItsStopButtonPlayAndTheNextTouchStops) {
    RecordLayer* list = openListOn({"a.mp3", "b.mp3", "c.mp3"});

    // 0.8 of the width lies beyond the play area, which ends at about 0.56.
    tapImageAt(list, 0, 0.8f);
    EXPECT_TRUE(TestJvm::takeCalls().empty()) << "the right part of a row holds its buttons";
    EXPECT_FALSE(list->getIsPlaying());
    EXPECT_TRUE(sounds.getEffectNames().empty());

    // Half the width is still inside the play area, and row 1 is "b" because the list is
    // descending.
    tapImageAt(list, 1, 0.5f);
    EXPECT_EQ(TestJvm::takeCalls(), Names{"initPlayerWithFile(b.mp3)"});
    EXPECT_TRUE(list->getIsPlaying());
    EXPECT_EQ(stopTint(list, 1), kGreen);
    EXPECT_EQ(rowWidget(list, 1, "Image")->getOpacity(), 255);
    EXPECT_TRUE(logs.contains("D/stage: b.mp3"));

    // The touch is on "a" while "b" plays. It stops "b" and is used up by that; a second touch is
    // needed to start "a".
    tapRowWidget(list, 2, "Button_stop");
    EXPECT_EQ(TestJvm::takeCalls(), Names{"stopMusic()"}) << "any row's touch first stops";
    EXPECT_EQ(stopTint(list, 1), stage::Color3B::white);
    EXPECT_FALSE(list->getIsPlaying());

    tapRowWidget(list, 2, "Button_stop");
    EXPECT_EQ(TestJvm::takeCalls(), Names{"initPlayerWithFile(a.mp3)"});
    EXPECT_EQ(stopTint(list, 2), kGreen);
    // One click each for the image tap on row 1 and the two taps on row 2's button. The tap beside
    // the play area made no sound.
    EXPECT_EQ(sounds.getEffectNames(), Names(3, "buttonEff.mp3"));
}

// The host says when a recording played to its end: its row shows it stopped as the
// list's own stop does, without asking the host to stop, and the next touch on another
// row plays that row. An end of a recording no longer playing here changes nothing.
TEST_F(RecordLayerTest, ARecordingThatPlayedToItsEndShowsStoppedAndTheNextTouchPlays) {
    // The host's report of a finished recording comes in through the app's registered native
    // entries, so they must be in place before finishPlayback can reach the list.
    HostEntries::registerWith(stage::JniHelper::getInstance().getEnv());
    RecordLayer* list = openListOn({"a.mp3", "b.mp3", "caf\xE9.mp3"});
    tapRowWidget(list, 1, "Button_stop");
    // Drops the play call, so the later check for no calls shows that the end of a recording sends
    // no stopMusic.
    TestJvm::takeCalls();
    TestJvm::finishPlayback("a.mp3");
    step();
    EXPECT_TRUE(list->getIsPlaying()) << "another recording's end";
    EXPECT_EQ(stopTint(list, 1), kGreen);

    // The report is handed over to the main thread and acted on in the next frame, hence the same
    // check before and after the step.
    TestJvm::finishPlayback("b.mp3");
    EXPECT_TRUE(list->getIsPlaying()) << "heard on the main thread, at the next frame";
    step();
    EXPECT_FALSE(list->getIsPlaying());
    EXPECT_EQ(stopTint(list, 1), stage::Color3B::white);
    EXPECT_TRUE(TestJvm::takeCalls().empty());

    // Had the list still counted "b" as playing, this tap would only have stopped it. One call
    // together with the green tint means that it played at once.
    tapRowWidget(list, 0, "Button_stop");
    EXPECT_EQ(TestJvm::takeCalls().size(), 1u) << "it plays";
    EXPECT_EQ(stopTint(list, 0), kGreen);
    TestJvm::finishPlayback("caf\xE9.mp3");
    step();
    EXPECT_FALSE(list->getIsPlaying()) << "a name that is not UTF-8 comes back as it went";
    EXPECT_EQ(stopTint(list, 0), stage::Color3B::white);
}

// The play area is the first 1/1.8 of a row's width (0.5556): just inside it plays, just
// beyond it does nothing.
TEST_F(RecordLayerTest, ThePlayAreaEndsAtOneOverOnePointEightOfTheRow) {
    struct Case {
        float fraction;
        bool plays;
    };
    RecordLayer* list = openListOn({"a.mp3"});
    // 0.553 * 1.8 is 0.9954 and falls inside, while 0.558 * 1.8 is 1.0044 and falls outside.
    for (const Case& c : {Case{0.553f, true}, Case{0.558f, false}, Case{0.01f, true}}) {
        SCOPED_TRACE(c.fraction);
        tapImageAt(list, 0, c.fraction);
        EXPECT_EQ(list->getIsPlaying(), c.plays);
        // A recording left playing would turn the next case's tap into a stop.
        if (list->getIsPlaying()) tapRowWidget(list, 0, "Button_stop");
        TestJvm::takeCalls();
    }
}

TEST_F(RecordLayerTest, TheBackKeyStopsThePlayingRecordingAsTheListCloses) {
    RecordLayer* list = openListOn({"a.mp3"});
    tapRowWidget(list, 0, "Button_stop");
    TestJvm::takeCalls();
    clickKey(stage::KeyCode::Back);
    // The stop is expected from the key press itself, before any time is given to the closing
    // animation.
    EXPECT_EQ(TestJvm::takeCalls(), Names{"stopMusic()"});
    EXPECT_FALSE(list->getIsPlaying());
}

TEST_F(RecordLayerTest, APressedRowImageDimsUntilTheTouchEnds) {
    RecordLayer* list = openListOn({"a.mp3"});
    stage::Widget* image = rowWidget(list, 0, "Image");
    // The point is given in the image's own coordinates and lies near its left edge, where a
    // completed tap would play.
    const stage::Vec2 left = image->convertToWorldSpace({100, 50});
    manager().getEventDispatcher().touchDown(0, left);
    EXPECT_EQ(image->getOpacity(), 150);
    // Leaving the row cancels the press: the image brightens at once, and lifting the finger
    // afterwards must not play.
    manager().getEventDispatcher().touchMove(0, {left.x, left.y - 200});  // off the row: cancelled
    EXPECT_EQ(image->getOpacity(), 255);
    manager().getEventDispatcher().touchUp(0, {left.x, left.y - 200});
    EXPECT_FALSE(list->getIsPlaying());
}

TEST_F(RecordLayerTest, RenameOffersTheNameAndRenamesTheFileInPlace) {
    RecordLayer* list = openListOn({"a.mp3", "b.mp3", "c.mp3"});
    tapRowWidget(list, 1, "Button_edit");
    MsgBoxManager* box = dialogOf(list);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getEditText(), "b");
    EXPECT_EQ(box->getTitle(), "Rename");
    EXPECT_EQ(list->getSelectedIndex(), 1);
    // The offered name is the single letter "b", so one deletion empties the field.
    stage::TextInput::getInstance().deleteBackward();
    stage::TextInput::getInstance().insertText("zz top");
    tapNode(findDescendant<stage::Menu>(box)->getChildByTag(0));

    EXPECT_EQ(folderEntries(), (Names{"a.mp3", "c.mp3", "zz top.mp3"}));
    // Sorting again would have moved "zz top" to row 0. Keeping the place keeps the tags and the
    // row's index valid.
    EXPECT_EQ(list->getRecordNames(), (Names{"c", "zz top", "a"})) << "renamed in place, not re-sorted";
    EXPECT_EQ(shownNames(list), list->getRecordNames());
    // -1 stands for no row selected; the index is set while the dialog is open.
    EXPECT_EQ(list->getSelectedIndex(), -1);
    EXPECT_EQ(dialogOf(list), nullptr);
    EXPECT_TRUE(logs.contains("D/stage: newName = zz top"));
    EXPECT_TRUE(logs.contains("D/stage: selectFileName = b"));

    TestJvm::takeCalls();
    tapRowWidget(list, 1, "Button_share");
    EXPECT_EQ(TestJvm::takeCalls(), Names{"shareRecord(zz top.mp3)"}) << "the row goes on with its new name";
}

// OK with the name as it was renames the file to itself: nothing moves, nothing is
// refused, and the row shows the name whole.
TEST_F(RecordLayerTest, OkOnTheUnchangedNameShowsItWhole) {
    const std::string longName(45, 'q');
    RecordLayer* list = openListOn({longName + ".mp3", "a.mp3"});
    ASSERT_EQ(shownNames(list)[0], std::string(36, 'q') + "...");
    tapRowWidget(list, 0, "Button_edit");
    // OK is pressed without typing, so the new name equals the old one and the target file already
    // exists. The check for a taken name must let this one through.
    tapNode(findDescendant<stage::Menu>(dialogOf(list))->getChildByTag(0));

    // The row had shown 36 letters and dots. After the rename it shows all 45, as a renamed row's
    // text is not cut.
    EXPECT_EQ(shownNames(list), (Names{longName, "a"}));
    EXPECT_EQ(folderEntries(), (Names{"a.mp3", longName + ".mp3"}));
    EXPECT_EQ(noticeOf(list), "");
    EXPECT_EQ(list->getSelectedIndex(), -1);
}

TEST_F(RecordLayerTest, RefusedRenamesChangeNothingAndSayWhy) {
    struct Case {
        std::string typed;
        std::string notice;  // empty: none
    };
    // The row being renamed is "b", so typing "b" is no clash and gives no notice. "c" is taken by
    // c.mid alone, although no c.mp3 exists, and a name of blanks counts as empty.
    const Case cases[] = {
        {"b", ""},
        {"x/y", "A name cannot contain \"/\""},
        {"a", "\"a\" already exists"},
        // Notes left without their recording are never paired with another one.
        {"c", "\"c\" already exists"},
        {"", "A name cannot be empty"},
        {"   ", "A name cannot be empty"},
    };
    // c.mid gets no row. It is only logged, so the list has two rows, with "b" on top.
    RecordLayer* list = openListOn({"a.mp3", "b.mp3", "c.mid"});
    EXPECT_TRUE(logs.contains(savePath() + "c.mid has no recording c.mp3 beside it"));
    for (const Case& c : cases) {
        SCOPED_TRACE("typed \"" + c.typed + "\"");
        renameTo(list, 0, c.typed);
        // No case may change the folder, which is why one list can serve them all in turn.
        EXPECT_EQ(folderEntries(), (Names{"a.mp3", "b.mp3", "c.mid"}));
        EXPECT_EQ(list->getRecordNames(), (Names{"b", "a"}));
        EXPECT_EQ(shownNames(list), (Names{"b", "a"}));
        EXPECT_EQ(list->getSelectedIndex(), -1);
        EXPECT_EQ(noticeOf(list), c.notice);
        // Long frames: only the notice's own timing matters here.
        for (int second = 0; second < 4; ++second) manager().step(1.0f);
        // The notice has to be gone before the next case, or its text could pass for that case's
        // answer.
        EXPECT_EQ(noticeOf(list), "") << "the notice fades away";
    }
}

TEST_F(RecordLayerTest, DeleteRemovesTheFileAndItsRowAndRenumbersTheRest) {
    struct Case {
        Names files;
        std::string deleted;
        Names left;
    };
    // Row 0 is deleted each time: the only recording in the first case, and in the second "c", the
    // greatest name, so that both rows below it have to move up.
    const Case cases[] = {
        {{"a.mp3"}, "a.mp3", {}},
        {{"a.mp3", "b.mp3", "c.mp3"}, "c.mp3", {"b", "a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.files.size());
        RecordLayer* list = openListOn(c.files);
        tapRowWidget(list, 0, "Button_delect");
        EXPECT_TRUE(logs.contains("D/stage: 删除文件成功:" + savePath() + c.deleted));
        EXPECT_EQ(list->getRecordNames(), c.left);
        EXPECT_EQ(shownNames(list), c.left);
        // The cases leave either no rows or two, so these are the only tag lists needed.
        const std::vector<int> tags = c.left.empty() ? std::vector<int>{} : std::vector<int>{0, 1};
        for (const char* widget : {"Image", "Button_stop", "Button_edit", "Button_share", "Button_delect"})
            EXPECT_EQ(rowTags(list, widget), tags) << widget;
        Names files;
        for (const std::string& name : c.left) files.push_back(name + ".mp3");
        // The names left are in the list's descending order, while the folder's entries come back
        // ascending.
        std::sort(files.begin(), files.end());
        EXPECT_EQ(folderEntries(), files);
        if (!c.left.empty()) {
            TestJvm::takeCalls();
            // "a" was row 2 and is now row 1. A tag left at 2 would point past the two remaining
            // names.
            tapRowWidget(list, 1, "Button_share");
            EXPECT_EQ(TestJvm::takeCalls(), Names{"shareRecord(a.mp3)"}) << "the last row's new tag reaches its file";
        }
        emptyFolder();
    }
}

TEST_F(RecordLayerTest, ResettingTheTagsNumbersEveryRowFromZero) {
    RecordLayer* list = openListOn({"a.mp3", "b.mp3", "c.mp3"});
    const char* widgets[] = {"Image", "Button_stop", "Button_edit", "Button_share", "Button_delect"};
    // 7 is no valid row among three, so any widget that the reset misses shows up in the
    // comparison.
    for (size_t row = 0; row < 3; ++row)
        for (const char* widget : widgets) rowWidget(list, row, widget)->setTag(7);
    list->resetListViewTag();
    for (const char* widget : widgets) EXPECT_EQ(rowTags(list, widget), (std::vector<int>{0, 1, 2})) << widget;
}

// Only the rows around the view exist: each, whatever it showed before, shows its own
// recording, its play tint and a renamed name as the rename left it.
TEST_F(RecordLayerTest, AfterALongScrollEveryRowShowsAndActsOnItsOwnRecording) {
    Names files;
    // With three digits throughout, byte order is numeric order and row n shows r(399 - n). The
    // name of "q" letters sorts below every "r" and takes row 300.
    for (int i = 100; i < 400; ++i) files.push_back("r" + std::to_string(i) + ".mp3");
    files.push_back(std::string(45, 'q') + ".mp3");  // the last row
    RecordLayer* list = openListOn(files);
    stage::ListView* targetView = list->getListView();

    // Row 250 is r149, as 399 - 250 = 149.
    tapRowWidget(list, 250, "Button_stop");
    EXPECT_EQ(TestJvm::takeCalls(), Names{"initPlayerWithFile(r149.mp3)"});
    EXPECT_EQ(stopTint(list, 250), kGreen);
    tapRowWidget(list, 300, "Button_edit");
    // Takes one of the 45 letters away, so the name differs from the file's and the row should
    // show 44 uncut.
    stage::TextInput::getInstance().deleteBackward();
    tapNode(findDescendant<stage::Menu>(dialogOf(list))->getChildByTag(0));
    scrollThrough(list);
    // Rows that leave the view are used again for others, so the number of children stays small
    // even with 301 recordings.
    EXPECT_LE(targetView->getChildrenCount(), 7u) << "rows for the targetView, not for every recording";

    targetView->setScrollOffset(0);
    step();
    // These rows may reuse widgets that showed the green button or the long name, and must not
    // carry the tint along.
    for (size_t row = 0; row < 4; ++row) EXPECT_EQ(stopTint(list, row), stage::Color3B::white) << row;
    // Deleting r299 moves everything below it up by one, so the playing r149 goes from row 250 to
    // 249 and its tint must follow.
    tapRowWidget(list, 100, "Button_delect");
    EXPECT_EQ(stopTint(list, 249), kGreen) << "the tint follows its recording up a row";
    EXPECT_EQ(stopTint(list, 250), stage::Color3B::white);
    EXPECT_EQ(shownNames(list), list->getRecordNames());
    EXPECT_EQ(shownNames(list).back(), std::string(44, 'q')) << "a renamed name shows whole";
    std::vector<int> tags(list->getRecordNames().size());
    std::iota(tags.begin(), tags.end(), 0);
    EXPECT_EQ(rowTags(list, "Button_delect"), tags);

    TestJvm::takeCalls();
    tapRowWidget(list, 249, "Button_stop");
    EXPECT_EQ(TestJvm::takeCalls(), Names{"stopMusic()"});
    // The tint clears in row 249, so the list's idea of which row plays moved together with the
    // recording.
    EXPECT_EQ(stopTint(list, 249), stage::Color3B::white);
    tapRowWidget(list, 249, "Button_share");
    EXPECT_EQ(TestJvm::takeCalls(), Names{"shareRecord(r149.mp3)"});
}

// A file whose name is not UTF-8 is handled by its real bytes: the host gets them back
// exactly, and renaming and deleting touch that very file.
TEST_F(RecordLayerTest, ANameThatIsNotUtf8IsPlayedRenamedAndDeletedByItsRealName) {
    RecordLayer* list = openListOn({"caf\xE9.mp3", "b\xFF\xFE.mp3"});
    // "c" is greater than "b", so the first bytes settle the order before the odd ones are
    // reached.
    ASSERT_EQ(list->getRecordNames(), (Names{"caf\xE9", "b\xFF\xFE"}));
    tapRowWidget(list, 0, "Image");
    const std::vector<int> sent =
        ZP_JniManage::sharedManage()->getStaticMethodWithIntp_R(kAppActivityClass, "getLastCodePoints");
    // The byte E9 travels as DC00 + E9 = DCE9. A low surrogate without its partner does not occur
    // in well-formed text, so it can be turned back into the byte without being mistaken for a
    // character.
    EXPECT_EQ(sent, (std::vector<int>{'c', 'a', 'f', 0xDCE9, '.', 'm', 'p', '3'})) << "the byte as a lone surrogate";

    renameTo(list, 0, "cafe");
    // The old entry is gone and no second one appeared, so the rename found the file by its exact
    // bytes.
    EXPECT_EQ(folderEntries(), (Names{"b\xFF\xFE.mp3", "cafe.mp3"}));
    tapRowWidget(list, 1, "Button_delect");
    EXPECT_EQ(folderEntries(), Names{"cafe.mp3"});
    EXPECT_EQ(list->getRecordNames(), Names{"cafe"});
}

// A folder of the same name stands where the file was: the removal fails while
// something is still there.
TEST_F(RecordLayerTest, ADeleteThatFailsKeepsTheRow) {
    RecordLayer* list = openListOn({"a.mp3", "b.mp3"});
    // The swap happens after the list was built, so row 0 still takes b.mp3 for a file. Unlike a
    // file that has vanished, something still stands under the name, and the row must stay.
    std::filesystem::remove(folder + "/b.mp3");
    addFolder("b.mp3");
    tapRowWidget(list, 0, "Button_delect");
    EXPECT_TRUE(logs.contains("D/stage: 删除文件失败:" + savePath() + "b.mp3"));
    // The reason after the colon is the system's own text for the error.
    EXPECT_EQ(noticeOf(list), "Could not delete \"b\": Is a directory");
    EXPECT_EQ(list->getRecordNames(), (Names{"b", "a"}));
    EXPECT_EQ(shownNames(list), (Names{"b", "a"}));
    EXPECT_EQ(folderEntries(), (Names{"a.mp3", "b.mp3"}));
}

// A recording's notes move and go with it; the take a recorder still writes (it holds
// its file's lock, as the recorder does in this program or another) keeps both.
TEST_F(RecordLayerTest, ARecordingAndItsNotesMoveAsOneUnlessItIsBeingRecorded) {
    RecordLayer* list = openListOn({"a.mp3", "a.mid", "b.mp3", "b.mid"});
    {
        // A flock lock belongs to the open file description, so a lock taken through this separate
        // descriptor conflicts with the list's own attempt even within one process. O_CLOEXEC
        // keeps a child process from inheriting the descriptor and holding the lock longer.
        const int recorder = ::open((folder + "/b.mp3").c_str(), O_WRONLY | O_CLOEXEC);
        ASSERT_GE(recorder, 0);
        ASSERT_EQ(::flock(recorder, LOCK_EX), 0);
        for (const char* widget : {"Button_edit", "Button_delect"}) {
            SCOPED_TRACE(widget);
            if (std::string(widget) == "Button_edit")
                renameTo(list, 0, "c");
            else
                tapRowWidget(list, 0, widget);
            EXPECT_EQ(noticeOf(list), "\"b\" is being recorded: stop the recording first");
            EXPECT_EQ(list->getRecordNames(), (Names{"b", "a"}));
            // Both files of the pair must still be there: moving or deleting the notes before
            // noticing the lock would part them.
            EXPECT_EQ(folderEntries(), (Names{"a.mid", "a.mp3", "b.mid", "b.mp3"}));
        }
        ::close(recorder);
    }
    // The descriptor is closed now and its lock released, so the same rename that was refused goes
    // through and takes b.mid along.
    renameTo(list, 0, "c");
    EXPECT_EQ(list->getRecordNames(), (Names{"c", "a"}));
    EXPECT_EQ(folderEntries(), (Names{"a.mid", "a.mp3", "c.mid", "c.mp3"}));
    tapRowWidget(list, 1, "Button_delect");
    EXPECT_EQ(list->getRecordNames(), (Names{"c"}));
    // Deleting "a" removed a.mid as well, and left the renamed pair alone.
    EXPECT_EQ(folderEntries(), (Names{"c.mid", "c.mp3"}));
}

}  // namespace
