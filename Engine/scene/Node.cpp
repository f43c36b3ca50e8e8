/*
 * Implements the scene tree: ownership of children, their order, transforms, the running state and
 * drawing. A parent holds one reference to each child, while the child's parent pointer is
 * borrowed and cleared on removal. Children stay sorted by z-order, which visit() relies on to
 * draw some behind the node and the rest in front. Entering and leaving pass down the tree and
 * resume or pause each node's actions and callbacks, which live in the shared managers under the
 * node's address and so must be dropped before the node dies or is reused.
 */
#include "Engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Engine/actions/Action.h"
#include "Engine/actions/ActionManager.h"
#include "Engine/graphics/DrawContext.h"
#include "Engine/runtime/Scheduler.h"
#include "Engine/scenefile/SceneFileNames.h"

namespace engine {

namespace {
// Counts up across all parents. Numbers start at 1, and clearForReuse() sets a node back to 0.
std::uint64_t g_nextArrival = 1;

// The running-state passes walk a snapshot of a child list, since a hook may
// add or remove children meanwhile. The snapshots of nested passes lie one over
// the other on this stack, which keeps its room: once the deepest tree has been
// walked, entering and leaving (a list's rows scrolling in and out) allocate
// nothing. The tree lives on one thread; the stack is never freed, so a node
// let go while the program ends still finds it.
std::vector<Node*>& childSnapshots()
{
    static std::vector<Node*>* const stack = new std::vector<Node*>();
    return *stack;
}

// The children as they were when it was made, each retained until the pass
// lets it go. Indexed, since nested snapshots may move the stack's storage.
class ChildSnapshot {
public:
    // Takes its start before it appends: if an outer pass holds three children at 0 to 2, a nested
    // one begins at 3, and its end cuts the stack back to 3.
    explicit ChildSnapshot(const std::vector<Node*>& children) : m_begin(childSnapshots().size())
    {
        std::vector<Node*>& stack = childSnapshots();
        stack.insert(stack.end(), children.begin(), children.end());
        m_size = children.size();
        for (Node* child : children) {
            child->retain();
        }
    }
    // Only shrinks the stack and releases nothing: the pass itself must release each child after
    // its turn. Snapshots must end in the reverse order of their making.
    ~ChildSnapshot() { childSnapshots().resize(m_begin); }
    ChildSnapshot(const ChildSnapshot&) = delete;
    ChildSnapshot& operator=(const ChildSnapshot&) = delete;

    std::size_t size() const { return m_size; }
    Node* operator[](const std::size_t index) const { return childSnapshots()[m_begin + index]; }

private:
    std::size_t m_begin;
    std::size_t m_size = 0;
};
}

Node* Node::create()
{
    Node* node = nullptr;
    std::vector<Node*>& spare = spareNodes();
    if (!spare.empty()) {
        node = spare.back();
        spare.pop_back();
        node->revive();
    } else {
        node = new Node();
        // Marks the node as one that may be reused. A subclass object made with its own new lacks
        // the mark and is deleted at its end.
        node->m_fromNodePool = true;
    }
    if (!node->init()) {
        node->release();
        return nullptr;
    }
    node->autorelease();
    return node;
}

std::vector<Node*>& Node::spareNodes()
{
    static std::vector<Node*>* const list = [] {
        auto* const made = new std::vector<Node*>();
        made->reserve(64);
        return made;
    }();
    return *list;
}

// A marked node is stripped and kept for the next create() while the spare list has room;
// otherwise it is deleted.
void Node::lastReferenceDropped()
{
    std::vector<Node*>& spare = spareNodes();
    if (!m_fromNodePool || spare.size() >= kSpareNodeLimit) {
        delete this;
        return;
    }
    dropWeakHandles();
    clearForReuse();
    spare.push_back(this);
}

Node::Node() = default;

// Children are not sent onExit() or cleanup() here. One that somebody else still retains lives on
// without a parent, so its pointer to this node has to be cleared first.
Node::~Node()
{
    ActionManager::shared().targetDestroyed(this);
    Scheduler::shared().unscheduleAll(this);
    for (Node* child : m_children) {
        child->m_parent = nullptr;
        child->release();
    }
}

void Node::clearForReuse()
{
    // What the destructor does for the managers: no actions, no callbacks,
    // and no remembered pause in either.
    ActionManager::shared().targetDestroyed(this);
    Scheduler::shared().unscheduleAll(this);
    for (Node* child : m_children) {
        child->m_parent = nullptr;
        child->release();
    }
    // Clearing keeps the vector's room, so a reused node can take as many children again without
    // allocating.
    m_children.clear();
    // Each field must return to its fresh value; a field added to Node needs a line here too, or
    // the next create() hands out the old value. m_fromNodePool is left set, so the node can be
    // reused again.
    m_tag = kNoTag;
    m_zOrder = 0;
    m_arrival = 0;
    m_position = Point();
    m_anchorPoint = Point();
    m_contentSize = Size();
    m_scaleX = 1.0f;
    m_scaleY = 1.0f;
    m_rotationDegrees = 0.0f;
    m_visible = true;
    m_running = false;
    m_color = Color3();
    m_opacity = 255;
    m_parent = nullptr;
    m_userData = nullptr;
    m_sceneFileNames.reset();
}

SceneFileNames& Node::editSceneFileNames()
{
    if (m_sceneFileNames == nullptr) {
        m_sceneFileNames = std::make_unique<SceneFileNames>();
    }
    return *m_sceneFileNames;
}

// Transforms are computed from these fields on demand, so the setters have nothing to invalidate
// or notify.
void Node::setPosition(const Point& position)
{
    m_position = position;
}

void Node::setAnchorPoint(const Point& anchor)
{
    m_anchorPoint = anchor;
}

void Node::setContentSize(const Size& size)
{
    m_contentSize = size;
}

void Node::setScale(const float scale)
{
    m_scaleX = scale;
    m_scaleY = scale;
}

void Node::setScaleX(const float scale)
{
    m_scaleX = scale;
}

void Node::setScaleY(const float scale)
{
    m_scaleY = scale;
}

void Node::setRotation(const float degrees)
{
    m_rotationDegrees = degrees;
}

void Node::setVisible(const bool visible)
{
    m_visible = visible;
}

bool Node::isVisibleInTree() const
{
    for (const Node* n = this; n != nullptr; n = n->m_parent) {
        if (!n->m_visible) {
            return false;
        }
    }
    return true;
}

void Node::setColor(const Color3& color)
{
    m_color = color;
}

void Node::setOpacity(const std::uint8_t opacity)
{
    m_opacity = opacity;
}

// ---------------------------------------------------------------- tree

void Node::addChild(Node* child)
{
    // The arguments are evaluated before the last overload can turn away a null child, hence the
    // checks here.
    addChild(child, child != nullptr ? child->m_zOrder : 0, child != nullptr ? child->m_tag : kNoTag);
}

void Node::addChild(Node* child, const int zOrder)
{
    addChild(child, zOrder, child != nullptr ? child->m_tag : kNoTag);
}

void Node::addChild(Node* child, const int zOrder, const int tag)
{
    // A child that already has a parent is ignored, even if the parent is this node; to move it,
    // remove it first.
    if (child == nullptr || child->m_parent != nullptr || child == this) {
        return;
    }
    child->retain();
    child->m_tag = tag;
    insertChild(child, zOrder);
    child->m_parent = this;
    // Entering comes last, so that the child's hook already finds its parent and its place among
    // the siblings.
    if (m_running) {
        child->onEnter();
    }
}

void Node::insertChild(Node* child, const int zOrder)
{
    child->m_zOrder = zOrder;
    child->m_arrival = g_nextArrival++;
    // Behind every sibling of the same or lower z-order.
    const auto at = std::upper_bound(m_children.begin(), m_children.end(), zOrder,
                                     [](const int z, const Node* n) { return z < n->m_zOrder; });
    m_children.insert(at, child);
}

// Reordering to the same z-order still moves the child in front of its equals. Its parent,
// references and running state are untouched, so no hooks run.
void Node::reorderChild(Node* child, const int zOrder)
{
    const auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it == m_children.end()) {
        return;
    }
    m_children.erase(it);
    insertChild(child, zOrder);
}

// Looks at direct children only and returns the first match in drawing order. Asking for kNoTag
// finds the first untagged child.
Node* Node::childByTag(const int tag) const
{
    for (Node* child : m_children) {
        if (child->m_tag == tag) {
            return child;
        }
    }
    return nullptr;
}

void Node::removeChild(Node* child, const bool cleanup)
{
    const auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it == m_children.end()) {
        return;
    }
    detachChild(child, static_cast<std::size_t>(it - m_children.begin()), cleanup);
}

void Node::detachChild(Node* child, const std::size_t index, const bool cleanup)
{
    // Keep the child alive through its exit hooks.
    child->retain();
    // While this node is still entering, a child may not have had its turn yet; it then gets no
    // onExit().
    if (m_running && child->m_running) {
        child->onExit();
    }
    // Without cleanup the actions and callbacks stay, paused by onExit(), and go on when the child
    // enters a running tree again.
    if (cleanup) {
        child->cleanup();
    }
    // The exit hooks may have rearranged the children.
    if (index < m_children.size() && m_children[index] == child) {
        m_children.erase(m_children.begin() + static_cast<std::ptrdiff_t>(index));
    } else {
        std::erase(m_children, child);
    }
    child->m_parent = nullptr;
    child->release();  // the child list's reference
    child->release();  // ours
}

void Node::removeChildByTag(const int tag, const bool cleanup)
{
    if (Node* child = childByTag(tag)) {
        removeChild(child, cleanup);
    }
}

void Node::removeFromParent(const bool cleanup)
{
    if (m_parent != nullptr) {
        m_parent->removeChild(this, cleanup);
    }
}

void Node::removeAllChildren(const bool cleanup)
{
    // The list is read afresh each round, so children added by an exit hook go too. Taking the
    // last one means the erase has nothing to shift.
    while (!m_children.empty()) {
        Node* child = m_children.back();
        detachChild(child, m_children.size() - 1, cleanup);
    }
}

// ---------------------------------------------------------------- geometry

Point Node::anchorPointInPoints() const
{
    return {m_anchorPoint.x * m_contentSize.width, m_anchorPoint.y * m_contentSize.height};
}

AffineTransform Node::nodeToParentTransform() const
{
    // Translate to position, rotate (clockwise degrees), scale, then move the
    // anchor to the origin.
    const float radians = -m_rotationDegrees * std::numbers::pi_v<float> / 180.0f;
    const float cs = std::cos(radians);
    const float sn = std::sin(radians);
    AffineTransform t;
    // At 90 degrees and scale 1, cs is 0 and sn is -1, so a point (1, 0) turns to (0, -1):
    // clockwise with y up.
    t.a = cs * m_scaleX;
    t.b = sn * m_scaleX;
    t.c = -sn * m_scaleY;
    t.d = cs * m_scaleY;
    const Point anchor = anchorPointInPoints();
    // Chosen so that the anchor point lands exactly on the position, whatever the rotation and
    // scale.
    t.tx = m_position.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = m_position.y - (t.b * anchor.x + t.d * anchor.y);
    return t;
}

AffineTransform Node::nodeToWorldTransform() const
{
    AffineTransform t = nodeToParentTransform();
    for (const Node* p = m_parent; p != nullptr; p = p->m_parent) {
        // Ancestors are put in front one by one, so the node's own transform applies first and the
        // root's last. Nothing is cached: each call walks up the whole chain.
        t = p->nodeToParentTransform().concat(t);
    }
    return t;
}

AffineTransform Node::worldToNodeTransform() const
{
    return nodeToWorldTransform().inverted();
}

Point Node::convertToWorldSpace(const Point& nodePoint) const
{
    return nodeToWorldTransform().apply(nodePoint);
}

Point Node::convertToNodeSpace(const Point& worldPoint) const
{
    return worldToNodeTransform().apply(worldPoint);
}

// In the parent's space and from this node's content size alone; children reaching beyond it are
// not counted.
Rect Node::boundingBox() const
{
    return nodeToParentTransform().applyToRect(Rect(0, 0, m_contentSize.width, m_contentSize.height));
}

// ---------------------------------------------------------------- running state

void Node::onEnter()
{
    // Set before the walk: a child that a hook adds meanwhile is not in the snapshot, but
    // addChild() sees the flag and enters it. The check below keeps such early entries from
    // running twice.
    m_running = true;
    const ChildSnapshot children(m_children);
    for (std::size_t i = 0; i < children.size(); ++i) {
        Node* const child = children[i];
        // A hook may have taken it out meanwhile.
        if (child->m_parent == this && !child->m_running) {
            child->onEnter();
        }
        // Gives back the snapshot's reference; a child that a hook removed may end here.
        child->release();
    }
    resumeSchedulerAndActions();
}

void Node::onExit()
{
    // The reverse of onEnter(): this node pauses before its children leave, whereas on entering it
    // resumes after them.
    pauseSchedulerAndActions();
    m_running = false;
    const ChildSnapshot children(m_children);
    for (std::size_t i = 0; i < children.size(); ++i) {
        Node* const child = children[i];
        if (child->m_parent == this && child->m_running) {
            child->onExit();
        }
        child->release();
    }
}

// Covers the whole subtree but detaches nobody; the nodes can be given new actions and callbacks
// afterwards.
void Node::cleanup()
{
    stopAllActions();
    unscheduleAllCallbacks();
    const ChildSnapshot children(m_children);
    for (std::size_t i = 0; i < children.size(); ++i) {
        Node* const child = children[i];
        child->cleanup();
        child->release();
    }
}

// ---------------------------------------------------------------- actions

Action* Node::runAction(Action* action)
{
    // Outside the running scene the action is added paused, and onEnter() resumes it.
    ActionManager::shared().addAction(action, this, !m_running);
    return action;
}

void Node::stopAllActions()
{
    ActionManager::shared().removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action)
{
    ActionManager::shared().removeAction(action);
}

void Node::stopActionByTag(const int tag)
{
    ActionManager::shared().removeActionByTag(tag, this);
}

Action* Node::actionByTag(const int tag) const
{
    return ActionManager::shared().actionByTag(tag, this);
}

std::size_t Node::runningActionCount() const
{
    return ActionManager::shared().runningActionCount(this);
}

void Node::pauseSchedulerAndActions()
{
    Scheduler::shared().pauseTarget(this);
    ActionManager::shared().pauseTarget(this);
}

void Node::resumeSchedulerAndActions()
{
    Scheduler::shared().resumeTarget(this);
    ActionManager::shared().resumeTarget(this);
}

// ---------------------------------------------------------------- scheduling

void Node::schedule(const std::string& key, std::function<void(float)> callback, const float intervalSeconds)
{
    Scheduler& scheduler = Scheduler::shared();
    // A running node is not resumed here, so a pause set by hand also holds for the new callback.
    if (!m_running) {
        scheduler.pauseTarget(this);
    }
    // A key already scheduled keeps its old callback: after f at 0.5 seconds, scheduling g at 1.0
    // under the same key runs f at 1.0.
    scheduler.schedule(this, key, std::move(callback), intervalSeconds);
}

void Node::unschedule(const std::string& key)
{
    Scheduler::shared().unschedule(this, key);
}

void Node::unscheduleAllCallbacks()
{
    Scheduler& scheduler = Scheduler::shared();
    scheduler.unscheduleAll(this);
    // unscheduleAll forgets the pause; a node outside the tree stays paused.
    if (!m_running) {
        scheduler.pauseTarget(this);
    }
}

void Node::scheduleUpdate()
{
    // Uses the plain key "update", so it shares that slot with a schedule() call of the same name.
    // The lambda holds a bare this, which the destructor's unscheduling keeps from outliving the
    // node.
    schedule("update", [this](const float dt) { update(dt); });
}

void Node::unscheduleUpdate()
{
    unschedule("update");
}

void Node::update(float /*dt*/) {}

// ---------------------------------------------------------------- drawing

void Node::visit(DrawContext& context)
{
    // Returns before the push, so pushes and pops stay paired; the whole subtree is skipped.
    if (!m_visible) {
        return;
    }
    context.pushTransform(nodeToParentTransform());
    std::size_t i = 0;
    // With z-orders -2, -1, 0, 3 the first two are drawn, then this node, then the others. The
    // list is walked live, without a snapshot, so drawing must not add or remove children.
    for (; i < m_children.size() && m_children[i]->m_zOrder < 0; ++i) {
        m_children[i]->visit(context);
    }
    draw(context);
    for (; i < m_children.size(); ++i) {
        m_children[i]->visit(context);
    }
    context.popTransform();
}

void Node::draw(DrawContext& /*context*/) {}

}  // namespace engine
