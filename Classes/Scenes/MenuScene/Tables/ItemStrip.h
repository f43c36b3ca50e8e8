#pragma once

#include <algorithm>

#include "Engine/base/Geometry.h"
#include "Engine/lists/ScrollView.h"
#include "Engine/lists/TableView.h"
#include "Engine/scene/Node.h"

// What the item set-up's strip and the gift shop's strip share: one window of item cards (70 x 80) that
// scrolls sideways, 260 points wide from x 30, over the screen that holds it, which both answers the
// strip's questions (its owner) and takes it out again.

inline constexpr int kItemStripZOrder = 100;

// A new strip of `count` cards (none below 0) at height `y`, asking `owner`, added to `parent`. The
// parent keeps it alive; the caller holds the pointer borrowed until RemoveOwnedList.
template <class Strip, class Owner>
Strip* AddItemStrip(engine::Node& parent, Owner* const owner, const int count, const float y)
{
    Strip* const strip = Strip::create();
    strip->m_pOwner = owner;
    strip->CreateTableView(static_cast<unsigned int>(std::max(count, 0)), {30, y}, {260, 80}, {70, 80},
                           engine::ScrollDirection::Horizontal);
    parent.addChild(strip, kItemStripZOrder);
    return strip;
}

// Takes a list that asks an owner out of its parent, the owner forgotten first so that nothing it still
// draws asks a screen that let it go; the pointer is emptied. None does nothing.
template <class List>
void RemoveOwnedList(List*& list)
{
    if (list == nullptr) {
        return;
    }
    list->m_pOwner = nullptr;
    list->removeFromParent(false);
    list = nullptr;
}

// The visible card of an item among the cards in view of `view`, or null (none in view, or no view).
template <class Card>
Card* VisibleCardOfItem(const engine::TableView* const view, const int itemId)
{
    if (view == nullptr) {
        return nullptr;
    }
    for (engine::TableViewCell* const cell : view->cellsInView()) {
        if (cell->tag() == itemId && cell->isVisible()) {
            return static_cast<Card*>(cell);
        }
    }
    return nullptr;
}
