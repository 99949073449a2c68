// The program's own settings panel over the play screens, with the program's settings in
// a file of their own.
#include <string>
#include <vector>

#include "Classes/Panels/ProgramSettingsPanel.h"
#include "Classes/Panels/SettingLayer.h"
#include "Classes/Play/PlayScreenParts.h"
#include "Classes/Settings/ProgramSettings.h"
#include "stage/input/KeyCode.h"
#include "stage/platform/PreferenceStore.h"
#include "tests/classes/panels/PanelFixture.h"
#include "tests/support/TestJvm.h"

namespace {

using Names = std::vector<std::string>;

class ProgramSettingsPanelTest : public PanelFixture {
protected:
    void SetUp() override {
        PanelFixture::SetUp();
        settings().setFilePath(settingsFile);
    }
    void TearDown() override {
        settings().setFilePath("");
        ProgramSettingsPanel::setMidiPorts("");
        PanelFixture::TearDown();
    }
    static ProgramSettings& settings() { return *ProgramSettings::getInstance(); }
    // Opens the panel on the running screen and lets it pop in.
    ProgramSettingsPanel* open() {
        ProgramSettingsPanel* panel = ProgramSettingsPanel::toggleOnRunningScreen();
        stepSeconds(0.5);
        sounds.clear();
        return panel;
    }
    void close(ProgramSettingsPanel* panel) {
        panel->removeLayerAtion();
        stepSeconds(0.5);
    }
    static bool ticked(ProgramSettingsPanel* panel, const std::string& row) {
        stage::Button* tick = panel->getTick(row);
        return tick->isPressedImageVisible() && !tick->isNormalImageVisible();
    }
    static stage::Widget* levelButton(ProgramSettingsPanel* panel, size_t which) {
        std::vector<stage::Widget*> buttons;
        for (const auto& child : panel->getRow("Keyboard level")->getChildren())
            if (auto* button = dynamic_cast<stage::Button*>(child.get())) buttons.push_back(button);
        return buttons.at(which);
    }
    std::string settingsFile = tempFolder / "settings.xml";
};

// Nothing of it on a first run; its key opens it over any play screen and closes it
// again; over an open panel of the app it does not open.
TEST_F(ProgramSettingsPanelTest, ItsKeyOpensAndClosesItOverAPlayScreenOnly) {
    for (int layout : {0, 1, 2}) {
        SCOPED_TRACE(layout);
        runScreen(layout);
        EXPECT_EQ(openPanel(), nullptr);
        ProgramSettingsPanel* panel = open();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(openPanel(), panel);
        EXPECT_EQ(ProgramSettingsPanel::toggleOnRunningScreen(), nullptr);
        stepSeconds(0.5);
        EXPECT_EQ(openPanel(), nullptr);
    }
    runningScreen()->addChild(SettingLayer::create(), 999);
    EXPECT_EQ(ProgramSettingsPanel::toggleOnRunningScreen(), nullptr);
    EXPECT_NE(dynamic_cast<SettingLayer*>(openPanel()), nullptr);
}

TEST_F(ProgramSettingsPanelTest, ItClosesOnTheBackKeyAndOnATapOutsideItsCardOnly) {
    runScreen();
    ProgramSettingsPanel* panel = open();
    for (const stage::Vec2 inside : {stage::Vec2(361, 110), stage::Vec2(919, 610), stage::Vec2(640, 360)})
        tapAt(inside);
    stepSeconds(0.5);
    EXPECT_EQ(openPanel(), panel);
    clickKey(stage::KeyCode::Back);
    stepSeconds(0.5);
    EXPECT_EQ(openPanel(), nullptr);
    EXPECT_TRUE(TestJvm::takeCalls().empty()) << "the back key stays with the panel";

    open();
    tapAt({300, 360});
    stepSeconds(0.5);
    EXPECT_EQ(openPanel(), nullptr);
}

// As on a first run; the tick or its row switch the setting, which the program's own file
// keeps (the preferences keep only the app's keys); the next panel agrees; the damper
// shows the screen's sustain button.
TEST_F(ProgramSettingsPanelTest, EachSwitchRowTurnsItsSettingOnAndOff) {
    struct Case {
        const char* row;
        bool (ProgramSettings::*setting)() const;
        const char* key;
        bool first;  // on a first run
    };
    const Case cases[] = {
        {"Damper", &ProgramSettings::getDamper, "damper", false},
        {"Touch velocity", &ProgramSettings::getTouchVelocity, "touchVelocity", false},
        {"Glide fill", &ProgramSettings::getGlideFill, "glideFill", true},
    };
    runScreen();
    stage::Node* sustain = findByPath(runningScreen()->getChildByTag(kBarLayoutTag), {"Image_1", "Button_sustain"});
    ASSERT_NE(sustain, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        ProgramSettingsPanel* panel = open();
        EXPECT_EQ(ticked(panel, c.row), c.first);
        tapNode(panel->getTick(c.row));
        EXPECT_EQ(ticked(panel, c.row), !c.first);
        EXPECT_EQ((settings().*c.setting)(), !c.first);
        EXPECT_EQ(sounds.getEffectNames(), Names{"buttonEff.mp3"});
        close(panel);

        settings().setFilePath(settingsFile);  // what reached the file
        EXPECT_EQ((settings().*c.setting)(), !c.first);
        EXPECT_FALSE(stage::PreferenceStore::getInstance().contains(c.key));
        panel = open();
        EXPECT_EQ(ticked(panel, c.row), !c.first);
        tapNode(panel->getRow(c.row));
        EXPECT_EQ(ticked(panel, c.row), c.first);
        EXPECT_EQ((settings().*c.setting)(), c.first);
        tapNode(panel->getRow(c.row));
        EXPECT_EQ((settings().*c.setting)(), !c.first);
        close(panel);
    }
    EXPECT_TRUE(sustain->isVisible());
}

// The row steps the level the computer keyboard plays at, within its range, and the
// keyboard's own level keys go on from there.
TEST_F(ProgramSettingsPanelTest, TheLevelRowStepsTheComputerKeyboardsLevel) {
    runScreen();
    ProgramSettingsPanel* panel = open();
    ASSERT_EQ(panel->getLevelText()->getString(), "10");
    tapNode(levelButton(panel, 1));
    EXPECT_EQ(panel->getLevelText()->getString(), "10") << "full is the top";
    for (int i = 0; i < 3; ++i) tapNode(levelButton(panel, 0));
    EXPECT_EQ(panel->getLevelText()->getString(), "7");
    EXPECT_EQ(settings().getKeyboardLevel(), 7);
    close(panel);
    clickKey(stage::KeyCode::ArrowUp);
    EXPECT_EQ(settings().getKeyboardLevel(), 8);

    panel = open();
    EXPECT_EQ(panel->getLevelText()->getString(), "8");
    for (int i = 0; i < 12; ++i) tapNode(levelButton(panel, 0));
    EXPECT_EQ(settings().getKeyboardLevel(), 0);
}

TEST_F(ProgramSettingsPanelTest, TheMidiRowShowsOnlyWhileMidiIsOn) {
    runScreen();
    ProgramSettingsPanel* panel = open();
    EXPECT_EQ(panel->getRow("MIDI"), nullptr);
    close(panel);
    ProgramSettingsPanel::setMidiPorts("Glissando:in, Glissando:out");
    panel = open();
    ASSERT_NE(panel->getRow("MIDI"), nullptr);
    auto* ports = dynamic_cast<stage::Text*>(panel->getRow("MIDI")->getChildByName("Text_ports"));
    ASSERT_NE(ports, nullptr);
    EXPECT_EQ(ports->getString(), "Glissando:in, Glissando:out");
}

}  // namespace
