#include "Engine/actions/InstantActions.h"

#include <utility>

#include "Engine/scene/Node.h"

namespace engine {

Show* Show::create()
{
    auto* action = new Show();
    action->autorelease();
    return action;
}

void Show::update(float /*fraction*/)
{
    m_target->setVisible(true);
}

Hide* Hide::create()
{
    auto* action = new Hide();
    action->autorelease();
    return action;
}

void Hide::update(float /*fraction*/)
{
    m_target->setVisible(false);
}

CallFunc* CallFunc::create(std::function<void()> function)
{
    if (!function) {
        return create(std::function<void(Node*, void*)>(), nullptr);
    }
    return create([f = std::move(function)](Node*, void*) { f(); }, nullptr);
}

CallFunc* CallFunc::create(std::function<void(Node*)> function)
{
    if (!function) {
        return create(std::function<void(Node*, void*)>(), nullptr);
    }
    return create([f = std::move(function)](Node* node, void*) { f(node); }, nullptr);
}

CallFunc* CallFunc::create(std::function<void(Node*, void*)> function, void* data)
{
    auto* action = new CallFunc();
    action->initWithFunction(std::move(function), data);
    action->autorelease();
    return action;
}

bool CallFunc::initWithFunction(std::function<void(Node*, void*)> function, void* data)
{
    m_function = std::move(function);
    m_data = data;
    return true;
}

void CallFunc::update(float /*fraction*/)
{
    // The function may stop this action, which clears m_target.
    Node* const node = m_target;
    if (m_function) {
        m_function(node, m_data);
    }
}

}  // namespace engine
