#pragma once

#include <string>
#include <utility>

#include "Framework/CPopupCBLayer.h"

// The answer to the invitation question: OK sends the app request to the friend and waits for its result
// under key 4; Cancel does nothing.
class CFriendInvite_PopupDelegate : public CPopupDelegate
{
public:
    explicit CFriendInvite_PopupDelegate(std::string socialId) : m_strSocialID(std::move(socialId)) {}

    void OK() override;

private:
    std::string m_strSocialID;
};
