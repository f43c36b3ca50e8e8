#pragma once

#include "Engine/scene/Node.h"
#include "Engine/scenefile/SceneFileInterfaces.h"

namespace engine {

// One entry of a menu: an area (its content rectangle) that a menu can
// select while a finger is on it and activate when the finger is lifted on
// it. Anchored at its centre.
//
// activate() runs the handler with references to the item and to the
// handler's target held until it returns, so a handler that removes the
// item's layer and drops its last reference runs to its end on live
// objects. A disabled item is never activated.
class MenuItem : public Node
{
public:
    MenuItem();
    const char* kindName() const override { return "MenuItem"; }

    bool isEnabled() const { return m_enabled; }
    virtual void setEnabled(bool enabled);
    bool isSelected() const { return m_selected; }
    // The finger is on the item / has left it.
    virtual void selected();
    virtual void unselected();

    const MenuHandler& handler() const { return m_handler; }
    void setHandler(MenuHandler handler) { m_handler = std::move(handler); }
    // Calls the handler with this item as the sender, when enabled.
    void activate();

    // True when the world point lies inside the content rectangle (edges
    // included).
    bool containsWorldPoint(const Point& worldPoint) const;

private:
    MenuHandler m_handler;
    bool m_enabled = true;
    bool m_selected = false;
};

}  // namespace engine
