#pragma once

#include <map>

class CTopInfoCBLayer;

// Pays for an unowned item a screen picks (pay set), or refunds it: the coins change by the price, held
// within 0 and the cap. A pick adds what it took to the user data's pending spend, so every save until
// the item is used writes the coins back; a take-off lowers it by the whole price (the caller pays only
// what the player can afford, so that is what the pick added), also when the cap lets less back into the
// coins. The top bar, when given, counts the change. Saves nothing. Gives the coins taken (negative for
// a refund).
int PayPendingItem(int price, bool pay, CTopInfoCBLayer* topBar);

// The item counts a screen's item strip shows as owned while the screen holds picks (the item set-up's
// equipped items, the gift shop's gift), and the payment of each pick and its undoing.
class CShownItemStock
{
public:
    // The player's stock of the items the strips show (ids 0 to 10), nothing picked.
    void Fill();
    void Clear() { m_mapCount.clear(); }
    // The count shown for an item; 0 for one not filled.
    int Get(int itemId) const;
    void Set(int itemId, int count) { m_mapCount[itemId] = count; }
    // A pick of an item (select set) or its undoing: an owned item is shown one less while picked, an
    // unowned one is paid for or refunded through PayPendingItem. Nothing for an unknown item. Gives the
    // coins taken (0 for an owned or unknown item, negative for a refund).
    int ApplyPick(int itemId, bool select, CTopInfoCBLayer* topBar);

private:
    std::map<int, int> m_mapCount;  // item id -> the count shown as owned
};
