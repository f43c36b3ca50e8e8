#pragma once

#include "Framework/CPopupCBLayer.h"

// The answer to "a newer version is needed": OK opens the app's page in the store; Cancel does nothing.
class CNotVersion_PopupDelegate : public CPopupDelegate
{
public:
    void OK() override;
};
