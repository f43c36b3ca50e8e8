#pragma once

#include <string>

#include "Services/CSocialMessage.h"

// A post on the player's own feed (kind 9) or on a friend's (kind 10, which alone reads the friend id).
// The screens that post fill the texts.
class CSocialFeedMessage : public CSocialMessage
{
public:
    explicit CSocialFeedMessage(const int type) : CSocialMessage(type) {}
    ~CSocialFeedMessage() override;

    std::string m_strFriendID;
    std::string m_strTitle;
    std::string m_strDescription;
    std::string m_strCaption;
    std::string m_strLink;
    std::string m_strPicture;
};
