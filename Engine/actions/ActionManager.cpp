#include "Engine/actions/ActionManager.h"

#include <algorithm>
#include <utility>

#include "Engine/actions/Action.h"
#include "Engine/platform/DebugLog.h"
#include "Engine/scene/Node.h"

namespace engine {

namespace {

constexpr std::size_t kNoEntry = Node::kNoActionEntry;
// More nodes than this rarely get actions in one frame of play.
constexpr std::size_t kSpareListLimit = 4096;

// Sweeping is held off while any call of the manager is under way: a stop()
// may call back into the manager, and the outer call still walks the list
// by index.
class CallDepth
{
public:
    explicit CallDepth(int& depth) : m_depth(depth) { ++m_depth; }
    CallDepth(const CallDepth&) = delete;
    CallDepth& operator=(const CallDepth&) = delete;
    ~CallDepth() { --m_depth; }

private:
    int& m_depth;
};

}  // namespace

ActionManager& ActionManager::shared()
{
    static ActionManager* manager = new ActionManager();
    return *manager;
}

ActionManager::ActionManager()
{
    m_targets.reserve(256);
    m_spareLists.reserve(256);
}

std::size_t ActionManager::entryIndex(const Node* target) const
{
    return target == nullptr ? kNoEntry : target->m_actionEntry;
}

void ActionManager::addAction(Action* action, Node* target, const bool paused)
{
    if (action == nullptr || target == nullptr) {
        return;
    }
    if (action->isRunningOnTarget()) {
        // Started twice it would be stepped twice a frame and stopped twice.
        DebugLog::print(LogPriority::Warn, "engine",
                        "an action that is already running was run again; ignored");
        return;
    }
    {
        const CallDepth call(m_depth);
        if (paused) {
            target->m_actionsPaused = true;
        }
        std::size_t entry = entryIndex(target);
        if (entry == kNoEntry) {
            // New, or its last action ended (its old entry awaits the sweep):
            // the node joins at the back.
            entry = m_targets.size();
            m_targets.push_back(TargetEntry{});
            TargetEntry& fresh = m_targets.back();
            fresh.target = target;
            if (!m_spareLists.empty()) {
                fresh.actions = std::move(m_spareLists.back());
                m_spareLists.pop_back();
            } else {
                fresh.actions.reserve(8);
            }
            target->m_actionEntry = entry;
        }
        TargetEntry& e = m_targets[entry];
        e.paused = target->m_actionsPaused;
        action->retain();
        action->setFirstPhase(m_phase + 1);
        e.actions.push_back(action);
        ++e.live;
        action->startWithTarget(target);
    }
    sweepIfMostlyLeft();
}

void ActionManager::leaveEntry(const std::size_t entry)
{
    TargetEntry& e = m_targets[entry];
    if (e.target == nullptr) {
        return;
    }
    if (e.target->m_actionEntry == entry) {
        e.target->m_actionEntry = kNoEntry;
    }
    e.target = nullptr;
    ++m_leftEntries;
}

void ActionManager::stopSlot(const std::size_t entry, const std::size_t index)
{
    Action* action = m_targets[entry].actions[index];
    if (action == nullptr) {
        return;
    }
    m_targets[entry].actions[index] = nullptr;
    ++m_holes;
    if (--m_targets[entry].live == 0) {
        leaveEntry(entry);
    }
    action->stop();
    action->release();
}

void ActionManager::removeAction(Action* action)
{
    if (action == nullptr) {
        return;
    }
    {
        const CallDepth call(m_depth);
        const auto stopIn = [this, action](const std::size_t entry) {
            // Index loop: m_targets may grow during a stop().
            for (std::size_t i = 0; i < m_targets[entry].actions.size(); ++i) {
                if (m_targets[entry].actions[i] == action) {
                    stopSlot(entry, i);
                    return true;
                }
            }
            return false;
        };
        // A running action knows its node; an action stopped by hand, or a
        // part of a composite, is looked for everywhere.
        const std::size_t entry = entryIndex(action->target());
        if (entry == kNoEntry || !stopIn(entry)) {
            for (std::size_t t = 0; t < m_targets.size(); ++t) {
                if (m_targets[t].target != nullptr && stopIn(t)) {
                    break;
                }
            }
        }
    }
    sweepIfMostlyLeft();
}

void ActionManager::removeActionByTag(const int tag, Node* target)
{
    {
        const CallDepth call(m_depth);
        const std::size_t entry = entryIndex(target);
        if (entry == kNoEntry) {
            return;
        }
        for (std::size_t i = 0; i < m_targets[entry].actions.size(); ++i) {
            const Action* a = m_targets[entry].actions[i];
            if (a != nullptr && a->tag() == tag) {
                stopSlot(entry, i);
                break;
            }
        }
    }
    sweepIfMostlyLeft();
}

void ActionManager::removeAllActionsFromTarget(Node* target)
{
    {
        const CallDepth call(m_depth);
        // A stop() may run further actions on the node, even after its last
        // one was stopped (then in a new entry): those are stopped as well.
        std::size_t entry = entryIndex(target);
        while (entry != kNoEntry) {
            for (std::size_t i = 0; i < m_targets[entry].actions.size(); ++i) {
                stopSlot(entry, i);
            }
            entry = entryIndex(target);
        }
    }
    sweepIfMostlyLeft();
}

void ActionManager::targetDestroyed(Node* target)
{
    removeAllActionsFromTarget(target);
    // A later node at the same address is a new node with fields of its own;
    // the pause goes with this one.
    target->m_actionsPaused = false;
}

Action* ActionManager::actionByTag(const int tag, const Node* target) const
{
    const std::size_t entry = entryIndex(target);
    if (entry == kNoEntry) {
        return nullptr;
    }
    for (Action* a : m_targets[entry].actions) {
        if (a != nullptr && a->tag() == tag) {
            return a;
        }
    }
    return nullptr;
}

std::size_t ActionManager::runningActionCount(const Node* target) const
{
    const std::size_t entry = entryIndex(target);
    return entry == kNoEntry ? 0 : m_targets[entry].live;
}

void ActionManager::pauseTarget(Node* target)
{
    if (target == nullptr) {
        return;
    }
    target->m_actionsPaused = true;
    const std::size_t entry = entryIndex(target);
    if (entry != kNoEntry) {
        m_targets[entry].paused = true;
    }
}

void ActionManager::resumeTarget(Node* target)
{
    if (target == nullptr) {
        return;
    }
    target->m_actionsPaused = false;
    const std::size_t entry = entryIndex(target);
    if (entry != kNoEntry) {
        m_targets[entry].paused = false;
    }
}

bool ActionManager::isTargetPaused(const Node* target) const
{
    return target != nullptr && target->m_actionsPaused;
}

void ActionManager::reserve(const std::size_t nodes, const std::size_t actionsPerNode)
{
    const std::size_t lists = std::min(nodes, kSpareListLimit);
    m_targets.reserve(nodes);
    m_spareLists.reserve(lists);
    for (std::vector<Action*>& list : m_spareLists) {
        list.reserve(actionsPerNode);
    }
    for (TargetEntry& e : m_targets) {
        e.actions.reserve(actionsPerNode);
    }
    while (m_spareLists.size() + m_targets.size() < lists) {
        std::vector<Action*> list;
        list.reserve(actionsPerNode);
        m_spareLists.push_back(std::move(list));
    }
}

void ActionManager::update(const float dt)
{
    ++m_phase;
    {
        const CallDepth call(m_depth);
        // Index access throughout: entries and action lists may grow while
        // we call out, which can move them.
        for (std::size_t t = 0; t < m_targets.size(); ++t) {
            if (m_targets[t].paused || m_targets[t].target == nullptr) {
                continue;
            }
            Node* node = m_targets[t].target;
            node->retain();
            for (std::size_t i = 0; i < m_targets[t].actions.size(); ++i) {
                if (m_targets[t].paused || m_targets[t].target == nullptr) {
                    break;
                }
                Action* action = m_targets[t].actions[i];
                if (action == nullptr || action->firstPhase() > m_phase) {
                    continue;
                }
                action->retain();
                action->step(dt);
                // Still in its slot means nobody stopped it during the step.
                if (m_targets[t].actions[i] == action && action->isDone()) {
                    stopSlot(t, i);
                }
                action->release();
            }
            node->release();
        }
    }
    if (m_depth == 0 && (m_leftEntries > 0 || m_holes > 0)) {
        sweep();
    }
}

void ActionManager::sweepIfMostlyLeft()
{
    if (m_depth == 0 && m_leftEntries > 32 && m_leftEntries * 2 > m_targets.size()) {
        sweep();
    }
}

void ActionManager::sweep()
{
    std::size_t kept = 0;
    for (std::size_t t = 0; t < m_targets.size(); ++t) {
        TargetEntry& e = m_targets[t];
        if (e.target == nullptr) {
            // Every slot of a left entry is stopped; keep its room for a
            // newcomer (up to a bound, so a huge tear-down gives its memory back).
            if (m_spareLists.size() < kSpareListLimit) {
                e.actions.clear();
                m_spareLists.push_back(std::move(e.actions));
            }
            continue;
        }
        if (e.live < e.actions.size()) {
            std::erase(e.actions, nullptr);
        }
        if (kept != t) {
            m_targets[kept] = std::move(e);
        }
        m_targets[kept].target->m_actionEntry = kept;
        ++kept;
    }
    m_targets.resize(kept);
    m_leftEntries = 0;
    m_holes = 0;
}

}  // namespace engine
