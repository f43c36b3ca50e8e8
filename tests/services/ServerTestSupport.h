#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "Engine/runtime/Director.h"
#include "Framework/CGameLayer.h"
#include "Framework/CGameScene.h"
#include "Framework/CSceneManager.h"
#include "Framework/CSingleton.h"
#include "Framework/GameLog.h"
#include "Services/CServerManager.h"
#include "Services/CServerMessage.h"
#include "Services/CServerParser.h"
#include "Services/CSocialManager.h"
#include "Services/CUserDataManager.h"
#include "UserDataFiles.h"

// One reply as a screen layer saw it.
struct stSeenReply
{
    std::int64_t nFrame = 0;  // the director's frame in which it arrived
    int nType = 0;
    int nState = 0;
    std::vector<std::string> vecID;    // a friend chunk's ids
    std::string strText;               // a gift message's free text
    std::optional<std::string> error;  // GetData(0)
    std::map<std::string, std::string> mapPairs;
};

// A screen layer that records every game-server reply the current scene hands it, and may act on it as a
// screen would.
class CReplyLayer : public CGameLayer
{
public:
    const char* kindName() const override { return "CReplyLayer"; }

    void ServerRecvData(const CServerMessage* message, const CServerParser* parser) override
    {
        stSeenReply seen;
        seen.nFrame = engine::Director::shared().frameCount();
        seen.nType = message->m_nType;
        seen.nState = message->m_nState;
        if (const auto* chunk = dynamic_cast<const CFriend_Message*>(message)) {
            seen.vecID = chunk->m_vecID;
        }
        if (const auto* gift = dynamic_cast<const CServerGift_Message*>(message)) {
            seen.strText = gift->m_strText;
        }
        if (const char* code = parser->GetData(eSERVER_KEY_ERROR)) {
            seen.error = code;
        }
        seen.mapPairs = parser->GetReplyPairs();
        m_vecSeen.push_back(seen);
        if (m_fnOnReply) {
            m_fnOnReply(*message, *parser);
        }
    }

    std::vector<stSeenReply> m_vecSeen;
    std::function<void(const CServerMessage&, const CServerParser&)> m_fnOnReply;
};

// Bodies that are not the reply syntax, though each holds pairs that read like a log-in's and a friend
// query's answer (id=42, fr=9,): a server that took them as pairs would hand the player id 42.
struct stJunkReply
{
    const char* name;
    std::string body;
};

inline void PrintTo(const stJunkReply& c, std::ostream* os)
{
    *os << c.name;
}

inline const std::vector<stJunkReply>& JunkReplies()
{
    static const std::vector<stJunkReply> replies = {
        {"PortalPageWithAQueryInItsScript",
         "<html><head><script>location.href=\"/login?next=%2F&id=42&fr=9,\";</script></head></html>"},
        {"PairsThenAPage", "id=42&fr=9,&lv=3,\n<html><body>Sign in</body></html>"},
        {"NoticeWithoutMarkup", "Please sign in at http://portal.example/?a=1&id=42&fr=9,"},
        {"NulInside", std::string("id=42&fr=9,\0&lv=3,", 17)},
        {"LineBreakInside", "id=42\n&fr=9,"},
        {"CarriageReturnLineBreakInside", "id=42\r\n&fr=9,\r\n"},
        {"TwoLineBreaksAtTheEnd", "id=42&fr=9,\n\n"},
        {"LoneCarriageReturnAtTheEnd", "id=42&fr=9,\r"},
        {"SpaceInAValue", "id=42&fr=9, 8,"},
        {"TabInAValue", "id=42\t&fr=9,"},
        {"ClosingBracket", "id=42&fr=9,>"},
        {"NonAsciiByte", "id=42&fr=9,\xc3\xa9"},
        {"KeyWithAQuestionMark", "?id=42&fr=9,"},
        {"KeyWithADot", "page.id=1&id=42&fr=9,"},
        {"KeyWithASlash", "/x?a=1&id=42&fr=9,"},
        {"FakeServerGarbage", "<<#garbage~reply%%\x01\x7f\xfe\xff>>id=42&fr=9,"},
    };
    return replies;
}

// A fresh writable folder, a current scene holding one reply layer, and the frame loop.
class ServerFixture : public UserDataFiles
{
protected:
    static constexpr float kFrameSeconds = 1.0f / 60.0f;

    void SetUp() override
    {
        UserDataFiles::SetUp();
        m_pScene = new CGameScene();
        m_pLayer = new CReplyLayer();
        m_pScene->addChild(m_pLayer);
        m_pLayer->release();  // the scene holds it
        CSingleton<CSceneManager>::GetSingleton()->m_pCurScene = m_pScene;
    }

    void TearDown() override
    {
        CSingleton<CSceneManager>::GetSingleton()->m_pCurScene = nullptr;
        m_pScene->release();
        SetGameLogSink(nullptr);
        UserDataFiles::TearDown();
    }

    static CServerManager* Server() { return CSingleton<CServerManager>::GetSingleton(); }
    static CUserDataManager* User() { return CSingleton<CUserDataManager>::GetSingleton(); }

    static void Frames(const int count)
    {
        for (int i = 0; i < count; ++i) {
            engine::Director::shared().stepFrame(kFrameSeconds);
        }
    }

    // Play friends "<prefix><n>" for each n, with the server id "s<n>" when `withServerIds`, else "0".
    static void AddPlayFriends(const std::vector<int>& numbers, const bool withServerIds,
                               const std::string& prefix = "f")
    {
        for (const int n : numbers) {
            CUserDataManager::stUserInfo info;
            info.strFBID = prefix + std::to_string(n);
            User()->AddPlayFriendInfo(info);
            if (withServerIds) {
                User()->GetPlayFriendInfoAtFBID(info.strFBID)->strDBID = "s" + std::to_string(n);
            }
        }
    }

    static std::vector<int> Range(const int count)
    {
        std::vector<int> numbers;
        for (int n = 0; n < count; ++n) {
            numbers.push_back(n);
        }
        return numbers;
    }

    // Every GameLog line since CaptureLog().
    static std::vector<std::string>& LogLines()
    {
        static std::vector<std::string> lines;
        return lines;
    }
    static void CaptureLog()
    {
        LogLines().clear();
        SetGameLogSink([](const char*, const char* message) { LogLines().emplace_back(message); });
    }
    static bool LogHolds(const std::string& text)
    {
        for (const std::string& line : LogLines()) {
            if (line.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    CGameScene* m_pScene = nullptr;   // owned: one reference
    CReplyLayer* m_pLayer = nullptr;  // borrowed: the scene holds it
};
