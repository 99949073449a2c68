#include "Classes/Panels/PanelMotion.h"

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

namespace {

constexpr float kDuration = 0.4f;
constexpr float kEaseRate = 0.4f;
constexpr uint8_t kDimOpacity = 150;

}  // namespace

void runPanelOpening(stage::Node* dim, stage::Node* card) {
    dim->runAction(stage::FadeTo::create(kDuration, kDimOpacity));
    card->setCascadeOpacityEnabled(true);
    card->setOpacity(0);
    card->setScale(0);
    card->runAction(stage::Spawn::create({stage::FadeIn::create(kDuration), stage::ScaleTo::create(kDuration, 1.0f)}));
}

void runPanelClosing(stage::Node* panel, stage::Node* dim, std::function<void()> removal) {
    const stage::Size visible = stage::SceneManager::getInstance().getVisibleSize();
    panel->stopAllActions();
    stage::FiniteTimeAction* slide =
        stage::EaseOut::create(stage::MoveTo::create(kDuration, stage::Vec2(0, visible.height)), kEaseRate);
    panel->runAction(stage::Sequence::create(
        {stage::Spawn::create({slide, stage::FadeOut::create(kDuration)}), stage::CallFunction::create(std::move(removal))}));
    dim->setOpacity(0);
}
