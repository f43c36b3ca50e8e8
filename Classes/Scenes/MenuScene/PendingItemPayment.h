#pragma once

class CTopInfoCBLayer;

// Pays for an unowned item a screen picks (pay set), or refunds it: the coins change by the price, held
// within 0 and the cap; the user data's pending spend follows what really changed, so every save until
// the item is used writes the coins back; the top bar, when given, counts the change. Saves nothing.
// Gives the coins taken (negative for a refund).
int PayPendingItem(int price, bool pay, CTopInfoCBLayer* topBar);
