// What the settings panel and the recordings list share: opened from the play screens'
// buttons, every touch theirs while open, closed by a tap outside the card or the back
// key with "stopMusic" each time, removed 0.4 s after the last request.
#include <algorithm>
#include <string>
#include <vector>

#include "Classes/Panels/RecordLayer.h"
#include "Classes/Panels/SettingLayer.h"
#include "stage/core/Vec2.h"
#include "stage/input/KeyCode.h"
#include "tests/classes/panels/PanelFixture.h"
#include "tests/support/TestJvm.h"

namespace {

using Names = std::vector<std::string>;

// One panel under test: the button that opens it, points whose tap must close it, and points whose
// tap must leave it open.
struct PanelKind {
    const char* button;  // on the screen's bar
    std::vector<stage::Vec2> closing;
    std::vector<stage::Vec2> staying;
};

// GoogleTest finds this by argument type and prints the button's name for a parameter in its
// messages.
void PrintTo(const PanelKind& kind, std::ostream* out) { *out << kind.button; }

const PanelKind kSettings{"Button_set", {{780, 500}, {100, 200}, {1270, 710}}, {{770, 220}, {0, 700}, {400, 500}}};
// The points sit on both sides of the card's edges: x 449 closes and 450 stays, y 119 closes and
// 120 stays.
const PanelKind kList{"Button_list", {{449, 500}, {800, 119}, {10, 10}}, {{450, 120}, {1279, 719}, {900, 400}}};

class PanelClosingTest : public PanelFixture, public ::testing::WithParamInterface<PanelKind> {
protected:
    // Starts a fresh screen, opens the panel and gives it half a second to settle. Java calls and
    // sounds up to then are thrown away, so a test sees only what happens after opening.
    stage::Node* openFromButton(int layoutIndex = 1) {
        runScreen(layoutIndex);
        tapNode(findByPath({"Image_1", GetParam().button}));
        stepSeconds(0.5);
        TestJvm::takeCalls();
        sounds.clear();
        return openPanel();
    }
    static int callsOf(const Names& calls, const std::string& call) {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }
    bool keyNoteSounded() const {
        const Names effects = sounds.getEffectNames();
        // Any effect other than the plain button sound counts as a key note, so a button click
        // made by the panel itself does not fail a test.
        return std::any_of(effects.begin(), effects.end(),
                           [](const std::string& name) { return name != "buttonEff.mp3"; });
    }
};

TEST_P(PanelClosingTest, TheScreensButtonOpensAPanelThatNamesItself) {
    // The steps are spelled out instead of using openFromButton(), which would clear the key note
    // checked below.
    runScreen();
    tapNode(findByPath({"Image_1", GetParam().button}));
    stage::Node* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getLocalZOrder(), 999);
    EXPECT_EQ(sounds.getEffectNames().size(), 1u) << "one key note as the panel opens";
    const bool isList = dynamic_cast<RecordLayer*>(panel) != nullptr;
    EXPECT_EQ(isList, std::string(GetParam().button) == "Button_list");
}

TEST_P(PanelClosingTest, ATapOutsideTheCardClosesAndNoTouchPassesBeneath) {
    for (stage::Vec2 point : GetParam().closing) {
        SCOPED_TRACE(std::to_string(point.x) + ", " + std::to_string(point.y));
        ASSERT_NE(openFromButton(), nullptr);
        tapAt(point);
        EXPECT_EQ(TestJvm::takeCalls(), Names{"stopMusic()"});
        // 0.38 s and then 0.04 s more put the two checks on either side of the 0.4 s removal.
        stepSeconds(0.38);
        EXPECT_NE(openPanel(), nullptr) << "still sliding away";
        stepSeconds(0.04);
        EXPECT_EQ(openPanel(), nullptr);
        EXPECT_FALSE(keyNoteSounded()) << "the keyboard beneath heard the tap";
    }
    for (stage::Vec2 point : GetParam().staying) {
        SCOPED_TRACE(std::to_string(point.x) + ", " + std::to_string(point.y));
        stage::Node* panel = openFromButton();
        tapAt(point);
        // Well past 0.4 s, so a panel that had begun to close would be gone by now.
        stepSeconds(1);
        EXPECT_EQ(openPanel(), panel);
        EXPECT_EQ(callsOf(TestJvm::takeCalls(), "stopMusic()"), 0);
        EXPECT_FALSE(keyNoteSounded());
    }
}

TEST_P(PanelClosingTest, EveryCloseRequestStopsTheMusicAndTheLastOneRestartsTheSlide) {
    stage::Node* panel = openFromButton();
    tapAt(GetParam().closing[0]);
    // The second request comes 0.3 s after the first. The check 0.38 s later is 0.68 s after the
    // first, so the panel is still there only if the new request replaced the earlier removal.
    stepSeconds(0.3);
    const float restartedAt = panel->getPositionY();
    clickKey(stage::KeyCode::Back);
    EXPECT_EQ(TestJvm::takeCalls(), (Names{"stopMusic()", "stopMusic()"}));
    stepSeconds(0.38);
    EXPECT_EQ(openPanel(), panel) << "removal waits 0.4 s from the last request";
    // A slide restarted from the card's resting place would fall back below this height.
    EXPECT_GT(panel->getPositionY(), restartedAt) << "the slide goes on up from where it stood";
    EXPECT_LE(panel->getPositionY(), 720);
    stepSeconds(0.04);
    EXPECT_EQ(openPanel(), nullptr);
}

TEST_P(PanelClosingTest, TheBackKeyClosesThePanelAndNeverReachesTheHost) {
    openFromButton();
    // Key codes 7 and 10 close the panel as Back does. With the Back pressed 0.2 s into the slide
    // that makes four requests, hence four stops.
    for (int code : {stage::KeyCode::Back, 7, 10}) clickKey(code);
    stepSeconds(0.2);
    clickKey(stage::KeyCode::Back);
    const Names calls = TestJvm::takeCalls();
    EXPECT_EQ(callsOf(calls, "stopMusic()"), 4);
    EXPECT_EQ(callsOf(calls, "KeyBackClick()"), 0);
    stepSeconds(0.5);
    // The next press tests the host's key only if the panel is really gone, so the test ends here
    // otherwise.
    ASSERT_EQ(openPanel(), nullptr);
    clickKey(stage::KeyCode::Back);
    EXPECT_EQ(TestJvm::takeCalls(), Names{"KeyBackClick()"}) << "with the panel gone the key is the host's again";
}

// The duel screen places each card itself and hides its pointer; elsewhere the layout's place stays.
TEST_P(PanelClosingTest, TheDuelScreenPlacesTheCardWithoutItsPointer) {
    const bool isList = std::string(GetParam().button) == "Button_list";
    struct Case {
        int layout;
        stage::Vec2 card;
        bool pointer;
    };
    // Layout 0 is the duel screen. It moves the list's card from (865, 615) to (886, 629) and the
    // settings card from (385, 615) to (367, 552); the other two layouts share one place.
    const Case cases[] = {
        {0, isList ? stage::Vec2(886, 629) : stage::Vec2(367, 552), false},
        {1, isList ? stage::Vec2(865, 615) : stage::Vec2(385, 615), true},
        {2, isList ? stage::Vec2(865, 615) : stage::Vec2(385, 615), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        stage::Node* panel = openFromButton(c.layout);
        ASSERT_NE(panel, nullptr);
        // The two panel classes are cast separately to reach getPanelNode().
        stage::Node* card = isList ? dynamic_cast<RecordLayer*>(panel)->getPanelNode()
                                   : dynamic_cast<SettingLayer*>(panel)->getPanelNode();
        EXPECT_EQ(card->getPosition(), c.card);
        EXPECT_EQ(card->getChildByName("r_up2_2")->isVisible(), c.pointer);
    }
}

// Runs every test above once for each panel.
INSTANTIATE_TEST_SUITE_P(Panels, PanelClosingTest, ::testing::Values(kSettings, kList),
                         [](const ::testing::TestParamInfo<PanelKind>& kind) {
                             // The suffix has to differ between the two parameters, as it becomes
                             // part of the test's name.
                             return std::string(kind.param.button) == "Button_set" ? "Settings" : "Recordings";
                         });

}  // namespace
