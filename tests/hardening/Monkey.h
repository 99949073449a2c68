#pragma once
// Plays the running app like a child with ten fingers: random touches anywhere, taps on
// whatever widget the running scene offers, drags of the scroll bars, the back key,
// panels opened and shut before their motion ends, typing into an open rename box and
// scene changes asked for while a fade runs, with random small steps of time between
// events so actions and fades are caught half-way. Between events it checks what must
// hold whatever the user does; the first breach is reported as a test failure naming
// the seed, the event and the events just before it, and ends the run.
//
// Everything random comes from the seed, so a failure replays with the same seed.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "stage/core/Node.h"
#include "stage/core/Vec2.h"
#include "stage/core/View.h"
#include "stage/input/TouchPoint.h"
#include "tests/hardening/Dice.h"

class Monkey {
public:
    // The view is drawn into only now and then: drawing is not what a monkey tests, and
    // every frame drawn would cost the run most of its time. Not owned.
    Monkey(uint64_t seed, stage::View* view);

    // What the host does on its own now and then (a new gift count, files appearing in
    // the recordings folder); called with the dice for some events.
    void setHostEvent(std::function<void(Dice&)> event) { hostEvent = std::move(event); }
    // Where the preferences are written; checked as the events go.
    void setPreferenceFile(std::string path) { preferenceFile = std::move(path); }

    // Plays `count` events; stops at the first breach (a test failure was added).
    void run(int count);
    bool hasFailed() const { return failed; }
    // Scene changes that ended on a screen already seen, whose live-node count was compared.
    int getReturnsChecked() const { return returnsChecked; }
    // The screens and the panels the run has shown.
    const std::set<std::string>& getScreensSeen() const { return screensSeen; }
    const std::set<std::string>& getPanelsSeen() const { return panelsSeen; }
    // How often each kind of event ran.
    const std::map<std::string, int>& getKindCounts() const { return kindCounts; }

    // A seed from GLISSANDO_MONKEY_SEED when set, otherwise `fallback`; printed.
    static uint64_t seedFromEnvironment(uint64_t fallback);

private:
    struct Finger {
        stage::Vec2 at;
        bool alongBar;  // a drag of a scroll bar's thumb: it moves sideways
    };

    void playOne();
    void press();
    void move();
    void liftEnded();
    void liftCancelled();
    void lift(stage::TouchPhase phase);
    void tap();
    void dragBar();
    void backKey();
    void flickPanel();
    void type();
    void pause();
    void changeSceneMidFade();
    void host();

    stage::Node* tapTarget();
    void send(stage::TouchPhase phase, const std::vector<stage::TouchPoint>& points);
    void tapAt(stage::Vec2 at, bool holdOverAStep);
    std::optional<int> freeFingerId() const;
    stage::Vec2 anywhere();
    void stepRandomly();
    void stepOnce(float dt);
    void stepSeconds(float seconds);
    void note(const std::string& event);
    void notePanels();

    // The checks.
    void checkNoKeyHeld();
    void checkListeners();
    // After a fade has ended: the first visit of a screen sets its count.
    void checkLiveNodes();
    void compareLiveNodes();
    void checkPreferences();
    void fail(const std::string& what);

    Dice dice;
    uint64_t seed;
    stage::View* view;
    std::map<int, Finger> fingers;
    std::function<void(Dice&)> hostEvent;
    std::string preferenceFile;
    int eventNumber = 0;
    int stepNumber = 0;
    bool wasInTransition = false;
    std::map<std::string, size_t> liveNodeBaselines;  // by screen
    int returnsChecked = 0;
    std::map<std::string, int> kindCounts;
    std::set<std::string> screensSeen;
    std::set<std::string> panelsSeen;
    std::deque<std::string> recentEvents;
    bool failed = false;
};
