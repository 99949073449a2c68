/*
 * Binds the rows of the settings card to handlers that act on the play screen the panel was added
 * to. The screen is looked up through getParent() at each use, so the panel keeps no pointer to
 * it, and the handlers work only once it has a parent. A zoom step reads the keyboard width from
 * the screen, turns it into a key count, sets a new scale and reads the width again for the
 * display. The label switch goes to the screen and then to UserData, while rating and stopping the
 * music go to the host.
 */
#include "Classes/Panels/SettingLayer.h"

#include <algorithm>
#include <string>

#include "Classes/Common/GameManager.h"
#include "Classes/Common/LayoutRoot.h"
#include "Classes/Panels/PanelMotion.h"
#include "Classes/Panels/SettingsTarget.h"
#include "Classes/Settings/UserData.h"
#include "Classes/ZP/HostClass.h"
#include "Classes/ZP/HostMethods.h"
#include "Classes/ZP/ZP_JniManage.h"
#include "stage/input/TouchPoint.h"
#include "stage/platform/Log.h"

float curScaleX = 1.0f;

namespace {

// 52 white keys times the design width: over a keyboard's width, the keys across the screen.
constexpr float kSpan = 66560.0f;
// The same span as an int, so that the division in stepZoom drops the fraction.
constexpr int kSpanInt = 66560;
// 52 white keys of 134 points at scale 1.0.
constexpr float kWidthAtScaleOne = 6968.0f;
// 1.5 × 6968 gives a keyboard of 10452 points, where 66560 ÷ 10452 = 6.37 shows as 6 keys.
constexpr float kLargestScale = 1.5f;
// 1280 ÷ 6968: all 52 white keys across the screen.
constexpr double kSmallestScale = 0.18369690011481057;
constexpr float kSmallestScaleStored = 0.1836969f;
constexpr int kLayoutTag = 111;
constexpr uint8_t kPressedOpacity = 150;
// Touches that begin outside the card close the panel; the edges belong to the card.
constexpr stage::Rect kCardArea(0, 220, 770, 720);

// Calls `call` with the play screen `parent` is, told by its name; false on any other.
template <class Call>
bool callPlayScreen(stage::Node* parent, Call call) {
    if (!parent) return false;
    const std::string& name = parent->getName();
    if (name != "PkLayer" && name != "DoubleLayer" && name != "SingleLayer") return false;
    // The name picks the screen, the cast reaches its settings interface. A node with the right
    // name but without that interface also gives false.
    auto* screen = dynamic_cast<SettingsTarget*>(parent);
    if (screen) call(*screen);
    return screen != nullptr;
}

// Truncated; 0 for a width that is no keyboard's, which would overflow the count.
int visibleKeyCount(float width) { return width >= 1 ? static_cast<int>(kSpan / width) : 0; }

template <class T>
T* childNamed(stage::Node* parent, const char* name) {
    // Null for a missing parent, a missing child or a child of another type, so lookups can be
    // nested and only the last result needs a test.
    return parent ? dynamic_cast<T*>(parent->getChildByName(name)) : nullptr;
}

}  // namespace

SettingLayer* SettingLayer::create() { return initialised(new SettingLayer()); }

bool SettingLayer::init() {
    if (!Layer::init()) return false;
    setName("haveWindows");
    dim = stage::ColorLayer::create(stage::Color3B::black, 0);
    addChild(dim);
    // The closing listeners are registered only after this, so a panel with an incomplete layout
    // never gets them.
    if (!loadLayout() || !bindRows()) {
        stage::logWarning("SettingLayer: SetLayer.csb lacks the widgets of the panel");
        return false;
    }
    showTick(labelTick, UserData::getInstance()->getTextVist());

    listenForClosing(this, kCardArea, [this] { removeLayerAtion(); });
    runPanelOpening(dim, panelNode);
    listenForBackKey(this, [this] { removeLayerAtion(); });
    return true;
}

bool SettingLayer::loadLayout() {
    stage::Node* root = addLayoutRoot(this, "SetLayer.csb", kLayoutTag);
    if (!root) return false;
    panelNode = root->getChildByName("Node_1");
    listView = childNamed<stage::ListView>(panelNode, "ListView");
    if (listView) listView->setScrollBarEnabled(false);
    return listView != nullptr;
}

bool SettingLayer::bindRows() {
    auto* zoomRow = childNamed<stage::Widget>(childNamed<stage::Node>(listView, "Panel_1"), "Image_2");
    auto* labelRow = childNamed<stage::Widget>(childNamed<stage::Node>(listView, "Panel_1_0"), "Image_2");
    auto* rateRow = childNamed<stage::Widget>(childNamed<stage::Node>(listView, "Panel_1_1"), "Image_2");
    countText = childNamed<stage::Text>(zoomRow, "Text_num");
    auto* fewer = childNamed<stage::Widget>(zoomRow, "Button_d");
    auto* more = childNamed<stage::Widget>(zoomRow, "Button_a");
    labelTick = childNamed<stage::Button>(labelRow, "Button_tick");
    auto* rate = childNamed<stage::Widget>(rateRow, "Button_share");
    // A missing row leaves its children null too, so this one test also covers labelRow and
    // rateRow, which are used below.
    if (!countText || !fewer || !more || !labelTick || !rate) return false;

    fewer->addClickEventListener([this](stage::Ref* sender) { menuAddCallback(sender); });
    more->addClickEventListener([this](stage::Ref* sender) { menuDelCallback(sender); });
    // The row image and the tick share one handler, so a tap on either switches the labels;
    // dimRowImage tells them apart by the sender's name.
    auto labels = [this](stage::Ref* sender, int phase) { menuTextCallback(sender, phase); };
    labelRow->addTouchEventListener(labels);
    labelTick->addTouchEventListener(labels);
    auto rating = [this](stage::Ref* sender, int phase) { menuScoreCallback(sender, phase); };
    rateRow->addTouchEventListener(rating);
    rate->addTouchEventListener(rating);
    return true;
}

void SettingLayer::onEnter() {
    Layer::onEnter();
    // Not possible in init(), where the panel has no parent yet and the width would read as 0.
    showCount();
}

// --- zoom ------------------------------------------------------------------------------

float SettingLayer::parentPianoSizeX() const {
    float width = 0;
    callPlayScreen(getParent(), [&width](auto& screen) { width = screen.getPianoSizeX(); });
    return width;
}

void SettingLayer::menuAddCallback(stage::Ref* /*sender*/) { stepZoom(-1); }

void SettingLayer::menuDelCallback(stage::Ref* /*sender*/) { stepZoom(1); }

void SettingLayer::stepZoom(int keysMore) {
    GameManager::getInstance()->playBtnEffect2();
    const int count = visibleKeyCount(parentPianoSizeX());
    // No play screen, or no usable width: the click is heard but the scale stays as it is.
    if (count == 0) return;
    // The width is rounded down, so the new count is exactly the target until a clamp acts.
    const int target = std::max(count + keysMore, 1);
    // From 10 keys, one fewer gives target 9: 66560 / 9 = 7395, scale 1.0613, and 66560 ÷ 7395 =
    // 9.0007 shows 9. Rounded up to 7396 it would be 8.9994 and show 8. The lower bound of 1 on
    // the target prevents a division by zero.
    curScaleX = static_cast<float>(kSpanInt / target) / kWidthAtScaleOne;  // NOLINT(bugprone-integer-division)
    // Each limit acts only in the direction of the step. From 6 keys, target 5 asks for scale
    // 1.91, gets 1.5 and stays at 6; from 52, target 53 asks for 0.1801 and is held at 52.
    if (keysMore < 0 && curScaleX > kLargestScale) curScaleX = kLargestScale;
    if (keysMore > 0 && static_cast<double>(curScaleX) < kSmallestScale) curScaleX = kSmallestScaleStored;
    callPlayScreen(getParent(), [](auto& screen) { screen.setPianoScale(curScaleX); });
    // Counted again from the screen's width instead of showing the target, which a clamp may have
    // missed.
    showCount();
}

void SettingLayer::showCount() {
    if (const int count = visibleKeyCount(parentPianoSizeX())) countText->setString(std::to_string(count));
}

// --- labels and rating -----------------------------------------------------------------

void SettingLayer::dimRowImage(stage::Ref* sender, int phase) {
    auto* row = dynamic_cast<stage::Node*>(sender);
    // The buttons in the rows send their touches here too, but have other names and keep their
    // opacity.
    if (!row || row->getName() != "Image_2") return;
    switch (static_cast<stage::TouchPhase>(phase)) {
        case stage::TouchPhase::Began: row->setOpacity(kPressedOpacity); return;
        case stage::TouchPhase::Ended:
        // A cancelled touch must restore the opacity as well, or the row would stay dim.
        case stage::TouchPhase::Cancelled: row->setOpacity(255); return;
        case stage::TouchPhase::Moved: return;
    }
}

void SettingLayer::showTick(stage::Button* tick, bool on) {
    if (!tick) return;
    // The button's two images serve as the off and on pictures, exactly one of them visible.
    tick->setNormalImageVisible(!on);
    tick->setPressedImageVisible(on);
}

void SettingLayer::menuTextCallback(stage::Ref* sender, int phase) {
    dimRowImage(sender, phase);
    // Only a release inside counts; a touch that slides off and is cancelled switches nothing.
    if (static_cast<stage::TouchPhase>(phase) != stage::TouchPhase::Ended) return;
    GameManager::getInstance()->playBtnEffect2();
    const bool labelsOn = !UserData::getInstance()->getTextVist();
    showTick(labelTick, labelsOn);
    // The choice is stored only when a play screen has taken it.
    if (callPlayScreen(getParent(), [labelsOn](auto& screen) { screen.setTextVist(labelsOn); }))
        UserData::getInstance()->setTextVist(labelsOn);
}

void SettingLayer::menuScoreCallback(stage::Ref* sender, int phase) {
    dimRowImage(sender, phase);
    if (static_cast<stage::TouchPhase>(phase) != stage::TouchPhase::Ended) return;
    GameManager::getInstance()->playBtnEffect2();
    ZP_JniManage::sharedManage()->getStaticMethod(kAppActivityClass, HostMethods::rateForUs.name);
}

// --- closing ---------------------------------------------------------------------------

void SettingLayer::removeLayerAtion() {
    ZP_JniManage::sharedManage()->getStaticMethod(kAppActivityClass, HostMethods::stopMusic.name);
    // Removal is handed over as the closing's callback. It may destroy this panel, so nothing may
    // use the panel after it.
    runPanelClosing(this, dim, [this] { removeNode(this); });
}

void SettingLayer::removeNode(stage::Node* node) {
    if (node) node->removeFromParent();
}
