#pragma once

#include <vector>

#include "Engine/input/HandlerTable.h"
#include "Engine/input/InputTrace.h"
#include "Engine/input/Touch.h"

namespace engine {

class RefCounted;

// Delivers the Back and Menu keys to every registered handler, in the order
// in which they were registered (a layer registers when it switches its key
// input on inside the running scene, or enters it with key input on). No
// handler can swallow a key.
//
// A key goes to the handlers registered when it arrived: a handler added
// during the dispatch does not get that key; one removed during it is kept
// alive and still gets the key if its turn has not come. The changes take
// effect when the dispatch ends; a handler switched off and on again within
// one dispatch keeps its place. The dispatcher retains each handler's owner
// while it is registered.
//
// Dispatch switched off during a key (a scene replacement began) stops that
// key: the handlers whose turn has not come do not get it. A key pressed
// from inside a key handler is ignored.
class KeyDispatcher
{
public:
    static KeyDispatcher& shared();

    void addHandler(RefCounted* owner, KeyHandler* handler);
    void removeHandler(const KeyHandler* handler);
    // The state the requests so far lead to.
    bool isRegistered(const KeyHandler* handler) const;
    std::size_t handlerCount() const { return m_handlers.size(); }

    void backKey();
    void menuKey();

    // While off, keys are dropped (a fade is running).
    void setDispatchEnabled(bool enabled) { m_enabled = enabled; }
    bool isDispatchEnabled() const { return m_enabled; }

    // Told, after each key, which handlers got it; an empty observer
    // switches the trace off.
    void setObserver(InputObserver observer) { m_observer = std::move(observer); }

private:
    KeyDispatcher() = default;
    void dispatch(void (KeyHandler::*key)(), InputTrace::Event event);

    HandlerTable<KeyHandler> m_handlers;
    bool m_enabled = true;
    InputObserver m_observer;
    std::vector<RefCounted*> m_traceTakers;  // borrowed: the owners one traced key reached
};

}  // namespace engine
