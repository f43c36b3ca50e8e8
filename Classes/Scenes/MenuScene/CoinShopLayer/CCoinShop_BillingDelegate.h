#pragma once

#include "Services/CBillingManager.h"

// Tells the player that a purchase failed: text 92 for result 2, text 91 for any other failure. A success
// is told by the billing manager itself, which also credits it. Holds no pointer to the shop.
class CCoinShop_BillingDelegate : public CBillingDelegate
{
public:
    void ResponsePurchase(int result) override;
};
