#pragma once

#include "Framework/CPopupCBLayer.h"

// The answer to the purchase question: OK hands the pack of the stored row to the billing manager with a
// new CCoinShop_BillingDelegate; Cancel does nothing.
class CCoinShop_PopupDelegate : public CPopupDelegate
{
public:
    explicit CCoinShop_PopupDelegate(const int rowTag) : m_nTag(rowTag) {}

    void OK() override;

    int m_nTag = 0;  // the row of the pressed buy button
};
