/*
 * Builds the one-keyboard screen and ties its scroll bar and zoom to the stored settings. init
 * makes the keyboard before the bar, whose handler moves it. A missing keyboard or layout fails
 * the whole screen, while a missing bar only leaves scrolling by the bar out.
 */
#include "Classes/Play/SingleLayer.h"

#include "Classes/Common/LayoutRoot.h"
#include "Classes/Panels/SettingLayer.h"
#include "Classes/Play/KeyboardPlacement.h"
#include "Classes/Play/PlayScreenParts.h"
#include "Classes/Settings/UserData.h"
#include "Classes/Sprite/PianoKeyLayer.h"
#include "Classes/ZP/ZP_ControlLine.h"
#include "stage/core/SceneManager.h"
#include "stage/platform/Log.h"

// Arrows named in kSecondBarNames look for "control2" and all others for "control", the only bar
// this screen adds.
SingleLayer::SingleLayer() : PlayScreenBar(this, ScrollArrows::kSecondBarNames, "control2", "control") {
    curScaleX = 1.0f;
}

SingleLayer* SingleLayer::create() { return initialised(new SingleLayer()); }

bool SingleLayer::init() {
    if (!Layer::init()) return false;
    setName("SingleLayer");
    keyboard = createPlayedKeyboard("nor_key_", 190);
    if (!keyboard) return false;
    addChild(keyboard);
    stage::Node* root = addLayoutRoot(this, "GameSingle.csb", kBarLayoutTag);
    if (!root || !bindButtonBar(findWidget<stage::Node>(root, "Image_1"))) return false;
    const stage::Size shown = stage::SceneManager::getInstance().getVisibleSize();
    // A visible height of 720 puts the centre of the bar at about 588.
    const stage::Vec2 centre(shown.width / 2, static_cast<float>(static_cast<double>(shown.height) * 0.8167));
    ZP_ControlLine* bar = addScrollBar(this, "control", centre, 0,
                                       [this](stage::Ref* sender, int event) { slideCallback(sender, event); });
    const float stored = UserData::getInstance()->getSingle();
    stage::log("%f", static_cast<double>(stored));
    // Set once the handler is attached, so that slideCallback moves the keyboard to the stored
    // place.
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
    zoomKeyboard(keyboard, scale);
    UserData::getInstance()->setSgScale(scale);
}

void SingleLayer::setTextVist(bool shown) { keyboard->setTextVist(shown); }

void SingleLayer::slideCallback(stage::Ref* sender, int /*event*/) {
    // setSingle saves at once, so each value change during a drag writes the settings.
    UserData::getInstance()->setSingle(followScrollBar(keyboard, sender));
}
