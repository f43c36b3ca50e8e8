#pragma once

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
// effect when the dispatch ends. The dispatcher retains each handler's
// owner while it is registered.
class KeyDispatcher
{
public:
    static KeyDispatcher& shared();

    void addHandler(RefCounted* owner, KeyHandler* handler);
    void removeHandler(const KeyHandler* handler);
    bool isRegistered(const KeyHandler* handler) const;

    void backKey();
    void menuKey();

    // While off, keys are dropped (a fade is running).
    void setDispatchEnabled(bool enabled);
    bool isDispatchEnabled() const;
};

}  // namespace engine
