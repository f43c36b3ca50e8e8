#pragma once

#include "Engine/base/Geometry.h"

namespace engine {
class BitmapFontLabel;
class Node;
class Sprite;
}  // namespace engine

// The nodes of one item card, shared by the item strip and the gift strip. Children of their cell, which
// owns them through the tree; the pointers are borrowed and null only where a picture or the font was
// missing (logged at construction). Cards are 70 x 80; positions are offsets from the cell's centre.
struct stItemCardNodes
{
    // Builds the nodes on the cell around its centre.
    void Build(engine::Node& cell, const engine::Point& center);

    // The card of an item the player owns: the count, the owned mark, no coin.
    void SetOwned(int ownCount) const;
    // The card of an item the player does not own: the price with the coin.
    void SetNotOwned(int price) const;
    // The card of an item not offered: the locked card with the overlay, no label, no coin, no mark.
    void SetLocked() const;
    // The plain card frame and its label shown, for the owned and the not-owned card.
    void SetUnlockedCard() const;
    // The item's icon, the owned mark and the overlay hidden: the first step of every fill.
    void SetIcon(int iconSpriteId) const;

    engine::Sprite* m_pIcon = nullptr;
    engine::Sprite* m_pLock = nullptr;
    engine::BitmapFontLabel* m_pLabel = nullptr;
    engine::Sprite* m_pCoin = nullptr;
    engine::Sprite* m_pCard = nullptr;
    engine::Sprite* m_pOwnedMark = nullptr;

private:
    engine::Point m_center;
};
