/*
 * Keeps a tree in which parents own their children and children point back with a raw pointer.
 * Adding to a running parent sends onEnter down the subtree; removal sends onExit, then cleanup.
 * Timers, actions and listeners live with the scene manager serving the node, which is found on
 * first need or taken from the parent on entering. Drawing walks the same tree, combining
 * transforms and opacity on the way down.
 */
#include "stage/core/Node.h"

#include <algorithm>

#include "stage/core/Action.h"
#include "stage/core/ActionManager.h"
#include "stage/core/ListenerRegistry.h"
#include "stage/core/SceneManager.h"
#include "stage/platform/Log.h"

namespace stage {
namespace {
size_t liveNodes = 0;
// Shared by all nodes; grows when a child is added or removed or a child's z-order is set, not
// when a node moves or changes its look.
uint64_t graphVersion = 0;
}  // namespace

Node::Node() { ++liveNodes; }

Node::~Node() {
    // The managers keep raw pointers to this node, so they must let go before it is gone. Without
    // a scene manager nothing was registered through the node.
    if (sceneManager) {
        size_t dropped = sceneManager->getListenerRegistry().removeListenersForNode(this);
        if (dropped > 0 && !everRunning)
            logWarning("Node: %zu listener(s) dropped, their node never joined the stage", dropped);
        sceneManager->getScheduler().unscheduleAll(this);
        sceneManager->getActionManager().removeAllActionsFromTarget(this);
        sceneManager->stopServing(this);
    }
    // A child may outlive this node if someone else holds a reference, and must not keep a
    // dangling parent.
    for (const RefPtr<Node>& child : children) child->parent = nullptr;
    --liveNodes;
}

Node* Node::create() { return initialised(new Node()); }

size_t Node::getLiveNodeCount() { return liveNodes; }

uint64_t Node::getGraphVersion() { return graphVersion; }

// --- hierarchy -------------------------------------------------------------------------

void Node::addChild(Node* child) {
    if (!child) {
        logWarning("Node::addChild: null child refused");
        return;
    }
    if (child->parent) {
        logWarning("Node::addChild: \"%s\" already has a parent, refused", child->name.c_str());
        return;
    }
    // A cycle would make the walks up the parents and down the children endless.
    if (child == this || child->isAncestorOf(this)) {
        logWarning("Node::addChild: \"%s\" would become its own descendant, refused", child->name.c_str());
        return;
    }
    child->arrivalOrder = nextArrival++;
    child->parent = this;
    children.emplace_back(child);
    childrenSorted = false;
    ++graphVersion;
    // Last, because onEnter takes the scene manager from the parent and an override may look at
    // its siblings.
    if (running) child->onEnter();
}

void Node::addChild(Node* child, int z) {
    // Set before the add, so that an onEnter run by it already sees the value; the tag and name
    // overloads do the same.
    if (child) child->localZOrder = z;
    addChild(child);
}

void Node::addChild(Node* child, int z, int childTag) {
    if (child) child->tag = childTag;
    addChild(child, z);
}

void Node::addChild(Node* child, int z, const std::string& childName) {
    if (child) child->name = childName;
    addChild(child, z);
}

void Node::removeChild(Node* child) {
    if (!child || child->parent != this) {
        logWarning("Node::removeChild: not a child of \"%s\"", name.c_str());
        return;
    }
    // The caller may still be using the child (a node removing itself): it lives
    // until the pool drains.
    child->retain();
    child->autorelease();
    // The parent link is still in place during onExit and cleanup, so overrides can use it.
    if (child->running) child->onExit();
    child->cleanup();
    child->parent = nullptr;
    // Searched for only now, since onExit or cleanup may have changed the list and made an earlier
    // iterator invalid.
    auto it = std::find(children.begin(), children.end(), child);
    if (it != children.end()) children.erase(it);
    ++graphVersion;
}

void Node::removeFromParent() {
    if (parent) parent->removeChild(this);
}

void Node::removeAllChildren() {
    // A copy, as removeChild erases from the list. The parent check skips children that an earlier
    // removal already took out.
    std::vector<RefPtr<Node>> leaving = children;
    for (const RefPtr<Node>& child : leaving)
        if (child->parent == this) removeChild(child.get());
}

const std::vector<RefPtr<Node>>& Node::getChildren() const {
    // Sorting is put off until the order is needed, so adding many children costs one sort.
    sortChildren();
    return children;
}

Node* Node::getChildByName(const std::string& wanted) const {
    // Looks at direct children only; among equal names the first in drawing order wins.
    for (const RefPtr<Node>& child : getChildren())
        if (child->name == wanted) return child.get();
    return nullptr;
}

Node* Node::getChildByTag(int wanted) const {
    for (const RefPtr<Node>& child : getChildren())
        if (child->tag == wanted) return child.get();
    return nullptr;
}

void Node::setLocalZOrder(int z) {
    localZOrder = z;
    // Without a parent there is no list to re-sort; addChild marks it unsorted later.
    if (!parent) return;
    parent->childrenSorted = false;
    ++graphVersion;
}

void Node::sortChildren() const {
    if (childrenSorted) return;
    std::sort(children.begin(), children.end(), [](const RefPtr<Node>& l, const RefPtr<Node>& r) {
        if (l->localZOrder != r->localZOrder) return l->localZOrder < r->localZOrder;
        // std::sort is not stable, so the arrival number settles ties. Children with (z, arrival)
        // of (0, 3), (-1, 4) and (0, 1) end up as (-1, 4), (0, 1), (0, 3).
        return l->arrivalOrder < r->arrivalOrder;
    });
    childrenSorted = true;
}

bool Node::isAncestorOf(const Node* node) const {
    // Starts at the parent, so a node is not its own ancestor, and null gives false.
    for (const Node* p = node ? node->parent : nullptr; p; p = p->parent)
        if (p == this) return true;
    return false;
}

void Node::cleanup() {
    // The node stays with its scene manager, so it can be used again after removal.
    if (sceneManager) {
        sceneManager->getActionManager().removeAllActionsFromTarget(this);
        sceneManager->getScheduler().unscheduleAll(this);
        sceneManager->getListenerRegistry().removeListenersForNode(this);
    }
    // By index: a child's cleanup may run code that changes this node's children.
    for (size_t i = 0; i < children.size(); ++i) children[i]->cleanup();  // NOLINT(modernize-loop-convert)
}

SceneManager& Node::getSceneManager() {
    // Relies on serve to set the field. The const queries test the field instead, so asking does
    // not attach the node.
    if (!sceneManager) SceneManager::getInstance().serve(this);
    return *sceneManager;
}

// What was started on the node before goes along, so that it runs with the tree.
void Node::moveToSceneManager(SceneManager& to) {
    SceneManager* from = sceneManager;
    if (from == &to) return;
    if (from) from->stopServing(this);
    to.serve(this);
    // A node that had no scene manager has nothing registered to hand over.
    if (!from) return;
    from->getScheduler().handOver(this, to.getScheduler());
    from->getActionManager().handOver(this, to.getActionManager());
    from->getListenerRegistry().handOverListeners(this, to.getEventDispatcher());
}

// --- geometry --------------------------------------------------------------------------

void Node::setPosition(Vec2 value) { position = value; }

AffineTransform Node::getNodeToParentTransform() const {
    Vec2 anchorInPoints(anchorPoint.x * contentSize.width, anchorPoint.y * contentSize.height);
    // Not honoured: the unscaled origin sits at `position` and scaling still pivots
    // about the anchor.
    Vec2 pivot = anchorHonoured ? position : position + anchorInPoints;
    AffineTransform t;
    t.a = scaleX;
    t.d = scaleY;
    // Keeps the pivot fixed under scaling. With width 100, anchor 0.5, position 200 and scale 2,
    // an honoured anchor gives tx = 200 - 100 = 100, so the node spans 100 to 300. Not honoured,
    // the pivot is 250 and tx is 150; at scale 1 tx would be 200, the position itself.
    t.tx = pivot.x - scaleX * anchorInPoints.x;
    t.ty = pivot.y - scaleY * anchorInPoints.y;
    return t;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    for (const Node* p = parent; p; p = p->parent) t = t.concat(p->getNodeToParentTransform());
    return t;
}

// If a scale of 0 occurs anywhere up to the root, the result maps to NaN.
AffineTransform Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const { return getWorldToNodeTransform().apply(worldPoint); }

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const { return getNodeToWorldTransform().apply(nodePoint); }

// In the parent's space, from this node's own size; children reaching outside it are not included.
Rect Node::getBoundingBox() const { return getNodeToParentTransform().apply(Rect(Vec2(), contentSize)); }

// --- appearance ------------------------------------------------------------------------

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->parent)
        if (!n->visible) return false;
    return true;
}

uint8_t Node::getDisplayedOpacity() const {
    // A parent that does not cascade cuts off everything above it as well.
    unsigned inherited = parent && parent->cascadeOpacity ? parent->getDisplayedOpacity() : 255;
    // Integer division rounds down at each level: 128 under 128 gives 16384 / 255 = 64.
    return static_cast<uint8_t>(opacity * inherited / 255);
}

// --- life on the stage -----------------------------------------------------------------

void Node::onEnter() {
    // Done before the children enter, as each of them takes the scene manager from its parent.
    if (parent) moveToSceneManager(parent->getSceneManager());
    running = true;
    everRunning = true;
    // A copy: an onEnter override may add or remove siblings.
    std::vector<RefPtr<Node>> entering = children;
    for (const RefPtr<Node>& child : entering)
        if (child->parent == this && !child->running) child->onEnter();
}

void Node::onExit() {
    // Cleared before the children leave, so a child added meanwhile is not entered.
    running = false;
    std::vector<RefPtr<Node>> leaving = children;
    for (const RefPtr<Node>& child : leaving)
        if (child->parent == this && child->running) child->onExit();
}

// --- timers ----------------------------------------------------------------------------

void Node::scheduleUpdate() { getSceneManager().getScheduler().scheduleUpdate(this); }

void Node::unscheduleUpdate() { getSceneManager().getScheduler().unscheduleUpdate(this); }

void Node::schedule(const std::string& key, float interval, std::function<void(float)> callback) {
    getSceneManager().getScheduler().schedule(this, key, interval, std::move(callback));
}

void Node::unschedule(const std::string& key) { getSceneManager().getScheduler().unschedule(this, key); }

bool Node::isScheduled(const std::string& key) const {
    return sceneManager && sceneManager->getScheduler().isScheduled(this, key);
}

void Node::unscheduleAll() { getSceneManager().getScheduler().unscheduleAll(this); }

// --- actions ---------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    getSceneManager().getActionManager().addAction(action, this);
    // Returned even if the manager refused the action, so the result is no sign that it runs.
    return action;
}

// Matches by action alone, so it also stops one that runs on another node of the same scene
// manager.
void Node::stopAction(Action* action) { getSceneManager().getActionManager().removeAction(action); }

void Node::stopAllActions() { getSceneManager().getActionManager().removeAllActionsFromTarget(this); }

size_t Node::getNumberOfRunningActions() const {
    return sceneManager ? sceneManager->getActionManager().getNumberOfRunningActions(this) : 0;
}

// --- drawing ---------------------------------------------------------------------------

void Node::visit(Canvas& canvas, const AffineTransform& parentToWorld, uint8_t parentOpacity) {
    // Hides the whole subtree, since the children are reached only from here.
    if (!visible) return;
    AffineTransform nodeToWorld = getNodeToParentTransform().concat(parentToWorld);
    uint8_t displayed = static_cast<uint8_t>(opacity * parentOpacity / 255);
    // Children of a node that does not cascade start again from full opacity, as in
    // getDisplayedOpacity.
    uint8_t offered = cascadeOpacity ? displayed : 255;
    // The loops below need sorted children: the first stops at the first z that is not negative,
    // and the second goes on from there. Negative ones are thus drawn behind this node, the others
    // in front.
    sortChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->localZOrder < 0; ++i) children[i]->visit(canvas, nodeToWorld, offered);
    draw(canvas, nodeToWorld, displayed);
    for (; i < children.size(); ++i) children[i]->visit(canvas, nodeToWorld, offered);
}

}  // namespace stage
