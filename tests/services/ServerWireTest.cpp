/*
 * Checks the text body that CServerParser builds from a CServerMessage and the player's own
 * record; nothing is sent. Two tables drive most of it: one lists messages that must be accepted,
 * with their command and exact body, the other lists messages that must be refused and leave an
 * empty body. Each row holds a function that makes its message, so the message is built inside the
 * test. The other tests feed the parser by hand, InputStart first, then Input for each pair, then
 * InputEnd, and check what a refusal does and how long it lasts.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Services/CServerMessage.h"
#include "Services/CServerParser.h"
#include "Services/CUserDataManager.h"

namespace {

// The player's side of the bodies. The values differ from each other so that a mixed-up field
// shows: 777 must come out as id, 300 as bs, -1 as bb and 12 as lv. The -1 also checks that a
// negative score travels unchanged.
CUserDataManager::stUserInfo OwnRecord()
{
    CUserDataManager::stUserInfo own;
    own.strFBID = "fb_own";
    own.strDBID = "777";
    own.nLevel = 12;
    own.nItemWeekBestScore = 300;
    own.nBombWeekBestScore = -1;
    return own;
}

// The message comes from a function because the test framework copies its parameters, and a
// unique_ptr cannot be copied.
struct BodyCase
{
    const char* name;
    std::function<std::unique_ptr<CServerMessage>()> make;
    const char* command;
    const char* body;
};

class ServerWireBody : public ::testing::TestWithParam<BodyCase>
{
};

TEST_P(ServerWireBody, BuildsTheKindsBodyInTableOrderWithoutTrailingAmpersand)
{
    const BodyCase& c = GetParam();
    const std::unique_ptr<CServerMessage> message = c.make();
    CServerParser parser;

    // The body alone cannot prove success, since an empty chunk has a legal empty body. The return
    // value and the refusal flag are therefore checked too.
    EXPECT_TRUE(parser.BuildRequest(*message, OwnRecord()));
    EXPECT_FALSE(parser.IsInputRefused());
    EXPECT_EQ(parser.GetRequest(), c.body);
    EXPECT_STREQ(CServerMessage::GetCommand(message->m_nType), c.command);
}

// The state goes into the message but must not show in the body: the rows that pass 2 expect
// nothing but fr pairs, or an empty body.
std::unique_ptr<CServerMessage> Friends(const int type, std::vector<std::string> ids, const int state = 0)
{
    return std::make_unique<CFriend_Message>(type, std::move(ids), state);
}

// The note is the same in every gift message and no expected body contains it, so a note that
// slipped into a request would fail the comparison.
std::unique_ptr<CServerMessage> Gift(const int type, const char* id, const char* gift)
{
    return std::make_unique<CServerGift_Message>(type, id, "a note that never travels", gift);
}

// The bodies are compared as whole strings, so the order of the pairs counts. Kinds 10 and 11
// share the command get_gift and are told apart only by type=0 and type=1. The last argument turns
// each row's name into the test name, so names must be unique and hold no blanks.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, ServerWireBody,
    ::testing::Values(
        BodyCase{"LoginByServerId", [] { return std::make_unique<CLogin_Message>("123", 0); }, "login_user",
                 "id=123&first=0&ver=202"},
        BodyCase{"LoginBySocialId", [] { return std::make_unique<CLogin_Message>("fb_9", 1); }, "login_user",
                 "id=fb_9&first=1&ver=202"},
        BodyCase{"LoginKeepsValueBytesUnescaped",
                 [] { return std::make_unique<CLogin_Message>("a b+c%41=d,e", 0); }, "login_user",
                 "id=a b+c%41=d,e&first=0&ver=202"},
        BodyCase{"FriendServerIdsOnePairPerId",
                 [] {
                     return Friends(2, {"f10", "f2"});
                 },
                 "get_fr_dbid", "fr=f10&fr=f2"},
        BodyCase{"BlitzBestsLastChunk", [] { return Friends(3, {"501"}, 2); }, "get_fr_bestscore", "fr=501"},
        BodyCase{"PreviousBlitz",
                 [] {
                     return Friends(4, {"1", "2", "3"});
                 },
                 "get_fr_pre_bestscore", "fr=1&fr=2&fr=3"},
        BodyCase{"BombBests",
                 [] {
                     // A repeated id is not merged: two entries give two pairs.
                     return Friends(5, {"9", "9"});
                 },
                 "get_fr_Bombbestscore", "fr=9&fr=9"},
        BodyCase{"PreviousBomb", [] { return Friends(6, {"4"}); }, "get_fr_pre_Bombbestscore", "fr=4"},
        BodyCase{"EmptyChunkHasEmptyBody", [] { return Friends(3, {}, 2); }, "get_fr_bestscore", ""},
        BodyCase{"BestScoresFromOwnRecord", [] { return std::make_unique<CServerMessage>(7); },
                 "post_bestscore", "id=777&bs=300&bb=-1"},
        BodyCase{"CheckTournament", [] { return std::make_unique<CServerMessage>(8); }, "check_tournament",
                 "id=777"},
        BodyCase{"PostGiftSendsIdAndPayloadNotText", [] { return Gift(9, "555", "777_11"); }, "post_gift",
                 "id=555&gift=777_11"},
        BodyCase{"ListGifts", [] { return Gift(10, "777", ""); }, "get_gift", "type=0&id=777"},
        BodyCase{"ReceiveAllGifts", [] { return Gift(11, "777", ""); }, "get_gift", "type=1&id=777"},
        BodyCase{"LevelFromOwnRecord", [] { return std::make_unique<CServerMessage>(12); }, "post_lv",
                 "id=777&lv=12"}),
    [](const ::testing::TestParamInfo<BodyCase>& info) { return std::string(info.param.name); });

TEST(ServerWire, InputWritesPairWithAmpersandAndInputEndDropsTheLastCharacter)
{
    CServerParser parser;
    parser.InputStart();
    EXPECT_TRUE(parser.Input(eSERVER_KEY_BS, -1));
    // Input leaves "bs=-1&" behind, and InputEnd cuts the final "&". GetRequest must then give the
    // trimmed text, not the one with the separator.
    EXPECT_EQ(parser.InputEnd(), "bs=-1");
    EXPECT_EQ(parser.GetRequest(), "bs=-1");
}

TEST(ServerWire, BodyWithoutInputIsEmpty)
{
    CServerParser parser;
    parser.InputStart();
    // With no pair written there is no last character to drop, so InputEnd must cope with an empty
    // buffer.
    EXPECT_EQ(parser.InputEnd(), "");
}

TEST(ServerWire, UnknownKeyWritesNothingAndIsNotARefusal)
{
    CServerParser parser;
    parser.InputStart();
    // Input returns false here and also for a refused value. Only IsInputRefused tells the two
    // apart: an unknown key is skipped and the rest of the body stays usable.
    EXPECT_FALSE(parser.Input(17, "x"));
    EXPECT_FALSE(parser.Input(-1, 5));
    EXPECT_TRUE(parser.Input(eSERVER_KEY_LV, 3));
    EXPECT_EQ(parser.InputEnd(), "lv=3");
    EXPECT_FALSE(parser.IsInputRefused());
}

TEST(ServerWire, InputStartForgetsTheEarlierBody)
{
    CServerParser parser;
    parser.InputStart();
    parser.Input(eSERVER_KEY_ID, "1");
    parser.InputStart();
    parser.Input(eSERVER_KEY_ID, "2");
    // Without the reset in the second InputStart the body would be "id=1&id=2".
    EXPECT_EQ(parser.InputEnd(), "id=2");
}

TEST(ServerWire, ValueWithAmpersandIsRefusedAndNoBodyIsBuilt)
{
    CServerParser parser;
    parser.InputStart();
    EXPECT_TRUE(parser.Input(eSERVER_KEY_FIRST, 0));
    // "&" separates pairs, and values are written unescaped, so this value would read as a second
    // id pair. The whole body is given up, including the first=0 already written.
    EXPECT_FALSE(parser.Input(eSERVER_KEY_ID, "a&id=1"));
    EXPECT_TRUE(parser.IsInputRefused());
    // Later pairs cannot make the body sendable again.
    EXPECT_TRUE(parser.Input(eSERVER_KEY_VER, 202));
    EXPECT_EQ(parser.InputEnd(), "");
    EXPECT_TRUE(parser.IsInputRefused());
}

struct RefusedCase
{
    const char* name;
    std::function<std::unique_ptr<CServerMessage>()> make;
    std::function<void(CUserDataManager::stUserInfo&)> changeOwn;
};

class ServerWireRefused : public ::testing::TestWithParam<RefusedCase>
{
};

TEST_P(ServerWireRefused, MessageIsNotBuiltAndTheBodyStaysEmpty)
{
    const RefusedCase& c = GetParam();
    CUserDataManager::stUserInfo own = OwnRecord();
    // Most rows leave changeOwn empty, and calling an empty std::function throws.
    if (c.changeOwn) {
        c.changeOwn(own);
    }
    const std::unique_ptr<CServerMessage> message = c.make();
    CServerParser parser;

    EXPECT_FALSE(parser.BuildRequest(*message, own));
    EXPECT_TRUE(parser.IsInputRefused());
    EXPECT_EQ(parser.GetRequest(), "");
}

// Three reasons for a refusal are covered: an "&" in a value, be it from the message or from the
// own record; a kind that needs the data of a derived message but comes in a plain one (1, 3 and
// 10); and a kind that has no command (0, 14 and 18).
INSTANTIATE_TEST_SUITE_P(
    Refusals, ServerWireRefused,
    ::testing::Values(
        RefusedCase{"LoginIdWithAmpersand", [] { return std::make_unique<CLogin_Message>("a&id=1", 1); }, {}},
        RefusedCase{"OneFriendIdWithAmpersand",
                    [] {
                        return Friends(2, {"ok", "a&id=1"});
                    },
                    {}},
        RefusedCase{"GiftPayloadWithAmpersand", [] { return Gift(9, "555", "777_11&gift=777_10"); }, {}},
        RefusedCase{"OwnServerIdWithAmpersand", [] { return std::make_unique<CServerMessage>(7); },
                    [](CUserDataManager::stUserInfo& own) { own.strDBID = "a&id=1"; }},
        RefusedCase{"LoginKindInPlainMessage", [] { return std::make_unique<CServerMessage>(1); }, {}},
        RefusedCase{"FriendKindInPlainMessage", [] { return std::make_unique<CServerMessage>(3); }, {}},
        RefusedCase{"GiftKindInPlainMessage", [] { return std::make_unique<CServerMessage>(10); }, {}},
        RefusedCase{"AutoQueryIsNeverSent", [] { return std::make_unique<CServerMessage>(14); }, {}},
        RefusedCase{"KindZero", [] { return std::make_unique<CServerMessage>(0); }, {}},
        RefusedCase{"KindEighteen", [] { return std::make_unique<CServerMessage>(18); }, {}}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

TEST(ServerWire, RefusalLastsOnlyUntilTheNextBuild)
{
    CServerParser parser;
    ASSERT_FALSE(parser.BuildRequest(CLogin_Message("a&id=1", 0), OwnRecord()));
    // The same parser is used again on purpose: BuildRequest has to clear both the refusal and the
    // old body before it starts.
    EXPECT_TRUE(parser.BuildRequest(CServerMessage(8), OwnRecord()));
    EXPECT_FALSE(parser.IsInputRefused());
    EXPECT_EQ(parser.GetRequest(), "id=777");
}

TEST(ServerWire, OnlyKindsOneToTwelveHaveCommands)
{
    for (const int kind : {0, 13, 14, 15, 16, 17, 18, -1}) {
        EXPECT_EQ(CServerMessage::GetCommand(kind), nullptr) << kind;
    }
    for (int kind = 13; kind <= 17; ++kind) {
        EXPECT_TRUE(CServerMessage::IsAutoFriendQuery(kind)) << kind;
    }
    // 12 and 18 are the neighbours of the range 13 to 17, so a bound that is off by one fails
    // here.
    EXPECT_FALSE(CServerMessage::IsAutoFriendQuery(12));
    EXPECT_FALSE(CServerMessage::IsAutoFriendQuery(18));
}

}  // namespace
