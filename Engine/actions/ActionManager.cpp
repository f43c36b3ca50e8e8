#include "Engine/actions/ActionManager.h"

#include <algorithm>
#include <cstdio>

#include "Engine/actions/Action.h"
#include "Engine/platform/DebugLog.h"
#include "Engine/scene/Node.h"

namespace engine {

ActionManager& ActionManager::shared()
{
    static ActionManager* manager = new ActionManager();
    return *manager;
}

ActionManager::ActionManager()
{
    m_targets.reserve(256);
}

ActionManager::TargetEntry* ActionManager::entryFor(const Node* target)
{
    for (TargetEntry& e : m_targets) {
        if (e.target == target && target != nullptr) {
            return &e;
        }
    }
    return nullptr;
}

const ActionManager::TargetEntry* ActionManager::entryFor(const Node* target) const
{
    for (const TargetEntry& e : m_targets) {
        if (e.target == target && target != nullptr) {
            return &e;
        }
    }
    return nullptr;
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
    if (paused) {
        m_pausedTargets.insert(target);
    }
    TargetEntry* entry = entryFor(target);
    if (entry != nullptr && std::none_of(entry->actions.begin(), entry->actions.end(),
                                         [](const Action* a) { return a != nullptr; })) {
        // Its last action ended earlier in this step and the entry awaits
        // compaction: the node joins at the back like any newcomer.
        entry->target = nullptr;
        entry = nullptr;
    }
    if (entry == nullptr) {
        m_targets.push_back(TargetEntry{});
        entry = &m_targets.back();
        entry->target = target;
        entry->actions.reserve(4);
    }
    entry->paused = isTargetPaused(target);
    action->retain();
    action->setFirstPhase(m_phase + 1);
    entry->actions.push_back(action);
    action->startWithTarget(target);
}

void ActionManager::stopSlot(TargetEntry& entry, const std::size_t index)
{
    Action* action = entry.actions[index];
    if (action == nullptr) {
        return;
    }
    entry.actions[index] = nullptr;
    action->stop();
    action->release();
}

void ActionManager::removeAction(Action* action)
{
    if (action == nullptr) {
        return;
    }
    for (std::size_t t = 0; t < m_targets.size(); ++t) {
        for (std::size_t i = 0; i < m_targets[t].actions.size(); ++i) {
            if (m_targets[t].actions[i] == action) {
                stopSlot(m_targets[t], i);
                compact();
                return;
            }
        }
    }
}

void ActionManager::removeActionByTag(const int tag, Node* target)
{
    TargetEntry* entry = entryFor(target);
    if (entry == nullptr) {
        return;
    }
    for (std::size_t i = 0; i < entry->actions.size(); ++i) {
        if (entry->actions[i] != nullptr && entry->actions[i]->tag() == tag) {
            stopSlot(*entry, i);
            break;
        }
    }
    compact();
}

void ActionManager::removeAllActionsFromTarget(Node* target)
{
    // Index loops throughout: a stop() may run further actions.
    for (std::size_t t = 0; t < m_targets.size(); ++t) {
        if (m_targets[t].target != target) {
            continue;
        }
        for (std::size_t i = 0; i < m_targets[t].actions.size(); ++i) {
            stopSlot(m_targets[t], i);
        }
    }
    compact();
}

void ActionManager::targetDestroyed(Node* target)
{
    removeAllActionsFromTarget(target);
    for (TargetEntry& e : m_targets) {
        if (e.target == target) {
            e.target = nullptr;
        }
    }
    // A later node at the same address must not inherit the pause.
    m_pausedTargets.erase(target);
    compact();
}

Action* ActionManager::actionByTag(const int tag, const Node* target) const
{
    const TargetEntry* entry = entryFor(target);
    if (entry == nullptr) {
        return nullptr;
    }
    for (Action* a : entry->actions) {
        if (a != nullptr && a->tag() == tag) {
            return a;
        }
    }
    return nullptr;
}

std::size_t ActionManager::runningActionCount(const Node* target) const
{
    const TargetEntry* entry = entryFor(target);
    if (entry == nullptr) {
        return 0;
    }
    return static_cast<std::size_t>(std::count_if(entry->actions.begin(), entry->actions.end(),
                                                  [](const Action* a) { return a != nullptr; }));
}

void ActionManager::pauseTarget(Node* target)
{
    if (target == nullptr) {
        return;
    }
    m_pausedTargets.insert(target);
    if (TargetEntry* entry = entryFor(target)) {
        entry->paused = true;
    }
}

void ActionManager::resumeTarget(Node* target)
{
    m_pausedTargets.erase(target);
    if (TargetEntry* entry = entryFor(target)) {
        entry->paused = false;
    }
}

bool ActionManager::isTargetPaused(const Node* target) const
{
    return m_pausedTargets.contains(target);
}

void ActionManager::update(const float dt)
{
    ++m_phase;
    m_stepping = true;
    // Index access throughout: entries and action lists may grow while we
    // call out, which can move them.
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
                stopSlot(m_targets[t], i);
            }
            action->release();
        }
        node->release();
    }
    m_stepping = false;
    compact();
}

void ActionManager::compact()
{
    if (m_stepping) {
        return;
    }
    for (TargetEntry& e : m_targets) {
        std::erase(e.actions, nullptr);
    }
    std::erase_if(m_targets, [](const TargetEntry& e) { return e.target == nullptr || e.actions.empty(); });
}

}  // namespace engine
