#pragma once

#include "Framework/CPopupCBLayer.h"

// The answer to the guest's question whether to log in with the social network (text 94): OK sets the
// login type to 1, unsaved (the log-in saves it), and leaves for the log-in scene, which then connects on
// its own. Cancel does nothing.
class CRequestFacebook_PopupDelegate : public CPopupDelegate
{
public:
    void OK() override;
};
