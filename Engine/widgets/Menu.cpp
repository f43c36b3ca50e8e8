/*
 * Turns a touch into the selection and activation of one child item. touchBegan picks the item
 * with itemAt, retains it and notes the touch's id; touchMoved switches its selection as the
 * finger leaves and returns; touchEnded, touchCancelled or onExit finishes through releaseTracked.
 * While m_tracked is set the menu owns one reference to it, and the caller of releaseTracked takes
 * that reference over and must release it.
 */
#include "Engine/widgets/Menu.h"

#include "Engine/input/TouchDispatcher.h"
#include "Engine/widgets/MenuItem.h"

namespace engine {

Menu* Menu::create()
{
    auto* menu = new Menu();
    if (!menu->init()) {
        delete menu;
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

Menu* Menu::create(const std::initializer_list<MenuItem*> items)
{
    Menu* menu = create();
    if (menu != nullptr) {
        for (MenuItem* item : items) {
            if (item != nullptr) {
                menu->addChild(item);
            }
        }
    }
    return menu;
}

Menu::~Menu()
{
    if (m_tracked != nullptr) {
        m_tracked->release();
    }
}

bool Menu::init()
{
    if (!Layer::init()) {
        return false;
    }
    setTouchEnabled(true);
    return true;
}

MenuItem* Menu::itemAt(const Point& worldPoint) const
{
    const std::vector<Node*>& items = children();
    // Walks from the last child to the first, so the later of two overlapping items wins. A hidden
    // or disabled item is passed over and does not shield the one beneath it.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        auto* const item = dynamic_cast<MenuItem*>(*it);
        if (item != nullptr && item->isVisible() && item->isEnabled() &&
            item->containsWorldPoint(worldPoint)) {
            return item;
        }
    }
    return nullptr;
}

void Menu::registerWithTouchDispatcher()
{
    TouchDispatcher::shared().addTargetedHandler(this, this, m_touchPriority, true);
}

void Menu::onExit()
{
    if (MenuItem* const item = releaseTracked()) {
        item->release();
    }
    Layer::onExit();
}

MenuItem* Menu::releaseTracked()
{
    MenuItem* const item = m_tracked;
    m_tracked = nullptr;
    if (item != nullptr) {
        item->unselected();
    }
    return item;
}

bool Menu::isOnTrackedItem(const Point& worldPoint) const
{
    // The parent test matters because our reference keeps an item alive even after it has been
    // taken out of the menu.
    return m_tracked != nullptr && m_tracked->parent() == this && m_tracked->isVisible() &&
           m_tracked->isEnabled() && m_tracked->containsWorldPoint(worldPoint);
}

bool Menu::touchBegan(Touch& touch)
{
    if (m_tracked != nullptr || !m_enabled || !isRunning() || !isVisibleInTree()) {
        return false;
    }
    MenuItem* const item = itemAt(touch.location());
    if (item == nullptr) {
        return false;
    }
    item->retain();
    m_tracked = item;
    m_trackedTouch = touch.id();
    item->selected();
    return true;
}

void Menu::touchMoved(Touch& touch)
{
    // m_trackedTouch keeps its old value after a touch, so it means something only while m_tracked
    // is set.
    if (m_tracked == nullptr || touch.id() != m_trackedTouch) {
        return;
    }
    const bool on = isOnTrackedItem(touch.location());
    if (on && !m_tracked->isSelected()) {
        m_tracked->selected();
    } else if (!on && m_tracked->isSelected()) {
        m_tracked->unselected();
    }
}

void Menu::touchEnded(Touch& touch)
{
    if (m_tracked == nullptr || touch.id() != m_trackedTouch) {
        return;
    }
    // Decided first, because releaseTracked clears m_tracked, which the test reads. Tracking is
    // over before the handler runs, so a handler that makes the menu exit finds nothing to release
    // a second time; the local reference keeps the item until the last line.
    const bool activates = m_enabled && isOnTrackedItem(touch.location());
    MenuItem* const item = releaseTracked();
    if (activates) {
        item->activate();
    }
    item->release();
}

void Menu::touchCancelled(Touch& touch)
{
    if (m_tracked == nullptr || touch.id() != m_trackedTouch) {
        return;
    }
    releaseTracked()->release();
}

}  // namespace engine
