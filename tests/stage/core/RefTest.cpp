/*
 * Checks who owns an object and when it dies, by reading reference counts and the number of live
 * nodes above the fixture's starting point. A created object begins with one reference that
 * belongs to the autorelease pool; parents and RefPtrs add theirs, and a drain takes the pool's
 * away.
 */
#include <gtest/gtest.h>

#include <vector>

#include "stage/core/Node.h"
#include "tests/support/StageFixture.h"

using namespace stage;

namespace {

class RefTest : public StageFixture {
protected:
    static void drain() { AutoreleasePool::getInstance().drain(); }
};

TEST_F(RefTest, CreatedObjectLivesUntilThePoolDrainsUnlessRetained) {
    Node* kept = Node::create();
    Node::create();
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    EXPECT_EQ(extraNodes(), 2u);
    RefPtr<Node> owner(kept);
    // One reference is the pool's and one the owner's; the drain leaves the owner's, and clearing
    // it frees the node.
    EXPECT_EQ(kept->getReferenceCount(), 2u);
    drain();
    EXPECT_EQ(extraNodes(), 1u);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    owner = nullptr;
    EXPECT_EQ(extraNodes(), 0u);
}

TEST_F(RefTest, RefPtrCopiesRetainMovesDoNot) {
    RefPtr<Node> a(Node::create());
    drain();
    RefPtr<Node> b = a;
    EXPECT_EQ(a->getReferenceCount(), 2u);
    RefPtr<Node> c = std::move(b);
    EXPECT_EQ(a->getReferenceCount(), 2u);
    EXPECT_FALSE(b);
    // Both sides hold the same object, so the retain and the release must cancel out.
    c = a;  // self-assignment through another holder
    EXPECT_EQ(a->getReferenceCount(), 2u);
}

TEST_F(RefTest, ListsHoldOneReferencePerEntry) {
    std::vector<RefPtr<Node>> list;
    Node* node = Node::create();
    list.emplace_back(node);
    list.emplace_back(node);
    drain();
    EXPECT_EQ(node->getReferenceCount(), 2u);
    list.pop_back();
    EXPECT_EQ(extraNodes(), 1u);
    list.clear();
    EXPECT_EQ(extraNodes(), 0u);
}

TEST_F(RefTest, RemovedNodeStaysUsableUntilThePoolDrains) {
    RefPtr<Node> parent(Node::create());
    Node* child = Node::create();
    Node* grandchild = Node::create();
    parent->addChild(child);
    child->addChild(grandchild);
    // Gives up the creation references, leaving the child owned by its parent alone; the removal
    // then has to keep it alive by itself.
    drain();
    ASSERT_EQ(extraNodes(), 3u);

    child->removeFromParent();
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(child->getChildrenCount(), 1u);  // still whole: freed only at the drain
    EXPECT_EQ(extraNodes(), 3u);
    drain();
    EXPECT_EQ(extraNodes(), 1u);  // the child took its subtree with it
}

TEST_F(RefTest, ObjectsAutoreleasedDuringADrainWaitForTheNextOne) {
    struct Chain : Node {
        ~Chain() override { Node::create(); }  // autoreleases while the pool drains
    };
    (new Chain())->autorelease();
    // Destroying the chain node puts a new node into the pool in mid-drain. This pass must leave
    // it pending, so one live node remains.
    drain();
    EXPECT_EQ(extraNodes(), 1u);
    EXPECT_EQ(AutoreleasePool::getInstance().getPendingCount(), 1u);
    drain();
    EXPECT_EQ(extraNodes(), 0u);
}

}  // namespace
