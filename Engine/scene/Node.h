#pragma once

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "Engine/base/Geometry.h"
#include "Engine/base/RefCounted.h"

namespace engine {

class Action;
class DrawContext;
struct SceneFileNames;

// A node of the retained scene graph.
//
// Child order is (z-order, arrival): children with a lower z come first, and
// among equal z the one added (or reordered) earlier comes first. Every
// "in child order" walk of the engine and the game uses this order.
//
// Lifecycle, stated once:
//  - onEnter(): the node joins the running scene. The engine's part runs
//    first (children enter, then this node's scheduled callbacks and
//    actions resume); subclasses add their hook after calling the base.
//  - onExit(): the node leaves the running scene. Children leave, then this
//    node's callbacks and actions pause. They resume on the next enter.
//  - cleanup(): stops every action and unschedules every callback of the
//    node and its subtree. Removal with cleanup calls it; removal without
//    cleanup leaves actions and schedules in place (paused while outside).
//  - destruction stops the node's actions and callbacks as cleanup does.
// Enter and exit passes walk a retained copy of the child list, so a hook
// that adds or removes children during the pass is safe.
class Node : public RefCounted
{
public:
    static constexpr int kNoTag = std::numeric_limits<int>::min();
    // The action manager's mark of a node without an entry.
    static constexpr std::size_t kNoActionEntry = std::numeric_limits<std::size_t>::max();

    static Node* create();  // autoreleased, or null when init() fails

    Node();
    ~Node() override;

    virtual bool init() { return true; }

    // --- identity and placement
    int tag() const { return m_tag; }
    void setTag(const int tag) { m_tag = tag; }
    int zOrder() const { return m_zOrder; }

    const Point& position() const { return m_position; }
    virtual void setPosition(const Point& position);
    void setPosition(const float x, const float y) { setPosition(Point(x, y)); }
    const Point& anchorPoint() const { return m_anchorPoint; }
    virtual void setAnchorPoint(const Point& anchor);
    const Size& contentSize() const { return m_contentSize; }
    virtual void setContentSize(const Size& size);
    float scaleX() const { return m_scaleX; }
    float scaleY() const { return m_scaleY; }
    // The uniform scale; reads scaleX.
    float scale() const { return m_scaleX; }
    virtual void setScale(float scale);
    virtual void setScaleX(float scale);
    virtual void setScaleY(float scale);
    float rotation() const { return m_rotationDegrees; }
    virtual void setRotation(float degrees);
    bool isVisible() const { return m_visible; }
    virtual void setVisible(bool visible);
    // Visible itself and through every ancestor.
    bool isVisibleInTree() const;

    const Color3& color() const { return m_color; }
    virtual void setColor(const Color3& color);
    std::uint8_t opacity() const { return m_opacity; }
    virtual void setOpacity(std::uint8_t opacity);

    // A short name of the node's kind, for tree prints and logs.
    virtual const char* kindName() const { return "Node"; }
    // Text shown in tree prints (labels and buttons give their text).
    virtual std::string debugText() const { return {}; }

    // --- tree
    Node* parent() const { return m_parent; }
    void addChild(Node* child);
    void addChild(Node* child, int zOrder);
    virtual void addChild(Node* child, int zOrder, int tag);
    // Gives the child a new z-order and a new arrival rank behind the others
    // of that z-order.
    void reorderChild(Node* child, int zOrder);
    // One level, the first match in child order.
    Node* childByTag(int tag) const;
    std::size_t childCount() const { return m_children.size(); }
    Node* childAt(std::size_t index) const { return index < m_children.size() ? m_children[index] : nullptr; }
    const std::vector<Node*>& children() const { return m_children; }
    // Room for that many children, so adding up to them never allocates.
    void reserveChildren(const std::size_t count) { m_children.reserve(count); }

    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    void removeAllChildren(bool cleanup = true);

    // --- geometry
    // Maps the node's own space (origin at its lower-left corner) into its
    // parent's space.
    AffineTransform nodeToParentTransform() const;
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const;
    Point convertToWorldSpace(const Point& nodePoint) const;
    Point convertToNodeSpace(const Point& worldPoint) const;
    Rect boundingBox() const;  // in the parent's space
    Point anchorPointInPoints() const;

    // --- running state
    bool isRunning() const { return m_running; }
    virtual void onEnter();
    virtual void onExit();
    virtual void cleanup();

    // --- actions (stepped by the shared action manager)
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* actionByTag(int tag) const;
    std::size_t runningActionCount() const;
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();

    // --- scheduled callbacks (the shared scheduler; paused while outside
    // the running scene). A key names a callback so it can be replaced or
    // unscheduled; scheduling a key again only changes its interval.
    void schedule(const std::string& key, std::function<void(float)> callback, float intervalSeconds = 0.0f);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    // Calls update(dt) every frame under the key "update".
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);

    // --- drawing (headless: draws are recorded, not rasterised)
    // Visits the visible subtree: children with negative z, this node, the
    // rest. Works on a node outside the running tree too. Each node's
    // transform is pushed onto the context, so draws land where the nodes
    // are relative to the parent of the node the visit starts from. A node
    // that clips its subtree (a scroll view) wraps this.
    virtual void visit(DrawContext& context);
    virtual void draw(DrawContext& context);
    // True for a kind that shows something on the phone but has no drawing
    // here yet; a screen visit (visitForScreen) logs each such kind once.
    // Kinds that draw only through their children keep false.
    virtual bool drawsNothing() const { return false; }

    // A value of the user's, not owned.
    void* userData() const { return m_userData; }
    void setUserData(void* data) { m_userData = data; }

    // The member and handler names a scene file gave this node, or null for a node no file named.
    const SceneFileNames* sceneFileNames() const { return m_sceneFileNames.get(); }
    // Made on first use: only nodes read from a scene file carry the record.
    SceneFileNames& editSceneFileNames();

protected:
    // A plain node made by create() goes back to a shared pool once no one
    // holds it, cleared as below, and comes out of the next create():
    // effects make carrier nodes during play; its children are let go.
    // Subclasses are deleted.
    void lastReferenceDropped() override;
    // For a class that recycles its nodes, once no one holds the node: what
    // destruction does for the managers (actions stopped, callbacks
    // unscheduled, pauses forgotten), children released, and every field
    // back to its initial value. A field added to Node is reset here too.
    void clearForReuse();
    void insertChild(Node* child, int zOrder);
    void detachChild(Node* child, std::size_t index, bool cleanup);

private:
    friend class ActionManager;
    // More spare nodes than this are deleted rather than kept.
    static constexpr std::size_t kSpareNodeLimit = 512;
    static std::vector<Node*>& spareNodes();

    int m_tag = kNoTag;
    int m_zOrder = 0;
    std::uint64_t m_arrival = 0;  // rank among siblings of one z-order
    Point m_position;
    Point m_anchorPoint;
    Size m_contentSize;
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
    float m_rotationDegrees = 0.0f;
    bool m_visible = true;
    bool m_running = false;
    Color3 m_color;
    std::uint8_t m_opacity = 255;
    Node* m_parent = nullptr;        // borrowed: the parent owns us
    std::vector<Node*> m_children;   // retained
    void* m_userData = nullptr;      // borrowed
    std::unique_ptr<SceneFileNames> m_sceneFileNames;  // owned; null until a scene file names the node
    // The action manager's bookkeeping, kept here so it finds a node in
    // constant time: the index of the node's entry in its list, and the
    // node's pause, remembered also while the node has no action.
    std::size_t m_actionEntry = kNoActionEntry;
    bool m_actionsPaused = false;
    bool m_fromNodePool = false;  // made by create(): exactly a Node, recycled through spareNodes()
};

}  // namespace engine
