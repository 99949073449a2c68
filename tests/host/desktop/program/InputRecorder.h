/*
 * Listens on one node for touches, keys and the wheel and turns each callback into text. All the
 * callbacks append to one list, so the order between different kinds of input is kept too. Taking
 * the list empties it, which lets a test check one step at a time.
 */
#pragma once
// Writes down every touch and key the running scene hears, one line each, such as
// "began 0 640,360", "key down 6" or "scroll 640,360 0,-1", so tests compare what arrived
// with what they sent.
#include <cmath>
#include <string>
#include <vector>

#include "stage/core/Node.h"
#include "stage/core/SceneManager.h"
#include "stage/input/EventDispatcher.h"
#include "stage/input/KeyboardListener.h"
#include "stage/input/ScrollListener.h"
#include "stage/input/TouchAllAtOnceListener.h"

// The callbacks hold `this`, so a recorder must stay at its address and outlive the last event
// sent to its node; a copy would receive nothing.
class InputRecorder {
public:
    explicit InputRecorder(stage::Node* node) {
        auto* touches = stage::TouchAllAtOnceListener::create();
        touches->onTouchesBegan = [this](const auto& t) { note("began", t); };
        touches->onTouchesMoved = [this](const auto& t) { note("moved", t); };
        touches->onTouchesEnded = [this](const auto& t) { note("ended", t); };
        touches->onTouchesCancelled = [this](const auto& t) { note("cancelled", t); };
        auto* keys = stage::KeyboardListener::create();
        keys->onKeyPressed = [this](int code) { lines.push_back("key down " + std::to_string(code)); };
        keys->onKeyReleased = [this](int code) { lines.push_back("key up " + std::to_string(code)); };
        auto* wheel = stage::ScrollListener::create();
        wheel->onScroll = [this](stage::Vec2 at, stage::Vec2 steps) {
            lines.push_back("scroll " + point(at) + " " + point(steps));
            return true;
        };
        auto& dispatcher = stage::SceneManager::getInstance().getEventDispatcher();
        dispatcher.addListener(touches, node);
        dispatcher.addListener(keys, node);
        dispatcher.addListener(wheel, node);
    }

    // The lines since the last take.
    std::vector<std::string> take() { return std::exchange(lines, {}); }

private:
    // One callback can carry several touches; each gets its own line, in the order given.
    void note(const char* phase, const std::vector<stage::Touch*>& touches) {
        for (stage::Touch* touch : touches) {
            lines.push_back(std::string(phase) + " " + std::to_string(touch->getId()) + " " +
                            point(touch->getLocation()));
        }
    }
    // Rounds to whole numbers so that small float errors from scaling do not break a comparison:
    // 639.9998 reads as 640. Wheel steps pass through here too, so half a notch reads as 1.
    static std::string point(stage::Vec2 at) {
        return std::to_string(std::lround(at.x)) + "," + std::to_string(std::lround(at.y));
    }
    std::vector<std::string> lines;
};
