/*
 * Feeds canned server reply strings to the receive handlers for log-in, friends' server ids,
 * friends' week bests and previous-week scores, then checks what changed in the user, tournament,
 * gift and news managers and in the save files. A test first fills the singleton managers, builds
 * the message the reply answers, and passes both through Apply, which parses the text and calls
 * the handler. Friend replies are lists matched by position to the ids in the message, so much of
 * the checking concerns lists of the wrong length. The message state matters too: the last chunk
 * triggers clean-up, saving or ranking, which earlier chunks must not do.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "Framework/CSingleton.h"
#include "Framework/CTextManager.h"
#include "Services/CFriendBombBestScoreServerRecvData.h"
#include "Services/CFriendBombPreBestScoreServerRecvData.h"
#include "Services/CFriendDBIDServerRecvData.h"
#include "Services/CFriendItemBestScoreServerRecvData.h"
#include "Services/CFriendItemPreBestScoreServerRecvData.h"
#include "Services/CGiftManager.h"
#include "Services/CLoginServerRecvData.h"
#include "Services/CNewsManager.h"
#include "Services/CServerMessage.h"
#include "Services/CServerParser.h"
#include "Services/CTourManager.h"
#include "Services/CUserDataManager.h"
#include "UserDataFiles.h"

namespace {

// Unix seconds that fall on 14 November 2023 in UTC, so the date handed to SetClock together with
// it has to change whenever this value does.
constexpr std::int64_t kNow = 1'700'000'000;

class ServerRecvData : public UserDataFiles
{
protected:
    void SetUp() override
    {
        UserDataFiles::SetUp();
        SetClock(kNow, 2023, 11, 14);
    }

    static CUserDataManager* User() { return CSingleton<CUserDataManager>::GetSingleton(); }
    static CTourManager* Tour() { return CSingleton<CTourManager>::GetSingleton(); }

    // Runs one reply through the same two steps in every test: parse, then hand over. The parser
    // lives only for this call, so expectations must look at the managers or files, not at parsed
    // data.
    static void Apply(CBaseServerRecvData& handler, CServerMessage& message, const std::string& reply)
    {
        CServerParser parser;
        parser.ParsingData(reply);
        handler.RecvData(&message, &parser);
    }

    // Adds the friend by social id, then looks the stored record up again and writes the server id
    // there. The returned reference points into the manager: tests keep several while adding more
    // friends, and must not use one after that friend is dropped or the friends are reset.
    static CUserDataManager::stUserInfo& AddPlayFriend(const std::string& socialId,
                                                       const std::string& serverId)
    {
        CUserDataManager::stUserInfo info;
        info.strFBID = socialId;
        User()->AddPlayFriendInfo(info);
        CUserDataManager::stUserInfo* const added = User()->GetPlayFriendInfoAtFBID(socialId);
        added->strDBID = serverId;
        return *added;
    }

    // The save name as the "user" file holds it.
    std::string UserFileName() const
    {
        // Cuts at the first zero byte, so whatever follows the name in the file is ignored.
        // Without a zero byte, find gives npos and substr returns the whole content.
        const std::string bytes = ReadBytes(SavePath("user"));
        return bytes.substr(0, bytes.find('\0'));
    }
};

// ---- Log-in reply --------------------------------------------------------------------------------------

class LoginReply : public ServerRecvData
{
protected:
    // The message carries the server id stored before the reply is applied, so a test must set
    // strDBID first. Calling it twice in one test reuses the same handler and managers, as two
    // log-ins in a row would.
    void Login(const std::string& reply)
    {
        CLogin_Message message(User()->m_MyInfo.strDBID, 0);
        Apply(m_handler, message, reply);
    }

    CLoginServerRecvData m_handler;
};

// The stored id is empty and the reply brings 900, which forces the switch. The order inside the
// handler is what counts here: loading the record brings in the coins but also the id "stale", so
// the reply's id must end up on top, both in memory and in the saved record.
TEST_F(LoginReply, ANewServerIdSwitchesTheFilesToTheSaveNameOfTheSocialId)
{
    const std::string socialId = "fb 1/x";  // not a safe file name as it stands
    const std::string saveName = CUserDataManager::GetSaveNameOfSocialId(socialId);
    // Guards the test itself: if both names were equal, a handler using the raw social id as a
    // file name would pass unnoticed.
    ASSERT_NE(saveName, socialId);
    PutScrambled(saveName + ".u2", R"({"Coin": 4321, "DBID": "stale"})");
    User()->m_MyInfo.strFBID = socialId;
    User()->m_MyInfo.strDBID = "";

    Login("id=900&pre_bs=55");

    EXPECT_EQ(User()->m_strSaveName, saveName);
    EXPECT_EQ(UserFileName(), saveName);
    EXPECT_EQ(User()->m_nCoin, 4321) << "the player's record was loaded";
    EXPECT_EQ(User()->m_MyInfo.strDBID, "900") << "the reply's id wins over the stored one";
    const Json record = ReadScrambled(saveName + ".u2");
    EXPECT_EQ(String(record.get(), "DBID"), "900");
    EXPECT_TRUE(Exists("set")) << "the settings were saved with the switch";
    const CTourManager::stTourBestScoreInfo* const previous = Tour()->GetBestScoreInfo(0);
    ASSERT_NE(previous, nullptr);
    EXPECT_EQ(previous->strID, "900") << "the previous score belongs to the new id";
    EXPECT_EQ(previous->nItemScore, 55);
}

// The reply repeats the id already stored, so no switch of files may happen. The absent "user" and
// "set" files prove that, while the player's record is still written with the new bests.
TEST_F(LoginReply, TheStoredServerIdUpdatesOnlyTournamentGiftsBestsAndNews)
{
    User()->m_strSaveName = "fb_1";
    User()->m_MyInfo.strFBID = "fb_1";
    User()->m_MyInfo.strDBID = "900";

    Login("id=900&left_tt=100&end_t=0&pre_bs=50&gfc=2&bs=300&bb=400&nverK=7&nverE=103");

    EXPECT_FALSE(Exists("user")) << "no switch, so the user file is not written";
    EXPECT_FALSE(Exists("set"));
    EXPECT_EQ(User()->m_strSaveName, "fb_1");
    // The 100 seconds left in the reply become 105, since five are added on top. The clamping test
    // further down relies on the same five.
    EXPECT_EQ(Tour()->GetLeftTourTime(), 105);
    EXPECT_FALSE(Tour()->m_bTourEnd);
    EXPECT_EQ(CSingleton<CGiftManager>::GetSingleton()->m_nGiftCount, 2);
    EXPECT_EQ(User()->m_MyInfo.nItemWeekBestScore, 300);
    EXPECT_EQ(User()->m_MyInfo.nBombWeekBestScore, 400);
    EXPECT_EQ(CSingleton<CNewsManager>::GetSingleton()->m_nServerVersion, 103) << "English texts read nverE";
    const Json record = ReadScrambled("fb_1.u2");
    EXPECT_EQ(Number(record.get(), "ItemWeekBestScore"), 300);
}

TEST_F(LoginReply, KoreanTextsReadTheKoreanNewsVersion)
{
    CSingleton<CTextManager>::GetSingleton()->m_bKorean = true;
    Login("nverK=7&nverE=103");
    EXPECT_EQ(CSingleton<CNewsManager>::GetSingleton()->m_nServerVersion, 7);
}

// The reply carries bests of 300 and 400 along with the end flag. All three own values must still
// become -1, so the end of the week takes precedence over bs and bb.
TEST_F(LoginReply, AnEndedWeekResetsTheOwnWeekBestsAndIgnoresTheReplysBests)
{
    User()->m_MyInfo.nItemWeekBestScore = 10;
    User()->m_MyInfo.nBombWeekBestScore = 20;

    Login("end_t=1&bs=300&bb=400");

    EXPECT_TRUE(Tour()->m_bTourEnd);
    EXPECT_EQ(User()->m_MyInfo.nItemWeekBestScore, -1);
    EXPECT_EQ(User()->m_MyInfo.nBombWeekBestScore, -1);
    EXPECT_EQ(User()->m_MyInfo.nTotal, -1);
}

// One error reply to try. bEndedBefore says whether a log-in that ends the week runs first, which
// decides if the own bests are expected to be reset or kept.
struct ErrorCase
{
    const char* name;
    bool bEndedBefore;
    const char* reply;
};

// GoogleTest finds this overload through the argument's type and prints the case name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const ErrorCase& c, std::ostream* os)
{
    *os << c.name;
}

class LoginErrorReply : public LoginReply, public ::testing::WithParamInterface<ErrorCase>
{
};

// Only the reset of a week that had already ended, and the saving and reading of the files, take effect.
TEST_P(LoginErrorReply, ResetsOnlyAWeekEndedBeforeAndSavesTheRecord)
{
    const ErrorCase& c = GetParam();
    User()->m_strSaveName = "fb_1";
    User()->m_MyInfo.strFBID = "fb_1";
    User()->m_MyInfo.strDBID = "900";
    // The first log-in ends the week and leaves a record behind. Removing that file makes sure the
    // record read at the end was written by the error reply.
    if (c.bEndedBefore) {
        Login("end_t=1");
        ASSERT_TRUE(Tour()->m_bTourEnd);
        std::filesystem::remove(SavePath("fb_1.u2"));
    }
    // Set only after the optional first log-in, because that one resets the bests to -1. With 10
    // and 20 in place, a reset done by the error reply itself becomes visible.
    User()->m_MyInfo.nItemWeekBestScore = 10;
    User()->m_MyInfo.nBombWeekBestScore = 20;
    CSingleton<CGiftManager>::GetSingleton()->m_nGiftCount = 4;
    // The file knows the friend as 31 while memory holds "0". Finding 31 afterwards shows that the
    // friends file was read even though the reply was an error.
    PutScrambled("fb_1.f", R"({"Friends": [{"FBID": "f1", "DBID": "31"}]})");
    AddPlayFriend("f1", "0");

    Login(c.reply);

    // The flag must stay as it was before the reply. In the case "id=terrors&gfc=1&end_t=0" the
    // word error sits inside a value, yet the whole reply counts as an error: the week stays
    // ended, the gift count stays 4 and the id stays 900.
    EXPECT_EQ(Tour()->m_bTourEnd, c.bEndedBefore);
    EXPECT_EQ(User()->m_MyInfo.nItemWeekBestScore, c.bEndedBefore ? -1 : 10);
    EXPECT_EQ(User()->m_MyInfo.nBombWeekBestScore, c.bEndedBefore ? -1 : 20);
    EXPECT_EQ(User()->m_MyInfo.strDBID, "900");
    EXPECT_EQ(User()->m_strSaveName, "fb_1");
    EXPECT_EQ(CSingleton<CGiftManager>::GetSingleton()->m_nGiftCount, 4);
    EXPECT_EQ(Tour()->GetBestScoreInfo(0), nullptr);
    const Json record = ReadScrambled("fb_1.u2");
    ASSERT_NE(record, nullptr) << "the record was saved";
    EXPECT_EQ(Number(record.get(), "ItemWeekBestScore"), c.bEndedBefore ? -1 : 10);
    EXPECT_EQ(User()->GetPlayFriendInfoAtFBID("f1")->strDBID, "31") << "the friends file was read";
}

INSTANTIATE_TEST_SUITE_P(Replies, LoginErrorReply,
                         ::testing::Values(ErrorCase{"NonIdAfterAnEndedWeek", true, "error&nonID"},
                                           ErrorCase{"NonIdInARunningWeek", false, "error&nonID"},
                                           ErrorCase{"TransportFailure", false, "error"},
                                           // Its one pair is keyed "id"; it is still no id from the server.
                                           ErrorCase{"KeyThatReadsAsAnId", false, "id&error"},
                                           ErrorCase{"ErrorInsideAValue", true, "id=terrors&gfc=1&end_t=0"}),
                         [](const ::testing::TestParamInfo<ErrorCase>& info) {
                             // GoogleTest needs these names to be unique and made of letters and
                             // digits only, so the case names contain no spaces or punctuation.
                             return std::string(info.param.name);
                         });

// Values beyond the int range stop at its ends, and a negative gift count becomes 0. The time left
// is then INT_MAX + 5 = 2147483652, which no longer fits an int, hence the widening before the
// addition in the expectation.
TEST_F(LoginReply, NumbersAreClampedSoNothingOverflows)
{
    Login("left_tt=99999999999&gfc=-4");
    EXPECT_EQ(Tour()->GetLeftTourTime(), static_cast<std::int64_t>(INT_MAX) + 5);
    EXPECT_EQ(CSingleton<CGiftManager>::GetSingleton()->m_nGiftCount, 0);

    Login("left_tt=-99999999999&gfc=99999999999");
    EXPECT_EQ(Tour()->GetLeftTourTime(), static_cast<std::int64_t>(INT_MIN) + 5);
    EXPECT_EQ(CSingleton<CGiftManager>::GetSingleton()->m_nGiftCount, INT_MAX);
}

// ---- Friends' server ids -------------------------------------------------------------------------------

class FriendServerIds : public ServerRecvData
{
protected:
    // All three friends start with "0", which stands for having no server id. Any other value
    // after a reply was therefore set by the handler.
    void SetUp() override
    {
        ServerRecvData::SetUp();
        User()->m_strSaveName = "fb_me";
        User()->m_MyInfo.strDBID = "700";
        AddPlayFriend("fA", "0");
        AddPlayFriend("fB", "0");
        AddPlayFriend("fC", "0");
    }

    CFriendDBIDServerRecvData m_handler;
};

// Items pair with the chunk's ids by position: fA gets 11, fB gets 0 and fC gets 13. Being the
// last chunk, it then removes fB, whose id is still "0", rebuilds the ranking and saves the
// friends file.
TEST_F(FriendServerIds, AMatchingListSetsTheIdsAndTheLastChunkDropsFriendsStillUnknown)
{
    CFriend_Message chunk(eMESSAGE_FRIEND_DBID, {"fA", "fB", "fC"}, CServerMessage::STATE_LAST_CHUNK);
    Apply(m_handler, chunk, "fr=11,0,13,");

    EXPECT_EQ(User()->GetPlayFriendInfoAtFBID("fA")->strDBID, "11");
    EXPECT_EQ(User()->GetPlayFriendInfoAtFBID("fB"), nullptr);
    EXPECT_EQ(User()->GetPlayFriendInfoAtFBID("fC")->strDBID, "13");
    EXPECT_EQ(User()->m_listRank.size(), 3u) << "the own record and two friends";
    const Json friends = ReadScrambled("fb_me.f");
    ASSERT_NE(friends, nullptr);
}

// A later chunk could still bring the missing id, so fB has to survive here, and nothing is saved
// yet.
TEST_F(FriendServerIds, AChunkBeforeTheLastKeepsFriendsStillUnknown)
{
    CFriend_Message chunk(eMESSAGE_FRIEND_DBID, {"fA", "fB"}, CServerMessage::STATE_NORMAL);
    Apply(m_handler, chunk, "fr=11,0,");

    EXPECT_EQ(User()->GetPlayFriendInfoAtFBID("fA")->strDBID, "11");
    ASSERT_NE(User()->GetPlayFriendInfoAtFBID("fB"), nullptr);
    EXPECT_FALSE(Exists("fb_me.f"));
}

class FriendServerIdsMismatch : public FriendServerIds, public ::testing::WithParamInterface<const char*>
{
};

// The chunk is marked as the last one on purpose. If the clean-up ran after a bad reply, all three
// friends would be dropped, as they still have "0".
TEST_P(FriendServerIdsMismatch, ChangesNothingNotEvenTheLastChunkStep)
{
    CFriend_Message chunk(eMESSAGE_FRIEND_DBID, {"fA", "fB", "fC"}, CServerMessage::STATE_LAST_CHUNK);
    Apply(m_handler, chunk, GetParam());

    for (const char* id : {"fA", "fB", "fC"}) {
        ASSERT_NE(User()->GetPlayFriendInfoAtFBID(id), nullptr) << id;
        EXPECT_EQ(User()->GetPlayFriendInfoAtFBID(id)->strDBID, "0") << id;
    }
    EXPECT_FALSE(Exists("fb_me.f"));
}

// Covers lists that are too short, too long or missing. In "fr=11,12,13" the last item lacks its
// closing comma. "fr=11,12,None,13," has three usable ids for three friends and must still be
// refused, so counting what is left after None is not enough.
INSTANTIATE_TEST_SUITE_P(Replies, FriendServerIdsMismatch,
                         ::testing::Values("fr=11,13,", "fr=11,None,13,", "fr=11,12,13,14,", "fr=11,12,13",
                                           "fr=11,12,None,13,", "error", "error&nonID", ""));

// With no ids in the chunk, an empty reply is a match rather than a mismatch, so the last-chunk
// step runs and drops all three friends.
TEST_F(FriendServerIds, TheEmptyLastChunkCleansUpAndSaves)
{
    CFriend_Message chunk(eMESSAGE_FRIEND_DBID, {}, CServerMessage::STATE_LAST_CHUNK);
    Apply(m_handler, chunk, "");

    EXPECT_TRUE(User()->m_mapPlayFriend.empty());
    EXPECT_TRUE(Exists("fb_me.f"));
}

// ---- Friends' week bests -------------------------------------------------------------------------------

class FriendWeekBests : public ServerRecvData
{
protected:
    void SetUp() override
    {
        ServerRecvData::SetUp();
        User()->m_strSaveName = "fb_me";
    }

    CFriendItemBestScoreServerRecvData m_blitz;
    CFriendBombBestScoreServerRecvData m_bomb;
};

// bBomb picks which of the two bests the reply delivers as nScore; nOtherWeekBest is the one
// already stored for the other mode.
struct TotalCase
{
    bool bBomb;
    int nScore;
    int nOtherWeekBest;
    int nTotal;
};

// A best of -1 adds nothing: 300 with -1 gives 300, and -1 with 0 gives 0. Only -1 with -1 stays
// -1. Two INT_MAX bests must stop at INT_MAX instead of overflowing.
TEST_F(FriendWeekBests, TheTotalCountsNegativeBestsAsZeroUnlessBothAreNegative)
{
    const TotalCase cases[] = {
        {false, 300, -1, 300}, {false, -1, -1, -1}, {false, -1, 0, 0},
        {true, 200, 100, 300}, {true, 0, -1, 0},    {false, INT_MAX, INT_MAX, INT_MAX},
    };
    for (const TotalCase& c : cases) {
        CUserDataManager::stUserInfo& info = AddPlayFriend("f1", "11");
        (c.bBomb ? info.nItemWeekBestScore : info.nBombWeekBestScore) = c.nOtherWeekBest;
        CFriend_Message chunk(c.bBomb ? eMESSAGE_FRIEND_BOMB_BEST_SCORE : eMESSAGE_FRIEND_ITEM_BEST_SCORE,
                              {"11"}, CServerMessage::STATE_NORMAL);
        // The cast gives both branches of the conditional a common base type; two different
        // handler classes would not compile there.
        Apply(c.bBomb ? static_cast<CBaseServerRecvData&>(m_bomb) : m_blitz, chunk,
              "fr=" + std::to_string(c.nScore) + ",");

        EXPECT_EQ(c.bBomb ? info.nBombWeekBestScore : info.nItemWeekBestScore, c.nScore);
        EXPECT_EQ(info.nTotal, c.nTotal) << c.nScore << " with " << c.nOtherWeekBest;
        // Clears the friends so that the next case can add f1 afresh. The reference info must not
        // be used after this.
        User()->ResetFriendInfo();
    }
}

// The score -2 sets that friend's server id back to "0" and skips the rest of the entry, so the
// best of 77 and the level stay although the reply offers level 9. The first chunk is a normal
// one, which keeps the record alive for these checks; the next one is the last and removes it.
TEST_F(FriendWeekBests, MinusTwoForgetsTheServerIdAndTheLastChunkDropsThatFriend)
{
    CUserDataManager::stUserInfo& known = AddPlayFriend("f1", "11");
    CUserDataManager::stUserInfo& unknown = AddPlayFriend("f2", "12");
    unknown.nItemWeekBestScore = 77;
    CFriend_Message chunk(eMESSAGE_FRIEND_ITEM_BEST_SCORE, {"11", "12"}, CServerMessage::STATE_NORMAL);

    Apply(m_blitz, chunk, "fr=500,-2,&lv=4,9,");

    EXPECT_EQ(known.nItemWeekBestScore, 500);
    EXPECT_EQ(known.nLevel, 4);
    EXPECT_EQ(unknown.strDBID, "0");
    EXPECT_EQ(unknown.nItemWeekBestScore, 77) << "nothing else of that friend changes";
    EXPECT_EQ(unknown.nLevel, 1);

    CFriend_Message last(eMESSAGE_FRIEND_ITEM_BEST_SCORE, {"11"}, CServerMessage::STATE_LAST_CHUNK);
    Apply(m_blitz, last, "fr=600,&lv=4,");
    EXPECT_EQ(User()->GetPlayFriendInfoAtFBID("f2"), nullptr);
    EXPECT_TRUE(Exists("fb_me.f"));
}

// Scores must match the chunk in number, but the level list may be shorter. Level 0 is raised to
// 1, 150 is cut to 99, and the third friend, without a level, keeps 40.
TEST_F(FriendWeekBests, LevelsAreClampedAndAMissingLevelKeepsTheOldOne)
{
    CUserDataManager::stUserInfo& a = AddPlayFriend("f1", "11");
    CUserDataManager::stUserInfo& b = AddPlayFriend("f2", "12");
    CUserDataManager::stUserInfo& c = AddPlayFriend("f3", "13");
    c.nLevel = 40;
    CFriend_Message chunk(eMESSAGE_FRIEND_BOMB_BEST_SCORE, {"11", "12", "13"}, CServerMessage::STATE_NORMAL);

    Apply(m_bomb, chunk, "fr=1,2,3,&lv=0,150,");

    EXPECT_EQ(a.nLevel, 1);
    EXPECT_EQ(b.nLevel, 99);
    EXPECT_EQ(c.nLevel, 40);
    EXPECT_EQ(c.nBombWeekBestScore, 3);
}

// If None were simply skipped, the 7 meant for f2 would land on f1. The levels are dropped as a
// whole, while the complete score list still counts.
TEST_F(FriendWeekBests, LevelsShortenedByNoneAreNotTakenSinceTheyWouldShift)
{
    CUserDataManager::stUserInfo& a = AddPlayFriend("f1", "11");
    CUserDataManager::stUserInfo& b = AddPlayFriend("f2", "12");
    CFriend_Message chunk(eMESSAGE_FRIEND_ITEM_BEST_SCORE, {"11", "12"}, CServerMessage::STATE_NORMAL);

    Apply(m_blitz, chunk, "fr=5,6,&lv=None,7,");

    EXPECT_EQ(a.nItemWeekBestScore, 5);
    EXPECT_EQ(b.nItemWeekBestScore, 6);
    EXPECT_EQ(a.nLevel, 1);
    EXPECT_EQ(b.nLevel, 1);
}

// f2 has the id "0" and serves as a marker: a last-chunk step would remove it. Since no reply may
// change anything, the same two friends serve for every round of the loop.
TEST_F(FriendWeekBests, AListThatDoesNotMatchTheChunkChangesNothing)
{
    CUserDataManager::stUserInfo& a = AddPlayFriend("f1", "11");
    AddPlayFriend("f2", "0");
    for (const char* reply : {"fr=5,&lv=3,", "fr=5,None,&lv=3,3,", "fr=5,6,7,", "error&x", "lv=3,3,"}) {
        CFriend_Message chunk(eMESSAGE_FRIEND_ITEM_BEST_SCORE, {"11", "12"},
                              CServerMessage::STATE_LAST_CHUNK);
        Apply(m_blitz, chunk, reply);
        EXPECT_EQ(a.nItemWeekBestScore, -1) << reply;
        EXPECT_EQ(a.nLevel, 1) << reply;
        EXPECT_NE(User()->GetPlayFriendInfoAtFBID("f2"), nullptr) << "no last-chunk step for " << reply;
    }
}

TEST_F(FriendWeekBests, TheEmptyLastChunkCleansUpAndSaves)
{
    AddPlayFriend("f1", "0");
    CFriend_Message chunk(eMESSAGE_FRIEND_BOMB_BEST_SCORE, {}, CServerMessage::STATE_LAST_CHUNK);
    Apply(m_bomb, chunk, "");

    EXPECT_TRUE(User()->m_mapPlayFriend.empty());
    EXPECT_TRUE(Exists("fb_me.f"));
}

// ---- Friends' previous-week scores ---------------------------------------------------------------------

class FriendPreviousWeek : public ServerRecvData
{
protected:
    CFriendItemPreBestScoreServerRecvData m_blitz;
    CFriendBombPreBestScoreServerRecvData m_bomb;
};

// Seventy friends are outside the chunk, so a loop over all friends instead of the chunk's ids
// would show up as extra entries. Entries are expected in chunk order, with friend n scoring n *
// 10.
TEST_F(FriendPreviousWeek, AChunkOfFiftyAmongMoreFriendsEntersExactlyItsFifty)
{
    std::vector<std::string> ids;
    std::string scores;
    for (int n = 0; n < 120; ++n) {
        AddPlayFriend("f" + std::to_string(n), "s" + std::to_string(n));
        if (n < 50) {
            ids.push_back("s" + std::to_string(n));
            scores += std::to_string(n * 10) + ",";
        }
    }
    CFriend_Message chunk(eMESSAGE_FRIEND_PRE_ITEM_BEST_SCORE, ids, CServerMessage::STATE_NORMAL);

    Apply(m_blitz, chunk, "fr=" + scores);

    ASSERT_EQ(Tour()->m_vecBestScoreInfo.size(), 50u);
    for (int n = 0; n < 50; ++n) {
        const CTourManager::stTourBestScoreInfo* const info = Tour()->GetBestScoreInfo(n);
        EXPECT_EQ(info->strID, "s" + std::to_string(n));
        EXPECT_EQ(info->nItemScore, n * 10);
        EXPECT_EQ(info->nRank, 0) << "ranked only after the last chunk";
    }
}

// Friend 11 has 300 after the first reply and gains 500 from the second, reaching the 800 that
// friend 12 already has. Both must then share rank 1, which needs the ranking to be redone after
// the second last chunk. As the totals are equal, the checks hold whichever entry comes first.
TEST_F(FriendPreviousWeek, TheLastChunkRanksTheTableAndSkipsFriendsThatLeft)
{
    AddPlayFriend("f1", "11");
    AddPlayFriend("f2", "12");
    CFriend_Message blitz(eMESSAGE_FRIEND_PRE_ITEM_BEST_SCORE, {"11", "12", "99"},
                          CServerMessage::STATE_LAST_CHUNK);
    Apply(m_blitz, blitz, "fr=300,800,5,");
    CFriend_Message bomb(eMESSAGE_FRIEND_PRE_BOMB_BEST_SCORE, {"11"}, CServerMessage::STATE_LAST_CHUNK);
    Apply(m_bomb, bomb, "fr=500,");

    ASSERT_EQ(Tour()->m_vecBestScoreInfo.size(), 2u) << "the id without a play friend is skipped";
    EXPECT_EQ(Tour()->GetBestScoreInfo(0)->nTotal, 800);
    EXPECT_EQ(Tour()->GetBestScoreInfo(1)->nTotal, 800);
    EXPECT_EQ(Tour()->GetBestScoreInfo(0)->nRank, 1);
    EXPECT_EQ(Tour()->GetBestScoreInfo(1)->nRank, 1);
}

// The mismatch comes first, while the table is empty, so any entry would be its doing. The score
// of 40 is then put in directly, and only the empty last chunk can give it rank 1.
TEST_F(FriendPreviousWeek, AMismatchEntersNothingAndTheEmptyLastChunkStillRanks)
{
    AddPlayFriend("f1", "11");
    CFriend_Message chunk(eMESSAGE_FRIEND_PRE_BOMB_BEST_SCORE, {"11"}, CServerMessage::STATE_LAST_CHUNK);
    Apply(m_bomb, chunk, "fr=None,");
    EXPECT_TRUE(Tour()->m_vecBestScoreInfo.empty());

    Tour()->SetBestScoreInfo("11", CTourManager::eSCORE_KIND_BOMB, 40);
    CFriend_Message empty(eMESSAGE_FRIEND_PRE_BOMB_BEST_SCORE, {}, CServerMessage::STATE_LAST_CHUNK);
    Apply(m_bomb, empty, "");
    EXPECT_EQ(Tour()->GetBestScoreInfo(0)->nRank, 1);
}

}  // namespace

// An empty item is no server id: that friend stays without one ("0") and the others get theirs.
TEST_F(FriendServerIds, AnEmptyItemGivesThatFriendNoServerId)
{
    // The reply splits into three items, two of them empty, so the count matches and 12 stays in
    // fB's position. A normal chunk is used because the last one would drop fA and fC before they
    // could be checked.
    CFriend_Message chunk(eMESSAGE_FRIEND_DBID, {"fA", "fB", "fC"}, CServerMessage::STATE_NORMAL);
    Apply(m_handler, chunk, "fr=,12,,");

    EXPECT_EQ(User()->GetPlayFriendInfoAtFBID("fA")->strDBID, "0");
    EXPECT_EQ(User()->GetPlayFriendInfoAtFBID("fB")->strDBID, "12");
    EXPECT_EQ(User()->GetPlayFriendInfoAtFBID("fC")->strDBID, "0");
}
