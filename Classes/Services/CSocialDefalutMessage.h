#pragma once

#include <string>
#include <utility>

#include "Services/CSocialMessage.h"

// A social message with an id and a text: a log-in request (value = the social type to use), an
// invitation (the friend's social id and the request text), the own profile or one friend (social id and
// name).
class CSocialDefalutMessage : public CSocialMessage
{
public:
    CSocialDefalutMessage(const int type, std::string id, std::string text, const int value = 0)
        : CSocialMessage(type), m_strID(std::move(id)), m_strText(std::move(text)), m_nValue(value)
    {
    }
    ~CSocialDefalutMessage() override;

    std::string m_strID;
    std::string m_strText;  // a name or a request text
    int m_nValue = 0;       // the social type of a log-in request; 0 otherwise
};
