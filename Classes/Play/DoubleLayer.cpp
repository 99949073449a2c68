#include "Classes/Play/DoubleLayer.h"

#include "Classes/Common/LayoutRoot.h"
#include "Classes/Panels/SettingLayer.h"
#include "Classes/Play/ButtonBarBinding.h"
#include "Classes/Play/KeyboardPlacement.h"
#include "Classes/Play/PlayMenu.h"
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

DoubleLayer::DoubleLayer() { curScaleX = 1.0f; }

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
    if (!lowerRoot ||
        !bindArrowButtons(this, findWidget<stage::Node>(lowerRoot, "Image_1_0"), &ScrollArrows::kFirstBarNames))
        return false;
    ZP_ControlLine* lowerBar = addScrollBar(this, "control", stage::Vec2(shown.width / 2, kLowerBarY), 0,
                                            [this](stage::Ref* sender, int event) { slideCallback(sender, event); });
    if (lowerBar) {
        lowerBar->setScale(kBarScale);
        lowerBar->setValue(UserData::getInstance()->getDouble1());
    }

    keyboard2 = createSecondKeyboard(keyboard1, "dou_key_", kBlackKeyPosY);
    if (!keyboard2) return false;
    keyboard2->setPosition(0, kUpperKeyboardY);
    keyboard2->setContentSize(stage::Size(shown.width, kKeyboardHeight));
    addChild(keyboard2);
    stage::Node* root = addLayoutRoot(this, "GameDouble.csb", kBarLayoutTag);
    if (!root || !bindButtonBar(this, findWidget<stage::Node>(root, "Image_1"), record, gift)) return false;
    // Above the upper keyboard's layout, whose bar it lies on.
    ZP_ControlLine* upperBar = addScrollBar(this, "control2", stage::Vec2(shown.width / 2, kUpperBarY), 1,
                                            [this](stage::Ref* sender, int event) { slideCallback2(sender, event); });
    if (upperBar) {
        upperBar->setScale(kBarScale);
        upperBar->setValue(UserData::getInstance()->getDouble2());
    }

    setPianoScale(UserData::getInstance()->getDbScale());
    return true;
}

void DoubleLayer::update(float /*dt*/) { record.update(); }

void DoubleLayer::onExit() {
    record.endIfRecording();
    Layer::onExit();
}

float DoubleLayer::getPianoSizeX() { return keyboard1->getKeyNodeSizeX(); }

void DoubleLayer::setPianoScale(float scale) {
    keyboard1->setKeyNodeScale(scale);
    keyboard2->setKeyNodeScale(scale);
    placeKeyboard(keyboard1, dynamic_cast<ZP_ControlLine*>(getChildByName("control")));
    placeKeyboard(keyboard2, dynamic_cast<ZP_ControlLine*>(getChildByName("control2")));
    UserData::getInstance()->setDbScale(scale);
}

void DoubleLayer::setTextVist(bool shown) {
    keyboard1->setTextVist(shown);
    keyboard2->setTextVist(shown);
}

void DoubleLayer::menuBackCallback(stage::Ref* /*sender*/) { returnToStartMenu(); }
void DoubleLayer::menuMainCallback(stage::Ref* /*sender*/) { returnToStartMenu(); }
void DoubleLayer::menuSetCallback(stage::Ref* /*sender*/) { openSettingsPanel(this); }
void DoubleLayer::menuListCallback(stage::Ref* /*sender*/) { openRecordList(this); }
void DoubleLayer::menuGitfCallback(stage::Ref* /*sender*/) { showMakersApps(); }
void DoubleLayer::menuRecordCallback(stage::Ref* /*sender*/) { record.menuRecordCallback(); }

void DoubleLayer::menuLCallBack(stage::Ref* sender, int phase) { arrows.onTouch(sender, phase, ArrowStep::Left); }
void DoubleLayer::menuSpeedLCallBack(stage::Ref* sender, int phase) {
    arrows.onTouch(sender, phase, ArrowStep::SpeedLeft);
}
void DoubleLayer::menuRCallBack(stage::Ref* sender, int phase) { arrows.onTouch(sender, phase, ArrowStep::Right); }
void DoubleLayer::menuSpeedRCallBack(stage::Ref* sender, int phase) {
    arrows.onTouch(sender, phase, ArrowStep::SpeedRight);
}

void DoubleLayer::slideCallback(stage::Ref* sender, int /*event*/) {
    auto* bar = static_cast<ZP_ControlLine*>(sender);
    placeKeyboard(keyboard1, bar);
    UserData::getInstance()->setDouble1(bar->getValue());
}

void DoubleLayer::slideCallback2(stage::Ref* sender, int /*event*/) {
    auto* bar = static_cast<ZP_ControlLine*>(sender);
    placeKeyboard(keyboard2, bar);
    UserData::getInstance()->setDouble2(bar->getValue());
}

void DoubleLayer::numUpdate(float /*elapsed*/) {
    if (!gift.poll()) unschedule("numUpdate");
}

void DoubleLayer::beginRecord() { record.beginRecord(); }
void DoubleLayer::endRecord() { record.endRecord(); }
