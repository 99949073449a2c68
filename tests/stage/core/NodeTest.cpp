/*
 * Checks how a stage Node places, draws, fades, finds and owns its children by comparing the
 * results with values worked out by hand. Several tests use loose nodes without a stage; others
 * run a scene from StageFixture, and those on opacity and colour layers step a frame and read the
 * quads a RecordingView caught. Draw, enter and exit order are read from a journal that Probe
 * nodes append to, so one vector comparison checks both what happened and in which order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stage/core/ColorLayer.h"
#include "stage/core/Layer.h"
#include "stage/input/Touch.h"
#include "stage/platform/LogCapture.h"
#include "tests/support/RecordingView.h"
#include "tests/support/StageFixture.h"

using namespace stage;

namespace {

// Writes its name into a shared journal when drawn, entered or left.
class Probe : public Node {
public:
    // The probe is autoreleased, so it lasts only until the pool drains unless a parent takes it.
    // Its name is set here because each journal entry is built from it.
    static Probe* create(std::vector<std::string>& journal, const std::string& name) {
        auto* probe = new Probe(journal);
        probe->setName(name);
        probe->autorelease();
        return probe;
    }
    // Paints nothing: what counts is when visit() reaches this node relative to its parent and
    // siblings.
    void draw(Canvas&, const AffineTransform&, uint8_t) override { journal.push_back(getName()); }
    void onEnter() override {
        // The base class goes first because it brings in the children, so a child reports before
        // its parent: "enter button", then "enter panel".
        Node::onEnter();
        journal.push_back("enter " + getName());
    }
    void onExit() override {
        // As on entry, the base call comes first, so children report leaving before their parent
        // does.
        Node::onExit();
        journal.push_back("exit " + getName());
    }

private:
    explicit Probe(std::vector<std::string>& givenJournal) : journal(givenJournal) {}
    // Held by reference, so the vector must outlive the probe's last draw, enter or exit. A probe
    // still on stage when a test's local journal is gone would write into it on its way out.
    std::vector<std::string>& journal;
};

class NodeTest : public StageFixture {};

// Compares each component with a tolerance of 0.001, since scaling and inverting in floats need
// not give exact results.
void expectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3);
    EXPECT_NEAR(actual.y, expected.y, 1e-3);
}

TEST_F(NodeTest, NodeToParentTransformHonoursTheAnchorOrNot) {
    struct Case {
        const char* what;
        Vec2 anchor;
        // True puts the anchor at the position: parent = position + scale * (local - a), with a =
        // anchor * content. False puts the unscaled origin there but still scales about the
        // anchor: parent = position + a + scale * (local - a).
        bool honoured;
        Size content;
        Vec2 position;
        Vec2 scale;
        Vec2 local, parent;
    };
    // In the second row x is 200 + 2 * (0 - 50) = 100. In the flipped rows a is 130 in y, so y =
    // 33 gives 460 + 130 - (33 - 130) = 687.
    const Case cases[] = {
        {"anchor placed", {0.5f, 0.5f}, true, {100, 50}, {200, 100}, {1, 1}, {0, 0}, {150, 75}},
        {"anchor placed, scaled about it", {0.5f, 0.5f}, true, {100, 50}, {200, 100}, {2, 2}, {0, 0}, {100, 50}},
        {"mirrored in y about the anchor", {0.5f, 0.5f}, true, {100, 100}, {50, 50}, {1, -1}, {0, 0}, {0, 100}},
        {"origin placed, no scale", {0.5f, 0.5f}, false, {100, 100}, {30, 40}, {1, 1}, {0, 0}, {30, 40}},
        {"origin placed, scaled about the anchor", {0.5f, 0.5f}, false, {100, 100}, {0, 0}, {2, 2}, {0, 0}, {-50, -50}},
        {"flipped layer: bottom edge", {0.5f, 0.5f}, false, {1280, 260}, {0, 460}, {1, -1}, {0, 0}, {0, 720}},
        {"flipped layer: top edge", {0.5f, 0.5f}, false, {1280, 260}, {0, 460}, {1, -1}, {100, 260}, {100, 460}},
        {"flipped layer: y maps to 720 - y", {0.5f, 0.5f}, false, {1280, 260}, {0, 460}, {1, -1}, {7, 33}, {7, 687}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RefPtr<Node> node(Node::create());
        node->setAnchorPoint(c.anchor);
        node->setAnchorHonoured(c.honoured);
        node->setContentSize(c.content);
        node->setPosition(c.position);
        node->setScale(c.scale.x, c.scale.y);
        expectNear(node->getNodeToParentTransform().apply(c.local), c.parent);
        // Without a parent, world space is the parent's space; the way back undoes it.
        expectNear(node->convertToWorldSpace(c.local), c.parent);
        expectNear(node->convertToNodeSpace(c.parent), c.local);
    }
}

TEST_F(NodeTest, ConversionsComposeThroughTheParents) {
    Scene* scene = runScene();
    Layer* flipped = Layer::create();  // anchor not honoured, like every layer
    flipped->setContentSize(Size(1280, 260));
    flipped->setPosition(0, 460);
    flipped->setScaleY(-1);
    Node* keys = Node::create();
    keys->setPosition(100, 10);
    keys->setScale(2);
    scene->addChild(flipped);
    flipped->addChild(keys);

    // The inner transform applies first: (100 + 2 * 5, 10 + 2 * 5) = (110, 20). The flipped layer
    // then turns y into 720 - 20 = 700.
    expectNear(keys->convertToWorldSpace(Vec2(5, 5)), Vec2(110, 700));
    expectNear(keys->convertToNodeSpace(Vec2(110, 700)), Vec2(5, 5));
    Touch* touch = Touch::create(0, Vec2(110, 700));
    expectNear(keys->convertTouchToNodeSpace(touch), Vec2(5, 5));
}

TEST_F(NodeTest, BoundingBoxIsAProperRectEvenWhenMirrored) {
    struct Case {
        Vec2 scale;
        Rect box;
    };
    // A negative scale moves the box to the other side of the position but leaves its width and
    // height positive. With x scaled by -2 the node spans 10 down to 10 - 200 = -190, so the box
    // starts at -190 and is 200 wide.
    for (Case c :
         {Case{{1, 1}, {10, 20, 100, 40}}, Case{{1, -1}, {10, -20, 100, 40}}, Case{{-2, 1}, {-190, 20, 200, 40}}}) {
        RefPtr<Node> node(Node::create());
        node->setContentSize(Size(100, 40));
        node->setPosition(10, 20);
        node->setScale(c.scale.x, c.scale.y);
        EXPECT_EQ(node->getBoundingBox(), c.box) << c.scale.x << "," << c.scale.y;
    }
}

TEST_F(NodeTest, ChildrenDrawByZOrderThenArrivalBelowFirst) {
    std::vector<std::string> journal;
    Probe* parent = Probe::create(journal, "parent");
    struct Child {
        const char* name;
        int z;
    };
    // Negative z draws before the parent, zero and above after it, and equal z keeps the order of
    // arrival.
    for (Child c : {Child{"a", 0}, Child{"b", -1}, Child{"c", 2}, Child{"d", 0}, Child{"e", -1}})
        parent->addChild(Probe::create(journal, c.name), c.z);
    RecordingView view;
    parent->visit(view.beginFrame(), AffineTransform::identity(), 255);
    EXPECT_EQ(journal, (std::vector<std::string>{"b", "e", "parent", "a", "d", "c"}));

    journal.clear();
    // A new z on a child already added must re-sort it: at -5, c moves ahead of b and e.
    parent->getChildByName("c")->setLocalZOrder(-5);
    parent->getChildByName("a")->setVisible(false);
    parent->visit(view.beginFrame(), AffineTransform::identity(), 255);
    EXPECT_EQ(journal, (std::vector<std::string>{"c", "b", "e", "parent", "d"}));
    // The child list itself is kept in draw order, so its front is c and not the first child to
    // arrive.
    EXPECT_EQ(parent->getChildren().front()->getName(), "c");
}

TEST_F(NodeTest, InvisibleNodeHidesItsWholeSubtree) {
    std::vector<std::string> journal;
    Probe* root = Probe::create(journal, "root");
    Probe* hidden = Probe::create(journal, "hidden");
    Probe* inside = Probe::create(journal, "inside");
    root->addChild(hidden);
    hidden->addChild(inside);
    hidden->setVisible(false);
    RecordingView view;
    root->visit(view.beginFrame(), AffineTransform::identity(), 255);
    EXPECT_EQ(journal, (std::vector<std::string>{"root"}));
    // The flag is the node's own and survives a hidden parent; isVisibleInTree() is the one that
    // takes ancestors into account.
    EXPECT_TRUE(inside->isVisible());
    EXPECT_FALSE(inside->isVisibleInTree());
}

TEST_F(NodeTest, DisplayedOpacityMultipliesOnlyThroughCascadingParents) {
    struct Case {
        bool cascade;
        uint8_t parent, child, displayed;
    };
    // With cascading on, displayed = parent * child / 255, so 128 * 128 / 255 = 64.25 shows as 64.
    // With it off the child keeps its own 200.
    for (Case c :
         {Case{true, 128, 255, 128}, Case{true, 128, 128, 64}, Case{false, 128, 200, 200}, Case{true, 0, 255, 0}}) {
        Scene* scene = runScene();
        ColorLayer* parent = ColorLayer::create(Color3B::white, c.parent);
        ColorLayer* child = ColorLayer::create(Color3B::black, c.child);
        parent->setCascadeOpacityEnabled(c.cascade);
        parent->addChild(child);
        scene->addChild(parent);
        EXPECT_EQ(child->getDisplayedOpacity(), c.displayed);

        RecordingView view;
        manager().setView(&view);
        step();
        // The parent's quad comes first, so the child's has index 1. Two are expected even where
        // the opacity is 0: a fully transparent layer still yields a quad.
        ASSERT_EQ(view.getQuads().size(), 2u);
        EXPECT_EQ(view.getQuads()[1].corners[0].color, (Color4B{0, 0, 0, c.displayed}));
        // The view lasts for this pass of the loop only, so the manager has to let go of it before
        // a later frame.
        manager().setView(nullptr);
    }
}

TEST_F(NodeTest, ColorLayerCoversTheVisibleAreaAsDrawnThroughMirroring) {
    Scene* scene = runScene();
    ColorLayer* layer = ColorLayer::create(Color3B{10, 20, 30}, 100);
    layer->setContentSize(Size(1280, 260));
    layer->setPosition(0, 460);
    layer->setScaleY(-1);
    scene->addChild(layer);
    RecordingView view;
    manager().setView(&view);
    step();
    ASSERT_EQ(view.getQuads().size(), 1u);
    EXPECT_EQ(view.getQuads()[0].bounds(), Rect(0, 460, 1280, 260));
    EXPECT_EQ(view.getQuads()[0].corners[0].position, Vec2(0, 720));  // local origin, mirrored
    EXPECT_EQ(view.getQuads()[0].corners[0].color, (Color4B{10, 20, 30, 100}));
}

TEST_F(NodeTest, LookupsByNameAndTagTakeTheFirstInDrawOrder) {
    RefPtr<Node> parent(Node::create());
    Node* late = Node::create();
    Node* early = Node::create();
    // The twin added first has the higher z, so a lookup by order of arrival would return the
    // wrong one.
    parent->addChild(late, 5, "twin");
    parent->addChild(early, 1, "twin");
    late->setTag(111);
    EXPECT_EQ(parent->getChildByName("twin"), early);
    EXPECT_EQ(parent->getChildByTag(111), late);
    EXPECT_EQ(parent->getChildByName("none"), nullptr);
    EXPECT_EQ(parent->getChildByTag(7), nullptr);
}

TEST_F(NodeTest, JoiningAndLeavingTheStageEntersAndExitsTheSubtree) {
    std::vector<std::string> journal;
    Scene* scene = runScene();
    Probe* panel = Probe::create(journal, "panel");
    panel->addChild(Probe::create(journal, "button"));
    EXPECT_FALSE(panel->isRunning());
    scene->addChild(panel);
    EXPECT_TRUE(panel->getChildByName("button")->isRunning());
    panel->removeFromParent();
    EXPECT_FALSE(panel->isRunning());
    EXPECT_EQ(journal, (std::vector<std::string>{"enter button", "enter panel", "exit button", "exit panel"}));
}

TEST_F(NodeTest, BadHierarchyRequestsAreRefusedWithALogLine) {
    RefPtr<Node> first(Node::create());
    RefPtr<Node> second(Node::create());
    Node* child = Node::create();
    child->setName("child");
    first->addChild(child);

    // Each of the five refused calls logs one line, and the checks after them show that the graph
    // did not change. Accepting `first` under its own child would close a loop of parents.
    LogCapture log(true);
    first->addChild(child);        // twice to the same parent
    second->addChild(child);       // while it has a parent
    child->addChild(first.get());  // its own ancestor
    first->addChild(nullptr);
    second->removeChild(child);  // not its child
    EXPECT_EQ(log.count("W/stage: Node::"), 5u) << ::testing::PrintToString(log.getLines());
    EXPECT_EQ(first->getChildrenCount(), 1u);
    EXPECT_EQ(second->getChildrenCount(), 0u);
    EXPECT_EQ(child->getParent(), first.get());
    EXPECT_EQ(child->getChildrenCount(), 0u);
}

}  // namespace
