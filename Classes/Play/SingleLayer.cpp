#include "Classes/Play/SingleLayer.h"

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
#include "stage/platform/Log.h"

SingleLayer::SingleLayer() { curScaleX = 1.0f; }

SingleLayer* SingleLayer::create() { return initialised(new SingleLayer()); }

bool SingleLayer::init() {
    if (!Layer::init()) return false;
    setName("SingleLayer");
    keyboard = createPlayedKeyboard("nor_key_", 190);
    if (!keyboard) return false;
    addChild(keyboard);
    stage::Node* root = addLayoutRoot(this, "GameSingle.csb", kBarLayoutTag);
    if (!root || !bindButtonBar(this, findWidget<stage::Node>(root, "Image_1"), record, gift)) return false;
    const stage::Size shown = stage::SceneManager::getInstance().getVisibleSize();
    const stage::Vec2 centre(shown.width / 2, static_cast<float>(static_cast<double>(shown.height) * 0.8167));
    ZP_ControlLine* bar = addScrollBar(this, "control", centre, 0,
                                       [this](stage::Ref* sender, int event) { slideCallback(sender, event); });
    const float stored = UserData::getInstance()->getSingle();
    stage::log("%f", static_cast<double>(stored));
    if (bar) bar->setValue(stored);
    setPianoScale(UserData::getInstance()->getSgScale());
    return true;
}

void SingleLayer::update(float /*dt*/) { record.update(); }

void SingleLayer::onExit() {
    record.endIfRecording();
    Layer::onExit();
}

float SingleLayer::getPianoSizeX() { return keyboard->getKeyNodeSizeX(); }

void SingleLayer::setPianoScale(float scale) {
    keyboard->setKeyNodeScale(scale);
    placeKeyboard(keyboard, dynamic_cast<ZP_ControlLine*>(getChildByName("control")));
    UserData::getInstance()->setSgScale(scale);
}

void SingleLayer::setTextVist(bool shown) { keyboard->setTextVist(shown); }

void SingleLayer::menuBackCallback(stage::Ref* /*sender*/) { returnToStartMenu(); }
void SingleLayer::menuMainCallback(stage::Ref* /*sender*/) { returnToStartMenu(); }
void SingleLayer::menuSetCallback(stage::Ref* /*sender*/) { openSettingsPanel(this); }
void SingleLayer::menuListCallback(stage::Ref* /*sender*/) { openRecordList(this); }
void SingleLayer::menuGitfCallback(stage::Ref* /*sender*/) { showMakersApps(); }
void SingleLayer::menuRecordCallback(stage::Ref* /*sender*/) { record.menuRecordCallback(); }

void SingleLayer::menuLCallBack(stage::Ref* sender, int phase) { arrows.onTouch(sender, phase, ArrowStep::Left); }
void SingleLayer::menuSpeedLCallBack(stage::Ref* sender, int phase) {
    arrows.onTouch(sender, phase, ArrowStep::SpeedLeft);
}
void SingleLayer::menuRCallBack(stage::Ref* sender, int phase) { arrows.onTouch(sender, phase, ArrowStep::Right); }
void SingleLayer::menuSpeedRCallBack(stage::Ref* sender, int phase) {
    arrows.onTouch(sender, phase, ArrowStep::SpeedRight);
}

void SingleLayer::slideCallback(stage::Ref* sender, int /*event*/) {
    auto* bar = static_cast<ZP_ControlLine*>(sender);
    placeKeyboard(keyboard, bar);
    UserData::getInstance()->setSingle(bar->getValue());
}

void SingleLayer::numUpdate(float /*elapsed*/) {
    if (!gift.poll()) unschedule("numUpdate");
}

void SingleLayer::beginRecord() { record.beginRecord(); }
void SingleLayer::endRecord() { record.endRecord(); }
