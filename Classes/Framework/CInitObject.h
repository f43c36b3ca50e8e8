#pragma once

// The start-up registration. The launch builds one on its stack before it requests the first scene: the
// constructor chooses the language and loads the texts, starts the services, seeds the random numbers,
// loads the sounds, fills the built-in content tables (sprite ids, the animation name, the items) and
// loads the stored data, in a fixed order. Nothing here runs twice.
class CInitObject
{
public:
    CInitObject();
    ~CInitObject() = default;
    CInitObject(const CInitObject&) = delete;
    CInitObject& operator=(const CInitObject&) = delete;

    // One item row: its record (id, kind, price in coins, icon sprite id) and, when the mode mask is not
    // 0, its content row (an item offered in the modes of the mask: 2 Blitz, 4 Bomb).
    void AddItemInfo(int id, int kind, int price, int iconSpriteId, int modeMask);
};
