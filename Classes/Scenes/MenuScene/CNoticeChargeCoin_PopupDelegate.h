#pragma once

#include "Framework/CPopupCBLayer.h"

// The answer to "not enough coins": OK opens the coin shop over the screen, Cancel does nothing.
class CNoticeChargeCoin_PopupDelegate : public CPopupDelegate
{
public:
    void OK() override;
};
