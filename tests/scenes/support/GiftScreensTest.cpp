/*
 * Builds a repeatable player and clock for the gift screens, then offers shortcuts for acting on
 * them. SetUp runs in a fixed order: base fixture, clock, player record, item contents, tournament
 * time, and last the log-in request whose Java calls are wiped. Tests then enter the menu, feed in
 * social results or server replies, and inspect table cells, sent bodies and the saved record.
 */
#include "scenes/support/GiftScreensTest.h"

#include <ctime>

#include "Engine/lists/TableView.h"
#include "Framework/CGameScene.h"
#include "Framework/CSceneManager.h"
#include "Framework/CSingleton.h"
#include "Framework/GameClock.h"
#include "Scenes/MenuScene/CMenuScene.h"
#include "Services/CAnalyticsManager.h"
#include "Services/CContentManager.h"
#include "Services/CServerParser.h"
#include "Services/CSocialDefalutMessage.h"
#include "Services/CSocialManager.h"
#include "Services/CTourManager.h"
#include "Services/CUserDataManager.h"
#include "services/JavaCallRecord.h"

namespace screens_test {

// Static so that the clock lambda, which captures nothing, can read it. A test may move it to let
// time pass; SetUp puts it back to kNow.
std::int64_t GiftScreensTest::s_now = GiftScreensTest::kNow;

void GiftScreensTest::SetUp()
{
    FrontEndTest::SetUp();
    s_now = kNow;
    stGameClock clock;
    clock.fnNowSeconds = [] { return s_now; };
    clock.fnLocalTime = [](const std::int64_t seconds) {
        const std::time_t time = static_cast<std::time_t>(seconds);
        std::tm out{};
        // Local time is computed as UTC, so the test machine's time zone cannot shift the day.
        gmtime_r(&time, &out);
        return out;
    };
    SetGameClock(clock);

    // Called after the clock is set, because it marks the current date as taken.
    TakeTodaysCoins();
    CUserDataManager* const user = User();
    user->m_bFacebookLoginReward = true;
    user->m_MyInfo.strDBID = "55";
    user->m_nCoin = 500;
    // Item ids start at 1 and the last one is included, so each has an explicit count of 0.
    for (int id = 1; id <= CUserDataManager::ITEM_ID_COUNT; ++id) {
        user->m_mapItemCount[id] = 0;
    }
    // The content rows of the start-up: item id and the modes that offer it.
    constexpr int kRows[][2] = {{3, 6}, {1, 2}, {2, 2},  {6, 6}, {8, 4},
                                {9, 4}, {7, 2}, {10, 4}, {5, 2}, {4, 2}};
    for (const auto& row : kRows) {
        CSingleton<CContentManager>::GetSingleton()->AddContenctInfo(CContentManager::eCONTENT_TYPE_ITEM,
                                                                     row[0], row[1]);
    }
    CSingleton<CAnalyticsManager>::GetSingleton()->Start();
    // A day of the tournament left: the main menu counts down instead of checking the tournament behind
    // the loading overlay, which would take the taps.
    CSingleton<CTourManager>::GetSingleton()->SetTourLeftTime(86400);

    // The network back-end, as a log-in request makes it; its result never comes.
    Hub()->SendSocialMessage(new CSocialDefalutMessage(eSOCIAL_MESSAGE_LOGIN, "", "", eSOCIAL_TYPE_FACEBOOK));
    Step();
    // Wipes the calls made by the log-in above, so a test sees only what it causes itself.
    java_calls::Bridge().clearRecord();
}

void GiftScreensTest::TearDown()
{
    SetGameClock({});
    FrontEndTest::TearDown();
}

void GiftScreensTest::AddPlayFriend(const std::string& socialId, const std::string& name,
                                    const std::string& serverId, const int level)
{
    CUserDataManager::stUserInfo info;
    info.strFBID = socialId;
    info.strName = name;
    info.nLevel = level;
    User()->AddPlayFriendInfo(info);
    // The server id is written into the stored entry, found again by its social id. The add must
    // therefore come first, as the lookup result is dereferenced at once.
    User()->GetPlayFriendInfoAtFBID(socialId)->strDBID = serverId;
}

CMenuScene* GiftScreensTest::EnterMenu()
{
    auto* const menu = dynamic_cast<CMenuScene*>(EnterScene(CSceneManager::eSCENE_ID_MENU));
    // A failed check does not stop the test, so a caller may still get null back.
    EXPECT_NE(menu, nullptr);
    return menu;
}

void GiftScreensTest::SocialResult(const int kind)
{
    Hub()->RecvSocialMessage(new CSocialMessage(kind));
    Step();
}

std::vector<std::string> GiftScreensTest::JavaCalls(const std::string& method)
{
    return java_calls::ArgumentsOf(method);
}

std::vector<std::string> GiftScreensTest::Bodies(const std::string& command) const
{
    std::vector<std::string> bodies;
    for (const auto& request : m_http.received()) {
        if (request.command == command) {
            bodies.push_back(request.body);
        }
    }
    return bodies;
}

void GiftScreensTest::TapPopupCancel()
{
    Step(30);
    // Cancel mirrors the question's OK around x 160: 160 - 65 = 95 and 160 + 65 = 225. Unlike
    // TapPopupOK(), nothing checks that a popup is there.
    Tap({225, 165});
}

void GiftScreensTest::Reply(const CServerMessage& message, const std::string& text)
{
    // The parser lives only for this call, and the HTTP client is bypassed, so received() gains no
    // request from the reply itself. A scene must already be running.
    CServerParser parser;
    parser.ParsingData(text);
    CurrentScene()->ServerRecvData(&message, &parser);
}

namespace {

engine::TableView* TableOf(const engine::Node* const list)
{
    if (list == nullptr) {
        return nullptr;
    }
    // Only direct children are searched, and the first table view wins.
    for (engine::Node* const child : list->children()) {
        if (auto* const view = dynamic_cast<engine::TableView*>(child)) {
            return view;
        }
    }
    return nullptr;
}

}  // namespace

engine::TableViewCell* GiftScreensTest::CellAt(const engine::Node* const list, const int index)
{
    engine::TableView* const view = TableOf(list);
    // The index must not be negative: -1 would turn into the largest unsigned value.
    return view != nullptr ? view->cellAtIndex(static_cast<unsigned int>(index)) : nullptr;
}

unsigned int GiftScreensTest::CellCount(const engine::Node* const list)
{
    engine::TableView* const view = TableOf(list);
    return view != nullptr ? view->cellCount() : 0;
}

int GiftScreensTest::SavedCoins()
{
    // A second manager loads the record under the same save name, so the result comes from storage
    // and not from the live user. A coin change that has not been saved does not show.
    CUserDataManager fresh;
    fresh.m_strSaveName = User()->m_strSaveName;
    fresh.LoadUserData();
    return fresh.m_nCoin;
}

}  // namespace screens_test
