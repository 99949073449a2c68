#pragma once
// The scene graph's element. A parent owns its children (one reference each); a node
// is "running" while it belongs to the running scene, and only running nodes get
// their timers, actions and input listeners served.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "stage/core/Geometry.h"
#include "stage/core/Ref.h"
#include "stage/core/RefPtr.h"

namespace stage {

class Action;
class Canvas;
class EventListener;
class SceneManager;
class Touch;

class Node : public Ref {
public:
    static Node* create();
    // Set-up after construction; false makes create() give up the object.
    virtual bool init() { return true; }

    // --- hierarchy ---------------------------------------------------------------------
    // A child that already has a parent is refused with a log line.
    virtual void addChild(Node* child);
    void addChild(Node* child, int localZOrder);
    void addChild(Node* child, int localZOrder, int tag);
    void addChild(Node* child, int localZOrder, const std::string& name);
    // Leaves the graph: exits if running, stops its actions, timers and listeners.
    virtual void removeChild(Node* child);
    void removeFromParent();
    void removeAllChildren();
    Node* getParent() const { return parent; }
    // Children in draw order: by z-order, then order of arrival.
    const std::vector<RefPtr<Node>>& getChildren() const;
    size_t getChildrenCount() const { return children.size(); }
    // Direct children only; the first in draw order wins.
    Node* getChildByName(const std::string& name) const;
    Node* getChildByTag(int tag) const;
    // Changes whenever any node gains or loses a child or a child's z-order changes,
    // so a cache of the graph's order can tell it is out of date.
    static uint64_t getGraphVersion();

    void setTag(int value) { tag = value; }
    int getTag() const { return tag; }
    void setName(const std::string& value) { name = value; }
    const std::string& getName() const { return name; }
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZOrder; }

    // --- geometry ----------------------------------------------------------------------
    void setPosition(Vec2 value);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    void setPositionX(float x) { setPosition(Vec2(x, position.y)); }
    void setPositionY(float y) { setPosition(Vec2(position.x, y)); }
    Vec2 getPosition() const { return position; }
    float getPositionX() const { return position.x; }
    float getPositionY() const { return position.y; }
    // Fractions of the content size; the point of the node that `position` places.
    void setAnchorPoint(Vec2 value) { anchorPoint = value; }
    Vec2 getAnchorPoint() const { return anchorPoint; }
    // When false the node's origin, not its anchor point, is put at `position`.
    void setAnchorHonoured(bool value) { anchorHonoured = value; }
    bool isAnchorHonoured() const { return anchorHonoured; }
    virtual void setContentSize(const Size& value) { contentSize = value; }
    const Size& getContentSize() const { return contentSize; }
    void setScale(float s) { scaleX = scaleY = s; }
    void setScale(float sx, float sy) {
        scaleX = sx;
        scaleY = sy;
    }
    void setScaleX(float s) { scaleX = s; }
    void setScaleY(float s) { scaleY = s; }
    float getScaleX() const { return scaleX; }
    float getScaleY() const { return scaleY; }

    // This node's space into its parent's, and into the scene's (design space).
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    Vec2 convertToWorldSpace(Vec2 nodePoint) const;
    // Defined beside Touch, in the input module, which the core does not include.
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    // The content rectangle in the parent's space (axis-aligned, mirroring included).
    Rect getBoundingBox() const;

    // --- appearance --------------------------------------------------------------------
    void setVisible(bool value) { visible = value; }
    bool isVisible() const { return visible; }
    // Visible itself and through every ancestor.
    bool isVisibleInTree() const;
    virtual void setOpacity(uint8_t value) { opacity = value; }
    uint8_t getOpacity() const { return opacity; }
    // When on, this node's displayed opacity multiplies into its children's.
    void setCascadeOpacityEnabled(bool value) { cascadeOpacity = value; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity; }
    uint8_t getDisplayedOpacity() const;
    virtual void setColor(const Color3B& value) { color = value; }
    const Color3B& getColor() const { return color; }

    // --- life on the stage -------------------------------------------------------------
    bool isRunning() const { return running; }
    // Called when the node (with its parent) joins or leaves the running scene.
    // Overrides must call the base.
    virtual void onEnter();
    virtual void onExit();
    // Drops the actions, timers and listeners of this node and its subtree; leaving
    // the graph does it.
    void cleanup();
    // Where this node's timers, actions and listeners are kept: the scene manager of the
    // running tree it last entered, which it takes them along to. A node that never
    // entered one uses the current stage's.
    SceneManager& getSceneManager();

    // --- timers ------------------------------------------------------------------------
    // Per-frame update: calls update(dt) every frame while running.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float /*dt*/) {}
    // A timer under `key` firing every `interval` seconds (0 = every frame) while
    // running; scheduling a key again replaces its timer.
    void schedule(const std::string& key, float interval, std::function<void(float)> callback);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAll();

    // --- actions -----------------------------------------------------------------------
    // Starts at once if running, otherwise when the node enters the stage.
    Action* runAction(Action* action);
    void stopAction(Action* action);
    void stopAllActions();
    size_t getNumberOfRunningActions() const;

    // --- drawing -----------------------------------------------------------------------
    // Draws this node and its children in order, children with negative z first.
    virtual void visit(Canvas& canvas, const AffineTransform& parentToWorld, uint8_t parentOpacity);
    // Draws this node alone; `nodeToWorld` maps its content space to design space.
    virtual void draw(Canvas& /*canvas*/, const AffineTransform& /*nodeToWorld*/, uint8_t /*displayedOpacity*/) {}

    // Nodes alive right now, for leak checks.
    static size_t getLiveNodeCount();

protected:
    Node();
    ~Node() override;

    // A node's create() with init() as the set-up (see Ref::created).
    template <class T>
    static T* initialised(T* node) {
        return created(node, [](T* made) { return static_cast<Node*>(made)->init(); });
    }

private:
    void sortChildren() const;
    bool isAncestorOf(const Node* node) const;
    void moveToSceneManager(SceneManager& to);

    Node* parent = nullptr;  // not owned: the parent owns us
    mutable std::vector<RefPtr<Node>> children;
    mutable bool childrenSorted = true;
    unsigned arrivalOrder = 0;  // order of arrival among siblings, keeps equal z stable
    unsigned nextArrival = 0;
    int tag = -1;
    std::string name;
    int localZOrder = 0;
    Vec2 position;
    Vec2 anchorPoint;
    bool anchorHonoured = true;
    Size contentSize;
    float scaleX = 1, scaleY = 1;
    bool visible = true;
    uint8_t opacity = 255;
    bool cascadeOpacity = false;
    Color3B color;
    friend class EventDispatcher;
    // Kept by the dispatcher, which owns them: a node leaving finds its own at once.
    std::vector<EventListener*> boundListeners;
    bool running = false;
    bool everRunning = false;  // to tell a listener on a node that never joined the stage
    friend class SceneManager;
    // Null until the node first needs it, and again once that manager has ended.
    SceneManager* sceneManager = nullptr;
    // The manager's list of the nodes it serves, so that it can let go of them when it ends.
    Node* previousServed = nullptr;
    Node* nextServed = nullptr;
};

}  // namespace stage
