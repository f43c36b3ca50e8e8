#include "Engine/input/KeyDispatcher.h"

namespace engine {

KeyDispatcher& KeyDispatcher::shared()
{
    static KeyDispatcher* dispatcher = new KeyDispatcher();
    return *dispatcher;
}

void KeyDispatcher::addHandler(RefCounted* owner, KeyHandler* handler)
{
    // Every key handler has the same rank: registration order alone decides.
    m_handlers.switchOn(handler, owner, 0, false);
}

void KeyDispatcher::removeHandler(const KeyHandler* handler)
{
    m_handlers.switchOff(handler);
}

bool KeyDispatcher::isRegistered(const KeyHandler* handler) const
{
    return m_handlers.isRequestedOn(handler);
}

void KeyDispatcher::backKey()
{
    dispatch(&KeyHandler::backKeyPressed, InputTrace::Event::BackKey);
}

void KeyDispatcher::menuKey()
{
    dispatch(&KeyHandler::menuKeyPressed, InputTrace::Event::MenuKey);
}

void KeyDispatcher::dispatch(void (KeyHandler::*const key)(), const InputTrace::Event event)
{
    if (!m_enabled && m_observer) {
        InputTrace told;
        told.event = event;
        told.dispatchOff = true;
        m_observer(told);
    }
    if (!m_enabled || m_handlers.isDispatching()) {
        return;
    }
    m_handlers.beginDispatch();
    m_traceTakers.clear();
    // The table keeps its shape until endDispatch(): entries removed meanwhile
    // are still here (and their owners retained), added ones are not yet.
    for (const int slot : m_handlers.order()) {
        if (!m_enabled) {
            break;
        }
        (m_handlers.entry(slot).handler->*key)();
        if (m_observer) {
            m_traceTakers.push_back(m_handlers.entry(slot).owner);
        }
    }
    if (m_observer) {
        InputTrace told;
        told.event = event;
        told.takers = m_traceTakers;
        m_observer(told);
    }
    m_handlers.endDispatch();
}

}  // namespace engine
