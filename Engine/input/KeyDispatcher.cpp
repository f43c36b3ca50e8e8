#include "Engine/input/KeyDispatcher.h"

namespace engine {

// Placeholder bodies; the dispatch comes next.
KeyDispatcher& KeyDispatcher::shared()
{
    static KeyDispatcher* dispatcher = new KeyDispatcher();
    return *dispatcher;
}
void KeyDispatcher::addHandler(RefCounted*, KeyHandler*) {}
void KeyDispatcher::removeHandler(const KeyHandler*) {}
bool KeyDispatcher::isRegistered(const KeyHandler*) const
{
    return false;
}
void KeyDispatcher::backKey() {}
void KeyDispatcher::menuKey() {}
void KeyDispatcher::setDispatchEnabled(bool) {}
bool KeyDispatcher::isDispatchEnabled() const
{
    return true;
}

}  // namespace engine
