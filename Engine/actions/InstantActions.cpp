/*
 * Switches a node's visibility or calls a stored function when update() runs, ignoring the
 * fraction. The CallFunc forms share one initialiser, which empties the function slots before one
 * is filled, and update() calls the first filled slot it finds.
 */
#include "Engine/actions/InstantActions.h"

#include <utility>

#include "Engine/actions/ActionPool.h"
#include "Engine/scene/Node.h"

namespace engine {

Show* Show::create()
{
    auto* action = ActionPool<Show>::take();
    action->autorelease();
    return action;
}

void Show::update(float /*fraction*/)
{
    m_target->setVisible(true);
}

Hide* Hide::create()
{
    auto* action = ActionPool<Hide>::take();
    action->autorelease();
    return action;
}

void Hide::update(float /*fraction*/)
{
    m_target->setVisible(false);
}

CallFunc* CallFunc::create(std::function<void()> function)
{
    // The typed empty function selects the two-argument overload, which clears all slots; the
    // caller's function then goes into its own slot, leaving the others empty.
    CallFunc* const action = create(std::function<void(Node*, void*)>(), nullptr);
    action->m_plain = std::move(function);
    return action;
}

CallFunc* CallFunc::create(std::function<void(Node*)> function)
{
    CallFunc* const action = create(std::function<void(Node*, void*)>(), nullptr);
    action->m_withNode = std::move(function);
    return action;
}

CallFunc* CallFunc::create(std::function<void(Node*, void*)> function, void* data)
{
    auto* action = ActionPool<CallFunc>::take();
    action->initWithFunction(std::move(function), data);
    action->autorelease();
    return action;
}

bool CallFunc::initWithFunction(std::function<void(Node*, void*)> function, void* data)
{
    // A function left from an earlier init would otherwise win in update(), which tests m_plain
    // and m_withNode before m_function.
    m_plain = nullptr;
    m_withNode = nullptr;
    m_function = std::move(function);
    m_data = data;
    return true;
}

void CallFunc::update(float /*fraction*/)
{
    // The function may stop this action, which clears m_target.
    Node* const node = m_target;
    if (m_plain) {
        m_plain();
    } else if (m_withNode) {
        m_withNode(node);
    } else if (m_function) {
        // An empty function given at creation fails all three tests, so the action does nothing
        // instead of throwing std::bad_function_call.
        m_function(node, m_data);
    }
}

void CallFunc::clearForReuse()
{
    // Lets go of whatever the functions captured.
    m_plain = nullptr;
    m_withNode = nullptr;
    m_function = nullptr;
    m_data = nullptr;
    InstantAction::clearForReuse();
}

}  // namespace engine
