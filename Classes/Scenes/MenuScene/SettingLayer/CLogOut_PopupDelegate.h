#pragma once

#include "Framework/CPopupCBLayer.h"

// The answer to the question whether to log out of the social network (text 95): OK reports the log-out,
// shows the loading overlay (text 26) and asks the social hub to log out. The overlay stays up until the
// log-out's result, which leads the menu back to the log-in scene. Cancel does nothing.
class CLogOut_PopupDelegate : public CPopupDelegate
{
public:
    void OK() override;
};
