#pragma once

#include <cstddef>
#include <vector>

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
//
// Cost: each node keeps the index of its entry, so finding a node's actions
// takes constant time; entries that were left (the node's last action ended
// or the node died) are swept out at the end of a frame, or earlier once
// they make up half the list, so set-up and tear-down of n nodes are linear
// in n. The list order alone decides the stepping order.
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

    // Room for this many nodes with running actions (a node whose last action ended counts until the
    // next sweep), each with room for `actionsPerNode` actions, so that many allocate nothing here.
    void reserve(std::size_t nodes, std::size_t actionsPerNode);

private:
    ActionManager();

    struct TargetEntry
    {
        Node* target = nullptr;        // borrowed; null once the entry was left
        std::vector<Action*> actions;  // retained; null slots are stopped ones
        std::size_t live = 0;          // non-null slots
        bool paused = false;           // mirrors the node's pause, read every frame
    };

    // The node's entry index, or kNoEntry.
    std::size_t entryIndex(const Node* target) const;
    // Removes slot `index` of entry `entry`: stop() then release. The
    // entry is left when that was its last action.
    void stopSlot(std::size_t entry, std::size_t index);
    void leaveEntry(std::size_t entry);
    // Drops the left entries and the stopped slots, keeping the order;
    // only when no call of the manager is under way.
    void sweep();
    void sweepIfMostlyLeft();

    std::vector<TargetEntry> m_targets;                // in join order
    std::vector<std::vector<Action*>> m_spareLists;   // emptied lists of left entries, reused for new ones
    std::size_t m_leftEntries = 0;                     // entries left and not yet swept
    std::size_t m_holes = 0;                           // stopped slots in entries still in use
    unsigned long long m_phase = 0;                    // number of the last action phase begun
    int m_depth = 0;                                   // calls of the manager under way
};

}  // namespace engine
