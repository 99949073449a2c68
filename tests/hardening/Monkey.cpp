/*
 * Drives the running app with weighted random events and checks its state as it goes. run()
 * alternates playOne(), which picks an event and feeds it to the dispatcher or the app, with a
 * random step of time. Every step goes through stepOnce(), which also checks listeners and live
 * nodes and records what is on show. Fingers left down are kept in `fingers` between events, so a
 * press may be moved or lifted many events later. Each random choice draws from the one `dice`, so
 * adding, removing or reordering draws changes what a seed replays. The first failed check sets
 * `failed`, which ends the loops.
 */
#include "tests/hardening/Monkey.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <typeinfo>

#include "Classes/Common/GameManager.h"
#include "Classes/Panels/MsgBoxManager.h"
#include "Classes/Settings/UserData.h"
#include "Classes/Sprite/PianoKeyLayer.h"
#include "Classes/ZP/ZP_ControlLine.h"
#include "stage/core/Scene.h"
#include "stage/core/SceneManager.h"
#include "stage/input/EventDispatcher.h"
#include "stage/input/KeyCode.h"
#include "stage/ui/MenuItemSprite.h"
#include "stage/ui/TextInput.h"
#include "stage/ui/Widget.h"
#include "tests/hardening/PreferenceFile.h"

namespace {

// Finger ids run from 0 to 9.
constexpr int kMaxFingers = 10;
constexpr float kFrame = 0.016666668f;
constexpr size_t kRecentEvents = 40;
// One frame in this many is drawn.
constexpr int kDrawEvery = 512;
// The design area, and a margin around it that fingers may also land in.
constexpr float kWidth = 1280, kHeight = 720, kMargin = 40;
// Panels and fades run for 0.3 to 0.5 s: flicks land inside that.
constexpr float kLongestMotion = 0.5f;

stage::SceneManager& manager() { return stage::SceneManager::getInstance(); }
stage::EventDispatcher& dispatcher() { return manager().getEventDispatcher(); }

// Visits a node before its children and siblings in list order, which tapTarget() relies on. A
// null node is an empty tree.
template <class T, class Visit>
void forEachIn(stage::Node* node, Visit visit) {
    if (!node) return;
    if (T* match = dynamic_cast<T*>(node)) visit(match);
    for (const auto& child : node->getChildren()) forEachIn<T>(child.get(), visit);
}

// The default argument is evaluated at each call, so it is the scene running at that moment; with
// no scene the result is empty.
template <class T>
std::vector<T*> collect(bool (*wanted)(T*), stage::Node* from = manager().getRunningScene()) {
    std::vector<T*> found;
    forEachIn<T>(from, [&](T* node) {
        if (wanted(node)) found.push_back(node);
    });
    return found;
}

// A widget is judged by its own two switches; of the other nodes, only an enabled menu item
// counts.
bool isTappable(stage::Node* node) {
    if (!node->isRunning() || !node->isVisibleInTree()) return false;
    if (auto* widget = dynamic_cast<stage::Widget*>(node)) return widget->isTouchEnabled() && widget->isEnabled();
    auto* item = dynamic_cast<stage::MenuItemSprite*>(node);
    return item && item->isEnabled();
}

bool isScrollBar(ZP_ControlLine* bar) {
    return (bar->getName() == "control" || bar->getName() == "control2") && bar->isRunning() && bar->isVisibleInTree();
}

bool isNamedButton(stage::Widget* widget) {
    return isTappable(widget) && (widget->getName() == "Button_set" || widget->getName() == "Button_list");
}

stage::Vec2 worldCentre(const stage::Node* node) {
    const stage::Size size = node->getContentSize();
    return node->convertToWorldSpace({size.width / 2, size.height / 2});
}

std::string describe(stage::Vec2 at) {
    char text[48];
    std::snprintf(text, sizeof text, "(%.1f, %.1f)", static_cast<double>(at.x), static_cast<double>(at.y));
    return text;
}

const char* phaseName(stage::TouchPhase phase) {
    switch (phase) {
        case stage::TouchPhase::Began: return "down";
        case stage::TouchPhase::Moved: return "move";
        case stage::TouchPhase::Ended: return "up";
        case stage::TouchPhase::Cancelled: return "cancel";
    }
    // Reached only by a value outside the four phases.
    return "?";
}

// The running scene's first child names the screen; the start menu's layer has no name.
std::string screenKey() {
    stage::Scene* scene = manager().getRunningScene();
    if (!scene || scene->getChildren().empty()) return "(none)";
    stage::Node* screen = scene->getChildren().front().get();
    // Dereferencing makes typeid give the object's real class, not Node. MonkeyTest looks up the
    // start screen by the same kind of name.
    return screen->getName().empty() ? typeid(*screen).name() : screen->getName();
}

// What a rename box may be given: plain, empty, path-like, too long, other scripts.
const char* const kTypedTexts[] = {"a", "take 2", "/", "..", ".", "录音", "🎹", "x.mp3", "0123456789012345678901234",
                                   ""};

}  // namespace

// The seed is kept beside the dice because their state moves on with every draw, and a failure
// report must name the starting value.
Monkey::Monkey(uint64_t initialSeed, stage::View* targetView)
    : dice(initialSeed), seed(initialSeed), view(targetView) {}

uint64_t Monkey::seedFromEnvironment(uint64_t fallback) {
    const char* text = std::getenv("GLISSANDO_MONKEY_SEED");
    // Base 0 accepts decimal as well as hexadecimal with a 0x prefix.
    const uint64_t seed = text && *text ? std::strtoull(text, nullptr, 0) : fallback;
    std::printf("monkey seed %llu (set GLISSANDO_MONKEY_SEED to replay another)\n",
                static_cast<unsigned long long>(seed));
    return seed;
}

void Monkey::run(int count) {
    // The screen already showing gets its baseline here. If a fade is running, checkLiveNodes()
    // takes it when the fade ends.
    wasInTransition = manager().isInTransition();
    if (!wasInTransition) compareLiveNodes();
    for (eventNumber = 1; eventNumber <= count && !failed; ++eventNumber) {
        playOne();
        if (failed) break;
        stepRandomly();
        checkPreferences();
    }
    // stepOnce() leaves the manager without a view on most steps, so the caller's view is put
    // back.
    manager().setView(view);
}

// --- events ----------------------------------------------------------------------------

void Monkey::playOne() {
    struct Kind {
        const char* name;
        int weight;
        void (Monkey::*play)();
    };
    // The weights are relative shares and add up to 95; a kind can be added without adjusting the
    // others.
    static const Kind kinds[] = {
        {"press", 16, &Monkey::press},
        {"move", 24, &Monkey::move},
        {"lift", 12, &Monkey::liftEnded},
        {"cancel", 2, &Monkey::liftCancelled},
        {"tap", 16, &Monkey::tap},
        {"drag bar", 8, &Monkey::dragBar},
        {"back key", 4, &Monkey::backKey},
        {"panel flick", 4, &Monkey::flickPanel},
        {"type", 3, &Monkey::type},
        {"pause", 2, &Monkey::pause},
        {"scene change mid-fade", 3, &Monkey::changeSceneMidFade},
        {"host", 1, &Monkey::host},
    };
    int total = 0;
    for (const Kind& kind : kinds) total += kind.weight;
    // The roll is 0 to 94, and the kind whose weight takes it below zero is played. A roll of 20
    // leaves 4 after press (16), then -20 after move (24), so move is played.
    int roll = dice.below(total);
    for (const Kind& kind : kinds) {
        roll -= kind.weight;
        if (roll >= 0) continue;
        // Counts the kind that was drawn, even when its method falls back to another, as tap()
        // does to move().
        ++kindCounts[kind.name];
        (this->*kind.play)();
        return;
    }
}

// Puts down one to three new fingers, fewer if less room is left. With all ten down it lifts
// instead; lift() turns to press() only when none is down, so the two cannot call each other
// endlessly.
void Monkey::press() {
    const int room = kMaxFingers - static_cast<int>(fingers.size());
    if (room == 0) return lift(stage::TouchPhase::Ended);
    std::vector<stage::TouchPoint> points;
    const int count = 1 + dice.below(std::min(room, 3));
    for (int i = 0; i < count; ++i) {
        // The count never exceeds the room, so an id is free here. Storing the finger below,
        // before the next turn, keeps the ids of one press distinct.
        const int id = *freeFingerId();
        // Half of the fingers land on the keyboards' strip, where most of the app is.
        const stage::Vec2 at =
            dice.chance(0.5) ? stage::Vec2(dice.between(-kMargin, kWidth + kMargin), dice.between(0, 300)) : anywhere();
        fingers[id] = {at, false};
        points.push_back({id, at});
    }
    send(stage::TouchPhase::Began, points);
}

void Monkey::move() {
    if (fingers.empty()) return press();
    std::vector<stage::TouchPoint> points;
    for (auto& [id, finger] : fingers) {
        // The first finger is never skipped, so at least one point is sent; each later one stays
        // still with a chance of 0.4.
        if (!points.empty() && dice.chance(0.4)) continue;
        // A finger on a scroll bar goes up to 200 sideways but only 12 up or down, and never jumps
        // elsewhere.
        if (finger.alongBar) {
            finger.at = finger.at + stage::Vec2(dice.between(-200, 200), dice.between(-12, 12));
        } else if (dice.chance(0.75)) {
            finger.at = finger.at + stage::Vec2(dice.between(-90, 90), dice.between(-30, 30));
        } else {
            finger.at = anywhere();
        }
        points.push_back({id, finger.at});
    }
    send(stage::TouchPhase::Moved, points);
}

void Monkey::liftEnded() { lift(stage::TouchPhase::Ended); }
void Monkey::liftCancelled() { lift(stage::TouchPhase::Cancelled); }

void Monkey::lift(stage::TouchPhase phase) {
    if (fingers.empty()) return press();
    std::vector<stage::TouchPoint> points;
    for (auto it = fingers.begin(); it != fingers.end();) {
        // As in move(), the first finger always takes part; each of the others stays down half of
        // the time.
        if (!points.empty() && dice.chance(0.5)) {
            ++it;
            continue;
        }
        points.push_back({it->first, it->second.at});
        // Forgotten before the touch is sent, so `fingers` already holds only those still down
        // when the held keys are checked.
        it = fingers.erase(it);
    }
    send(phase, points);
    if (fingers.empty()) checkNoKeyHeld();
}

// Mostly what the topmost panel or dialog offers, which is what swallows the touches.
stage::Node* Monkey::tapTarget() {
    stage::Node* top = nullptr;
    forEachIn<stage::Node>(manager().getRunningScene(), [&top](stage::Node* node) {
        // Later matches overwrite earlier ones, so the last in tree order wins.
        if (node->getName() == "haveWindows" || dynamic_cast<MsgBoxManager*>(node)) top = node;
    });
    return top && dice.chance(0.7) ? top : manager().getRunningScene();
}

void Monkey::tap() {
    const std::vector<stage::Node*> targets = collect<stage::Node>(isTappable, tapTarget());
    // Without a target or a free finger the event becomes a move, so the draw is not wasted.
    if (targets.empty() || !freeFingerId()) return move();
    stage::Node* target = targets[static_cast<size_t>(dice.below(static_cast<int>(targets.size())))];
    // Noted before the touch is sent, so that a breach found during the tap lists it among the
    // recent events.
    note("tap " + target->getName() + " tag " + std::to_string(target->getTag()));
    tapAt(worldCentre(target), dice.chance(0.3));
}

void Monkey::dragBar() {
    const std::vector<ZP_ControlLine*> bars = collect<ZP_ControlLine>(isScrollBar);
    const std::optional<int> id = freeFingerId();
    if (bars.empty() || !id) return move();
    ZP_ControlLine* bar = bars[static_cast<size_t>(dice.below(static_cast<int>(bars.size())))];
    // The thumb's position is in the bar's coordinates and is converted so that the touch starts
    // on the thumb.
    const stage::Vec2 at = bar->convertToWorldSpace(bar->getThumbSprite()->getPosition());
    note("grab " + bar->getName());
    // The finger stays down: later move events do the dragging, and a lift ends it.
    fingers[*id] = {at, true};
    send(stage::TouchPhase::Began, {{*id, at}});
}

void Monkey::backKey() {
    // Back is listed twice and so comes up in two draws of five.
    static const int codes[] = {stage::KeyCode::Back, stage::KeyCode::Back, 7, 10, stage::KeyCode::Enter};
    const int code = codes[dice.below(5)];
    note("key " + std::to_string(code));
    dispatcher().keyClick(code);
}

// A panel opened, then shut (or tapped inside) before its opening motion has ended.
void Monkey::flickPanel() {
    const std::vector<stage::Widget*> buttons = collect<stage::Widget>(isNamedButton);
    if (buttons.empty() || !freeFingerId()) return backKey();
    stage::Widget* button = buttons[static_cast<size_t>(dice.below(static_cast<int>(buttons.size())))];
    note("flick " + button->getName());
    tapAt(worldCentre(button), false);
    // Anything from no time at all to 0.5 s, so the next action may come in the same instant as
    // the tap.
    stepSeconds(dice.between(0, kLongestMotion));
    if (dice.chance(0.5)) {
        backKey();
    } else if (freeFingerId()) {
        const stage::Vec2 at = anywhere();
        note("tap at " + describe(at));
        tapAt(at, false);
    }
}

void Monkey::type() {
    stage::TextInput& input = stage::TextInput::getInstance();
    // With no text box open, a tap may open one.
    if (!input.isActive()) return tap();
    // Four draws in six insert a text, one deletes backwards and one submits.
    const int choice = dice.below(6);
    if (choice < 4) {
        const char* text = kTypedTexts[dice.below(static_cast<int>(std::size(kTypedTexts)))];
        note(std::string("type \"") + text + "\"");
        input.insertText(text);
    } else if (choice == 4) {
        note("backspace");
        input.deleteBackward();
    } else {
        note("return");
        input.submit();
    }
}

void Monkey::pause() {
    const float seconds = dice.between(0.2f, 1.2f);
    note("pause " + std::to_string(seconds));
    stepSeconds(seconds);
}

// Nothing the user does reaches the app during a fade; the app itself may still ask
// for another scene then, and the fade must take the newest.
void Monkey::changeSceneMidFade() {
    // Outside a fade this plays the back key instead.
    if (!manager().isInTransition()) return backKey();
    const bool start = dice.chance(0.4);
    if (!start) UserData::getInstance()->setCurIndex(dice.below(3));
    note(start ? "change to the start menu mid-fade"
               : "change to layout " + std::to_string(UserData::getInstance()->getCurIndex()) + " mid-fade");
    GameManager::getInstance()->changeScene(start ? SceneStyle::Start : SceneStyle::Game);
}

void Monkey::host() {
    // The host event is optional, and calling an empty std::function would throw;
    // HostlessMonkeyTest sets none.
    if (!hostEvent) return move();
    note("host");
    hostEvent(dice);
}

// --- input -----------------------------------------------------------------------------

void Monkey::send(stage::TouchPhase phase, const std::vector<stage::TouchPoint>& points) {
    std::string text = phaseName(phase);
    for (const stage::TouchPoint& point : points) text += " " + std::to_string(point.id) + describe(point.location);
    note(text);
    dispatcher().dispatchTouches(phase, points);
}

// A whole tap with a finger that is never entered in `fingers`. The caller must have checked that
// an id is free. With `holdOverAStep`, up to one frame passes between down and up.
void Monkey::tapAt(stage::Vec2 at, bool holdOverAStep) {
    const int id = *freeFingerId();
    send(stage::TouchPhase::Began, {{id, at}});
    if (holdOverAStep) stepOnce(dice.between(0, kFrame));
    send(stage::TouchPhase::Ended, {{id, at}});
    if (fingers.empty()) checkNoKeyHeld();
}

std::optional<int> Monkey::freeFingerId() const {
    // The lowest free id is taken, so ids are reused as soon as their fingers lift.
    for (int id = 0; id < kMaxFingers; ++id)
        if (!fingers.count(id)) return id;
    return std::nullopt;
}

stage::Vec2 Monkey::anywhere() {
    // x runs from -40 to 1320 and y from -40 to 760.
    return {dice.between(-kMargin, kWidth + kMargin), dice.between(-kMargin, kHeight + kMargin)};
}

// --- time ------------------------------------------------------------------------------

void Monkey::stepRandomly() {
    // Of 20 equal rolls, 5 let no time pass, 11 take part of a frame, 3 a whole frame and 1 takes
    // two to six frames.
    const int roll = dice.below(20);
    if (roll < 5) return;  // the next event in the same instant
    if (roll < 16) return stepOnce(dice.between(0.0005f, kFrame));
    if (roll < 19) return stepOnce(kFrame);
    stepSeconds(kFrame * static_cast<float>(2 + dice.below(5)));
}

// Splits a longer time into frames and a remainder, so the checks run after each: 0.04 s becomes
// two steps of 0.0167 and one of about 0.0067.
void Monkey::stepSeconds(float seconds) {
    for (; seconds > kFrame && !failed; seconds -= kFrame) stepOnce(kFrame);
    if (seconds > 0 && !failed) stepOnce(seconds);
}

void Monkey::stepOnce(float dt) {
    // The view is set on steps 512, 1024 and so on; the others run with none.
    manager().setView(++stepNumber % kDrawEvery == 0 ? view : nullptr);
    manager().step(dt);
    checkListeners();
    checkLiveNodes();
    notePanels();
}

void Monkey::note(const std::string& event) {
    recentEvents.push_back("#" + std::to_string(eventNumber) + " " + event);
    // Only the newest 40 notes are kept for the report.
    if (recentEvents.size() > kRecentEvents) recentEvents.pop_front();
}

void Monkey::notePanels() {
    const stage::Scene* scene = manager().getRunningScene();
    if (!scene || scene->getChildren().empty()) return;
    screensSeen.insert(screenKey());
    // Only direct children of the screen count as panels here, recorded by their class because
    // they share one name.
    for (const auto& child : scene->getChildren().front()->getChildren())
        if (child->getName() == "haveWindows") panelsSeen.insert(typeid(*child).name());
}

// --- checks ----------------------------------------------------------------------------

void Monkey::checkNoKeyHeld() {
    forEachIn<PianoKeyLayer>(manager().getRunningScene(), [this](PianoKeyLayer* keyboard) {
        // Once `failed` is set the remaining keys are passed over, so one stuck chord gives one
        // report.
        for (const auto& key : keyboard->getKeys())
            if (key->isSelected() && !failed)
                fail("key " + std::to_string(key->getTag()) + " of " + keyboard->getName() +
                     " still held with every finger up (touch " + std::to_string(key->getTouchesId()) + ")");
    });
}

// A listener lives only as long as its node is on the stage; during a fade the
// incoming scene is built but not yet running.
void Monkey::checkListeners() {
    const bool fading = manager().isInTransition();
    for (stage::EventListener* listener : dispatcher().getListeners()) {
        stage::Node* node = listener->getNode();
        if (!node) return fail("a live listener has no node");
        if (node->isRunning()) continue;
        // The topmost ancestor tells a node in a scene from a detached one. Only the former is
        // accepted, and only during a fade.
        stage::Node* root = node;
        while (root->getParent()) root = root->getParent();
        const bool inAScene = dynamic_cast<stage::Scene*>(root) != nullptr;
        if (!fading || !inAScene)
            return fail(std::string("a listener of a ") + typeid(*node).name() + " \"" + node->getName() +
                        "\" that is not on the stage" + (inAScene ? " (its scene is not running)" : ""));
    }
}

// Coming back to a screen must cost no more nodes than the first visit did: anything
// more is held by something that outlived its screen.
void Monkey::checkLiveNodes() {
    // True only on the step that sees the fade over, so each arrival is compared once.
    const bool arrived = wasInTransition && !manager().isInTransition();
    wasInTransition = manager().isInTransition();
    if (arrived) compareLiveNodes();
}

void Monkey::compareLiveNodes() {
    const std::string screen = screenKey();
    const size_t live = stage::Node::getLiveNodeCount();
    // emplace() leaves an existing entry alone, so the first visit's count stays the baseline for
    // the whole run.
    auto [baseline, first] = liveNodeBaselines.emplace(screen, live);
    if (first) return;
    ++returnsChecked;
    // Any difference is a breach: with a baseline of 500, both 501 and 499 fail.
    if (live != baseline->second)
        fail("back on " + screen + " with " + std::to_string(live) + " live nodes, " +
             std::to_string(baseline->second) + " on the first visit");
}

void Monkey::checkPreferences() {
    // No path means no check, and a breach already reported is not followed by a second one from
    // here.
    if (preferenceFile.empty() || failed) return;
    const std::optional<PreferenceFile> file = PreferenceFile::read(preferenceFile);
    if (!file) return fail("the preference file " + preferenceFile + " does not read");
    const std::string odd = file->findImplausible();
    if (!odd.empty()) fail("the preference file holds " + odd);
}

// ADD_FAILURE records the failure without leaving the function or its callers; it is the flag that
// makes the loops stop.
void Monkey::fail(const std::string& what) {
    failed = true;
    std::string recent;
    for (const std::string& event : recentEvents) recent += "  " + event + "\n";
    ADD_FAILURE() << "seed " << seed << ", event " << eventNumber << ": " << what << "\nthe events before it:\n"
                  << recent;
}
