/*
 * Builds a screen for two players, with one keyboard at the bottom edge and a flipped one at the
 * top. Both arrow sets come from a single layout, while the two scroll bars are added in code and
 * drive the keyboards through slideCallback and slideCallback2, which also store the positions.
 * Zoom and labels go to both keyboards alike. The settings and list handlers replace the shared
 * ones so that the opened cards can be moved to places of their own.
 */
#include "Classes/Play/PkLayer.h"

#include "Classes/Common/LayoutRoot.h"
#include "Classes/Panels/SettingLayer.h"
#include "Classes/Play/KeyboardPlacement.h"
#include "Classes/Play/PlayMenu.h"
#include "Classes/Play/PlayScreenParts.h"
#include "Classes/Settings/UserData.h"
#include "Classes/Sprite/PianoKeyLayer.h"
#include "Classes/ZP/ZP_ControlLine.h"
#include "stage/core/SceneManager.h"

namespace {

constexpr float kBlackKeyPosY = 114;
constexpr float kKeyboardHeight = 260;
constexpr float kBottomBarY = 295.46f;
constexpr float kTopBarY = 426.72f;
constexpr float kBarScale = 0.8f;
const stage::Vec2 kSettingsCardPosition(367, 552);
const stage::Vec2 kListCardPosition(886, 629);

}  // namespace

// The reverse of the two-keyboard screen's pairing: here the renamed arrows, those under
// "Image_1_0", drive the top bar "control2", and the button bar's own arrows drive "control".
PkLayer::PkLayer() : PlayScreenBar(this, ScrollArrows::kSecondBarNames, "control2", "control") { curScaleX = 1.0f; }

PkLayer* PkLayer::create() { return initialised(new PkLayer()); }

bool PkLayer::init() {
    if (!Layer::init()) return false;
    setName("PkLayer");
    const stage::Size shown = stage::SceneManager::getInstance().getVisibleSize();

    // createSecondKeyboard() takes this keyboard, so it has to exist first.
    keyboard1 = createPlayedKeyboard("pk_key_", kBlackKeyPosY);
    if (!keyboard1) return false;
    addChild(keyboard1);
    keyboard1->setContentSize(stage::Size(shown.width, kKeyboardHeight));
    // Flipped about the middle of its strip, the top keyboard's front edges run along the
    // screen's top edge and its black keys face the middle; its labels read upright to the
    // player at that edge.
    keyboard2 = createSecondKeyboard(keyboard1, "pk_key_", kBlackKeyPosY);
    if (!keyboard2) return false;
    keyboard2->setScaleY(-1);
    keyboard2->setTextFlippedX(true);
    keyboard2->setContentSize(stage::Size(shown.width, kKeyboardHeight));
    keyboard2->setPosition(0, shown.height - kKeyboardHeight);
    addChild(keyboard2);

    stage::Node* root = addLayoutRoot(this, "GamePK.csb", kBarLayoutTag);
    // The order of the tests matters: nothing is bound before the root is known to exist, and a
    // missing widget in either image makes the whole screen fail.
    if (!root || !bindButtonBar(findWidget<stage::Node>(root, "Image_1")) ||
        !bindArrowButtons(findWidget<stage::Node>(root, "Image_1_0"), &ScrollArrows::kSecondBarNames))
        return false;

    ZP_ControlLine* bottomBar = addScrollBar(this, "control", stage::Vec2(shown.width / 2, kBottomBarY), 0,
                                             [this](stage::Ref* sender, int event) { slideCallback(sender, event); });
    restoreScrollBar(bottomBar, kBarScale, UserData::getInstance()->getPk1());
    ZP_ControlLine* topBar = addScrollBar(this, "control2", stage::Vec2(shown.width / 2, kTopBarY), 0,
                                          [this](stage::Ref* sender, int event) { slideCallback2(sender, event); });
    restoreScrollBar(topBar, kBarScale, UserData::getInstance()->getPk2());

    // Needs both keyboards and both bars on the screen, because zoomKeyboard() finds a bar by name
    // among the children of the keyboard's parent. It also writes the scale just read back to the
    // store, which changes nothing.
    setPianoScale(UserData::getInstance()->getPkScale());
    return true;
}

void PkLayer::update(float /*dt*/) { record.update(); }

void PkLayer::onExit() {
    record.endIfRecording();
    Layer::onExit();
}

// Either keyboard would do, since both are zoomed to the same scale.
float PkLayer::getPianoSizeX() { return keyboard1->getKeyNodeSizeX(); }

// Each keyboard is placed again for its own bar after scaling, so the two may show different
// stretches of keys at the same zoom.
void PkLayer::setPianoScale(float scale) {
    zoomKeyboard(keyboard1, scale);
    zoomKeyboard(keyboard2, scale);
    UserData::getInstance()->setPkScale(scale);
}

void PkLayer::setTextVist(bool shown) {
    keyboard1->setTextVist(shown);
    keyboard2->setTextVist(shown);
}

// Hides the handler of the same name in PlayScreenBar. bindButtonBar() calls it through a PkLayer
// pointer, so the button reaches this one without a virtual call.
void PkLayer::menuSetCallback(stage::Ref* /*sender*/) {
    placePanelCard(openSettingsPanel(this), kSettingsCardPosition);
}
void PkLayer::menuListCallback(stage::Ref* /*sender*/) { placePanelCard(openRecordList(this), kListCardPosition); }

// The handler for the bottom bar; followScrollBar() moves the keys first and then hands back the
// value to store.
void PkLayer::slideCallback(stage::Ref* sender, int /*event*/) {
    UserData::getInstance()->setPk1(followScrollBar(keyboard1, sender));
}

void PkLayer::slideCallback2(stage::Ref* sender, int /*event*/) {
    UserData::getInstance()->setPk2(followScrollBar(keyboard2, sender));
}
