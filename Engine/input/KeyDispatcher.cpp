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
    dispatch(&KeyHandler::backKeyPressed);
}

void KeyDispatcher::menuKey()
{
    dispatch(&KeyHandler::menuKeyPressed);
}

void KeyDispatcher::dispatch(void (KeyHandler::*const key)())
{
    if (!m_enabled || m_handlers.isDispatching()) {
        return;
    }
    m_handlers.beginDispatch();
    // The table keeps its shape until endDispatch(): entries removed meanwhile
    // are still here (and their owners retained), added ones are not yet.
    for (const int slot : m_handlers.order()) {
        if (!m_enabled) {
            break;
        }
        (m_handlers.entry(slot).handler->*key)();
    }
    m_handlers.endDispatch();
}

}  // namespace engine
