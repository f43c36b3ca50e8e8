/*
 * Runs the game-server message queue frame by frame against a scripted HTTP client and checks
 * which requests go out, in what order, and what comes back. A test scripts its replies by
 * command, hands heap-allocated messages to the server manager and steps frames. It then compares
 * two records: the requests the client received and the replies the current scene's layer was
 * handed. The fixture installs the client before it first asks for the server manager, and
 * detaches it again in tear-down. Parameterized suites repeat the same path for friend-chunk
 * sizes, transport failures, answers without a needed key, and malformed bodies.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "Engine/net/ScriptedHttpClient.h"
#include "ServerTestSupport.h"
#include "Services/CGiftManager.h"
#include "Services/CServiceSettings.h"

namespace {

// The URL checked below is this text followed directly by the command, so the trailing slash has
// to stay.
constexpr const char* kBase = "http://127.0.0.1:9/game/";

// Counts the messages alive, to see the queue delete them.
class CCountedMessage : public CServerMessage
{
public:
    explicit CCountedMessage(const int type) : CServerMessage(type) { ++s_nAlive; }
    // The base destructor is virtual, so a delete through a CServerMessage pointer still lowers
    // the count.
    ~CCountedMessage() override { --s_nAlive; }
    // Static, so it is shared by all tests in the process. A message left undeleted by one test
    // would shift the count that a later one compares with 0.
    inline static int s_nAlive = 0;
};

class ServerQueue : public ServerFixture
{
protected:
    // The order matters: the base builds the folder, scene and layer, then the client, its
    // time-out, the server URL and the player's ids are put in place, and last the server manager
    // is fetched.
    void SetUp() override
    {
        ServerFixture::SetUp();
        engine::HttpClient::setShared(&m_http);
        // At 1/60 s a frame this is 15 frames, which keeps the tests of lost replies short.
        m_http.setTimeoutSeconds(0.25);
        // A fatal failure here makes gtest skip the test body, so no test runs without its server
        // URL.
        ASSERT_TRUE(CSingleton<CServiceSettings>::GetSingleton()->SetServerUrl(kBase));
        // The save name is the stem of the files the tests look for later, fb_me.f and fb_me.u2.
        User()->m_strSaveName = "fb_me";
        User()->m_MyInfo.strFBID = "fb_me";
        // This id is what requests carry as the player's own, for example "id=700" in the
        // tournament check.
        User()->m_MyInfo.strDBID = "700";
        Server();  // the pump runs from here on
    }

    void TearDown() override
    {
        // The shared pointer refers to a member of this fixture, which is destroyed soon after
        // TearDown, so it is cleared first.
        engine::HttpClient::setShared(nullptr);
        ServerFixture::TearDown();
    }

    // Gives the command names in the order the client received them. Comparing the whole list
    // catches a missing, extra or swapped request in one check.
    std::vector<std::string> Commands() const
    {
        std::vector<std::string> commands;
        for (const auto& request : m_http.received()) {
            commands.push_back(request.command);
        }
        return commands;
    }

    // Steps frames until the layer has seen `count` replies; at most `limit` frames. Checked at the call
    // site (ASSERT_TRUE), so a test stops there before it reads a reply that never came.
    [[nodiscard]] ::testing::AssertionResult FramesUntilSeen(const std::size_t count, const int limit = 600)
    {
        // Stops in the very frame that brings the wanted reply, so no further frames slip in
        // before the test looks. The default limit of 600 frames is 10 s of game time, far beyond
        // the client's time-out.
        for (int i = 0; i < limit && m_pLayer->m_vecSeen.size() < count; ++i) {
            Frames(1);
        }
        // Success means at least `count` replies. Tests that need an exact number check the size
        // themselves afterwards.
        if (m_pLayer->m_vecSeen.size() >= count) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << m_pLayer->m_vecSeen.size() << " replies seen of " << count;
    }

    // Being a fixture member, it is new for each test, so scripts and received requests do not
    // carry over.
    engine::ScriptedHttpClient m_http;
};

TEST_F(ServerQueue, GuestPlayDeletesEveryMessageUnsent)
{
    // Set before SendMessage, because the decision to discard is taken inside that call.
    CSingleton<CSocialManager>::GetSingleton()->m_nSocialType = eSOCIAL_TYPE_GUEST;

    Server()->SendMessage(new CCountedMessage(eMESSAGE_CHECK_TOUR));
    // No frame has run yet, so the count shows that the message was deleted within SendMessage
    // itself.
    EXPECT_EQ(CCountedMessage::s_nAlive, 0);
    EXPECT_EQ(Server()->GetSendMessageCount(), 0u);
    // A null message must be accepted as well; the frames below would show any trace of it.
    Server()->SendMessage(nullptr);

    Frames(5);
    EXPECT_TRUE(m_http.received().empty());
    EXPECT_TRUE(m_pLayer->m_vecSeen.empty());
}

TEST_F(ServerQueue, BeforeTheFirstLogInAndForTheSocialNetworkMessagesAreQueued)
{
    for (const int type : {eSOCIAL_TYPE_NONE, eSOCIAL_TYPE_FACEBOOK}) {
        CSingleton<CSocialManager>::GetSingleton()->m_nSocialType = type;
        Server()->SendMessage(new CServerMessage(eMESSAGE_CHECK_TOUR));
    }
    // No frames are stepped, so both messages are still waiting and the count covers exactly one
    // for each social type.
    EXPECT_EQ(Server()->GetSendMessageCount(), 2u);
}

TEST_F(ServerQueue, OneRequestIsInFlightUntilItsReplyHasBeenDelivered)
{
    // The delay keeps this reply outstanding through the five frames stepped below, while the two
    // messages behind it are ready to go.
    m_http.script("check_tournament", {.body = "left_tt=50", .afterFrames = 5});
    m_http.script("post_lv", {.body = "result=ok"});
    m_http.script("post_bestscore", {.body = "result=ok"});
    Server()->SendMessage(new CServerMessage(eMESSAGE_CHECK_TOUR));
    Server()->SendMessage(new CServerMessage(eMESSAGE_POST_LEVEL));
    Server()->SendMessage(new CServerMessage(eMESSAGE_ITEM_BEST_SCORE));

    Frames(5);
    ASSERT_EQ(m_http.received().size(), 1u) << "the second request waits for the first reply";
    EXPECT_EQ(m_http.received()[0].method, engine::HttpRequest::Method::Post);
    EXPECT_EQ(m_http.received()[0].url, std::string(kBase) + "check_tournament");
    // The message was built with its kind alone; the id comes from the player's own record.
    EXPECT_EQ(m_http.received()[0].body, "id=700");
    EXPECT_TRUE(m_pLayer->m_vecSeen.empty());

    ASSERT_TRUE(FramesUntilSeen(3));
    EXPECT_EQ(Commands(), (std::vector<std::string>{"check_tournament", "post_lv", "post_bestscore"}));
    ASSERT_EQ(m_pLayer->m_vecSeen.size(), 3u);
    EXPECT_EQ(m_pLayer->m_vecSeen[0].mapPairs.at("left_tt"), "50");
    // Strictly earlier: the second request leaves after the first reply is delivered, so the two
    // replies cannot share a frame.
    EXPECT_LT(m_pLayer->m_vecSeen[0].nFrame, m_pLayer->m_vecSeen[1].nFrame);
    EXPECT_EQ(Server()->GetMessageInFlight(), nullptr);
    EXPECT_EQ(Server()->GetSendMessageCount(), 0u);
}

// A number of friends and the chunk sizes it must produce, in sending order: 120 friends give 50,
// 50 and 20, and no friends give a single chunk of size 0.
struct ChunkCase
{
    const char* name;
    int nFriends;
    std::vector<std::size_t> chunkSizes;
};

// gtest finds this overload through the type's namespace and prints the case name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const ChunkCase& c, std::ostream* os)
{
    *os << c.name;
}

class ServerQueueChunks : public ServerQueue, public ::testing::WithParamInterface<ChunkCase>
{
};

// The Blitz-best query of every friend with a server id goes out in chunks of 50 ahead of the message
// queued behind it; only the last chunk carries the last-chunk state, and an empty query is one empty last
// chunk that never reaches the server.
TEST_P(ServerQueueChunks, SplitsTheIdsIntoChunksOfFiftyAheadOfTheWaitingMessages)
{
    const ChunkCase& c = GetParam();
    // Range gives 0 to n-1, so friend n has the social id "f<n>" and the server id "s<n>". The
    // expected list below relies on that pairing.
    AddPlayFriends(Range(c.nFriends), true);
    m_http.script("get_fr_bestscore", {.body = "fr=&lv="});
    m_http.script("check_tournament", {.body = "left_tt=1"});
    Server()->SendMessage(new CServerMessage(eMESSAGE_FRIEND_ITEM_BEST_SCORE_AUTO));
    Server()->SendMessage(new CServerMessage(eMESSAGE_CHECK_TOUR));

    // One reply for each chunk plus one for the tournament check. With 51 friends that is 2 + 1 =
    // 3.
    ASSERT_TRUE(FramesUntilSeen(c.chunkSizes.size() + 1));

    const std::vector<stSeenReply>& seen = m_pLayer->m_vecSeen;
    ASSERT_EQ(seen.size(), c.chunkSizes.size() + 1);
    std::vector<std::string> sentIds;
    for (std::size_t i = 0; i < c.chunkSizes.size(); ++i) {
        EXPECT_EQ(seen[i].nType, eMESSAGE_FRIEND_ITEM_BEST_SCORE) << "chunk " << i;
        EXPECT_EQ(seen[i].vecID.size(), c.chunkSizes[i]) << "chunk " << i;
        // For 120 friends this is true at i = 2 alone, since 2 + 1 equals the 3 chunks.
        const bool last = i + 1 == c.chunkSizes.size();
        EXPECT_EQ(seen[i].nState, last ? CServerMessage::STATE_LAST_CHUNK : CServerMessage::STATE_NORMAL)
            << "chunk " << i;
        // The ids of all chunks are joined, so the check below also covers the seams: a friend
        // lost, repeated or moved between two chunks would show.
        sentIds.insert(sentIds.end(), seen[i].vecID.begin(), seen[i].vecID.end());
    }
    EXPECT_EQ(seen.back().nType, eMESSAGE_CHECK_TOUR) << "the older message waits for every chunk";

    // Every friend once, in the order of the play friends' social ids.
    std::vector<std::string> socialIds;
    for (int n = 0; n < c.nFriends; ++n) {
        socialIds.push_back("f" + std::to_string(n));
    }
    // Sorted as text and not by number, so "f10" comes before "f2". The sort runs on the social
    // ids, and each is then turned into its server id: "f10" becomes "s10".
    std::sort(socialIds.begin(), socialIds.end());
    std::vector<std::string> expected;
    for (const std::string& socialId : socialIds) {
        expected.push_back("s" + socialId.substr(1));
    }
    EXPECT_EQ(sentIds, expected);

    // The empty chunk makes no request, which leaves just the tournament check: 1. Otherwise each
    // chunk is one request, so 120 friends make 3 + 1 = 4.
    const std::size_t requests = c.nFriends == 0 ? 1 : c.chunkSizes.size() + 1;
    EXPECT_EQ(m_http.received().size(), requests);
}

// The counts sit on the edges of the chunk size: none, one, exactly full, one over, and two full
// chunks with a remainder.
INSTANTIATE_TEST_SUITE_P(FriendCounts, ServerQueueChunks,
                         ::testing::Values(ChunkCase{"None", 0, {0}}, ChunkCase{"One", 1, {1}},
                                           ChunkCase{"Fifty", 50, {50}}, ChunkCase{"FiftyOne", 51, {50, 1}},
                                           ChunkCase{"HundredTwenty", 120, {50, 50, 20}}),
                         [](const ::testing::TestParamInfo<ChunkCase>& info) {
                             // The name becomes part of the test's name, so it must be unique in
                             // the suite and free of spaces and punctuation.
                             return std::string(info.param.name);
                         });

TEST_F(ServerQueue, ChunkIdsFollowTheByteOrderOfTheSocialIds)
{
    // The two groups feed different queries: the f friends have no server id and are asked for by
    // the id query, the g friends have one and are asked for by the score query.
    AddPlayFriends({2, 10}, false);
    AddPlayFriends({9, 10}, true, "g");
    // The zeros give the f friends no server id, and the score query that follows asks for the g
    // friends alone.
    m_http.script("get_fr_dbid", {.body = "fr=0,0,"});
    m_http.script("get_fr_Bombbestscore", {.body = "fr=1,2,&lv=1,1,"});
    Server()->SendMessage(new CServerMessage(eMESSAGE_FRIEND_DBID_AUTO));
    Server()->SendMessage(new CServerMessage(eMESSAGE_FRIEND_BOMB_BEST_SCORE_AUTO));

    ASSERT_TRUE(FramesUntilSeen(2));

    ASSERT_EQ(m_http.received().size(), 2u);
    // '1' sorts before '2', so f10 leads. Each id travels as its own "fr" pair.
    EXPECT_EQ(m_http.received()[0].body, "fr=f10&fr=f2");
    // The ids sent are server ids, but their order comes from the social ids: g10 sorts before g9,
    // hence s10 before s9.
    EXPECT_EQ(m_http.received()[1].body, "fr=s10&fr=s9");
}

TEST_F(ServerQueue, TheEmptyChunkIsAnsweredInTheFrameItIsTaken)
{
    Server()->SendMessage(new CServerMessage(eMESSAGE_FRIEND_DBID_AUTO));

    Frames(1);
    EXPECT_TRUE(m_pLayer->m_vecSeen.empty()) << "the expanding frame sends nothing and delivers nothing";
    // Read before the step, so it names the coming frame, the number the layer will record if the
    // reply arrives within it.
    const auto taken = engine::Director::shared().frameCount() + 1;
    Frames(1);

    ASSERT_EQ(m_pLayer->m_vecSeen.size(), 1u);
    const stSeenReply& seen = m_pLayer->m_vecSeen[0];
    EXPECT_EQ(seen.nFrame, static_cast<std::int64_t>(taken));
    EXPECT_EQ(seen.nType, eMESSAGE_FRIEND_DBID);
    EXPECT_EQ(seen.nState, CServerMessage::STATE_LAST_CHUNK);
    EXPECT_TRUE(seen.vecID.empty());
    // The reply is neither an error nor a set of pairs; the handlers have to cope with a parser
    // that holds nothing.
    EXPECT_FALSE(seen.error.has_value());
    EXPECT_TRUE(seen.mapPairs.empty());
    EXPECT_TRUE(m_http.received().empty());
    EXPECT_TRUE(Exists("fb_me.f")) << "the handler's last-chunk step saved the friends";
}

TEST_F(ServerQueue, RemovingAllMessagesMidQueryDropsTheRestAndStillDeliversTheChunkInFlight)
{
    AddPlayFriends(Range(120), true);
    // The delay keeps the first chunk in flight while the queue is emptied.
    m_http.script("get_fr_bestscore", {.body = "fr=", .afterFrames = 4});
    Server()->SendMessage(new CServerMessage(eMESSAGE_FRIEND_ITEM_BEST_SCORE_AUTO));
    Server()->SendMessage(new CServerMessage(eMESSAGE_CHECK_TOUR));
    // One frame expands the query into 50, 50 and 20, the next sends the first chunk. Two chunks
    // and the tournament check remain, the 3 counted below.
    Frames(2);
    ASSERT_EQ(m_http.received().size(), 1u);
    EXPECT_EQ(Server()->GetSendMessageCount(), 3u) << "two chunks and the older message wait";

    Server()->RemoveAllSendMessage();
    // Well past the 4-frame delay, so the outstanding reply arrives and any message that survived
    // the removal would have had time to go out.
    Frames(20);

    ASSERT_EQ(m_pLayer->m_vecSeen.size(), 1u);
    EXPECT_EQ(m_pLayer->m_vecSeen[0].vecID.size(), 50u);
    // The last-chunk state belonged to the dropped chunk of 20, so after such a removal no reply
    // carries it.
    EXPECT_EQ(m_pLayer->m_vecSeen[0].nState, CServerMessage::STATE_NORMAL);
    EXPECT_EQ(m_http.received().size(), 1u);
    EXPECT_EQ(Server()->GetMessageInFlight(), nullptr);
}

// One way for a request to go wrong, given as the complete scripted reply: body, transfer flag,
// status or loss.
struct FailureCase
{
    const char* name;
    engine::ScriptedReply reply;
};

void PrintTo(const FailureCase& c, std::ostream* os)
{
    *os << c.name;
}

class ServerQueueFailures : public ServerQueue, public ::testing::WithParamInterface<FailureCase>
{
};

TEST_P(ServerQueueFailures, AreDeliveredAsTheErrorReplyAndTheQueueGoesOn)
{
    m_http.scriptOnce("login_user", GetParam().reply);
    m_http.script("check_tournament", {.body = "left_tt=9"});
    Server()->SendMessage(new CLogin_Message("700", 0));
    Server()->SendMessage(new CServerMessage(eMESSAGE_CHECK_TOUR));

    // For the lost reply this includes waiting out the 15 frames of the time-out before the second
    // message can go.
    ASSERT_TRUE(FramesUntilSeen(2));

    const stSeenReply& login = m_pLayer->m_vecSeen[0];
    EXPECT_EQ(login.nType, eMESSAGE_LOGIN);
    ASSERT_TRUE(login.error.has_value());
    EXPECT_EQ(*login.error, "error");
    // The pairs are compared as a whole: whatever body came with the failure, such as "id=1", none
    // of its pairs reach the handlers or the layer.
    EXPECT_EQ(login.mapPairs, (std::map<std::string, std::string>{{"error", "error"}}));
    EXPECT_TRUE(Exists("fb_me.u2")) << "the log-in handler ran on the error reply and saved the record";
    EXPECT_EQ(m_pLayer->m_vecSeen[1].nType, eMESSAGE_CHECK_TOUR);
}

// Two of the cases carry a body with readable pairs, to show that a failed transfer or a status of
// 500 outweighs the body.
INSTANTIATE_TEST_SUITE_P(
    Transport, ServerQueueFailures,
    ::testing::Values(FailureCase{"RefusedConnection", {.body = "id=1", .transferred = false}},
                      FailureCase{"ServerFault", {.body = "id=1&gfc=3", .statusCode = 500}},
                      FailureCase{"NoAnswerWithinTheTimeOut", {.lost = true}}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST_F(ServerQueue, TheTimeOutEndsTheRequestAfterTheClientsTimeOut)
{
    m_http.script("login_user", {.lost = true});
    Server()->SendMessage(new CLogin_Message("700", 0));

    Frames(12);  // 0.2 s of the 0.25 s
    EXPECT_TRUE(m_pLayer->m_vecSeen.empty());
    // Ten more frames reach at most frame 22, about 0.37 s. The 0.25 s run out near frame 15, so
    // the reply must fall inside this window.
    ASSERT_TRUE(FramesUntilSeen(1, 10));
    EXPECT_EQ(m_pLayer->m_vecSeen[0].error.value_or(""), "error");
}

TEST_F(ServerQueue, OwnValuesAreReadWhenTheRequestIsBuiltNotWhenQueued)
{
    // A reference to the live record, so the assignments further down change what later requests
    // read.
    CUserDataManager::stUserInfo& own = User()->m_MyInfo;
    own.nItemWeekBestScore = 10;
    own.nBombWeekBestScore = 20;
    own.nLevel = 3;
    // The held-back log-in reply keeps the other three messages queued while the values change. It
    // names no id, so the new one set below is left alone.
    m_http.script("login_user", {.body = "gfc=0", .afterFrames = 3});
    Server()->SendMessage(new CLogin_Message("700", 0));
    Server()->SendMessage(new CServerMessage(eMESSAGE_ITEM_BEST_SCORE));
    Server()->SendMessage(new CServerMessage(eMESSAGE_CHECK_TOUR));
    Server()->SendMessage(new CServerMessage(eMESSAGE_POST_LEVEL));
    // One frame sends the log-in, which therefore still has the id 700.
    Frames(1);

    own.strDBID = "77";
    own.nItemWeekBestScore = 300;
    own.nBombWeekBestScore = -1;
    own.nLevel = 12;
    ASSERT_TRUE(FramesUntilSeen(4));

    ASSERT_EQ(m_http.received().size(), 4u);
    EXPECT_EQ(m_http.received()[0].body, "id=700&first=0&ver=202");
    // Built after the change: the item score goes out as "bs", the bomb score as "bb", and a
    // negative value is written as it is.
    EXPECT_EQ(m_http.received()[1].body, "id=77&bs=300&bb=-1");
    EXPECT_EQ(m_http.received()[2].body, "id=77");
    EXPECT_EQ(m_http.received()[3].body, "id=77&lv=12");
}

TEST_F(ServerQueue, WithoutACurrentSceneTheHandlerStillAppliesTheReply)
{
    // Without a current scene no layer is handed a reply, so this test steps a fixed number of
    // frames instead of waiting for the layer's record to grow.
    CSingleton<CSceneManager>::GetSingleton()->m_pCurScene = nullptr;
    m_http.script("login_user", {.body = "gfc=3"});
    m_http.script("check_tournament", {.body = "left_tt=1"});
    Server()->SendMessage(new CLogin_Message("700", 0));
    Server()->SendMessage(new CServerMessage(eMESSAGE_CHECK_TOUR));

    Frames(10);

    // The 3 of "gfc=3" can have come from the handler alone.
    EXPECT_EQ(CSingleton<CGiftManager>::GetSingleton()->m_nGiftCount, 3);
    EXPECT_EQ(Commands(), (std::vector<std::string>{"login_user", "check_tournament"}));
    EXPECT_TRUE(m_pLayer->m_vecSeen.empty());
    EXPECT_EQ(Server()->GetMessageInFlight(), nullptr);
}

TEST_F(ServerQueue, AValueHoldingAnAmpersandIsAnsweredWithErrorInTheFrameItIsTaken)
{
    // Starts with an empty record and must precede the frame that refuses the value.
    CaptureLog();
    m_http.script("check_tournament", {.body = "left_tt=1"});
    // An ampersand separates pairs in a request body, so this value sent as it stands would add a
    // second "id" pair.
    Server()->SendMessage(new CLogin_Message("a&id=1", 0));
    Server()->SendMessage(new CServerMessage(eMESSAGE_CHECK_TOUR));
    const auto taken = engine::Director::shared().frameCount() + 1;

    // One frame is enough here; unlike a friend query, a log-in needs no earlier frame to be
    // expanded into chunks.
    Frames(1);

    ASSERT_EQ(m_pLayer->m_vecSeen.size(), 1u);
    EXPECT_EQ(m_pLayer->m_vecSeen[0].nFrame, static_cast<std::int64_t>(taken));
    EXPECT_EQ(m_pLayer->m_vecSeen[0].error.value_or(""), "error");
    EXPECT_TRUE(m_http.received().empty());
    EXPECT_TRUE(LogHolds("a&id=1")) << "the refused value is logged";

    // The refusal must not stall the queue: the tournament check behind it is still sent and
    // answered.
    ASSERT_TRUE(FramesUntilSeen(2));
    EXPECT_EQ(Commands(), (std::vector<std::string>{"check_tournament"}));
}

TEST_F(ServerQueue, AMessageOfAnUnknownKindIsDroppedWithoutAReply)
{
    m_http.script("check_tournament", {.body = "left_tt=1"});
    // A kind without a command. The counted type makes its deletion visible, since there is no
    // reply to observe.
    Server()->SendMessage(new CCountedMessage(42));
    Server()->SendMessage(new CServerMessage(eMESSAGE_CHECK_TOUR));

    Frames(1);
    EXPECT_EQ(CCountedMessage::s_nAlive, 0);
    EXPECT_EQ(Server()->GetMessageInFlight(), nullptr);
    ASSERT_TRUE(FramesUntilSeen(1));

    EXPECT_EQ(Commands(), (std::vector<std::string>{"check_tournament"}));
    // Exactly one reply, the tournament check's; the dropped message adds none, not even an error.
    EXPECT_EQ(m_pLayer->m_vecSeen.size(), 1u);
}

TEST_F(ServerQueue, OnlyEnabledLayersHearTheReplyAfterTheHandler)
{
    m_http.script("login_user", {.body = "gfc=5"});
    // Starts at -1, so a callback that did not run cannot be mistaken for a stored count.
    int giftCountSeen = -1;
    // Runs inside the layer's ServerRecvData, so it reads the gift count at the moment of
    // delivery. It captures a local by reference, so the reply has to arrive while this test body
    // is running.
    m_pLayer->m_fnOnReply = [&giftCountSeen](const CServerMessage&, const CServerParser&) {
        giftCountSeen = CSingleton<CGiftManager>::GetSingleton()->m_nGiftCount;
    };
    auto* const disabled = new CReplyLayer();
    m_pScene->addChild(disabled);
    // Gives up the creator's reference. The scene took its own in addChild, which keeps the
    // pointer usable for the lines below.
    disabled->release();
    disabled->SetEnable(false);
    Server()->SendMessage(new CLogin_Message("700", 0));

    ASSERT_TRUE(FramesUntilSeen(1));

    EXPECT_EQ(giftCountSeen, 5) << "the handler stores the reply before the screens see it";
    EXPECT_TRUE(disabled->m_vecSeen.empty());
}

TEST_F(ServerQueue, AnAnswerArrivingAfterItsManagerIsGoneIsDropped)
{
    m_http.script("check_tournament", {.body = "left_tt=1", .afterFrames = 3});
    {
        // A second manager beside the singleton, destroyed at the end of this block while its
        // request is still outstanding.
        CServerManager local;
        local.SendMessage(new CServerMessage(eMESSAGE_CHECK_TOUR));
        Frames(1);
        ASSERT_EQ(m_http.received().size(), 1u);
    }
    // Longer than the 3-frame delay, so the answer comes due after its manager has been destroyed.
    Frames(5);
    EXPECT_EQ(m_http.pendingCount(), 0u) << "the answer was handed out and dropped";
    EXPECT_TRUE(m_pLayer->m_vecSeen.empty());
}

}  // namespace

namespace {

// A command, a body delivered as a successful transfer, and whether that body must count as an
// error reply.
struct AnswerCase
{
    const char* name;
    int kind;
    const char* command;
    const char* body;
    bool errorReply;
};

void PrintTo(const AnswerCase& c, std::ostream* os)
{
    *os << c.name;
}

class ServerQueueAnswers : public ServerQueue, public ::testing::WithParamInterface<AnswerCase>
{
};

}  // namespace

// A success reply that holds no key of its command's answer is an error reply for the handlers and the
// screens, with one log line naming the command; the commands answered by nothing but "error" take any
// reply as before.
TEST_P(ServerQueueAnswers, ASuccessWithoutAKeyOfItsAnswerIsAnErrorReply)
{
    const AnswerCase& c = GetParam();
    // A friend with a server id, so that the score query has someone to ask for and really sends a
    // request.
    AddPlayFriends({1}, true);
    // Differs from the 9 in the scripted scores, so the last check can tell an untouched record
    // from an updated one.
    User()->GetPlayFriendInfoAtFBID("f1")->nItemWeekBestScore = 5;
    m_http.script(c.command, {.body = c.body});
    CaptureLog();
    if (c.kind == eMESSAGE_LOGIN) {
        Server()->SendMessage(new CLogin_Message("700", 0));
    } else {
        Server()->SendMessage(new CServerMessage(c.kind));
    }

    ASSERT_TRUE(FramesUntilSeen(1));
    EXPECT_EQ(m_pLayer->m_vecSeen[0].error.has_value(), c.errorReply);
    // The command is matched with its quotes, so a line about a longer command name that contains
    // this one does not count.
    const std::string logged = std::string("\"") + c.command + "\" holds none";
    // The same flag serves both checks: the log line must be there for an error reply and absent
    // for an accepted one.
    EXPECT_EQ(LogHolds(logged), c.errorReply);
    if (c.kind == eMESSAGE_FRIEND_ITEM_BEST_SCORE_AUTO) {
        // "fr=9,&lv=1," turns the 5 into 9; a reply refused as an error leaves the 5.
        EXPECT_EQ(User()->GetPlayFriendInfoAtFBID("f1")->nItemWeekBestScore, c.errorReply ? 5 : 9);
    }
}

// One key of the command's own answer is enough, as "gfc=0" and "nverE=3" show for the log-in. A
// foreign key, or "id=5" for the tournament check, is not, and neither is a log-in id of None. The
// two posts accept an empty body.
INSTANTIATE_TEST_SUITE_P(
    Replies, ServerQueueAnswers,
    ::testing::Values(AnswerCase{"LogInEmpty", eMESSAGE_LOGIN, "login_user", "", true},
                      AnswerCase{"LogInForeignKey", eMESSAGE_LOGIN, "login_user", "hello=1", true},
                      AnswerCase{"LogInOnlyNone", eMESSAGE_LOGIN, "login_user", "id=None", true},
                      AnswerCase{"LogInGiftCount", eMESSAGE_LOGIN, "login_user", "gfc=0", false},
                      AnswerCase{"LogInNewsVersion", eMESSAGE_LOGIN, "login_user", "nverE=3", false},
                      AnswerCase{"TourEmpty", eMESSAGE_CHECK_TOUR, "check_tournament", "", true},
                      AnswerCase{"TourIdOnly", eMESSAGE_CHECK_TOUR, "check_tournament", "id=5", true},
                      AnswerCase{"TourEnded", eMESSAGE_CHECK_TOUR, "check_tournament", "end_t=0", false},
                      AnswerCase{"FriendsEmpty", eMESSAGE_FRIEND_ITEM_BEST_SCORE_AUTO, "get_fr_bestscore", "",
                                 true},
                      AnswerCase{"FriendsLevelsOnly", eMESSAGE_FRIEND_ITEM_BEST_SCORE_AUTO,
                                 "get_fr_bestscore", "lv=1,", true},
                      AnswerCase{"FriendsScores", eMESSAGE_FRIEND_ITEM_BEST_SCORE_AUTO, "get_fr_bestscore",
                                 "fr=9,&lv=1,", false},
                      AnswerCase{"BestScoreEmpty", eMESSAGE_ITEM_BEST_SCORE, "post_bestscore", "", false},
                      AnswerCase{"LevelEmpty", eMESSAGE_POST_LEVEL, "post_lv", "", false}),
    [](const ::testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

namespace {

// One message of every command, as the game sends it: kinds 13 to 17 go out as the chunk of kinds 2 to 6.
struct stCommandCase
{
    const char* name;
    int kind;
    const char* command;
};

// Two kinds share get_gift, so the command alone does not identify the message. The names are
// joined into test names and must stay unique.
const stCommandCase kEveryCommand[] = {
    {"LogIn", eMESSAGE_LOGIN, "login_user"},
    {"FriendIds", eMESSAGE_FRIEND_DBID_AUTO, "get_fr_dbid"},
    {"FriendBlitz", eMESSAGE_FRIEND_ITEM_BEST_SCORE_AUTO, "get_fr_bestscore"},
    {"FriendBlitzBefore", eMESSAGE_FRIEND_PRE_ITEM_BEST_SCORE_AUTO, "get_fr_pre_bestscore"},
    {"FriendBomb", eMESSAGE_FRIEND_BOMB_BEST_SCORE_AUTO, "get_fr_Bombbestscore"},
    {"FriendBombBefore", eMESSAGE_FRIEND_PRE_BOMB_BEST_SCORE_AUTO, "get_fr_pre_Bombbestscore"},
    {"BestScore", eMESSAGE_ITEM_BEST_SCORE, "post_bestscore"},
    {"Tournament", eMESSAGE_CHECK_TOUR, "check_tournament"},
    {"PostGift", eMESSAGE_POST_GIFT, "post_gift"},
    {"GetGift", eMESSAGE_GET_GIFT, "get_gift"},
    {"ReceiveAllGifts", eMESSAGE_RECEIVE_ALL_GIFT, "get_gift"},
    {"Level", eMESSAGE_POST_LEVEL, "post_lv"},
};

// Builds a message of the class its kind needs. The caller gets a new object and passes it
// straight to SendMessage, which takes charge of deleting it.
CServerMessage* MessageOf(const int kind)
{
    switch (kind) {
        case eMESSAGE_LOGIN:
            return new CLogin_Message("700", 0);
        case eMESSAGE_POST_GIFT:
            return new CServerGift_Message(kind, "801", "", "700_3");
        case eMESSAGE_GET_GIFT:
        case eMESSAGE_RECEIVE_ALL_GIFT:
            // Both kinds that fetch gifts are built with the player's own id, 700.
            return new CServerGift_Message(kind, "700", "", "");
        default:
            return new CServerMessage(kind);
    }
}

void PrintTo(const stCommandCase& c, std::ostream* os)
{
    *os << c.name;
}

// Each parameter pairs a command with a junk body; the 12 commands and 16 bodies make 192 tests.
class ServerQueueJunk : public ServerQueue,
                        public ::testing::WithParamInterface<std::tuple<stCommandCase, stJunkReply>>
{
};

}  // namespace

// A body outside the reply syntax is an error reply for every command, for the handlers and the screens
// alike: the log-in keeps the player's server id, a friend query changes no friend.
TEST_P(ServerQueueJunk, ABodyOutsideTheReplySyntaxIsAnErrorReplyForEveryCommand)
{
    const auto& [command, junk] = GetParam();
    AddPlayFriends({1}, true);
    AddPlayFriends({2}, false);  // the server-id query asks for this one
    // The pointer is held across the frames below, so the record must stay at its address until
    // the last check.
    CUserDataManager::stUserInfo* const friendInfo = User()->GetPlayFriendInfoAtFBID("f1");
    // These values differ from the numbers in the junk bodies, such as "fr=9," and "lv=3,", so a
    // body applied by mistake would show.
    friendInfo->nItemWeekBestScore = 5;
    friendInfo->nBombWeekBestScore = 6;
    friendInfo->nLevel = 2;
    m_http.script(command.command, {.body = junk.body});
    Server()->SendMessage(MessageOf(command.kind));

    ASSERT_TRUE(FramesUntilSeen(1));
    ASSERT_EQ(m_http.received().size(), 1u);
    EXPECT_EQ(m_http.received()[0].command, command.command);
    ASSERT_TRUE(m_pLayer->m_vecSeen[0].error.has_value());
    // The error text is the body read as a C string, so it ends at the first NUL: the body with a
    // NUL inside yields "id=42&fr=9,". Without one, find returns npos and substr keeps the whole
    // body.
    EXPECT_EQ(*m_pLayer->m_vecSeen[0].error, junk.body.substr(0, junk.body.find('\0')));
    // Many of the bodies contain "id=42"; the player must not take that id over.
    EXPECT_EQ(User()->m_MyInfo.strDBID, "700");
    EXPECT_EQ(friendInfo->strDBID, "s1");
    EXPECT_EQ(friendInfo->nItemWeekBestScore, 5);
    EXPECT_EQ(friendInfo->nBombWeekBestScore, 6);
    EXPECT_EQ(friendInfo->nLevel, 2);
    EXPECT_EQ(User()->GetPlayFriendInfoAtFBID("f2")->strDBID, "0");
}

INSTANTIATE_TEST_SUITE_P(EveryCommand, ServerQueueJunk,
                         ::testing::Combine(::testing::ValuesIn(kEveryCommand),
                                            ::testing::ValuesIn(JunkReplies())),
                         [](const ::testing::TestParamInfo<std::tuple<stCommandCase, stJunkReply>>& info) {
                             // Joins both names, for example LogIn_NulInside, which keeps each
                             // combination unique.
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

// A friend whose social id cannot go on the wire is left out of its chunk with a log line; the rest of
// the chunk goes out, and its last chunk still cleans the friends up and saves them.
TEST_F(ServerQueue, AFriendWhoseIdHoldsAnAmpersandIsLeftOutOfItsChunk)
{
    AddPlayFriends({1, 2}, false);
    AddPlayFriends({3}, false, "f&");
    // The answer is matched to the ids by position, so two values stand for the two friends that
    // were really asked about.
    m_http.script("get_fr_dbid", {.body = "fr=11,12,"});
    CaptureLog();
    Server()->SendMessage(new CServerMessage(eMESSAGE_FRIEND_DBID_AUTO));

    ASSERT_TRUE(FramesUntilSeen(1));
    ASSERT_EQ(m_http.received().size(), 1u);
    EXPECT_EQ(m_http.received()[0].body, "fr=f1&fr=f2");
    // The refused friend is removed from the message too, not just from the body. "f&3" sorts
    // before "f1", so if it stayed in the list, the first value, 11, would land on the wrong
    // friend.
    EXPECT_EQ(m_pLayer->m_vecSeen[0].vecID, (std::vector<std::string>{"f1", "f2"}));
    EXPECT_FALSE(m_pLayer->m_vecSeen[0].error.has_value());
    EXPECT_TRUE(LogHolds("f&3"));
    // Stops the test if the clean-up removed the friend, before the next line reads through the
    // pointer.
    ASSERT_NE(User()->GetPlayFriendInfoAtFBID("f1"), nullptr);
    EXPECT_EQ(User()->GetPlayFriendInfoAtFBID("f1")->strDBID, "11");
    EXPECT_TRUE(Exists("fb_me.f")) << "the last chunk's clean-up and save ran";
}
