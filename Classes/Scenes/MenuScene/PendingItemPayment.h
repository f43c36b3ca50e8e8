#pragma once

class CTopInfoCBLayer;

// Pays for an unowned item a screen picks (pay set), or refunds it: the coins change by the price, held
// within 0 and the cap. A pick adds what it took to the user data's pending spend, so every save until
// the item is used writes the coins back; a take-off lowers it by the whole price (the caller pays only
// what the player can afford, so that is what the pick added), also when the cap lets less back into the
// coins. The top bar, when given, counts the change. Saves nothing. Gives the coins taken (negative for
// a refund).
int PayPendingItem(int price, bool pay, CTopInfoCBLayer* topBar);
