/*
 * Taps the settings panel over running play screens and compares what the panel shows, what the
 * screen draws and what UserData keeps. A test starts a screen, puts the panel on it and lets it
 * open before recorded sounds and host calls are emptied, so later checks see what the taps
 * caused. Zoom is checked from two sides: the count in the panel's text, and a count worked out
 * from the keyboard's width. UserData and curScaleX outlive a single screen, so what is stored
 * before a screen is made decides how it opens.
 */
#include <cmath>
#include <string>
#include <vector>

#include "Classes/Panels/SettingLayer.h"
#include "Classes/Play/DoubleLayer.h"
#include "Classes/Play/PkLayer.h"
#include "Classes/Play/SingleLayer.h"
#include "Classes/Settings/UserData.h"
#include "Classes/Sprite/PianoKeyLayer.h"
#include "stage/input/EventDispatcher.h"
#include "stage/ui/ListView.h"
#include "tests/classes/panels/PanelFixture.h"
#include "tests/support/TestJvm.h"

namespace {

using Names = std::vector<std::string>;

class SettingLayerTest : public PanelFixture {
protected:
    SettingLayer* openSettings(int layoutIndex = 1) {
        runScreen(layoutIndex);
        return reopenSettings();
    }
    // A new panel on the screen already running.
    SettingLayer* reopenSettings() {
        SettingLayer* panel = SettingLayer::create();
        runningScreen()->addChild(panel, 999);
        // Emptying comes after the wait, or sounds and calls made while the panel opens would be
        // counted with those of the first tap.
        stepSeconds(0.5);
        TestJvm::takeCalls();
        sounds.clear();
        return panel;
    }
    static stage::Widget* rowImage(SettingLayer* panel, const char* row) {
        stage::Node* list = panel->getPanelNode()->getChildByName("ListView");
        return dynamic_cast<stage::Widget*>(findByPath(list, {row, "Image_2"}));
    }
    // Button_a narrows the keys and so raises the count; Button_d widens them and lowers it.
    static stage::Widget* zoomButton(SettingLayer* panel, const char* name) {
        return dynamic_cast<stage::Widget*>(rowImage(panel, "Panel_1")->getChildByName(name));
    }
    static int shownCount(SettingLayer* panel) { return std::stoi(panel->getCountText()->getString()); }
    // Whatever is neither a SingleLayer nor a DoubleLayer is taken to be a PkLayer, so a play
    // screen must be running when this is called.
    static float screenWidth() {
        stage::Node* screen = runningScreen();
        if (auto* single = dynamic_cast<SingleLayer*>(screen)) return single->getPianoSizeX();
        if (auto* twin = dynamic_cast<DoubleLayer*>(screen)) return twin->getPianoSizeX();
        return dynamic_cast<PkLayer*>(screen)->getPianoSizeX();
    }
    // The view is 1280 wide and the keyboard has 52 white keys, so 1280 * 52 = 66560 divided by
    // the keyboard's width gives the white keys in view. A width of 6968 gives 9.55, which the
    // cast cuts to 9.
    static int countOfScreen() { return static_cast<int>(66560.0f / screenWidth()); }
    // One white key of the first keyboard answers for all the labels.
    static bool labelsShown() {
        auto* keyboard = dynamic_cast<PianoKeyLayer*>(runningScreen()->getChildByName("keyLayer1"));
        // White keys carry the labels; black keys come first.
        return keyboard->getKeys().back()->getText()->isVisible();
    }
    // Both pictures are checked, so a tick drawn over a normal picture that is still visible does
    // not count as on.
    static bool tickShowsOn(SettingLayer* panel) {
        return panel->getLabelTick()->isPressedImageVisible() && !panel->getLabelTick()->isNormalImageVisible();
    }
};

TEST_F(SettingLayerTest, ZoomStepsOneKeyPerPressAndStopsAtSixAndFiftyTwo) {
    SettingLayer* panel = openSettings();
    ASSERT_EQ(shownCount(panel), 9) << "scale 1.0 fits 9.55 keys";
    stage::Widget* more = zoomButton(panel, "Button_a");
    stage::Widget* fewer = zoomButton(panel, "Button_d");
    for (int expected = 10; expected <= 52; ++expected) {
        tapNode(more);
        ASSERT_EQ(shownCount(panel), expected);
        ASSERT_EQ(countOfScreen(), expected);
        ASSERT_EQ(UserData::getInstance()->getSgScale(), curScaleX) << "the screen stores what it was given";
    }
    tapNode(more);
    EXPECT_EQ(shownCount(panel), 52);
    // This is 1280 / 6968, the scale at which the whole keyboard just fills the view; the press
    // past 52 has to leave it there.
    EXPECT_EQ(curScaleX, 0.1836969f);
    for (int expected = 51; expected >= 6; --expected) {
        tapNode(fewer);
        ASSERT_EQ(shownCount(panel), expected);
        ASSERT_EQ(countOfScreen(), expected);
    }
    tapNode(fewer);
    EXPECT_EQ(shownCount(panel), 6);
    // At 1.5 the keyboard is 10452 wide and 66560 / 10452 = 6.37, so six whole keys is the lower
    // end.
    EXPECT_EQ(curScaleX, 1.5f);
    // 43 presses lead from 10 to 52 and 46 from 51 down to 6. The two presses at the ends change
    // no zoom but still sound.
    EXPECT_EQ(sounds.getEffectNames(), Names(43 + 1 + 46 + 1, "buttonEff.mp3"));
}

// Each screen is told apart by its name; the duel screen's zoom is shared by both keyboards.
TEST_F(SettingLayerTest, EveryPlayScreenTakesTheZoomAndShowsItsCount) {
    struct Case {
        int layout;
        float scale;  // stored before the screen is made
        int count;    // shown on opening
    };
    // The counts are cut, not rounded: 0.5 gives 19.10 and shows 19, while 1.2 gives 7.96 and
    // shows 7.
    const Case cases[] = {{0, 1.0f, 9}, {1, 0.5f, 19}, {2, 1.2f, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        // All three stores get the same scale, so the case holds whichever of them the screen
        // reads.
        UserData::getInstance()->setPkScale(c.scale);
        UserData::getInstance()->setSgScale(c.scale);
        UserData::getInstance()->setDbScale(c.scale);
        SettingLayer* panel = openSettings(c.layout);
        EXPECT_EQ(shownCount(panel), c.count);
        tapNode(zoomButton(panel, "Button_a"));
        EXPECT_EQ(shownCount(panel), c.count + 1);
        EXPECT_EQ(countOfScreen(), c.count + 1);
    }
}

TEST_F(SettingLayerTest, TheLabelToggleShowsTheLabelsStoresThemAndTheNextPanelAgrees) {
    SettingLayer* panel = openSettings();
    ASSERT_FALSE(UserData::getInstance()->getTextVist());
    EXPECT_FALSE(tickShowsOn(panel));
    tapNode(panel->getLabelTick());
    EXPECT_TRUE(tickShowsOn(panel));
    EXPECT_TRUE(labelsShown());
    EXPECT_TRUE(UserData::getInstance()->getTextVist());
    EXPECT_EQ(sounds.getEffectNames(), Names{"buttonEff.mp3"});

    // The first panel gets time to go before the next is added; the new one must then read its
    // tick from what was stored.
    panel->removeLayerAtion();
    stepSeconds(0.5);
    panel = reopenSettings();
    EXPECT_TRUE(tickShowsOn(panel));
    // This tap lands on the row's picture instead of the tick, so both have to work the toggle.
    tapNode(rowImage(panel, "Panel_1_0"));
    EXPECT_FALSE(tickShowsOn(panel));
    EXPECT_FALSE(labelsShown());
    EXPECT_FALSE(UserData::getInstance()->getTextVist());
}

TEST_F(SettingLayerTest, ARowPressedAndLeftOnlyDimsWhileHeld) {
    SettingLayer* panel = openSettings();
    stage::Widget* row = rowImage(panel, "Panel_1_0");
    const stage::Vec2 centre =
        row->convertToWorldSpace({row->getContentSize().width / 2, row->getContentSize().height / 2});
    stage::EventDispatcher& dispatcher = manager().getEventDispatcher();
    dispatcher.touchDown(0, centre);
    EXPECT_EQ(row->getOpacity(), 150);
    // Moving 300 up leaves the row with the finger still down; the dimming ends here, before the
    // lift.
    dispatcher.touchMove(0, {centre.x, centre.y + 300});
    EXPECT_EQ(row->getOpacity(), 255);
    dispatcher.touchUp(0, {centre.x, centre.y + 300});
    EXPECT_FALSE(tickShowsOn(panel));
    EXPECT_FALSE(UserData::getInstance()->getTextVist());
    EXPECT_TRUE(sounds.getEffectNames().empty());
}

TEST_F(SettingLayerTest, TheRatingRowOpensTheRatingPage) {
    SettingLayer* panel = openSettings();
    tapNode(rowImage(panel, "Panel_1_1"));
    tapNode(rowImage(panel, "Panel_1_1")->getChildByName("Button_share"));
    // One call comes from the row and one from the button inside it, so a tap on the button must
    // not also set off the row.
    EXPECT_EQ(TestJvm::takeCalls(), (Names{"RateForUS()", "RateForUS()"}));
    EXPECT_EQ(openPanel(), panel);
}

// Opened from each screen's own button: a card of exactly three rows that all show and
// never scroll, lying wholly inside the card's touch area, so a tap on its frame, by any
// corner, keeps the panel open.
TEST_F(SettingLayerTest, TheCardHoldsThreeRowsAndLiesInsideItsTouchAreaOnEveryScreen) {
    const stage::Rect touchArea(0, 220, 770, 720);
    constexpr float kShadow = 14;  // the card picture's soft margin, no part of the card
    for (int layout : {0, 1, 2}) {
        SCOPED_TRACE(layout);
        // No panel is added by hand here, because the screen's own menuSetCallback has to open it.
        stage::Node* screen = runScreen(layout);
        if (auto* single = dynamic_cast<SingleLayer*>(screen)) single->menuSetCallback(nullptr);
        if (auto* twin = dynamic_cast<DoubleLayer*>(screen)) twin->menuSetCallback(nullptr);
        if (auto* duel = dynamic_cast<PkLayer*>(screen)) duel->menuSetCallback(nullptr);
        stepSeconds(0.5);
        auto* panel = dynamic_cast<SettingLayer*>(openPanel());
        ASSERT_NE(panel, nullptr);
        auto* list = dynamic_cast<stage::ListView*>(panel->getPanelNode()->getChildByName("ListView"));
        EXPECT_EQ(list->getItems().size(), 3u);
        EXPECT_EQ(list->getMaxScrollOffset(), 0.0f) << "nothing to scroll to";

        stage::Node* card = panel->getPanelNode()->getChildByName("Image_card");
        const stage::Rect box = card->getBoundingBox();
        // One unit further in than the shadow, so each point lies on the visible card and not on
        // its edge.
        const stage::Vec2 low =
            panel->getPanelNode()->convertToWorldSpace({box.getMinX() + kShadow + 1, box.getMinY() + kShadow + 1});
        const stage::Vec2 high =
            panel->getPanelNode()->convertToWorldSpace({box.getMaxX() - kShadow - 1, box.getMaxY() - kShadow - 1});
        TestJvm::takeCalls();
        for (const stage::Vec2& corner : {low, high, stage::Vec2(low.x, high.y), stage::Vec2(high.x, low.y)}) {
            EXPECT_TRUE(touchArea.containsPoint(corner)) << corner.x << ", " << corner.y;
            tapAt(corner);
        }
        EXPECT_TRUE(TestJvm::takeCalls().empty()) << "a tap on the card closed it";
        EXPECT_EQ(openPanel(), panel);
    }
}

}  // namespace
