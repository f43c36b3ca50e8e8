#pragma once

#include <string>
#include <utility>

#include "Services/CSocialDelegate.h"

// The invitation's answer (key 4, one-shot): 8 the request was sent, 12 an error, 13 cancelled. Only 8
// pays: 1000 coins, the notice, the coin sound and the friend's stamp, which starts his hour of cool-down.
class CFriendInviteRequest_SocialDelegate : public CSocialDelegate
{
public:
    static constexpr int kRewardCoins = 1000;

    explicit CFriendInviteRequest_SocialDelegate(std::string socialId)
        : CSocialDelegate(true), m_strSocialID(std::move(socialId))
    {
    }

    void SocialMessage(CSocialMessage* message) override;
    bool EndsWait(int kind) const override;

private:
    std::string m_strSocialID;
};
