#include "Engine/widgets/MenuItem.h"

namespace engine {

MenuItem::MenuItem()
{
    setAnchorPoint({0.5f, 0.5f});
}

void MenuItem::setEnabled(const bool enabled)
{
    m_enabled = enabled;
}

void MenuItem::selected()
{
    m_selected = true;
}

void MenuItem::unselected()
{
    m_selected = false;
}

void MenuItem::activate()
{
    if (!m_enabled || !m_handler) {
        return;
    }
    // A copy: the handler may replace itself, remove this item's layer or
    // drop the last reference to its own target.
    const MenuHandler handler = m_handler;
    const ScopedRetain keepSelf(this);
    const ScopedRetain keepTarget(handler.target);
    handler.function(this);
}

bool MenuItem::containsWorldPoint(const Point& worldPoint) const
{
    return Rect(Point(), contentSize()).containsPoint(convertToNodeSpace(worldPoint));
}

}  // namespace engine
