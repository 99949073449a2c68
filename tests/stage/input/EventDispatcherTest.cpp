/*
 * Checks who hears touches and keys, in what order, and what happens when nodes or listeners
 * change in between. The fixture's helpers build named nodes and attach listeners that write "name
 * phase id" into a shared journal, and the tests send input and compare the journal as a whole.
 * One-by-one listeners are served first, from the topmost node down, and may claim and swallow a
 * touch; what is left goes to the all-at-once listeners. Input is delivered at once, without a
 * step(), which is needed only where nodes must be freed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "stage/core/Layer.h"
#include "stage/input/EventDispatcher.h"
#include "stage/input/KeyCode.h"
#include "stage/platform/LogCapture.h"
#include "tests/support/StageFixture.h"

using namespace stage;

namespace {

class EventDispatcherTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        scene = runScene();
    }
    EventDispatcher& input() { return manager().getEventDispatcher(); }

    // The parent keeps the node alive, so the returned pointer is good only while the node stays
    // under it or until the pool drains after its removal.
    Node* addNode(Node* parent, const std::string& name, int z = 0) {
        Node* node = Node::create();
        node->setName(name);
        node->setContentSize(Size(1280, 720));
        parent->addChild(node, z);
        return node;
    }
    // Claims touches (and swallows them if asked) and writes every phase it hears.
    TouchOneByOneListener* oneByOne(Node* node, bool swallow, bool claims = true) {
        auto* listener = TouchOneByOneListener::create();
        // The name is copied here, so a node has to be named before it gets its listener; renaming
        // it later does not change the journal.
        std::string who = node->getName();
        listener->setSwallowTouches(swallow);
        // The return value decides the claim. After false, this listener hears no later phase of
        // that touch.
        listener->onTouchBegan = [this, who, claims](Touch* t) {
            write(who, "began", t);
            return claims;
        };
        listener->onTouchMoved = [this, who](Touch* t) { write(who, "moved", t); };
        listener->onTouchEnded = [this, who](Touch* t) { write(who, "ended", t); };
        listener->onTouchCancelled = [this, who](Touch* t) { write(who, "cancelled", t); };
        input().addListener(listener, node);
        return listener;
    }
    TouchAllAtOnceListener* allAtOnce(Node* node) {
        auto* listener = TouchAllAtOnceListener::create();
        std::string who = node->getName();
        // Builds one handler per phase. A list of touches becomes one journal entry per touch, so
        // the size of the list can't be read from the journal.
        auto writeAll = [this, who](const char* phase) {
            return [this, who, phase](const std::vector<Touch*>& touches) {
                for (Touch* t : touches) write(who, phase, t);
            };
        };
        listener->onTouchesBegan = writeAll("began");
        listener->onTouchesMoved = writeAll("moved");
        listener->onTouchesEnded = writeAll("ended");
        listener->onTouchesCancelled = writeAll("cancelled");
        input().addListener(listener, node);
        return listener;
    }
    // Gives entries such as "button began 0", the form the expected journals are written in.
    void write(const std::string& who, const char* phase, const Touch* t) {
        journal.push_back(who + " " + phase + " " + std::to_string(t->getId()));
    }
    using Journal = std::vector<std::string>;

    Scene* scene = nullptr;
    Journal journal;
};

TEST_F(EventDispatcherTest, TheNodeDrawnOnTopHearsFirst) {
    Node* back = addNode(scene, "back");
    Node* front = addNode(scene, "front", 1);
    Node* frontChild = addNode(front, "frontChild");
    Node* behindBack = addNode(back, "behindBack", -1);  // drawn before its parent
    Node* late = addNode(scene, "late");                 // z 0 like back, but arrived later
    // The order in which listeners are added matches neither result nor draw order. Drawing goes
    // behindBack, back, late, front, frontChild, and hearing is the exact reverse. None of them
    // swallows, so the touch gets through to the last.
    for (Node* node : {back, front, frontChild, behindBack, late}) oneByOne(node, false);
    input().touchDown(0, Vec2(10, 10));
    EXPECT_EQ(journal,
              (Journal{"frontChild began 0", "front began 0", "late began 0", "back began 0", "behindBack began 0"}));
}

TEST_F(EventDispatcherTest, SwallowingDecidesWhatTheAllAtOnceListenerGets) {
    struct Case {
        const char* what;
        bool swallow, claims;
        Journal expected;
    };
    // Swallowing needs a claim: in the last case the button asks for it but returns false, so the
    // keys get every phase and the button only hears the beginning.
    const Case cases[] = {
        {"claimed and swallowed", true, true, {"button began 0", "button moved 0", "button ended 0"}},
        {"claimed, not swallowed",
         false,
         true,
         {"button began 0", "keys began 0", "button moved 0", "keys moved 0", "button ended 0", "keys ended 0"}},
        {"not claimed", true, false, {"button began 0", "keys began 0", "keys moved 0", "keys ended 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new scene for each case leaves the listeners of the previous one behind with their
        // nodes.
        scene = runScene();
        journal.clear();
        allAtOnce(addNode(scene, "keys"));
        oneByOne(addNode(scene, "button", 1), c.swallow, c.claims);
        input().touchDown(0, Vec2(5, 5));
        input().touchMove(0, Vec2(6, 6));
        input().touchUp(0, Vec2(6, 6));
        EXPECT_EQ(journal, c.expected);
        EXPECT_EQ(input().getActiveTouchCount(), 0u);
    }
}

TEST_F(EventDispatcherTest, SwallowedTouchesLeaveTheRestOfTheEventToAllAtOnce) {
    allAtOnce(addNode(scene, "keys"));
    auto* button = oneByOne(addNode(scene, "button", 1), true);
    // Replaces the handler set by oneByOne() so that the claim depends on where the touch is. Of
    // the three touches sent below, only number 1, at x = 1100, is claimed.
    button->onTouchBegan = [this](Touch* t) {
        write("button", "began", t);
        return t->getLocation().x > 1000;  // the button sits at the right edge
    };
    std::vector<size_t> sizes;
    // Records the length of each list it is given, which tells one list of two touches from two
    // lists of one.
    auto* counter = TouchAllAtOnceListener::create();
    counter->onTouchesBegan = [&](const std::vector<Touch*>& touches) { sizes.push_back(touches.size()); };
    input().addListener(counter, addNode(scene, "counter", -1));
    input().dispatchTouches(TouchPhase::Began, {{0, Vec2(100, 10)}, {1, Vec2(1100, 10)}, {2, Vec2(300, 10)}});
    EXPECT_EQ(journal, (Journal{"button began 0", "button began 1", "button began 2", "keys began 0", "keys began 2"}));
    EXPECT_EQ(sizes, (std::vector<size_t>{2}));  // one list per event
}

TEST_F(EventDispatcherTest, TouchKeepsItsStartAndPreviousLocations) {
    std::vector<Vec2> seen;
    auto* listener = TouchOneByOneListener::create();
    // Without this claim the listener would not hear the moves.
    listener->onTouchBegan = [](Touch*) { return true; };
    listener->onTouchMoved = [&](Touch* t) {
        // Overwritten on every move, so the check sees the second one: the start stays at (1, 1)
        // while the previous location has advanced to (2, 2).
        seen = {t->getStartLocation(), t->getPreviousLocation(), t->getLocation()};
    };
    input().addListener(listener, scene);
    input().touchDown(3, Vec2(1, 1));
    input().touchMove(3, Vec2(2, 2));
    input().touchMove(3, Vec2(4, 4));
    EXPECT_EQ(seen, (std::vector<Vec2>{{1, 1}, {2, 2}, {4, 4}}));
}

TEST_F(EventDispatcherTest, ListenersOfHiddenStoppedOrDisabledNodesHearNothing) {
    struct Case {
        const char* what;
        bool onStage;
        // A plain function pointer is enough, since none of these lambdas captures anything.
        void (*spoil)(Node* parent, Node* node, EventListener* listener);
    };
    const Case cases[] = {
        {"hidden ancestor", true, [](Node* parent, Node*, EventListener*) { parent->setVisible(false); }},
        {"hidden itself", true, [](Node*, Node* node, EventListener*) { node->setVisible(false); }},
        {"disabled", true, [](Node*, Node*, EventListener* listener) { listener->setEnabled(false); }},
        {"not on stage", false, [](Node*, Node*, EventListener*) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        journal.clear();
        RefPtr<Node> parent(Node::create());
        Node* node = addNode(parent.get(), "node");
        // One listener of each kind, so each case has to silence touches one by one, touches all
        // at once and keys alike.
        std::vector<EventListener*> listeners{oneByOne(node, false), allAtOnce(node), KeyboardListener::create()};
        auto* keys = static_cast<KeyboardListener*>(listeners.back());
        keys->onKeyReleased = [this](int) { journal.push_back("key"); };
        input().addListener(keys, node);
        // Spoiled before the parent joins the stage, so the listeners are never in a state to hear
        // anything.
        for (EventListener* listener : listeners) c.spoil(parent.get(), node, listener);
        if (c.onStage) scene->addChild(parent.get());
        input().touchDown(0, Vec2(1, 1));
        input().touchUp(0, Vec2(1, 1));
        input().keyClick(KeyCode::Back);
        // The message is only evaluated when the check fails, and then the journal has a first
        // entry to show.
        EXPECT_TRUE(journal.empty()) << journal.front();
        parent->removeFromParent();
    }
}

TEST_F(EventDispatcherTest, ListenersGoWhenTheirNodeLeavesTheGraph) {
    Node* panel = addNode(scene, "panel");
    Node* inside = addNode(panel, "inside");
    oneByOne(panel, true);
    oneByOne(inside, true);
    input().addListener(KeyboardListener::create(), inside);
    EXPECT_EQ(input().getListenerCount(), 3u);
    // `inside` is drawn over the panel, so it hears first and swallows the touch.
    input().touchDown(0, Vec2(1, 1));  // claimed by `inside`, still down when it goes

    // Removing the panel takes the listeners of its whole subtree with it at once, before any
    // step().
    panel->removeFromParent();
    EXPECT_EQ(input().getListenerCount(), 0u);
    step();
    EXPECT_EQ(extraNodes(), 1u);  // the scene: no listener keeps a node alive
    journal.clear();
    // The finger is lifted after its claimer has gone; the touch must end without reaching the
    // removed node.
    input().touchUp(0, Vec2(1, 1));
    input().touchDown(1, Vec2(1, 1));
    EXPECT_TRUE(journal.empty());
}

TEST_F(EventDispatcherTest, ClaimedTouchEndsWhenItsClaimerStoppedHearing) {
    Node* node = addNode(scene, "node");
    oneByOne(node, true);
    input().touchDown(0, Vec2(1, 1));
    // Hidden while holding the touch, the node misses the end, but the touch is still closed. If
    // it stayed active, the next touchDown() with the same id would first write a "cancelled", as
    // for a finger reported down twice.
    node->setVisible(false);
    input().touchUp(0, Vec2(1, 1));
    node->setVisible(true);
    input().touchDown(0, Vec2(1, 1));
    input().touchUp(0, Vec2(1, 1));
    EXPECT_EQ(journal, (Journal{"node began 0", "node began 0", "node ended 0"}));
    EXPECT_EQ(input().getActiveTouchCount(), 0u);
}

TEST_F(EventDispatcherTest, HandlersMayChangeListenersAndNodesMidEvent) {
    Node* top = addNode(scene, "top", 2);
    Node* middle = addNode(scene, "middle", 1);
    oneByOne(middle, false);
    auto* topListener = oneByOne(top, false);
    // The handler keeps running after its own node has left, so its listener and captures must
    // survive until it returns. The served order belongs to the event already under way: removed
    // nodes drop out of it and new ones don't enter it.
    topListener->onTouchBegan = [&](Touch* t) {
        write("top", "began", t);
        middle->removeFromParent();                   // below, not yet served: never hears this touch
        top->removeFromParent();                      // itself, mid-handler
        oneByOne(addNode(scene, "added", 3), false);  // hears from the next event on
        return true;
    };
    input().touchDown(0, Vec2(1, 1));
    EXPECT_EQ(journal, (Journal{"top began 0"}));
    // The first event must not have reached "added", although its z of 3 is the highest; this
    // second one does.
    input().touchDown(1, Vec2(1, 1));
    EXPECT_EQ(journal.back(), "added began 1");
    step();
    EXPECT_EQ(extraNodes(), 2u);  // the scene and "added"
}

// The order is worked out once and kept: every kind of change to the graph between
// two events must show in the second one, and a node shown mid-event waits for the next.
TEST_F(EventDispatcherTest, TheOrderFollowsTheGraphFromOneEventToTheNext) {
    struct Case {
        const char* what;
        // A std::function rather than a plain pointer, because some of the changes capture the
        // fixture.
        std::function<void(Node* low, Node* high)> change;
        Journal expected;
    };
    const Case cases[] = {
        {"low raised above high", [](Node* low, Node*) { low->setLocalZOrder(5); }, {"low began 1", "high began 1"}},
        {"high hidden", [](Node*, Node* high) { high->setVisible(false); }, {"low began 1"}},
        {"high moved under low",
         [this](Node* low, Node* high) {
             // Keeps the node alive between the two parents, when no parent holds it.
             RefPtr<Node> keep(high);
             high->removeFromParent();
             low->addChild(high, -1);
             // Leaving the graph removed its listener, so it needs a new one. At z -1 it is drawn
             // before its new parent and therefore hears after it.
             oneByOne(high, false);
         },
         {"low began 1", "high began 1"}},
        {"a subtree listened to before it joined",
         [this](Node*, Node*) {
             RefPtr<Node> panel(Node::create());
             // Attached while the panel is still off stage; the listener must take its place in
             // the order once the panel joins at z 9.
             oneByOne(addNode(panel.get(), "top"), false);
             scene->addChild(panel.get(), 9);
         },
         {"top began 1", "high began 1", "low began 1"}},
        {"shown by a handler",
         [this](Node* low, Node*) {
             Node* hidden = addNode(low, "hidden", -1);  // served after the handler that shows it
             hidden->setVisible(false);
             oneByOne(hidden, false);
             // A second listener on the same node, next to the one that writes. It writes nothing
             // itself, so "low began" appears once per touch. `hidden` is captured by value
             // because the handler runs again after this function has returned.
             oneByOne(low, false)->onTouchBegan = [hidden](Touch*) {
                 hidden->setVisible(true);
                 return false;
             };
             // In this event "hidden" becomes visible before its turn, yet is not served; it is
             // first heard with touch 1.
             input().touchDown(2, Vec2(1, 1));
             input().touchUp(2, Vec2(1, 1));
         },
         {"high began 2", "low began 2", "high began 1", "low began 1", "hidden began 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene = runScene();
        Node* low = addNode(scene, "low");
        Node* high = addNode(scene, "high", 1);
        oneByOne(low, false);
        oneByOne(high, false);
        // A complete touch before the change makes the dispatcher work out its order, so that an
        // order kept too long would show in the next event.
        input().touchDown(0, Vec2(1, 1));
        input().touchUp(0, Vec2(1, 1));
        journal.clear();
        c.change(low, high);
        input().touchDown(1, Vec2(1, 1));
        // Only the beginnings show the order. The last case also sends a full touch of its own,
        // whose "ended" lines would get in the way.
        std::erase_if(journal, [](const std::string& line) { return line.find("began") == std::string::npos; });
        EXPECT_EQ(journal, c.expected);
        input().touchUp(1, Vec2(1, 1));
    }
}

TEST_F(EventDispatcherTest, EveryKeyboardListenerHearsEveryKeyTopFirst) {
    Journal keys;
    // The lower node registers first, so hearing the higher one first must come from the draw
    // order. There is no claiming here: both hear the press before either hears the release.
    for (auto [name, z] : {std::pair{"low", 0}, std::pair{"high", 5}}) {
        auto* listener = KeyboardListener::create();
        std::string who = name;
        listener->onKeyPressed = [&keys, who](int code) { keys.push_back(who + " down " + std::to_string(code)); };
        listener->onKeyReleased = [&keys, who](int code) { keys.push_back(who + " up " + std::to_string(code)); };
        input().addListener(listener, addNode(scene, name, z));
    }
    input().keyClick(KeyCode::Back);
    EXPECT_EQ(keys, (Journal{"high down 6", "low down 6", "high up 6", "low up 6"}));
}

TEST_F(EventDispatcherTest, CancellingAllTouchesEndsThemForTheirListeners) {
    auto* button = oneByOne(addNode(scene, "button", 1), true);
    // Claims the left half only, so touch 0 goes to the button and touch 1, at x = 1000, to the
    // keys.
    button->onTouchBegan = [](Touch* t) { return t->getLocation().x < 640; };
    allAtOnce(addNode(scene, "keys"));
    input().touchDown(0, Vec2(1, 1));     // the button's
    input().touchDown(1, Vec2(1000, 1));  // the keys'
    journal.clear();
    // Each touch is cancelled just for the listener that had it: the button hears nothing of touch
    // 1, nor the keys of touch 0.
    input().cancelAllTouches();
    EXPECT_EQ(journal, (Journal{"button cancelled 0", "keys cancelled 1"}));
    EXPECT_EQ(input().getActiveTouchCount(), 0u);
}

TEST_F(EventDispatcherTest, FingerReportedDownTwiceCancelsTheStaleTouch) {
    oneByOne(addNode(scene, "button"), true);
    input().touchDown(0, Vec2(1, 1));
    // The same finger goes down again with no touchUp() between. The old touch is cancelled first,
    // so its listener sees a proper end before the new beginning, and one touch stays active.
    input().touchDown(0, Vec2(2, 2));
    EXPECT_EQ(journal, (Journal{"button began 0", "button cancelled 0", "button began 0"}));
    EXPECT_EQ(input().getActiveTouchCount(), 1u);
}

TEST_F(EventDispatcherTest, BadListenersAreRefusedOrHarmless) {
    LogCapture log(true);
    auto* orphan = TouchOneByOneListener::create();
    input().addListener(orphan, nullptr);
    input().addListener(nullptr, scene);
    EXPECT_EQ(log.count("EventDispatcher::addListener"), 2u);
    EXPECT_EQ(input().getListenerCount(), 0u);

    Node* neverAdded = Node::create();
    neverAdded->setName("neverAdded");
    // Accepted although the node is not on stage, since it could still join. It hears nothing
    // until then, which is why the journal below has only the scene's entry.
    oneByOne(neverAdded, true);
    oneByOne(neverAdded, true);
    scene->setName("scene");
    auto* twice = oneByOne(scene, true);
    // The repeat is refused with a log line, so the scene hears the touch once and not twice.
    input().addListener(twice, scene);
    EXPECT_TRUE(log.contains("already added"));
    input().touchDown(0, Vec2(1, 1));
    EXPECT_EQ(journal, Journal{"scene began 0"});
    step();  // the pool frees the node that never joined, and its listeners with it
    EXPECT_TRUE(log.contains("never joined the stage"));
    // Both listeners of the freed node are gone and the scene's single one is left.
    EXPECT_EQ(input().getListenerCount(), 1u);
}

}  // namespace
