/*
 * Lays a card of keys and what they do over the running scene, and takes it away at the next
 * toggle or touch. The scene itself holds the shown state: the toggle looks for a child with the
 * overlay's name, so no pointer is kept here that could outlive its scene.
 */
#include "host/desktop/program/KeyHelpOverlay.h"

#include "stage/core/ColorLayer.h"
#include "stage/core/SceneManager.h"
#include "stage/input/EventDispatcher.h"
#include "stage/input/TouchOneByOneListener.h"
#include "stage/ui/Panel.h"
#include "stage/ui/Text.h"

namespace desktop {

namespace {

constexpr const char* kName = "keyHelp";
// Above the app's panels and notices.
constexpr int kZOrder = 10000;
constexpr float kLineHeight = 34;
constexpr float kWidth = 720;
constexpr float kMargin = 24;
constexpr float kFontSize = 22;
// The app's panel colours: its cards' dark plum and gold, its rows' light text.
const stage::Color4B kCard{40, 34, 41, 250};
const stage::Color4B kKeyColour{243, 212, 140, 255};
const stage::Color4B kTextColour{244, 233, 210, 255};

stage::Text* addText(stage::Node* parent, const std::string& text, float x, float y, float anchorX,
                     const stage::Color4B& colour) {
    stage::Text* label = stage::Text::create(text, "Arial", kFontSize);
    label->setTextColor(colour);
    label->setAnchorPoint(stage::Vec2(anchorX, 0.5f));
    label->setPosition(x, y);
    parent->addChild(label);
    return label;
}

}  // namespace

// Returns the new overlay, or null when there is no scene, when one was showing and has been
// removed, or when init failed.
KeyHelpOverlay* KeyHelpOverlay::toggleOnRunningScene(const Lines& lines) {
    stage::Scene* scene = stage::SceneManager::getInstance().getRunningScene();
    if (!scene) return nullptr;
    if (stage::Node* shown = scene->getChildByName(kName)) {
        shown->removeFromParent();
        return nullptr;
    }
    KeyHelpOverlay* overlay = initialised(new KeyHelpOverlay(lines));
    if (overlay) scene->addChild(overlay, kZOrder);
    return overlay;
}

bool KeyHelpOverlay::init() {
    if (!Layer::init()) return false;
    setName(kName);
    addChild(stage::ColorLayer::create(stage::Color3B::black, 120));
    const stage::Size screen = stage::SceneManager::getInstance().getVisibleSize();
    // Ten lines give 10 * 34 + 2 * 24 = 388; an empty list leaves just the margins, 48.
    const float height = kLineHeight * static_cast<float>(lines.size()) + 2 * kMargin;
    stage::Panel* card = stage::Panel::create();
    card->setBackgroundColor(kCard);
    card->setContentSize(stage::Size(kWidth, height));
    card->setAnchorPoint(stage::Vec2(0.5f, 0.5f));
    card->setPosition(screen.width / 2, screen.height / 2);
    addChild(card);
    // The centre of the first row, counted from the card's bottom: at height 388 it is 347, and
    // the tenth row ends up at 41, a margin and half a line from the edge.
    float y = height - kMargin - kLineHeight / 2;
    for (const auto& [key, does] : lines) {
        addText(card, key, kMargin, y, 0, kKeyColour);
        addText(card, does, kMargin + 260, y, 0, kTextColour);
        y -= kLineHeight;
    }
    stage::TouchOneByOneListener* touches = stage::TouchOneByOneListener::create();
    touches->setSwallowTouches(true);
    // Returning true claims the touch, and swallowing keeps it from the listeners below, so
    // closing the help presses nothing under it. Nothing after the removal uses the overlay, which
    // may be gone by then.
    touches->onTouchBegan = [this](stage::Touch*) {
        removeFromParent();
        return true;
    };
    stage::SceneManager::getInstance().getEventDispatcher().addListener(touches, this);
    return true;
}

}  // namespace desktop
