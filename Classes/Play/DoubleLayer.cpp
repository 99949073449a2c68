/*
 * Builds a screen with two stacked keyboards and ties each to a scroll bar whose value decides
 * which stretch of keys shows. init() makes keyboards, layouts and bars and applies the stored
 * positions and zoom; after that a bar's change reaches slideCallback or slideCallback2, which
 * places the keyboard and stores the value. The lower keyboard goes with "control", the upper with
 * "control2", and zooming looks the bars up by those names.
 */
#include "Classes/Play/DoubleLayer.h"

#include "Classes/Common/LayoutRoot.h"
#include "Classes/Panels/SettingLayer.h"
#include "Classes/Play/KeyboardPlacement.h"
#include "Classes/Play/PlayScreenParts.h"
#include "Classes/Settings/UserData.h"
#include "Classes/Sprite/PianoKeyLayer.h"
#include "Classes/ZP/ZP_ControlLine.h"
#include "stage/core/SceneManager.h"

namespace {

constexpr float kBlackKeyPosY = 105;
constexpr float kKeyboardHeight = 238;
constexpr float kUpperKeyboardY = 326;
constexpr float kLowerBarY = 280;
constexpr float kUpperBarY = 604;
constexpr float kBarScale = 0.8f;

}  // namespace

// Only the lower arrow set is renamed to kFirstBarNames in init(), so those buttons drive
// "control"; the upper set keeps its layout names and falls to "control2".
DoubleLayer::DoubleLayer() : PlayScreenBar(this, ScrollArrows::kFirstBarNames, "control", "control2") {
    curScaleX = 1.0f;
}

DoubleLayer* DoubleLayer::create() { return initialised(new DoubleLayer()); }

bool DoubleLayer::init() {
    if (!Layer::init()) return false;
    setName("DoubleLayer");
    const stage::Size shown = stage::SceneManager::getInstance().getVisibleSize();

    keyboard1 = createPlayedKeyboard("dou_key_", kBlackKeyPosY);
    if (!keyboard1) return false;
    addChild(keyboard1);
    keyboard1->setContentSize(stage::Size(shown.width, kKeyboardHeight));
    keyboard1->setPosition(0, 0);
    stage::Node* lowerRoot = addLayoutRoot(this, "GameDouble2.csb", 112);
    if (!lowerRoot || !bindArrowButtons(findWidget<stage::Node>(lowerRoot, "Image_1_0"), &ScrollArrows::kFirstBarNames))
        return false;
    ZP_ControlLine* lowerBar = addScrollBar(this, "control", stage::Vec2(shown.width / 2, kLowerBarY), 0,
                                            [this](stage::Ref* sender, int event) { slideCallback(sender, event); });
    restoreScrollBar(lowerBar, kBarScale, UserData::getInstance()->getDouble1());

    // Takes the first keyboard as an argument, so keyboard1 must be made before this.
    keyboard2 = createSecondKeyboard(keyboard1, "dou_key_", kBlackKeyPosY);
    if (!keyboard2) return false;
    keyboard2->setPosition(0, kUpperKeyboardY);
    keyboard2->setContentSize(stage::Size(shown.width, kKeyboardHeight));
    addChild(keyboard2);
    stage::Node* root = addLayoutRoot(this, "GameDouble.csb", kBarLayoutTag);
    if (!root || !bindButtonBar(findWidget<stage::Node>(root, "Image_1"))) return false;
    // Above the upper keyboard's layout, whose bar it lies on.
    ZP_ControlLine* upperBar = addScrollBar(this, "control2", stage::Vec2(shown.width / 2, kUpperBarY), 1,
                                            [this](stage::Ref* sender, int event) { slideCallback2(sender, event); });
    restoreScrollBar(upperBar, kBarScale, UserData::getInstance()->getDouble2());

    // Comes last because zoomKeyboard() reaches each bar through the keyboard's parent and the
    // bar's name: with a keyboard or bar not yet on the screen, the keys would be scaled but not
    // placed.
    setPianoScale(UserData::getInstance()->getDbScale());
    return true;
}

void DoubleLayer::update(float /*dt*/) { record.update(); }

void DoubleLayer::onExit() {
    record.endIfRecording();
    Layer::onExit();
}

// The first keyboard's width serves for both, as setPianoScale() gives them the same scale.
float DoubleLayer::getPianoSizeX() { return keyboard1->getKeyNodeSizeX(); }

void DoubleLayer::setPianoScale(float scale) {
    // A new scale changes the keyboard's width, so the same bar value now means another x;
    // zoomKeyboard() places the keys again and leaves the value alone.
    zoomKeyboard(keyboard1, scale);
    zoomKeyboard(keyboard2, scale);
    UserData::getInstance()->setDbScale(scale);
}

void DoubleLayer::setTextVist(bool shown) {
    keyboard1->setTextVist(shown);
    keyboard2->setTextVist(shown);
}

void DoubleLayer::slideCallback(stage::Ref* sender, int /*event*/) {
    UserData::getInstance()->setDouble1(followScrollBar(keyboard1, sender));
}

void DoubleLayer::slideCallback2(stage::Ref* sender, int /*event*/) {
    UserData::getInstance()->setDouble2(followScrollBar(keyboard2, sender));
}
