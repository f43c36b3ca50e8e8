#pragma once

#include <cstddef>
#include <vector>

#include "Engine/base/SortedPointerSet.h"

namespace engine {

class Action;
class Node;

// Steps every running action once per frame, in the frame's action phase.
//
// Order: nodes in the order in which they got their first running action
// (a node whose last action ended joins at the back when it gets a new
// one, also when both happen in the same frame), and each node's actions in
// the order they were run.
// An action run during a step is first stepped in the next frame. An
// action stopped during the step is not stepped again. The node being
// stepped is retained for its step, so a callback that removes and releases
// it is safe. A paused node (outside the running scene, or paused by hand)
// is skipped; its actions resume where they were. A pause is remembered per
// node, also while it has no action, and holds for actions run later.
class ActionManager
{
public:
    static ActionManager& shared();

    // Retains the action, starts it on the target and queues it. `paused`
    // pauses the target (a node outside the running scene passes true).
    // An action that is already running is refused.
    void addAction(Action* action, Node* target, bool paused);
    // Stops the action on whichever node it runs.
    void removeAction(Action* action);
    // Stops the first of the target's actions with that tag, in run order.
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    // Called by a dying node: stops its actions and forgets it.
    void targetDestroyed(Node* target);
    Action* actionByTag(int tag, const Node* target) const;
    std::size_t runningActionCount(const Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    void update(float dt);

private:
    ActionManager();

    struct TargetEntry
    {
        Node* target = nullptr;        // borrowed; null once the node is gone
        std::vector<Action*> actions;  // retained; null slots are stopped ones
        bool paused = false;           // mirrors m_pausedTargets, read every frame
    };

    TargetEntry* entryFor(const Node* target);
    const TargetEntry* entryFor(const Node* target) const;
    // Removes slot `index` of `entry`: stop() then release.
    void stopSlot(TargetEntry& entry, std::size_t index);
    void compact();

    std::vector<TargetEntry> m_targets;
    SortedPointerSet<Node> m_pausedTargets{4096};  // borrowed; forgotten when a node dies
    unsigned long long m_phase = 0;                   // number of the last action phase begun
    bool m_stepping = false;
};

}  // namespace engine
