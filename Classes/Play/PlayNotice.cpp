/*
 * Draws a line of text on a dark box in the middle of the screen, holds it and fades it out.
 * showOnRunningScreen() finds or makes the notice on the running scene's first child and hands
 * over to show(), which sizes the box to the text and restarts the timing. A faded notice stays on
 * its screen and is used again.
 */
#include "Classes/Play/PlayNotice.h"

#include "stage/actions/Delay.h"
#include "stage/actions/FadeOut.h"
#include "stage/actions/Sequence.h"
#include "stage/core/ColorLayer.h"
#include "stage/core/SceneManager.h"
#include "stage/platform/Log.h"
#include "stage/render/Label.h"

namespace {

constexpr float kFontSize = 32;
constexpr float kPadding = 24;
// A longer text is drawn smaller, never past the screen's edges.
constexpr float kMostWidth = 1200;

}  // namespace

PlayNotice* PlayNotice::create() { return initialised(new PlayNotice()); }

bool PlayNotice::init() {
    setName(kName);
    // The fade runs on this node alone; without the cascade the box and the text would stay
    // opaque.
    setCascadeOpacityEnabled(true);
    const stage::Size shown = stage::SceneManager::getInstance().getVisibleSize();
    setPosition(shown.width / 2, shown.height / 2);
    backdrop = stage::ColorLayer::create(stage::Color3B{0, 0, 0}, 190);
    label = stage::Label::createWithSystemFont("", "Arial", kFontSize);
    if (!backdrop || !label) return false;
    addChild(backdrop);
    addChild(label, 1);
    setVisible(false);
    return true;
}

void PlayNotice::show(const std::string& text, float seconds) {
    stage::log("notice: %s", text.c_str());
    label->setString(text);
    const stage::Size size = label->getContentSize();
    // A text 1500 wide is scaled by 1200 / 1500 = 0.8, and its box becomes 1200 + 2 * 24 = 1248
    // wide.
    const float scale = size.width > kMostWidth ? kMostWidth / size.width : 1.0f;
    label->setScale(scale);
    const stage::Size box(size.width * scale + 2 * kPadding, size.height * scale + kPadding);
    backdrop->setContentSize(box);
    backdrop->setPosition(-box.width / 2, -box.height / 2);
    // The sequence of an earlier text may still be running and would fade the new one too soon; a
    // finished one has left the opacity at 0, so that is reset as well.
    stopAllActions();
    setOpacity(255);
    setVisible(true);
    runAction(stage::Sequence::create({stage::Delay::create(seconds), stage::FadeOut::create(kFadeSeconds)}));
}

const std::string& PlayNotice::getText() const { return label->getString(); }

bool PlayNotice::showOnRunningScreen(const std::string& text, float seconds) {
    stage::Scene* scene = stage::SceneManager::getInstance().getRunningScene();
    stage::Node* screen = scene && !scene->getChildren().empty() ? scene->getChildren().front().get() : nullptr;
    if (!screen) {
        stage::logWarning("notice: no screen to show \"%s\" on", text.c_str());
        return false;
    }
    // Looked up by the name that init() sets, so a screen gets no second notice while it has one.
    auto* notice = dynamic_cast<PlayNotice*>(screen->getChildByName(kName));
    if (!notice) {
        notice = create();
        if (!notice) return false;
        screen->addChild(notice, kZOrder);
    }
    notice->show(text, seconds);
    return true;
}
