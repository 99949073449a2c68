// The single keyboard screen, and what the three play screens share: how they open,
// the arrows, zoom, the gift badge and the menu buttons.
#include <algorithm>
#include <cmath>

#include "Classes/Panels/RecordLayer.h"
#include "Classes/Panels/SettingLayer.h"
#include "Classes/Play/DoubleLayer.h"
#include "Classes/Play/PkLayer.h"
#include "Classes/Play/PlayNotice.h"
#include "Classes/Play/PlayScreenParts.h"
#include "Classes/Play/SingleLayer.h"
#include "Classes/Settings/DesktopHabits.h"
#include "Classes/Settings/ProgramSettings.h"
#include "Classes/Shell/StartScene.h"
#include "Classes/Sprite/ComputerKeyMarks.h"
#include "Classes/Sprite/Damper.h"
#include "Classes/Sprite/KeyTables.h"
#include "stage/input/KeyCode.h"
#include "stage/render/SpriteFrameCache.h"
#include "stage/ui/LayoutLoader.h"
#include "tests/classes/play/PlayScreenFixture.h"

namespace {

// Accepts "w_21.mp3" to "w_41.mp3", both ends included. Tests of the menu buttons ask for any of
// these 21 notes, not for one fixed name.
bool isClickNote(const std::string& name) {
    for (int n = 21; n <= 41; ++n) {
        if (name == "w_" + std::to_string(n) + ".mp3") return true;
    }
    return false;
}

class PlayScreenTest : public PlayScreenFixture {};

TEST_F(PlayScreenTest, EveryScreenOpensCentredOnFirstRunWithItsPartsInOrder) {
    struct Case {
        playtest::ScreenFactory factory;
        const char* name;
        std::vector<std::string> children;  // in draw order; "111"/"112" are layout roots
        std::vector<stage::Vec2> barCentres;
        float barScale;
    };
    const Case cases[] = {
        {playtest::make<SingleLayer>,
         "SingleLayer",
         {"keyLayer1", "111", "control"},
         {{640, static_cast<float>(720 * 0.8167)}},
         1.0f},
        {playtest::make<DoubleLayer>,
         "DoubleLayer",
         {"keyLayer1", "112", "control", "keyLayer2", "111", "control2"},
         {{640, 280}, {640, 604}},
         0.8f},
        {playtest::make<PkLayer>,
         "PkLayer",
         {"keyLayer1", "keyLayer2", "111", "control", "control2"},
         {{640, 295.46f}, {640, 426.72f}},
         0.8f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A leftover zoom is planted so that the 1.0 expected below can only come from the screen
        // setting curScaleX itself as it opens.
        curScaleX = 3.0f;
        stage::Layer* screen = show(c.factory);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(curScaleX, 1.0f);
        EXPECT_EQ(screen->getName(), c.name);

        std::vector<std::string> children;
        for (const auto& child : screen->getChildren()) {
            // Layout roots all share the name "root", so their tags tell them apart in the list.
            children.push_back(child->getName() == "root" ? std::to_string(child->getTag()) : child->getName());
        }
        EXPECT_EQ(children, c.children);

        const char* bars[] = {"control", "control2"};
        const char* keyboards[] = {"keyLayer1", "keyLayer2"};
        for (size_t i = 0; i < c.barCentres.size(); ++i) {
            SCOPED_TRACE(bars[i]);
            EXPECT_EQ(bar(screen, bars[i])->getPosition(), c.barCentres[i]);
            EXPECT_EQ(bar(screen, bars[i])->getScaleX(), c.barScale);
            EXPECT_EQ(bar(screen, bars[i])->getValue(), 0.5f);
            // With the bar at 0.5 half the hidden width lies to the left: (6968 - 1280) / 2 =
            // 2844, so the key node stands at -2844.
            EXPECT_NEAR(keyNodeX(screen, keyboards[i]), -(kKeyboardWidth - kVisibleWidth) / 2, 0.01);
        }
    }
    EXPECT_TRUE(logs.contains("D/stage: 0.500000"));
}

// Each screen's keyboards where the screen puts them, their black keys at the screen's
// height, and every white key with the picture of its shape from the screen's set: shape
// 1 takes "w_2", 2 "w_3", 3 "w_1" and 4 "w_4", each pressed as its "w_on_" twin.
TEST_F(PlayScreenTest, EveryScreensKeyboardsHaveTheirPlaceBlackKeyHeightAndPictures) {
    struct Board {
        const char* name;
        stage::Vec2 position;
        float height;  // of the layer's content; 0: left as it is
        float scaleY;
    };
    struct Case {
        playtest::ScreenFactory factory;
        const char* prefix;
        float blackKeyY;
        std::vector<Board> boards;
    };
    // On the last screen the second keyboard starts at 460 and is 260 high, so it reaches 720, the
    // top of the view. Its vertical scale of -1 turns it upside down against the first.
    const Case cases[] = {
        {playtest::make<SingleLayer>, "nor_key_", 190, {{"keyLayer1", {0, 0}, 0, 1}}},
        {playtest::make<DoubleLayer>,
         "dou_key_",
         105,
         {{"keyLayer1", {0, 0}, 238, 1}, {"keyLayer2", {0, 326}, 238, 1}}},
        {playtest::make<PkLayer>, "pk_key_", 114, {{"keyLayer1", {0, 0}, 260, 1}, {"keyLayer2", {0, 460}, 260, -1}}},
    };
    const char* shapePictures[] = {"2", "3", "1", "4"};
    auto frame = [](const std::string& name) {
        return stage::SpriteFrameCache::getInstance().getSpriteFrameByName(name);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefix);
        stage::Layer* screen = show(c.factory);
        for (const Board& b : c.boards) {
            SCOPED_TRACE(b.name);
            PianoKeyLayer* layer = keyboard(screen, b.name);
            ASSERT_NE(layer, nullptr);
            EXPECT_EQ(layer->getPosition(), b.position);
            if (b.height > 0) {
                EXPECT_EQ(layer->getContentSize(), stage::Size(kVisibleWidth, b.height));
            }
            EXPECT_EQ(layer->getScaleY(), b.scaleY);
            ASSERT_EQ(layer->getKeys().size(), 88u);
            for (const auto& key : layer->getKeys()) {
                // A key's tag is its index. White keys are numbered first and black keys from
                // kWhiteKeyCount on, so the tag alone tells the colour.
                const int index = key->getTag();
                const bool black = index >= kWhiteKeyCount;
                // Shapes count from 1, hence the - 1. The table is read for white keys only, as
                // the black test comes first and keeps larger indices out of it.
                const std::string picture = black ? "b" : std::string("w_") + shapePictures[whiteKeyShapes[index] - 1];
                const std::string pressed =
                    black ? "b_on" : std::string("w_on_") + shapePictures[whiteKeyShapes[index] - 1];
                EXPECT_EQ(key->getPositionY(), black ? c.blackKeyY : 0.0f) << index;
                EXPECT_EQ(key->getSpriteFrame(), frame(c.prefix + picture + ".png")) << index;
                // The picture has to change within the call, as no frame passes before it is read.
                // The key is let go again to leave the keyboard as it was found.
                key->setSelect(true);
                EXPECT_EQ(key->getSpriteFrame(), frame(c.prefix + pressed + ".png")) << index;
                key->setSelect(false);
            }
        }
    }
}

TEST_F(PlayScreenTest, TheStoredPositionAndZoomComeBack) {
    UserData::getInstance()->setSgScale(1.5f);
    // The allowed range is read off a bar at this zoom, so a first screen is made just to learn
    // its lower end. The second screen then opens on that stored value.
    auto* low = show<SingleLayer>();
    const float lowest = bar(low, "control")->getMinimumAllowedValue();
    UserData::getInstance()->setSingle(lowest);
    auto* screen = show<SingleLayer>();
    EXPECT_EQ(bar(screen, "control")->getValue(), lowest);
    EXPECT_EQ(screen->getPianoSizeX(), 1.5f * kKeyboardWidth);
    // The lowest allowed value puts the keyboard's left end at the left edge of the view, which is
    // offset 0.
    EXPECT_NEAR(keyNodeX(screen, "keyLayer1"), 0, 1e-3);

    UserData::getInstance()->setSingle(bar(screen, "control")->getMaximumAllowedValue());
    screen = show<SingleLayer>();
    // The highest value shows the right end: 1.5 * 6968 = 10452, less the 1280 in view, gives an
    // offset of -9172.
    EXPECT_NEAR(keyNodeX(screen, "keyLayer1"), -(1.5f * kKeyboardWidth - kVisibleWidth), 0.01);
}

TEST_F(PlayScreenTest, ArrowsStepTheBarAndStopAtTheAllowedRange) {
    struct Case {
        const char* button;
        bool fromTop;  // start measured from the maximum allowed value, else from the minimum
        float offset;
        double step;  // expected change, or NAN to expect the bound itself
    };
    // The NAN rows start closer to a bound than one step. From 0.02 below the top a step of 0.05
    // would overshoot, and from 0.10 above the bottom so would one of 0.15; both must end on the
    // bound itself.
    const Case cases[] = {
        {"Button_right", true, -0.02f, NAN},       {"Button_left_speed", false, 0.10f, NAN},
        {"Button_left", false, 0.3f, -0.05},       {"Button_right", false, 0.3f, 0.05},
        {"Button_left_speed", false, 0.3f, -0.15}, {"Button_right_speed", false, 0.3f, 0.15},
        {"Button_right_speed", true, -0.1f, NAN},  {"Button_left", false, 0.01f, NAN},
    };
    auto* screen = show<SingleLayer>();
    ZP_ControlLine* control = bar(screen, "control");
    const float low = control->getMinimumAllowedValue();
    const float high = control->getMaximumAllowedValue();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " " + std::to_string(c.offset));
        const float startAt = (c.fromTop ? high : low) + c.offset;
        // Each row sets its own start, so the rows do not depend on one another's result.
        control->setValue(startAt);
        sounds.clear();
        tapNode(findByPath({"Image_1", c.button}));
        const bool leftward = std::string(c.button).find("left") != std::string::npos;
        // The sum is made in double and then narrowed to float, because the check below is exact
        // and adding in float could differ in the last bit. NAN equals nothing, itself included,
        // so isnan has to pick the bound.
        const float expected =
            std::isnan(c.step) ? (leftward ? low : high) : static_cast<float>(double(startAt) + c.step);
        EXPECT_EQ(control->getValue(), expected);
        // The tap must store the new value as well as move the bar.
        EXPECT_EQ(UserData::getInstance()->getSingle(), expected);
        EXPECT_EQ(sounds.getEffectNames(), std::vector<std::string>{"buttonEff.mp3"});
    }
}

TEST_F(PlayScreenTest, AnArrowLeftBeforeReleaseDoesNothing) {
    auto* screen = show<SingleLayer>();
    for (const char* button : {"Button_left", "Button_left_speed", "Button_right", "Button_right_speed"}) {
        SCOPED_TRACE(button);
        // The finger goes down on the button but lifts 200 away from it. As none of the four may
        // act, the bar stays at its opening 0.5 throughout the loop.
        slideOff(findByPath({"Image_1", button}));
        EXPECT_EQ(bar(screen, "control")->getValue(), 0.5f);
        EXPECT_TRUE(sounds.getEffects().empty());
    }
}

TEST_F(PlayScreenTest, ZoomKeepsTheBarValueAndReplacesTheKeyboard) {
    auto* screen = show<SingleLayer>();
    ZP_ControlLine* control = bar(screen, "control");
    control->setValue(0.3f);
    // The bar taken before the zoom is still used after it, while keyNodeX looks the keyboard up
    // by name each time and so finds the new one.
    screen->setPianoScale(1.5f);
    EXPECT_EQ(control->getValue(), 0.3f);
    EXPECT_EQ(UserData::getInstance()->getSgScale(), 1.5f);
    const float a = control->getMinimumAllowedValue(), b = control->getMaximumAllowedValue();
    // The bar's range from a to b is spread evenly over the hidden width, 10452 - 1280 = 9172. At
    // a the offset is 0, at b it is -9172, and 0.3 falls in proportion between them.
    EXPECT_NEAR(keyNodeX(screen, "keyLayer1"), -(1.5f * kKeyboardWidth - kVisibleWidth) / (b - a) * (0.3f - a), 0.01);

    // A keyboard exactly as wide as the screen has nowhere to scroll.
    screen->setPianoScale(kVisibleWidth / kKeyboardWidth);
    // Width and view are equal here, so the hidden width is 0 and both ends and the values between
    // them must give the same offset.
    for (float value : {a, 0.3f, 0.5f, b}) {
        control->setValue(value);
        EXPECT_NEAR(keyNodeX(screen, "keyLayer1"), 0, 1e-3) << value;
    }
}

TEST_F(PlayScreenTest, NoGiftsHideTheGiftButtonAndEndThePoll) {
    // A fresh copy of the layout gives the buttons' places before a screen has moved them. The
    // RefPtr keeps the copy alive while its nodes are read.
    const stage::RefPtr<stage::Node> layout = stage::LayoutLoader::loadLayout("GameSingle.csb");
    ASSERT_TRUE(layout);
    const stage::Vec2 giftHome = findByPath(layout.get(), {"Image_1", "Button_gitf"})->getPosition();
    const stage::Vec2 listHome = findByPath(layout.get(), {"Image_1", "Button_list"})->getPosition();

    // The number is set before the screen is made, since the button must already be hidden after
    // the first frame.
    TestJvm::setGiftNum(0);
    show<SingleLayer>();
    EXPECT_FALSE(findByPath({"Image_1", "Button_gitf"})->isVisible());
    EXPECT_EQ(findByPath({"Image_1", "Button_list"})->getPosition(), giftHome);
    // The row closes up by one place: the list button takes the gift's and the record button takes
    // the list's.
    EXPECT_EQ(findByPath({"Image_1", "Button_record"})->getPosition(), listHome);
    stepSeconds(5.5);
    // show() has already dropped the calls made while opening, so zero here means that no later
    // question was asked in over five seconds.
    EXPECT_EQ(countCalls("getGiftNum()"), 0);
    EXPECT_FALSE(findByPath({"Image_1", "Button_gitf"})->isVisible());
}

TEST_F(PlayScreenTest, GiftsShowOnTheBadgeAskedEverySecondUntilNoneAreLeft) {
    TestJvm::setGiftNum(3);
    show<SingleLayer>();
    auto* count = dynamic_cast<stage::Text*>(findByPath({"Image_1", "Button_gitf", "red_1", "Text_2"}));
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->getString(), "3");
    // Stopping half a second past the third tick keeps the count at three even if the ticks fall
    // slightly off the full second.
    stepSeconds(3.5);
    EXPECT_EQ(countCalls("getGiftNum()"), 3);
    EXPECT_TRUE(findByPath({"Image_1", "Button_gitf"})->isVisible());

    // The tick after the count drops to none still shows it; the next one hides it.
    TestJvm::setGiftNum(0);
    stepSeconds(1.0);
    EXPECT_EQ(count->getString(), "0");
    EXPECT_TRUE(findByPath({"Image_1", "Button_gitf"})->isVisible());
    stepSeconds(1.0);
    EXPECT_FALSE(findByPath({"Image_1", "Button_gitf"})->isVisible());
    stepSeconds(3.0);
    // Since the last take there was one question, on the tick that brought 0. The tick that hid
    // the button asked nothing, and none followed in the three seconds after it.
    EXPECT_EQ(countCalls("getGiftNum()"), 1);
}

TEST_F(PlayScreenTest, TheGiftButtonShowsTheMakersApps) {
    TestJvm::setGiftNum(2);
    show<SingleLayer>();
    tapNode(findByPath({"Image_1", "Button_gitf"}));
    // The whole list is compared, so the tap may ask the host for this one thing and nothing else.
    EXPECT_EQ(TestJvm::takeCalls(), std::vector<std::string>{"LinkVelmoraApps()"});
    ASSERT_EQ(sounds.getEffects().size(), 1u);
    EXPECT_TRUE(isClickNote(sounds.getEffectNames()[0]));
}

TEST_F(PlayScreenTest, BackAndMainMenuLeadToTheStartMenu) {
    for (const char* button : {"Button_back", "Button_main"}) {
        SCOPED_TRACE(button);
        // A new screen is made for each button, because the tap before it has led away from the
        // old one.
        show<SingleLayer>();
        tapNode(findByPath({"Image_1", button}));
        ASSERT_EQ(sounds.getEffects().size(), 1u);
        EXPECT_TRUE(isClickNote(sounds.getEffectNames()[0]));
        // The click is checked at once, but the running scene only after a second, which leaves
        // time for the change.
        stepSeconds(1.0);
        EXPECT_NE(dynamic_cast<StartScene*>(runningScreen()), nullptr);
    }
}

TEST_F(PlayScreenTest, PanelsOpenOnTopWhereEachScreenWantsTheirCard) {
    struct Case {
        playtest::ScreenFactory factory;
        const char* button;
        bool moved;  // the duel screen's own card position, without "r_up2_2"
        stage::Vec2 card;
    };
    const Case cases[] = {
        {playtest::make<SingleLayer>, "Button_set", false, {}},
        {playtest::make<SingleLayer>, "Button_list", false, {}},
        {playtest::make<DoubleLayer>, "Button_set", false, {}},
        {playtest::make<PkLayer>, "Button_set", true, {367, 552}},
        {playtest::make<PkLayer>, "Button_list", true, {886, 629}},
    };
    for (const Case& c : cases) {
        stage::Layer* screen = show(c.factory);
        SCOPED_TRACE(screen->getName() + " " + c.button);
        tapNode(findByPath({"Image_1", c.button}));
        ASSERT_EQ(sounds.getEffects().size(), 1u);
        EXPECT_TRUE(isClickNote(sounds.getEffectNames()[0]));
        // The panel has to be the last child, drawn over everything else on the screen; its order
        // of 999 puts it there.
        stage::Node* panel = screen->getChildren().back().get();
        EXPECT_EQ(panel->getLocalZOrder(), 999);
        auto* settings = dynamic_cast<SettingLayer*>(panel);
        auto* list = dynamic_cast<RecordLayer*>(panel);
        // The casts give null for the wrong kind, so this also proves that the button opened its
        // own panel and not the other one.
        ASSERT_TRUE(std::string(c.button) == "Button_set" ? settings != nullptr : list != nullptr);
        stage::Node* card = settings ? settings->getPanelNode() : list->getPanelNode();
        ASSERT_NE(card, nullptr);
        // The card position in the unmoved rows is only a filler, so it is compared for the duel
        // screen alone.
        if (c.moved) {
            EXPECT_EQ(card->getPosition(), c.card);
        }
        EXPECT_EQ(card->getChildByName("r_up2_2")->isVisible(), !c.moved);
    }
}

// On every screen the computer keyboard plays the bottom keyboard, and with the damper
// on a finger holds sustain on the bar's pedal button.
TEST_F(PlayScreenTest, TheComputerKeyboardAndTheSustainButtonPlayTheBottomKeyboard) {
    ProgramSettings::getInstance()->setFilePath("");
    // The pedal button does its work only with the damper on, so this comes before the screens are
    // made.
    ProgramSettings::getInstance()->setDamper(true);
    for (playtest::ScreenFactory factory :
         {playtest::make<SingleLayer>, playtest::make<DoubleLayer>, playtest::make<PkLayer>}) {
        stage::Layer* screen = show(factory);
        SCOPED_TRACE(screen->getName());
        dispatcher().dispatchKey(stage::KeyCode::letter('Q'), true);
        EXPECT_EQ(sounds.getEffectNames(), std::vector<std::string>{"w_24.mp3"});  // C4
        // Index 23 is C4: the white keys run from A0 at 0, so C1 is 2 and each octave adds 7.
        const auto isC4Held = [](PianoKeyLayer* layer) {
            return static_cast<PianoKey*>(layer->getKeyNode()->getChildByTag(23))->isSelected();
        };
        EXPECT_TRUE(isC4Held(keyboard(screen, "keyLayer1")));
        // The single screen has no second keyboard and the lookup gives null, so the check is
        // skipped there.
        if (PianoKeyLayer* top = keyboard(screen, "keyLayer2")) {
            EXPECT_FALSE(isC4Held(top));
        }
        dispatcher().dispatchKey(stage::KeyCode::letter('Q'), false);
        EXPECT_FALSE(isC4Held(keyboard(screen, "keyLayer1")));

        // The search starts at the bar's own layout, found by its tag, because a screen can hold
        // two layout roots.
        auto* pedal = findByPath(screen->getChildByTag(kBarLayoutTag), {"Image_1", "Button_sustain"});
        ASSERT_NE(pedal, nullptr);
        EXPECT_TRUE(pedal->isVisible());
        const stage::Vec2 centre =
            pedal->convertToWorldSpace({pedal->getContentSize().width / 2, pedal->getContentSize().height / 2});
        dispatcher().touchDown(0, centre);
        EXPECT_TRUE(Damper::getInstance()->isSustainHeld());
        // Sliding off must end the sustain while the finger is still down, not only when it lifts.
        dispatcher().touchMove(0, {centre.x + 300, centre.y});
        EXPECT_FALSE(Damper::getInstance()->isSustainHeld()) << "slid off it";
        dispatcher().touchUp(0, {centre.x + 300, centre.y});
        dispatcher().touchDown(0, centre);
        dispatcher().touchUp(0, centre);
        EXPECT_FALSE(Damper::getInstance()->isSustainHeld());
    }
    ProgramSettings::getInstance()->setFilePath("");
}

// On the desktop the keys the computer keyboard plays bear its letters, a new octave
// scrolls into view as the bar would scroll it, and the octave and the level say where
// they went; off, as on a phone, the screen has none of it.
TEST_F(PlayScreenTest, OnTheDesktopTheComputerKeysAreMarkedFollowedAndTold) {
    const auto marksOf = [](stage::Node* screen) {
        return dynamic_cast<ComputerKeyMarks*>(keyboard(screen, "keyLayer1")->getChildByName("computerKeyMarks"));
    };
    EXPECT_EQ(marksOf(show<SingleLayer>()), nullptr) << "off unless the host turns it on";

    DesktopHabits::setEnabled(true);
    SingleLayer* screen = show<SingleLayer>();
    // Switched off again as soon as the screen is made and before anything can end the test early,
    // so later tests do not inherit it. The screen must keep its marks and keys all the same.
    DesktopHabits::setEnabled(false);
    ComputerKeyMarks* marks = marksOf(screen);
    ASSERT_NE(marks, nullptr);
    step();
    // White keys come first, so C3 is 16, C4 is 7 more and E5 is 32. Black keys follow from 52
    // with A#0 and go up five to the octave, which puts C#3 at 63.
    const int c3 = 16, c4 = 23, e5 = 32, cSharp3 = 63;  // key indices
    EXPECT_EQ(marks->getLetterOn(c3), 'Z');
    EXPECT_EQ(marks->getLetterOn(cSharp3), 'S');
    EXPECT_EQ(marks->getLetterOn(e5), 'P');
    // The white key just below Z's has no letter, so the marks begin where the playing keys do.
    EXPECT_EQ(marks->getLetterOn(c3 - 1), '\0');

    const float before = bar(screen, "control")->getValue();
    // One press moves the letters up an octave: Z goes from index 16 to index 23.
    manager().getEventDispatcher().keyClick(stage::KeyCode::PageUp);
    step();
    EXPECT_EQ(marks->getLetterOn(c4), 'Z');
    auto* notice = dynamic_cast<PlayNotice*>(screen->getChildByName(PlayNotice::kName));
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->getText(), "Z plays C4");
    EXPECT_GT(bar(screen, "control")->getValue(), before) << "the bar moved to the new octave";
    EXPECT_EQ(UserData::getInstance()->getSingle(), bar(screen, "control")->getValue()) << "and was kept, as a drag is";
    stage::Node* keyNode = keyboard(screen, "keyLayer1")->getKeyNode();
    stage::Node* c4Key = keyNode->getChildByTag(c4);
    ASSERT_NE(c4Key, nullptr);
    // The key's box is measured inside the key node, which scrolls, so its left edge is turned
    // into world coordinates before it is held against the view.
    const float c4Left = keyNode->convertToWorldSpace(stage::Vec2(c4Key->getBoundingBox().getMinX(), 0)).x;
    EXPECT_GE(c4Left, 0.0f);
    EXPECT_LT(c4Left, kVisibleWidth / 2) << "Z's key is on screen, at the left";

    manager().getEventDispatcher().keyClick(stage::KeyCode::ArrowDown);
    // The notice found after PageUp is read again here, so the level has to replace the octave's
    // text in the same node.
    EXPECT_EQ(notice->getText(), "Keyboard level 9 of 10");

    // The wheel over the keys steps the bar as the small arrow does; over the button bar
    // or with a panel open it is not the keyboard's.
    const float scrolled = bar(screen, "control")->getValue();
    // A wheel step of -1 adds 0.05 to the bar, and +1 takes it off again. The small tolerance
    // allows for float rounding on the way there and back.
    manager().getEventDispatcher().dispatchScroll(stage::Vec2(640, 300), stage::Vec2(0, -1));
    EXPECT_NEAR(bar(screen, "control")->getValue(), scrolled + 0.05f, 1e-5f);
    EXPECT_EQ(UserData::getInstance()->getSingle(), bar(screen, "control")->getValue());
    manager().getEventDispatcher().dispatchScroll(stage::Vec2(640, 300), stage::Vec2(0, 1));
    EXPECT_NEAR(bar(screen, "control")->getValue(), scrolled, 1e-5f);
    // Only the height differs from the scrolls before: 680 lies on the button bar, 300 on the
    // keys.
    manager().getEventDispatcher().dispatchScroll(stage::Vec2(640, 680), stage::Vec2(0, -1));
    EXPECT_NEAR(bar(screen, "control")->getValue(), scrolled, 1e-5f) << "over the button bar";
    screen->menuSetCallback(nullptr);
    step();
    // The same point moved the bar earlier, so the open panel alone must be what stops it now.
    manager().getEventDispatcher().dispatchScroll(stage::Vec2(640, 300), stage::Vec2(0, -1));
    EXPECT_NEAR(bar(screen, "control")->getValue(), scrolled, 1e-5f) << "under an open panel";
}

}  // namespace
