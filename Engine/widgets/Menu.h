#pragma once

#include <initializer_list>

#include "Engine/scene/Layer.h"

namespace engine {

class MenuItem;

// A layer that holds menu items (its children) and operates them by touch.
//
// Its items are placed in the menu's own space; the menu's origin is its
// position (anchor (0, 0)). Children that are not menu items are shown and
// never touched.
//
// Touch: touch input is on from the start; while the menu is in the running
// scene it is a single-touch handler at its touch priority (-1 unless
// changed) that swallows what it claims. A new priority counts from the
// next registration (touch input off and on, or leaving and entering the
// scene). It claims a touch only when it holds none, it is enabled and
// visible through every ancestor, and the touch begins inside the content
// rectangle of an enabled, visible item (the topmost in child order when
// items overlap). That item is selected while the finger is on it and is
// activated when the touch ends on it; a touch that ends elsewhere, or is
// cancelled, activates nothing. A menu or item disabled, or an item removed,
// before the end activates nothing.
class Menu : public Layer
{
public:
    static constexpr int kDefaultTouchPriority = -1;

    static Menu* create();  // autoreleased, or null
    static Menu* create(std::initializer_list<MenuItem*> items);

    ~Menu() override;
    bool init() override;
    const char* kindName() const override { return "Menu"; }

    bool isEnabled() const { return m_enabled; }
    void setEnabled(const bool enabled) { m_enabled = enabled; }
    int touchPriority() const { return m_touchPriority; }
    // Counts from the next registration.
    void setTouchPriority(const int priority) { m_touchPriority = priority; }

    // The enabled, visible item under a world point, or null.
    MenuItem* itemAt(const Point& worldPoint) const;
    // The item a claimed touch started on, or null.
    MenuItem* trackedItem() const { return m_tracked; }

    void registerWithTouchDispatcher() override;
    void onExit() override;

    bool touchBegan(Touch& touch) override;
    void touchMoved(Touch& touch) override;
    void touchEnded(Touch& touch) override;
    void touchCancelled(Touch& touch) override;

private:
    Menu() = default;
    // Forgets the tracked item (unselected) and gives back our reference.
    MenuItem* releaseTracked();
    bool isOnTrackedItem(const Point& worldPoint) const;

    MenuItem* m_tracked = nullptr;  // retained while a claimed touch lasts
    int m_trackedTouch = 0;
    int m_touchPriority = kDefaultTouchPriority;
    bool m_enabled = true;
};

}  // namespace engine
