/*
 * Gives a dimmed panel its opening and closing motion and the listeners that ask it to close, as
 * free functions without state. Opening animates the dim layer and the card separately, while
 * closing moves the whole panel and leaves its removal to the caller's callback. The listeners are
 * registered with the panel as their node and store `close`, so whatever it captures must live as
 * long as they do.
 */
#include "Classes/Panels/PanelMotion.h"

#include "Classes/Common/BackKey.h"
#include "stage/actions/CallFunction.h"
#include "stage/actions/EaseOut.h"
#include "stage/actions/FadeIn.h"
#include "stage/actions/FadeOut.h"
#include "stage/actions/FadeTo.h"
#include "stage/actions/MoveTo.h"
#include "stage/actions/ScaleTo.h"
#include "stage/actions/Sequence.h"
#include "stage/actions/Spawn.h"
#include "stage/core/SceneManager.h"
#include "stage/input/EventDispatcher.h"
#include "stage/input/KeyboardListener.h"
#include "stage/input/TouchOneByOneListener.h"

namespace {

constexpr float kDuration = 0.4f;
constexpr float kEaseRate = 0.4f;
constexpr uint8_t kDimOpacity = 150;

}  // namespace

void runPanelOpening(stage::Node* dim, stage::Node* card) {
    dim->runAction(stage::FadeTo::create(kDuration, kDimOpacity));
    // The card may be a bare node that draws nothing, so its fade is visible only if its children
    // take on its opacity.
    card->setCascadeOpacityEnabled(true);
    card->setOpacity(0);
    card->setScale(0);
    card->runAction(stage::Spawn::create({stage::FadeIn::create(kDuration), stage::ScaleTo::create(kDuration, 1.0f)}));
}

void runPanelClosing(stage::Node* panel, stage::Node* dim, std::function<void()> removal) {
    const stage::Size visible = stage::SceneManager::getInstance().getVisibleSize();
    // Dropping a slide that is already running also drops the removal queued behind it, so
    // repeated requests still end in one removal.
    panel->stopAllActions();
    stage::FiniteTimeAction* slide =
        stage::EaseOut::create(stage::MoveTo::create(kDuration, stage::Vec2(0, visible.height)), kEaseRate);
    // The removal follows the spawned pair in the sequence, so it runs only when both slide and
    // fade are over.
    panel->runAction(stage::Sequence::create({stage::Spawn::create({slide, stage::FadeOut::create(kDuration)}),
                                              stage::CallFunction::create(std::move(removal))}));
    dim->setOpacity(0);
}

void listenForClosing(stage::Node* panel, const stage::Rect& cardArea, std::function<void()> close) {
    stage::TouchOneByOneListener* touches = stage::TouchOneByOneListener::create();
    touches->setSwallowTouches(true);
    // The rectangle is captured by value because the caller's may be gone when a touch arrives.
    touches->onTouchBegan = [cardArea, close = std::move(close)](stage::Touch* touch) {
        if (!cardArea.containsPoint(touch->getLocation())) close();
        return true;
    };
    stage::SceneManager::getInstance().getEventDispatcher().addListener(touches, panel);
}

void listenForBackKey(stage::Node* panel, std::function<void()> close) {
    stage::KeyboardListener* keys = stage::KeyboardListener::create();
    keys->onKeyReleased = [close = std::move(close)](int keyCode) {
        if (isBackKey(keyCode)) close();
    };
    stage::SceneManager::getInstance().getEventDispatcher().addListener(keys, panel);
}
