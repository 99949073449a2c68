/*
 * Drives the key help overlay on a running scene: one toggle shows it, the next removes it, and a
 * third shows it again for a tap, while a listener on the scene counts the touches that get
 * through.
 */
#include "host/desktop/program/KeyHelpOverlay.h"

#include <algorithm>
#include <string>
#include <vector>

#include "stage/input/EventDispatcher.h"
#include "stage/input/TouchAllAtOnceListener.h"
#include "stage/ui/Text.h"
#include "tests/support/StageFixture.h"

namespace {

using desktop::KeyHelpOverlay;

class KeyHelpOverlayTest : public StageFixture {};

// Its key shows the lines over the scene and takes them away again; while shown, a tap
// takes them away and reaches nothing beneath.
TEST_F(KeyHelpOverlayTest, ItsKeyOrATapTakesItAwayAndTheTapGoesNoFurther) {
    stage::Scene* scene = runScene();
    int touchesBeneath = 0;
    auto* beneath = stage::TouchAllAtOnceListener::create();
    beneath->onTouchesBegan = [&](const std::vector<stage::Touch*>&) { ++touchesBeneath; };
    manager().getEventDispatcher().addListener(beneath, scene);
    const KeyHelpOverlay::Lines lines = {{"F1", "these keys"}, {"F2", "the program's settings"}};

    KeyHelpOverlay* overlay = KeyHelpOverlay::toggleOnRunningScene(lines);
    ASSERT_NE(overlay, nullptr);
    std::vector<std::string> texts;
    // Walks the overlay's whole tree with a stack of borrowed pointers, so the texts are found
    // however deeply they are nested.
    std::vector<stage::Node*> pending{overlay};
    while (!pending.empty()) {
        stage::Node* node = pending.back();
        pending.pop_back();
        if (auto* text = dynamic_cast<stage::Text*>(node)) texts.push_back(text->getString());
        for (const auto& child : node->getChildren()) pending.push_back(child.get());
    }
    // The walk takes the last child first, so sorting keeps the check independent of layout order;
    // "the program's settings" precedes "these keys" because a space sorts before "s".
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"F1", "F2", "the program's settings", "these keys"}));
    EXPECT_EQ(KeyHelpOverlay::toggleOnRunningScene(lines), nullptr);
    EXPECT_EQ(scene->getChildByName("keyHelp"), nullptr);

    // The toggle above left nothing shown, so this one shows the overlay again for the tap.
    KeyHelpOverlay::toggleOnRunningScene(lines);
    manager().getEventDispatcher().touchDown(0, {100, 100});
    manager().getEventDispatcher().touchUp(0, {100, 100});
    step();
    EXPECT_EQ(scene->getChildByName("keyHelp"), nullptr);
    EXPECT_EQ(touchesBeneath, 0);
}

}  // namespace
