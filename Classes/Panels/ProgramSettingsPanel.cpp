/*
 * Lays a card of setting rows over the play screen and stores each change in ProgramSettings as it
 * is made. The on/off rows come from a table of member pointers, so one handler reads, flips and
 * shows them all. toggleOnRunningScreen looks for the play screen by name among the running
 * scene's children and for an open panel by name among that screen's children. The panel has to be
 * a direct child of the play screen, because a switch reaches the screen through getParent. The
 * MIDI text is shared by all panels and read once, while the rows are built.
 */
#include "Classes/Panels/ProgramSettingsPanel.h"

#include <string>

#include "Classes/Common/GameManager.h"
#include "Classes/Panels/PanelMotion.h"
#include "Classes/Panels/SettingsTarget.h"
#include "Classes/Settings/ProgramSettings.h"
#include "stage/core/SceneManager.h"
#include "stage/input/TouchPoint.h"
#include "stage/platform/Log.h"
#include "stage/render/Sprite.h"
#include "stage/ui/ImageView.h"

// An on/off setting: its row's title and picture, its ProgramSettings getter and setter,
// and what the play screen beneath changes with it, if anything.
struct ProgramSettingsPanel::Switch {
    // Also the name of the row's node, by which getRow finds it, so no two rows may share a title.
    const char* title;
    const char* picture;
    bool (ProgramSettings::*get)() const;
    void (ProgramSettings::*set)(bool);
    // Null when nothing on the play screen follows the setting; the handler tests it before the
    // call.
    void (SettingsTarget::*show)(bool);
};

namespace {

// The on/off settings, top to bottom: a new one is one more line here.
const ProgramSettingsPanel::Switch kSwitches[] = {
    {"Damper", "set_row_damper.png", &ProgramSettings::getDamper, &ProgramSettings::setDamper,
     &SettingsTarget::setSustainButtonVisible},
    {"Touch velocity", "set_row_velocity.png", &ProgramSettings::getTouchVelocity, &ProgramSettings::setTouchVelocity,
     nullptr},
    {"Glide fill", "set_row_plain.png", &ProgramSettings::getGlideFill, &ProgramSettings::setGlideFill, nullptr},
};

// RecordLayer gives itself the same name, so a lookup under the screen finds either kind of panel
// and toggleOnRunningScreen will not open this one over the other.
constexpr const char* kName = "haveWindows";
constexpr int kZOrder = 999;
// The card as the settings card is drawn, with room for five rows: its top centre, and
// the area whose touches are the card's.
constexpr float kCardWidth = 560;
constexpr float kCardHeight = 502;
// The card's centre is at y 360, so its top is at 360 + 251 = 611, and everything on the card is
// placed at negative heights below that.
constexpr stage::Vec2 kCardTop(640, 360 + kCardHeight / 2);
constexpr stage::Rect kCardArea(640 - kCardWidth / 2, 360 - kCardHeight / 2, kCardWidth, kCardHeight);
constexpr float kHeader = 70;
constexpr float kRowWidth = 520;
constexpr float kRowHeight = 76;
// Five rows end 70 + 5 * 76 + 4 * 10 = 490 below the top, within the card's 502. A sixth would end
// at 576, so it needs a taller card.
constexpr float kRowPitch = kRowHeight + 10;
constexpr float kControlX = 460;
constexpr uint8_t kPressedOpacity = 150;
const stage::Color4B kTitleColour{244, 233, 210, 255};
const stage::Color4B kValueColour{243, 212, 140, 255};

// A local static is built on first use, so setMidiPorts works however early it is called.
std::string& midiPorts() {
    static std::string text;
    return text;
}

bool isPlayScreen(const stage::Node* node) {
    const std::string& name = node->getName();
    return name == "SingleLayer" || name == "DoubleLayer" || name == "PkLayer";
}

stage::Node* runningPlayScreen() {
    stage::Scene* scene = stage::SceneManager::getInstance().getRunningScene();
    if (!scene) return nullptr;
    for (const auto& child : scene->getChildren())
        if (isPlayScreen(child.get())) return child.get();
    return nullptr;
}

stage::Text* addText(stage::Node* row, const std::string& text, float size, stage::Vec2 at, stage::Vec2 anchor,
                     const stage::Color4B& colour) {
    stage::Text* label = stage::Text::create(text, "Arial", size);
    label->setTextColor(colour);
    label->setAnchorPoint(anchor);
    label->setPosition(at);
    row->addChild(label);
    return label;
}

stage::Button* addButton(stage::Node* row, const char* picture, const char* pressed, float x) {
    stage::Button* button = stage::Button::create(stage::Picture::frame(picture), stage::Picture::frame(pressed));
    button->setPosition(x, kRowHeight / 2);
    row->addChild(button);
    return button;
}

// The button's two pictures serve as off and on rather than as released and pressed, and exactly
// one of them is visible after the call.
void showTick(stage::Button* tick, bool on) {
    tick->setNormalImageVisible(!on);
    tick->setPressedImageVisible(on);
}

// A row's picture dims while pressed, as the settings card's rows do.
void dimWhilePressed(stage::Widget* row, int phase) {
    const auto touch = static_cast<stage::TouchPhase>(phase);
    if (touch == stage::TouchPhase::Began) row->setOpacity(kPressedOpacity);
    if (touch == stage::TouchPhase::Ended || touch == stage::TouchPhase::Cancelled) row->setOpacity(255);
}

}  // namespace

ProgramSettingsPanel* ProgramSettingsPanel::create() { return initialised(new ProgramSettingsPanel()); }

ProgramSettingsPanel* ProgramSettingsPanel::toggleOnRunningScreen() {
    // Closing only starts the slide, and the panel keeps its name until it is removed. A toggle
    // during those 0.4 s therefore finds it, restarts the closing and opens no second panel.
    stage::Node* screen = runningPlayScreen();
    if (!screen) return nullptr;
    stage::Node* open = screen->getChildByName(kName);
    if (auto* panel = dynamic_cast<ProgramSettingsPanel*>(open)) panel->removeLayerAtion();
    // Reached with this panel closing or with another kind of window, for which the cast above
    // gave null. Both stand in the way of a new panel.
    if (open) return nullptr;
    ProgramSettingsPanel* panel = create();
    if (!panel) return nullptr;
    GameManager::getInstance()->playBtnEffect();
    screen->addChild(panel, kZOrder);
    return panel;
}

// A panel that is already open keeps its row as it is; the new text shows at the next opening.
void ProgramSettingsPanel::setMidiPorts(std::string text) { midiPorts() = std::move(text); }

bool ProgramSettingsPanel::init() {
    if (!Layer::init()) return false;
    setName(kName);
    dim = stage::ColorLayer::create(stage::Color3B::black, 0);
    addChild(dim);
    panelNode = stage::Node::create();
    panelNode->setName("Node_1");
    panelNode->setPosition(kCardTop);
    addChild(panelNode);
    stage::Sprite* card = stage::Sprite::createWithSpriteFrameName("program_card.png");
    if (!card) return false;
    card->setPosition(0, -kCardHeight / 2);
    panelNode->addChild(card);

    // The calls run from top to bottom: each addRow takes the next free place, so their order is
    // the order on the card.
    for (const Switch& row : kSwitches) addSwitch(row);
    addLevelRow();
    addMidiRow();

    listenForClosing(this, kCardArea, [this] { removeLayerAtion(); });
    runPanelOpening(dim, panelNode);
    listenForBackKey(this, [this] { removeLayerAtion(); });
    return true;
}

stage::Widget* ProgramSettingsPanel::addRow(const std::string& title, const char* picture) {
    stage::ImageView* row = stage::ImageView::create(stage::Picture::frame(picture));
    row->setName(title);
    // The counter is used before it is raised: the first row's centre lies at -70 - 38 = -108, the
    // second's at -194, the fifth's at -452.
    row->setPosition(0, -kHeader - kRowHeight / 2 - kRowPitch * static_cast<float>(rowCount++));
    addText(row, title, 26, {72, kRowHeight / 2}, {0, 0.5f}, kTitleColour);
    panelNode->addChild(row);
    return row;
}

stage::Widget* ProgramSettingsPanel::getRow(const std::string& title) const {
    return dynamic_cast<stage::Widget*>(panelNode->getChildByName(title));
}

stage::Button* ProgramSettingsPanel::getTick(const std::string& title) const {
    stage::Widget* row = getRow(title);
    // Rows without a tick, such as the level row, and titles without a row give null.
    return row ? dynamic_cast<stage::Button*>(row->getChildByName("Button_tick")) : nullptr;
}

void ProgramSettingsPanel::addSwitch(const Switch& setting) {
    stage::Widget* row = addRow(setting.title, setting.picture);
    stage::Button* tick = addButton(row, "tick_box.png", "tick_box_on.png", kControlX);
    tick->setName("Button_tick");
    showTick(tick, (ProgramSettings::getInstance()->*setting.get)());
    // The entry is captured by reference, which holds because addSwitch is given elements of the
    // static table; a temporary Switch would be gone by the first touch.
    auto toggle = [this, row, tick, &setting](stage::Ref* sender, int phase) {
        if (sender == row) dimWhilePressed(row, phase);
        // The change is made on release, so a cancelled touch leaves the setting alone.
        if (static_cast<stage::TouchPhase>(phase) != stage::TouchPhase::Ended) return;
        GameManager::getInstance()->playBtnEffect2();
        ProgramSettings& settings = *ProgramSettings::getInstance();
        // The stored value is read again at each press instead of being taken from the tick, so a
        // change made elsewhere meanwhile is flipped correctly.
        const bool on = !(settings.*setting.get)();
        (settings.*setting.set)(on);
        showTick(tick, on);
        // Looked up at the press because the panel has no parent yet while init builds the rows.
        // On a parent that is no SettingsTarget the setting is stored all the same.
        auto* screen = dynamic_cast<SettingsTarget*>(getParent());
        if (screen && setting.show) (screen->*setting.show)(on);
    };
    row->setTouchEnabled(true);
    row->addTouchEventListener(toggle);
    tick->addTouchEventListener(toggle);
}

void ProgramSettingsPanel::addLevelRow() {
    stage::Widget* row = addRow("Keyboard level", "set_row_zoom.png");
    addButton(row, "btn_minus.png", "btn_minus_on.png", 330)->addClickEventListener([this](stage::Ref*) {
        stepLevel(-1);
    });
    // Centred at 395, midway between the buttons at 330 and 460, so the number stays in the middle
    // however wide it is. showLevel fills in the text.
    levelText = addText(row, "", 32, {395, kRowHeight / 2}, {0.5f, 0.5f}, kValueColour);
    addButton(row, "btn_plus.png", "btn_plus_on.png", kControlX)->addClickEventListener([this](stage::Ref*) {
        stepLevel(1);
    });
    showLevel();
}

void ProgramSettingsPanel::stepLevel(int steps) {
    GameManager::getInstance()->playBtnEffect2();
    ProgramSettings& settings = *ProgramSettings::getInstance();
    // No range is checked here. showLevel reads the level back, so the row shows what the settings
    // hold and not what was asked for.
    settings.setKeyboardLevel(settings.getKeyboardLevel() + steps);
    showLevel();
}

void ProgramSettingsPanel::showLevel() {
    levelText->setString(std::to_string(ProgramSettings::getInstance()->getKeyboardLevel()));
}

// The optional row comes last, so leaving it out opens no gap between the others.
void ProgramSettingsPanel::addMidiRow() {
    if (midiPorts().empty()) return;
    stage::Widget* row = addRow("MIDI", "set_row_plain.png");
    // Anchored at its right end, at x 496, so a longer port list grows to the left.
    addText(row, midiPorts(), 20, {kRowWidth - 24, kRowHeight / 2}, {1, 0.5f}, kValueColour)->setName("Text_ports");
}

void ProgramSettingsPanel::removeLayerAtion() {
    runPanelClosing(this, dim, [this] { removeFromParent(); });
}
