#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "Framework/CSingleton.h"
#include "ServerTestSupport.h"
#include "Services/CSocialDefalutMessage.h"
#include "Services/CSocialDelegate.h"
#include "Services/CSocialManager.h"
#include "Services/CSocialMessage.h"

// What the recording listeners heard, in order, as "<name>:<kind>" and "<name>:deleted".
inline std::vector<std::string>& HeardLog()
{
    static std::vector<std::string> log;
    return log;
}

// A listener that records every result it hears under its name. One-shot when `removeAfterUse`; it
// names its own answer when `answers` is not empty, else keeps the default answers. `onMessage` runs
// inside its call, after the record.
class CRecordingSocialDelegate : public CSocialDelegate
{
public:
    CRecordingSocialDelegate(std::string name, const bool removeAfterUse, std::set<int> answers = {})
        : CSocialDelegate(removeAfterUse), m_strName(std::move(name)), m_setAnswers(std::move(answers))
    {
    }
    ~CRecordingSocialDelegate() override { HeardLog().push_back(m_strName + ":deleted"); }

    void SocialMessage(CSocialMessage* const message) override
    {
        HeardLog().push_back(m_strName + ":" + std::to_string(message->m_nType));
        if (m_fnOnMessage) {
            m_fnOnMessage(*message);
        }
    }
    bool EndsWait(const int kind) const override
    {
        return m_setAnswers.empty() ? CSocialDelegate::EndsWait(kind) : m_setAnswers.contains(kind);
    }

    std::string m_strName;
    std::set<int> m_setAnswers;
    std::function<void(CSocialMessage&)> m_fnOnMessage;
};

// The server fixture (a fresh writable folder, a current scene with a reply layer, the frame loop) with
// the social hub at hand.
class SocialFixture : public ServerFixture
{
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        HeardLog().clear();
        Social();  // the hub exists from launch on
    }

    static CSocialManager* Social() { return CSingleton<CSocialManager>::GetSingleton(); }

    static void SendPlain(const int kind) { Social()->SendSocialMessage(new CSocialMessage(kind)); }
    static void RecvPlain(const int kind) { Social()->RecvSocialMessage(new CSocialMessage(kind)); }
    static void LogIn(const int type)
    {
        Social()->SendSocialMessage(new CSocialDefalutMessage(eSOCIAL_MESSAGE_LOGIN, "", "", type));
    }
};
