/*
 * Sends the game's queued messages to a fake server process and checks both what the server
 * recorded and what the game stored from the replies. The layer keeps each reply in m_vecSeen and
 * passes it to LoginScreenReply, which carries the log-in on until m_bLoggedIn or m_bLoginFailed
 * is set. Replies arrive while frames are stepped, so the tests wait through WaitFor. The
 * "_control/" addresses seed and inspect the server by plain requests, apart from the game's own
 * queue.
 */
#include <cjson/cJSON.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "Engine/net/CurlHttpClient.h"
#include "FakeGameServerProcess.h"
#include "ServerTestSupport.h"
#include "Services/CGiftManager.h"
#include "Services/CServiceSettings.h"
#include "Services/CTourManager.h"

// The game against the fake game server on loopback, through the real HTTP client. The tests play the
// parts of the log-in screen and the social hub: they set the own social id and the play friends, queue
// the log-in and the automatic friend queries as the log-in screen does, and answer "nonID" as it does.

namespace {

std::string StringItem(const cJSON* object, const char* name)
{
    // A missing object, a missing member and one that is no text all give the marker, so a
    // comparison fails with a readable value instead of reading through null.
    const cJSON* item = cJSON_GetObjectItemCaseSensitive(object, name);
    return cJSON_IsString(item) ? item->valuestring : "<missing>";
}

int CountOf(const std::string& text, const std::string& piece)
{
    int count = 0;
    // Each search starts one character after the last hit: "fr=1&fr=2" holds "fr=" twice.
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) {
        ++count;
    }
    return count;
}

// "f000" to "f119": the friends' social ids, whose byte order is their number order.
std::string FriendSocialId(const int n)
{
    std::string digits = std::to_string(n);
    // Pads to three digits: 7 becomes "f007". The min keeps the unsigned subtraction from wrapping
    // for longer numbers, so 1000 would give "f1000".
    return "f" + std::string(3 - std::min<std::size_t>(3, digits.size()), '0') + digits;
}

// A request as the fake server recorded it.
struct stReceived
{
    std::string strCommand;
    std::string strBody;
};

class ServerEndToEnd : public ServerFixture
{
protected:
    // Real time for one wait, far above the client's time-out of 0.4 s, so that several requests
    // in a row fit in.
    static constexpr double kPatienceSeconds = 20.0;

    void SetUp() override
    {
        ServerFixture::SetUp();
        // A short week: the clock starts 100 s into week 0.
        m_server = std::make_unique<FakeGameServerProcess>(
            std::vector<std::string>{"--week-seconds", "1000", "--clock", "100"});
        m_http = std::make_unique<engine::CurlHttpClient>();
        // Short, because one server mode never answers and its test has to sit the time-out out.
        m_http->setTimeoutSeconds(0.4);
        // The shared client is a plain pointer to the object m_http owns, so it has to be taken
        // back before m_http goes.
        engine::HttpClient::setShared(m_http.get());
        ASSERT_TRUE(CSingleton<CServiceSettings>::GetSingleton()->SetServerUrl(m_server->baseUrl()));
        CSingleton<CSocialManager>::GetSingleton()->m_nSocialType = eSOCIAL_TYPE_FACEBOOK;
        m_pLayer->m_fnOnReply = [this](const CServerMessage& message, const CServerParser& parser) {
            LoginScreenReply(message, parser);
        };
    }

    void TearDown() override
    {
        // The reverse of the set-up: first nobody can reach the client any more, then the client
        // goes, and then the server it talked to.
        engine::HttpClient::setShared(nullptr);
        m_http.reset();
        m_server.reset();
        ServerFixture::TearDown();
    }

    // Text that does not parse gives a null Json.
    static Json ParseJson(const std::string& text) { return Json(cJSON_Parse(text.c_str())); }

    // ---- The log-in screen's part -------------------------------------------------------------------------

    static void ServerLogin()
    {
        const CUserDataManager::stUserInfo& own = User()->m_MyInfo;
        // A known server id logs in with first=0, otherwise the social id goes out with first=1.
        // The guest test sees both: "id=0&first=0", then "id=fb:new/1&first=1".
        Server()->SendMessage(own.strDBID.empty() ? new CLogin_Message(own.strFBID, 1)
                                                  : new CLogin_Message(own.strDBID, 0));
        // Queued without waiting for the log-in's answer. The order matters: the score queries
        // name friends by the server ids that the first of these three brings in.
        Server()->SendMessage(new CServerMessage(eMESSAGE_FRIEND_DBID_AUTO));
        Server()->SendMessage(new CServerMessage(eMESSAGE_FRIEND_BOMB_BEST_SCORE_AUTO));
        Server()->SendMessage(new CServerMessage(eMESSAGE_FRIEND_ITEM_BEST_SCORE_AUTO));
    }

    void LoginScreenReply(const CServerMessage& message, const CServerParser& parser)
    {
        // Tests that send their own messages switch this off, so that replies do not start further
        // requests.
        if (!m_bPlayLoginScreen) {
            return;
        }
        if (const char* const error = parser.GetData(eSERVER_KEY_ERROR)) {
            // Comes before the retry: the friend queries still waiting belong to the failed
            // log-in, and ServerLogin queues them anew.
            Server()->RemoveAllSendMessage();
            if (error == CServerManager::ERROR_NONID) {
                // With an empty server id ServerLogin takes the social id. Saving at once keeps
                // the rejected id from coming back out of the file.
                User()->m_MyInfo.strDBID.clear();
                User()->SaveUserData();
                ServerLogin();
            } else {
                m_bLoginFailed = true;
            }
            return;
        }
        // A friend query may be split into chunks with a reply each. Only the reply to the last
        // one moves the log-in on.
        const bool last = message.m_nState == CServerMessage::STATE_LAST_CHUNK;
        // The item scores are the last of the three automatic queries, so their last chunk ends
        // the log-in unless a week has ended.
        if (message.m_nType == eMESSAGE_FRIEND_ITEM_BEST_SCORE && last) {
            if (!CSingleton<CTourManager>::GetSingleton()->m_bTourEnd) {
                m_bLoggedIn = true;
            } else {
                // After an ended week the previous week's scores are needed as well. The log-in is
                // then over with the last chunk of the item query, which is queued second.
                Server()->SendMessage(new CServerMessage(eMESSAGE_FRIEND_PRE_BOMB_BEST_SCORE_AUTO));
                Server()->SendMessage(new CServerMessage(eMESSAGE_FRIEND_PRE_ITEM_BEST_SCORE_AUTO));
            }
        } else if (message.m_nType == eMESSAGE_FRIEND_PRE_ITEM_BEST_SCORE && last) {
            m_bLoggedIn = true;
        }
    }

    void LogInAndWait()
    {
        ServerLogin();
        // Waits for either outcome, so a failed log-in is told at once and not after the full 20
        // seconds.
        ASSERT_TRUE(WaitFor([this] { return m_bLoggedIn || m_bLoginFailed; })) << "the log-in never ended";
        ASSERT_TRUE(m_bLoggedIn) << "the log-in failed";
    }

    // ---- Frames and the fake server ----------------------------------------------------------------------

    // Steps frames until the condition holds, giving the client's worker a moment between frames.
    static bool WaitFor(const std::function<bool()>& condition)
    {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::duration<double>(kPatienceSeconds);
        // The condition is tested before the first frame, so one that already holds steps none.
        while (!condition()) {
            if (std::chrono::steady_clock::now() > limit) {
                return false;
            }
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    bool WaitForReplies(const std::size_t count)
    {
        // The count covers all replies since the test began, not new ones, so successive waits in
        // a test count upward.
        return WaitFor([this, count] { return m_pLayer->m_vecSeen.size() >= count; });
    }

    std::string Control(const std::string& what, const std::string& body) const
    {
        const PlainHttpResult result = plainPost(m_server->baseUrl() + "_control/" + what, body);
        // EXPECT and not ASSERT, because ASSERT needs a function that returns void.
        EXPECT_EQ(result.status, 200) << what << " " << body;
        return result.body;
    }

    // Creates or changes a player on the server; gives its server id.
    std::string SeedPlayer(const std::string& pairs) const
    {
        const std::string reply = Control("player", pairs);
        // A reply "id=17" gives "17". Anything else gives an empty id.
        return reply.rfind("id=", 0) == 0 ? reply.substr(3) : std::string();
    }

    std::vector<stReceived> Received() const
    {
        std::vector<stReceived> received;
        const Json log = ParseJson(plainGet(m_server->baseUrl() + "_control/log").body);
        const cJSON* entry = nullptr;
        // A log that did not parse is null, and the loop then runs zero times.
        cJSON_ArrayForEach(entry, log.get())
        {
            received.push_back({StringItem(entry, "command"), StringItem(entry, "body")});
        }
        return received;
    }

    std::vector<std::string> ReceivedCommands() const
    {
        std::vector<std::string> commands;
        for (const stReceived& request : Received()) {
            commands.push_back(request.strCommand);
        }
        return commands;
    }

    // The server's record of a player, by server id.
    Json ServerPlayer(const std::string& serverId) const
    {
        const Json state = ParseJson(plainGet(m_server->baseUrl() + "_control/state").body);
        const cJSON* players = cJSON_GetObjectItemCaseSensitive(state.get(), "players");
        const cJSON* entry = nullptr;
        cJSON_ArrayForEach(entry, players)
        {
            if (StringItem(entry, "id") == serverId) {
                // The entry belongs to the parsed state, which is freed on return, so the caller
                // gets a deep copy.
                return Json(cJSON_Duplicate(entry, true));
            }
        }
        return Json();
    }

    static double NumberItem(const cJSON* object, const char* name)
    {
        const cJSON* item = cJSON_GetObjectItemCaseSensitive(object, name);
        // A value no test expects, so a missing member stays distinct from -1, which stands for no
        // score.
        return cJSON_IsNumber(item) ? item->valuedouble : -12345.0;
    }

    std::unique_ptr<FakeGameServerProcess> m_server;
    std::unique_ptr<engine::CurlHttpClient> m_http;
    // These flags are read and set in LoginScreenReply, and LogInAndWait waits on the two below.
    bool m_bPlayLoginScreen = true;
    bool m_bLoggedIn = false;
    bool m_bLoginFailed = false;
};

// A guest who played before connects the social network: the guest record's server id "0" is unknown to
// the server, so the log-in goes again by the social id; the reply's new id moves the files to the save
// name of the social id, which takes over the guest's record.
TEST_F(ServerEndToEnd, FromAGuestRecordTheLogInRetriesBySocialIdAndTakesTheGuestRecordOver)
{
    // Only fr1 and fr2 get accounts; fr3 joins the friend list below and is unknown to the server.
    // fr2 has no "bs", which later reads as -1.
    const std::string friendOne = SeedPlayer("social=fr1&lv=5&bs=300&bb=100");
    const std::string friendTwo = SeedPlayer("social=fr2&lv=7&bb=50");
    CUserDataManager* const user = User();
    user->m_strSaveName = CUserDataManager::GUEST_NAME;
    user->m_nCoin = 1234;
    user->SaveUserFile();
    user->SaveUserData();
    // The guest file must hold a record now, or its size of 0 at the end would prove nothing.
    ASSERT_GT(SizeOf("Guest.u2"), 10u);

    const std::string socialId = "fb:new/1";  // needs the safe-name mapping to be a file name
    user->m_MyInfo.strFBID = socialId;
    user->m_nFacebookLogin = 1;
    AddPlayFriends({1, 2, 3}, false, "fr");

    LogInAndWait();

    const std::vector<stReceived> received = Received();
    // Two log-ins but each friend query just once: the queries queued with the first log-in were
    // dropped when its error came.
    ASSERT_EQ(received.size(), 5u);
    EXPECT_EQ(received[0].strCommand, "login_user");
    EXPECT_EQ(received[0].strBody, "id=0&first=0&ver=202");
    EXPECT_EQ(received[1].strCommand, "login_user");
    EXPECT_EQ(received[1].strBody, "id=fb:new/1&first=1&ver=202");
    EXPECT_EQ(received[2].strCommand, "get_fr_dbid");
    EXPECT_EQ(received[2].strBody, "fr=fr1&fr=fr2&fr=fr3");
    EXPECT_EQ(received[3].strCommand, "get_fr_Bombbestscore");
    // fr3 is missing here because the reply to the id query had no server id for it.
    EXPECT_EQ(received[3].strBody, "fr=" + friendOne + "&fr=" + friendTwo);
    EXPECT_EQ(received[4].strCommand, "get_fr_bestscore");
    EXPECT_EQ(received[4].strBody, "fr=" + friendOne + "&fr=" + friendTwo);
    ASSERT_FALSE(m_pLayer->m_vecSeen.empty());
    EXPECT_EQ(m_pLayer->m_vecSeen[0].error.value_or(""), "nonID");

    // The files moved to the mapped save name, and the guest's record came along.
    const std::string saveName = CUserDataManager::GetSaveNameOfSocialId(socialId);
    EXPECT_EQ(user->m_strSaveName, saveName);
    const std::string userFile = ReadBytes(SavePath("user"));
    // The name in the "user" file ends at a zero byte, so what follows it is cut off before
    // comparing.
    EXPECT_EQ(userFile.substr(0, userFile.find('\0')), saveName);
    EXPECT_NE(user->m_MyInfo.strDBID, "");
    EXPECT_NE(user->m_MyInfo.strDBID, "0");
    const Json self = ServerPlayer(user->m_MyInfo.strDBID);
    ASSERT_NE(self, nullptr);
    EXPECT_EQ(StringItem(self.get(), "social"), socialId);
    EXPECT_EQ(user->m_nCoin, 1234);
    const Json record = ReadScrambled(saveName + ".u2");
    EXPECT_EQ(Number(record.get(), "Coin"), 1234);
    EXPECT_EQ(String(record.get(), "DBID"), user->m_MyInfo.strDBID);
    EXPECT_EQ(SizeOf("Guest.u2"), 0u) << "the guest record was taken over once";

    // The friend without an account is gone; the others carry the server's values.
    EXPECT_EQ(user->GetPlayFriendInfoAtFBID("fr3"), nullptr);
    const CUserDataManager::stUserInfo* const one = user->GetPlayFriendInfoAtFBID("fr1");
    const CUserDataManager::stUserInfo* const two = user->GetPlayFriendInfoAtFBID("fr2");
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(one->strDBID, friendOne);
    EXPECT_EQ(one->nItemWeekBestScore, 300);
    EXPECT_EQ(one->nBombWeekBestScore, 100);
    EXPECT_EQ(one->nTotal, 400);
    EXPECT_EQ(one->nLevel, 5);
    EXPECT_EQ(two->nItemWeekBestScore, -1);
    EXPECT_EQ(two->nBombWeekBestScore, 50);
    // The missing item score of -1 counts as nothing: the total is 50, not 49.
    EXPECT_EQ(two->nTotal, 50);
    EXPECT_EQ(two->nLevel, 7);
    EXPECT_TRUE(Exists(saveName + ".f"));
}

// A returning player whose week ended while away: 120 friends, 30 of them known already, so the server-id
// query goes out in chunks of 50 and 40 and every score query in chunks of 50, 50 and 20, ending with the
// previous week's tournament table.
TEST_F(ServerEndToEnd, AReturningPlayerWithAHundredTwentyFriendsAfterAnEndedWeek)
{
    const std::string own = SeedPlayer("social=fb_me&lv=20&bs=900");
    // Moves the clock from 100 to 1100, into week 1 of 1000 s. The player's 900 was set before and
    // becomes last week's score, while the friends are seeded afterwards, so their "bs" and "bb"
    // belong to the new week.
    Control("clock", "advance=1000");
    std::map<std::string, std::string> serverIds;  // social id -> server id
    for (int n = 0; n < 120; ++n) {
        const std::string social = FriendSocialId(n);
        serverIds[social] =
            SeedPlayer("social=" + social + "&lv=" + std::to_string(n % 99 + 1) +
                       "&bs=" + std::to_string(n * 10) + "&bb=" + std::to_string(n) +
                       "&pre_bs=" + std::to_string(1000 + n) + "&pre_bb=" + std::to_string(2000 + n));
    }
    CUserDataManager* const user = User();
    user->m_strSaveName = "fb_me";
    user->m_MyInfo.strFBID = "fb_me";
    user->m_MyInfo.strDBID = own;
    // Real scores, so that their reset to -1 by the ended week can be seen.
    user->m_MyInfo.nItemWeekBestScore = 500;
    user->m_MyInfo.nBombWeekBestScore = 600;
    user->m_nCoin = 800;
    user->SaveUserFile();
    user->SaveUserData();
    for (int n = 0; n < 120; ++n) {
        const std::string social = FriendSocialId(n);
        CUserDataManager::stUserInfo info;
        info.strFBID = social;
        user->AddPlayFriendInfo(info);
        // Friends f000 to f029 already have their server ids, which leaves 90 to ask for: one
        // chunk of 50 and one of 40.
        if (n < 30) {
            user->GetPlayFriendInfoAtFBID(social)->strDBID = serverIds[social];
        }
    }

    LogInAndWait();

    const std::vector<std::string> expected{
        "login_user",
        "get_fr_dbid",
        "get_fr_dbid",
        "get_fr_Bombbestscore",
        "get_fr_Bombbestscore",
        "get_fr_Bombbestscore",
        "get_fr_bestscore",
        "get_fr_bestscore",
        "get_fr_bestscore",
        "get_fr_pre_Bombbestscore",
        "get_fr_pre_Bombbestscore",
        "get_fr_pre_Bombbestscore",
        "get_fr_pre_bestscore",
        "get_fr_pre_bestscore",
        "get_fr_pre_bestscore",
    };
    const std::vector<stReceived> received = Received();
    ASSERT_EQ(ReceivedCommands(), expected);
    EXPECT_EQ(received[0].strBody, "id=" + own + "&first=0&ver=202");
    // Friends named in each request, by its place in the list above. The 0 is the log-in, which
    // names none.
    const std::vector<int> chunkSizes{0, 50, 40, 50, 50, 20, 50, 50, 20, 50, 50, 20, 50, 50, 20};
    for (std::size_t i = 1; i < received.size(); ++i) {
        EXPECT_EQ(CountOf(received[i].strBody, "fr="), chunkSizes[i]) << "request " << i;
    }
    // f000 to f029 are known, so the first id asked for is f030.
    EXPECT_EQ(received[1].strBody.substr(0, 12), "fr=f030&fr=f") << "the unknown friends in social-id order";
    EXPECT_EQ(received[3].strBody.substr(0, 3 + serverIds["f000"].size()), "fr=" + serverIds["f000"]);

    EXPECT_EQ(user->m_strSaveName, "fb_me") << "the stored id: no switch";
    EXPECT_EQ(user->m_nCoin, 800);
    CTourManager* const tour = CSingleton<CTourManager>::GetSingleton();
    EXPECT_TRUE(tour->m_bTourEnd);
    EXPECT_EQ(user->m_MyInfo.nItemWeekBestScore, -1) << "an ended week resets the own bests";
    EXPECT_EQ(user->m_MyInfo.nBombWeekBestScore, -1);

    ASSERT_EQ(user->m_mapPlayFriend.size(), 120u);
    for (int n = 0; n < 120; ++n) {
        const std::string social = FriendSocialId(n);
        const CUserDataManager::stUserInfo* const info = user->GetPlayFriendInfoAtFBID(social);
        ASSERT_NE(info, nullptr) << social;
        EXPECT_EQ(info->strDBID, serverIds[social]) << social;
        EXPECT_EQ(info->nItemWeekBestScore, n * 10) << social;
        EXPECT_EQ(info->nBombWeekBestScore, n) << social;
        EXPECT_EQ(info->nLevel, n % 99 + 1) << social;
    }

    // 120 friends with totals 3000 + 2n, then the player with last week's Blitz 900 and no Bomb score.
    ASSERT_EQ(tour->m_vecBestScoreInfo.size(), 121u);
    EXPECT_EQ(tour->GetBestScoreInfo(0)->strID, serverIds["f119"]);
    // For n = 119 last week's scores are 1119 and 2119, together 3238. The table runs from the
    // highest total down, so this friend leads and f000 with 3000 comes last of the friends.
    EXPECT_EQ(tour->GetBestScoreInfo(0)->nTotal, 3000 + 2 * 119);
    EXPECT_EQ(tour->GetBestScoreInfo(0)->nRank, 1);
    EXPECT_EQ(tour->GetBestScoreInfo(119)->strID, serverIds["f000"]);
    EXPECT_EQ(tour->GetBestScoreInfo(119)->nRank, 120);
    EXPECT_EQ(tour->GetBestScoreInfo(120)->strID, own);
    EXPECT_EQ(tour->GetBestScoreInfo(120)->nItemScore, 900);
    // The player has no Bomb score from last week, and its absence takes nothing off the 900.
    EXPECT_EQ(tour->GetBestScoreInfo(120)->nTotal, 900);
    EXPECT_EQ(tour->GetBestScoreInfo(120)->nRank, 121);
}

TEST_F(ServerEndToEnd, BestScoresLevelAndGiftsTravelBothWays)
{
    const std::string own = SeedPlayer("social=fb_me");
    const std::string mate = SeedPlayer("social=fr1");
    CUserDataManager* const user = User();
    user->m_strSaveName = "fb_me";
    user->m_MyInfo.strFBID = "fb_me";
    user->m_MyInfo.strDBID = own;
    AddPlayFriends({1}, false, "fr");
    user->GetPlayFriendInfoAtFBID("fr1")->strDBID = mate;
    // The replies are counted by hand below, so the log-in screen's part stays out of it.
    m_bPlayLoginScreen = false;

    // A game ended with a level-up and a new week best.
    user->m_MyInfo.nLevel = 12;
    user->m_MyInfo.nItemWeekBestScore = 4000;
    Server()->SendMessage(new CServerMessage(eMESSAGE_POST_LEVEL));
    Server()->SendMessage(new CServerMessage(eMESSAGE_ITEM_BEST_SCORE));
    ASSERT_TRUE(WaitForReplies(2));
    Json self = ServerPlayer(own);
    EXPECT_EQ(NumberItem(self.get(), "lv"), 12);
    EXPECT_EQ(NumberItem(self.get(), "bs"), 4000);
    EXPECT_EQ(NumberItem(self.get(), "bb"), -1);

    CSingleton<CGiftManager>::GetSingleton()->SendGift(mate, "", 13);
    ASSERT_TRUE(WaitForReplies(3));
    EXPECT_FALSE(m_pLayer->m_vecSeen[2].error.has_value());
    const Json friendState = ServerPlayer(mate);
    const cJSON* gifts = cJSON_GetObjectItemCaseSensitive(friendState.get(), "gifts");
    ASSERT_EQ(cJSON_GetArraySize(gifts), 1);
    // The server keeps a gift as the sender's id, an underscore and the number sent: here the
    // player's id with 13.
    EXPECT_STREQ(cJSON_GetArrayItem(gifts, 0)->valuestring, (own + "_13").c_str());

    // The friend sends one back; the next log-in tells how many wait.
    plainPost(m_server->baseUrl() + "post_gift", "id=" + own + "&gift=" + mate + "_11");
    Server()->SendMessage(new CLogin_Message(own, 0));
    ASSERT_TRUE(WaitForReplies(4));
    EXPECT_EQ(CSingleton<CGiftManager>::GetSingleton()->m_nGiftCount, 1);

    CSingleton<CGiftManager>::GetSingleton()->GetGiftList();
    ASSERT_TRUE(WaitForReplies(5));
    EXPECT_EQ(m_pLayer->m_vecSeen[4].nType, eMESSAGE_GET_GIFT);
    // Each gift in the list is followed by a comma, the last one too.
    EXPECT_EQ(m_pLayer->m_vecSeen[4].mapPairs["gift"], mate + "_11,");

    CSingleton<CGiftManager>::GetSingleton()->GetAllGift();
    ASSERT_TRUE(WaitForReplies(6));
    EXPECT_FALSE(m_pLayer->m_vecSeen[5].error.has_value());
    // Fetched again, because the earlier copy is a snapshot and does not follow the server.
    self = ServerPlayer(own);
    EXPECT_EQ(cJSON_GetArraySize(cJSON_GetObjectItemCaseSensitive(self.get(), "gifts")), 0);
}

TEST_F(ServerEndToEnd, AValueHoldingAnAmpersandIsAnsweredWithErrorAndNeverReachesTheServer)
{
    CaptureLog();
    m_bPlayLoginScreen = false;
    User()->m_MyInfo.strDBID = "5";
    // In a form body an ampersand starts a new pair, so this value would be read as a second id.
    Server()->SendMessage(new CLogin_Message("a&id=1", 0));
    // A valid message behind the bad one shows that the queue goes on.
    Server()->SendMessage(new CServerMessage(eMESSAGE_CHECK_TOUR));
    // The number the next frame will have: the error must come in the very frame that takes the
    // message, with no trip over the network.
    const auto taken = engine::Director::shared().frameCount() + 1;
    Frames(1);

    ASSERT_EQ(m_pLayer->m_vecSeen.size(), 1u);
    EXPECT_EQ(m_pLayer->m_vecSeen[0].nFrame, static_cast<std::int64_t>(taken));
    EXPECT_EQ(m_pLayer->m_vecSeen[0].error.value_or(""), "error");
    EXPECT_TRUE(LogHolds("a&id=1"));

    ASSERT_TRUE(WaitForReplies(2));
    // The server's log holds the second message alone.
    EXPECT_EQ(ReceivedCommands(), (std::vector<std::string>{"check_tournament"}));
}

// A way for the fake server to misbehave and the error text the game must make of it.
struct ModeCase
{
    const char* name;
    const char* mode;
    const char* errorCode;
};

void PrintTo(const ModeCase& c, std::ostream* os)
{
    *os << c.name;
}

class ServerEndToEndModes : public ServerEndToEnd, public ::testing::WithParamInterface<ModeCase>
{
};

TEST_P(ServerEndToEndModes, EveryFailureReachesTheScreenAsAnErrorReply)
{
    m_bPlayLoginScreen = false;
    // Limited to the log-in command, so the second message is answered normally and can show that
    // the queue moves on.
    Control("mode", std::string("mode=") + GetParam().mode + "&command=login_user");
    Server()->SendMessage(new CLogin_Message("5", 0));
    Server()->SendMessage(new CServerMessage(eMESSAGE_CHECK_TOUR));

    ASSERT_TRUE(WaitForReplies(2)) << "the queue must not stall";
    EXPECT_EQ(m_pLayer->m_vecSeen[0].nType, eMESSAGE_LOGIN);
    EXPECT_EQ(m_pLayer->m_vecSeen[0].error.value_or("<none>"), GetParam().errorCode);
    EXPECT_EQ(m_pLayer->m_vecSeen[1].nType, eMESSAGE_CHECK_TOUR);
}

// Only the unknown id keeps an error text of its own, which the log-in screen needs for its retry.
// A server fault and a missing answer both arrive as "error", the latter once the 0.4 s time-out
// has passed.
INSTANTIATE_TEST_SUITE_P(
    FakeServerModes, ServerEndToEndModes,
    ::testing::Values(ModeCase{"ErrorReply", "error", "error"}, ModeCase{"UnknownId", "error_nonid", "nonID"},
                      ModeCase{"ServerFault", "fail", "error"}, ModeCase{"NoAnswer", "never", "error"}),
    [](const ::testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

}  // namespace
