/*
 * Exercises how the user data manager keeps friends, their ranking and the cool-down times of
 * requests and invitations. A play friend has a record of its own, the ranking holds pointers to
 * those records and to the own record, and a separate friend info entry carries the server id and
 * the times that go to the ".f" file. Invitations are kept apart in their own map and the ".if"
 * file, which is why they outlive a log-out. The save name selects the files, so tests that load
 * or save set it first. Many tests write members directly to reach a state without going through
 * the server queries.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Services/CUserDataManager.h"
#include "UserDataFiles.h"

namespace {

using Friends = UserDataFiles;
using stUserInfo = CUserDataManager::stUserInfo;

// Fills in just the social id and the name, so the server id, scores and rank keep the defaults of
// a new record.
stUserInfo Delivered(const std::string& socialId, const std::string& name = "friend")
{
    stUserInfo info;
    info.strFBID = socialId;
    info.strName = name;
    return info;
}

// The play friend of a social id with a server id and week scores, as the server queries leave it.
stUserInfo& AddPlaying(CUserDataManager& user, const std::string& socialId, const std::string& serverId,
                       const int itemWeek = -1, const int bombWeek = -1, const int total = -1)
{
    // The server id and scores are written after the record is added, because AddPlayFriendInfo
    // does not take over a delivered server id. They go into the play friend record alone: the
    // friend info entry made on arrival still holds "0" at this point. The reference handed back
    // is to the manager's own record, so it must not be used after the friend is pruned or reset.
    user.AddPlayFriendInfo(Delivered(socialId));
    stUserInfo& info = *user.GetPlayFriendInfoAtFBID(socialId);
    info.strDBID = serverId;
    info.nItemWeekBestScore = itemWeek;
    info.nBombWeekBestScore = bombWeek;
    info.nTotal = total;
    return info;
}

// Turns the ranking into text such as "40:1", social id and rank, by walking the index until
// nullptr marks the end. The own record is told apart by its address, since these tests give it no
// social id.
std::vector<std::string> RankOrder(CUserDataManager& user)
{
    std::vector<std::string> order;
    for (int n = 0; user.GetRankUserAtIndex(n) != nullptr; ++n) {
        const stUserInfo* const info = user.GetRankUserAtIndex(n);
        order.push_back((info == &user.m_MyInfo ? "me" : info->strFBID) + ":" + std::to_string(info->nRank));
    }
    return order;
}

}  // namespace

TEST_F(Friends, FriendsWhoDoNotPlayAreKeptOncePerSocialIdInArrivalOrder)
{
    CUserDataManager user;
    user.AddFriendInfo(Delivered("30", "c"));
    user.AddFriendInfo(Delivered("10", "a"));
    // The repeated "30" is dropped as a whole: neither the name "c" nor its place at index 0
    // changes.
    user.AddFriendInfo(Delivered("30", "again"));
    ASSERT_EQ(user.m_listFriend.size(), 2u);
    EXPECT_EQ(user.GetFriendInfoAtIndex(0)->strName, "c");
    EXPECT_EQ(user.GetFriendInfoAtIndex(1)->strName, "a");
    EXPECT_EQ(user.GetFriendInfoAtIndex(2), nullptr);
    EXPECT_EQ(user.GetFriendInfoAtIndex(-1), nullptr);
}

TEST_F(Friends, PlayFriendIsAddedOnceWithoutAServerIdAndJoinsTheRanking)
{
    CUserDataManager user;
    stUserInfo delivered = Delivered("20", "bo");
    // The delivered server id "77" and rank 5 are set to show that neither is taken over. The
    // server id starts at "0" unless a stored one is known, and the rank stays 0 until UpdateRank
    // runs.
    delivered.strDBID = "77";
    delivered.nRank = 5;
    user.AddPlayFriendInfo(delivered);
    user.AddPlayFriendInfo(Delivered("20", "other"));
    ASSERT_EQ(user.m_mapPlayFriend.size(), 1u);
    // Two entries, because the own record is in the ranking from the start and the new friend is
    // appended behind it.
    ASSERT_EQ(user.m_listRank.size(), 2u);
    const stUserInfo* const info = user.GetPlayFriendInfoAtFBID("20");
    ASSERT_NE(info, nullptr);
    // The ranking holds the address of the record and not a copy, so scores written to the record
    // later are seen by the next sort.
    EXPECT_EQ(user.m_listRank[1], info);
    EXPECT_EQ(info->strName, "bo");
    EXPECT_EQ(info->strDBID, "0");
    EXPECT_EQ(info->nRank, 0);
    EXPECT_EQ(info->nItemWeekBestScore, -1);
    ASSERT_EQ(user.m_mapFriendInfo.count("20"), 1u);
    EXPECT_EQ(user.m_mapFriendInfo["20"].strDBID, "0");
}

TEST_F(Friends, StoredServerIdIsGivenToAPlayFriendOnArrival)
{
    PutScrambled("me.f", R"({"Friends":[{"FBID":"20","DBID":"12","RequestCheckTime":5,)"
                         R"("GiftRequestCheckTime":6},{"FBID":"30","DBID":"","RequestCheckTime":1}]})");
    CUserDataManager user;
    user.m_strSaveName = "me";
    // The file is read before the friends arrive, so the stored values wait in the friend info map
    // and are looked up on arrival. Row "30" has no gift time, which reads back as 0.
    user.LoadUserFriendData();
    user.AddPlayFriendInfo(Delivered("20"));
    user.AddPlayFriendInfo(Delivered("30"));
    EXPECT_EQ(user.GetPlayFriendInfoAtFBID("20")->strDBID, "12");
    EXPECT_EQ(user.GetPlayFriendInfoAtFBID("30")->strDBID, "0") << "an empty server id is none";
    EXPECT_EQ(user.m_mapFriendInfo["20"].nRequestCheckTime, 5);
    EXPECT_EQ(user.GetFirendGiftRequestCheckTime("20"), 6);
    EXPECT_EQ(user.GetFirendGiftRequestCheckTime("30"), 0);
}

TEST_F(Friends, LoadingTheFriendsFileGivesPlayFriendsTheirStoredServerId)
{
    PutScrambled("me.f", R"({"Friends":[{"FBID":"20","DBID":"12"},{"DBID":"99"},7]})");
    CUserDataManager user;
    user.m_strSaveName = "me";
    user.AddPlayFriendInfo(Delivered("20"));
    // The friend is already there when the file is read, so the load itself has to hand "12" to
    // the existing record in place of the "0" it got on arrival.
    user.LoadUserFriendData();
    EXPECT_EQ(user.GetPlayFriendInfoAtFBID("20")->strDBID, "12");
    EXPECT_EQ(user.m_mapFriendInfo.size(), 1u) << "rows without a social id are skipped";
}

TEST_F(Friends, LookupsBySocialIdServerIdAndIndex)
{
    CUserDataManager user;
    // The friends arrive as 30, 10, 20, so arrival order and social-id order differ. The play
    // friend lookups walk in social-id order: index 0 is "10", and server id "7", which two
    // friends share, finds "10" before "30".
    AddPlaying(user, "30", "7");
    AddPlaying(user, "10", "7");
    AddPlaying(user, "20", "8");
    EXPECT_EQ(user.GetPlayFriendInfoAtDBID("7")->strFBID, "10") << "first in social-id order";
    EXPECT_EQ(user.GetPlayFriendInfoAtDBID("8")->strFBID, "20");
    EXPECT_EQ(user.GetPlayFriendInfoAtDBID("9"), nullptr);
    EXPECT_EQ(user.GetPlayFriendInfoAtFBID("40"), nullptr);
    EXPECT_EQ(user.GetPlayFriendInfoAtIndex(0)->strFBID, "10");
    EXPECT_EQ(user.GetPlayFriendInfoAtIndex(2)->strFBID, "30");
    EXPECT_EQ(user.GetPlayFriendInfoAtIndex(3), nullptr);
    EXPECT_EQ(user.GetPlayFriendInfoAtIndex(-1), nullptr);
    EXPECT_EQ(user.GetRankUserAtIndex(0), &user.m_MyInfo);
    // The ranking has four entries, the own record and three friends, so 4 is the first index past
    // its end; for the play friends alone it is 3.
    EXPECT_EQ(user.GetRankUserAtIndex(4), nullptr);
    EXPECT_EQ(user.GetRankUserAtIndex(-1), nullptr);
}

TEST_F(Friends, PruningDropsEveryoneWithoutAServerIdAndKeepsOnlyLiveRecords)
{
    CUserDataManager user;
    user.m_strSaveName = "me";
    // Dropped and kept friends alternate in social-id order, so a walk that lost its place after
    // removing a record would skip one or touch a deleted one.
    AddPlaying(user, "10", "0", 100);
    AddPlaying(user, "20", "21", 200);
    AddPlaying(user, "30", "0", 300);
    AddPlaying(user, "40", "41", 400);
    user.UpdateUserPlayFriendData();

    EXPECT_EQ(user.m_mapPlayFriend.size(), 2u);
    EXPECT_EQ(user.GetPlayFriendInfoAtFBID("10"), nullptr);
    EXPECT_EQ(user.GetPlayFriendInfoAtFBID("30"), nullptr);
    // The own record has server id "0" here, so it leaves the ranking too.
    ASSERT_EQ(user.m_listRank.size(), 2u);
    // The remaining entries must be the very records in the map, in their old relative order: "20"
    // arrived before "40".
    EXPECT_EQ(user.m_listRank[0], user.GetPlayFriendInfoAtFBID("20"));
    EXPECT_EQ(user.m_listRank[1], user.GetPlayFriendInfoAtFBID("40"));
    // Every rank entry is read again: a pointer to a deleted record would fail under the sanitizer.
    user.UpdateRank(CUserDataManager::eRANK_SORT_ITEM);
    // The item scores are 400 for "40" and 200 for "20", so the sort turns the list round, and
    // ranks start at 1 even without the own record.
    EXPECT_EQ(RankOrder(user), (std::vector<std::string>{"40:1", "20:2"}));
    // The friend infos keep the dropped friends; the file shows them without a server id.
    EXPECT_EQ(user.m_mapFriendInfo.size(), 4u);
    const Json saved = ReadScrambled("me.f");
    ASSERT_NE(saved, nullptr);
    // The rows belong to the parsed document, so they can be read only as long as saved is alive.
    const cJSON* const rows = cJSON_GetObjectItem(saved.get(), "Friends");
    ASSERT_EQ(cJSON_GetArraySize(rows), 4);
    // Rows 1 and 2 are the friends "20" and "30". The test wrote "21" into the play friend record
    // alone, so pruning has to carry it over to the friend info before the file is written.
    EXPECT_EQ(String(cJSON_GetArrayItem(rows, 1), "DBID"), "21");
    EXPECT_EQ(String(cJSON_GetArrayItem(rows, 2), "DBID"), "0");
}

TEST_F(Friends, PruningKeepsTheOwnRecordWithAServerId)
{
    CUserDataManager user;
    // The own record is judged by the same rule as the friends: with server id "5" it stays, and
    // the friend with "0" goes, which leaves a ranking of one.
    user.m_MyInfo.strDBID = "5";
    AddPlaying(user, "10", "0");
    user.UpdateUserPlayFriendData();
    ASSERT_EQ(user.m_listRank.size(), 1u);
    EXPECT_EQ(user.m_listRank[0], &user.m_MyInfo);
    EXPECT_TRUE(user.m_mapPlayFriend.empty());
}

TEST_F(Friends, NewWeekClearsFriendScoresAndLogOutClearsFriendsButNotInvitations)
{
    CUserDataManager user;
    AddPlaying(user, "10", "11", 100, 200, 300);
    user.AddFriendInfo(Delivered("50"));
    user.m_mapInvitedFriend["60"] = 99;
    user.ResetFriendScore();
    const stUserInfo* const info = user.GetPlayFriendInfoAtFBID("10");
    // A score of -1 means none yet. Starting a new week changes the scores but leaves the friend's
    // record in place, so the pointer taken after the reset is still good.
    EXPECT_EQ(info->nItemWeekBestScore, -1);
    EXPECT_EQ(info->nBombWeekBestScore, -1);
    EXPECT_EQ(info->nTotal, -1);

    user.ResetFriendInfo();
    EXPECT_TRUE(user.m_mapPlayFriend.empty());
    EXPECT_TRUE(user.m_listFriend.empty());
    EXPECT_TRUE(user.m_mapFriendInfo.empty());
    // After a log-out the ranking is not empty: it goes back to its starting state with the own
    // record at index 0.
    ASSERT_EQ(user.m_listRank.size(), 1u);
    EXPECT_EQ(user.m_listRank[0], &user.m_MyInfo);
    EXPECT_EQ(user.GetInviteFriendCheckTime("60"), 99);
}

TEST_F(Friends, CoolDownTimesAreStoredAndSavedAtOnce)
{
    CUserDataManager user;
    user.m_strSaveName = "me";
    AddPlaying(user, "20", "21");
    EXPECT_EQ(user.GetInviteFriendCheckTime("30"), 0);
    EXPECT_EQ(user.GetFirendGiftRequestCheckTime("30"), 0);

    user.SetInviteFriendCheckTime("30", 1700000000);
    // A second time for the same id replaces the first. Nothing in this test calls a save, so the
    // file read below must have been written by the set calls themselves.
    user.SetInviteFriendCheckTime("30", 1700003600);
    EXPECT_EQ(user.GetInviteFriendCheckTime("30"), 1700003600);
    const Json invited = ReadScrambled("me.if");
    ASSERT_NE(invited, nullptr);
    // The file keeps ids and times in two arrays that belong together by index, so they must stay
    // equal in length and order when written.
    EXPECT_EQ(Strings(cJSON_GetObjectItem(invited.get(), "InvitedFriends")), std::vector<std::string>{"30"});
    EXPECT_EQ(Numbers(cJSON_GetObjectItem(invited.get(), "InvitedFriendsTime")),
              std::vector<double>{1700003600});

    user.SetFirendGiftRequestCheckTime("20", 1700000100);  // entry made on arrival
    user.SetFirendGiftRequestCheckTime("40", 1700000200);  // no entry, not a play friend
    user.SetFirendRequestCheckTime("50", 1700000300);
    EXPECT_EQ(user.GetFirendGiftRequestCheckTime("20"), 1700000100);
    // A time set for an unknown id creates an entry. With no play friend to take a server id from,
    // it gets "0", and the time that was not set starts at 0.
    EXPECT_EQ(user.m_mapFriendInfo["40"].strDBID, "0");
    EXPECT_EQ(user.m_mapFriendInfo["50"].nRequestCheckTime, 1700000300);
    EXPECT_EQ(user.m_mapFriendInfo["50"].nGiftRequestCheckTime, 0);

    const Json friends = ReadScrambled("me.f");
    ASSERT_NE(friends, nullptr);
    const cJSON* const rows = cJSON_GetObjectItem(friends.get(), "Friends");
    // Three rows for "20", "40" and "50": the last set call wrote all entries and not just the one
    // it changed.
    ASSERT_EQ(cJSON_GetArraySize(rows), 3);
    const cJSON* const first = cJSON_GetArrayItem(rows, 0);
    // Both the names and the order of the keys are pinned, because the whole list is compared.
    EXPECT_EQ(Keys(first),
              (std::vector<std::string>{"FBID", "DBID", "RequestCheckTime", "GiftRequestCheckTime"}));
    EXPECT_EQ(String(first, "FBID"), "20");
    // The entry was made with "0" on arrival, and the play friend got "21" afterwards, so the
    // saved row shows that the newer id was taken over.
    EXPECT_EQ(String(first, "DBID"), "21");
    EXPECT_EQ(Number(first, "GiftRequestCheckTime"), 1700000100);
    EXPECT_EQ(String(cJSON_GetArrayItem(rows, 1), "FBID"), "40");
    EXPECT_EQ(Number(cJSON_GetArrayItem(rows, 2), "RequestCheckTime"), 1700000300);
}

TEST_F(Friends, GiftRequestTimeOfAFriendWithoutAnEntryTakesThePlayFriendsServerId)
{
    CUserDataManager user;
    AddPlaying(user, "20", "21");
    // Clearing the map leaves a play friend without a friend info entry. The set call then has to
    // make a new entry and copy "21" from the play friend, where an id with no play friend would
    // get "0".
    user.m_mapFriendInfo.clear();
    user.SetFirendGiftRequestCheckTime("20", 10);
    EXPECT_EQ(user.m_mapFriendInfo["20"].strDBID, "21");
    EXPECT_EQ(user.m_mapFriendInfo["20"].nRequestCheckTime, 0);
}

TEST_F(Friends, FriendAndInvitationFilesRoundTrip)
{
    {
        // The first manager lives only inside this block, so what the second one reports can come
        // from nowhere but the files.
        CUserDataManager user;
        user.m_strSaveName = "me";
        AddPlaying(user, "20", "21");
        user.SetFirendGiftRequestCheckTime("20", 1700000100);
        // The two times share one entry, so setting the request time must leave the gift time set
        // just before it untouched.
        user.SetFirendRequestCheckTime("20", 1700000050);
        user.SetInviteFriendCheckTime("b", 2);
        user.SetInviteFriendCheckTime("a", 1);
    }
    CUserDataManager user;
    user.m_strSaveName = "me";
    user.LoadUserFriendData();
    user.LoadInvitedFriendData();
    ASSERT_EQ(user.m_mapFriendInfo.size(), 1u);
    EXPECT_EQ(user.m_mapFriendInfo["20"].strDBID, "21");
    EXPECT_EQ(user.m_mapFriendInfo["20"].nRequestCheckTime, 1700000050);
    EXPECT_EQ(user.GetFirendGiftRequestCheckTime("20"), 1700000100);
    EXPECT_EQ(user.m_mapInvitedFriend, (std::map<std::string, std::int64_t>{{"a", 1}, {"b", 2}}));
}

TEST_F(Friends, TimesAreHeldIn64BitsAndLoadClampedNotWrapped)
{
    CUserDataManager user;
    user.m_strSaveName = "me";
    // The value is above 2147483647, the largest a signed 32-bit integer can hold, so a narrower
    // field anywhere on the way would change it. A double still holds it exactly, which matters
    // because cJSON keeps numbers as doubles.
    constexpr std::int64_t kYear2100 = 4102444800;
    user.SetInviteFriendCheckTime("a", kYear2100);
    user.SetFirendGiftRequestCheckTime("a", kYear2100);
    EXPECT_EQ(user.GetInviteFriendCheckTime("a"), kYear2100);
    EXPECT_EQ(user.GetFirendGiftRequestCheckTime("a"), kYear2100);
    EXPECT_EQ(Numbers(cJSON_GetObjectItem(ReadScrambled("me.if").get(), "InvitedFriendsTime")),
              std::vector<double>{4102444800.0});

    // A second manager reads the files back, so the large times are checked on the way in as well
    // as on the way out.
    CUserDataManager restarted;
    restarted.m_strSaveName = "me";
    restarted.LoadInvitedFriendData();
    restarted.LoadUserFriendData();
    EXPECT_EQ(restarted.GetInviteFriendCheckTime("a"), kYear2100);
    EXPECT_EQ(restarted.GetFirendGiftRequestCheckTime("a"), kYear2100);
}

TEST_F(Friends, InvitedFriendsSurviveALogOutAndKeepTheirTimesAfterAnotherAccountsLogIn)
{
    CUserDataManager user;
    user.m_strSaveName = "A";
    user.SetInviteFriendCheckTime("a1", 100);
    user.SetInviteFriendCheckTime("a2", 200);

    // Log-out, then account B logs in; its file lists ids that sort after A's.
    user.ResetFriendInfo();
    // The log-in and log-out steps are played by hand: the save name is cleared and set again, and
    // the load call follows once the new name is in place.
    user.m_strSaveName.clear();
    PutScrambled("B.if", R"({"InvitedFriends":["b1","b2","a2"],"InvitedFriendsTime":[300,400,250]})");
    user.m_strSaveName = "B";
    user.LoadInvitedFriendData();
    // Loading merges into the map instead of replacing it. "a2" is in both and takes 250 from the
    // file over 200, while "a1" is not in the file and keeps 100.
    EXPECT_EQ(user.m_mapInvitedFriend,
              (std::map<std::string, std::int64_t>{{"a1", 100}, {"a2", 250}, {"b1", 300}, {"b2", 400}}));
}

TEST_F(Friends, InvitedFriendsPairIdsWithTimesUpToTheShorterArray)
{
    // Each run starts with "k" at 9. An id without a usable time gets 0 if it is new, as "z" does,
    // but keeps the time it has if it is known: "k" stays 9 both when the times are absent and
    // when its time is the text "late". Surplus times are ignored, and text that cannot be parsed
    // leaves the map as it was.
    const struct
    {
        const char* json;
        std::map<std::string, std::int64_t> expected;
    } cases[] = {
        {R"({"InvitedFriends":["x","y","z"],"InvitedFriendsTime":[1,2]})",
         {{"k", 9}, {"x", 1}, {"y", 2}, {"z", 0}}},
        {R"({"InvitedFriends":["x"],"InvitedFriendsTime":[1,2,3]})", {{"k", 9}, {"x", 1}}},
        {R"({"InvitedFriends":["k","x"]})", {{"k", 9}, {"x", 0}}},
        {R"({"InvitedFriends":["x","k"],"InvitedFriendsTime":[1,"late"]})", {{"k", 9}, {"x", 1}}},
        {R"(not json)", {{"k", 9}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        PutScrambled("me.if", c.json);
        // A fresh manager is needed per row, because a load adds to the map and ids from an
        // earlier row would remain in it.
        CUserDataManager user;
        user.m_mapInvitedFriend["k"] = 9;
        user.m_strSaveName = "me";
        user.LoadInvitedFriendData();
        EXPECT_EQ(user.m_mapInvitedFriend, c.expected);
    }
}

TEST_F(Friends, RankingsSortHighestFirstWithDenseRanksAndStableTies)
{
    // Equal scores share a rank and the next lower score takes the next number, with no gap. For
    // the item sort, me and b have 700 and get 1, c with 300 gets 2, and a with -1 gets 3; with
    // gaps, c would be 3.
    const struct
    {
        const char* name;
        CUserDataManager::eRANK_SORT sort;
        std::vector<std::string> order;
    } cases[] = {
        {"item week best", CUserDataManager::eRANK_SORT_ITEM, {"me:1", "b:1", "c:2", "a:3"}},
        {"bomb week best", CUserDataManager::eRANK_SORT_BOMB, {"a:1", "c:2", "me:3", "b:3"}},
        {"total", CUserDataManager::eRANK_SORT_TOTAL, {"b:1", "a:1", "c:2", "me:3"}},
        {"another kind keeps the order",
         static_cast<CUserDataManager::eRANK_SORT>(4),
         {"me:1", "b:1", "a:1", "c:1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CUserDataManager user;
        // Ranked in the order me, b, a, c (the arrival order); ties must keep it.
        user.m_MyInfo.nItemWeekBestScore = 700;
        user.m_MyInfo.nBombWeekBestScore = 0;
        user.m_MyInfo.nTotal = -1;
        AddPlaying(user, "b", "1", 700, 0, 900);
        AddPlaying(user, "a", "2", -1, 800, 900);
        AddPlaying(user, "c", "3", 300, 500, 500);
        // A kind outside the three known ones moves nobody and gives everyone rank 1, which is
        // what the last row expects.
        user.UpdateRank(c.sort);
        EXPECT_EQ(RankOrder(user), c.order);
    }
}

TEST_F(Friends, RankingTiesKeepTheOrderOfTheListBeforeTheSort)
{
    CUserDataManager user;
    AddPlaying(user, "a", "1", 500);
    AddPlaying(user, "b", "2", 500);
    user.m_MyInfo.nItemWeekBestScore = 500;
    user.UpdateRank(CUserDataManager::eRANK_SORT_ITEM);
    EXPECT_EQ(RankOrder(user), (std::vector<std::string>{"me:1", "a:1", "b:1"}));
    // A second sort by another field, then back: the ties follow the last order, not the arrival.
    user.GetPlayFriendInfoAtFBID("b")->nBombWeekBestScore = 9;
    // The bomb sort puts "b" first and leaves me and "a" behind it. The item sort then finds three
    // equal scores of 500 and keeps that order: b, me, a.
    user.UpdateRank(CUserDataManager::eRANK_SORT_BOMB);
    user.UpdateRank(CUserDataManager::eRANK_SORT_ITEM);
    EXPECT_EQ(RankOrder(user), (std::vector<std::string>{"b:1", "me:1", "a:1"}));
}

TEST_F(Friends, EmptySaveNameReadsAndWritesNoFriendFiles)
{
    // These files carry valid content under the bare extensions, so a load that went ahead without
    // a save name would find them and fill the maps.
    PutScrambled(".f", R"({"Friends":[{"FBID":"20","DBID":"12"}]})");
    PutScrambled(".if", R"({"InvitedFriends":["x"],"InvitedFriendsTime":[1]})");
    CUserDataManager user;
    user.LoadUserFriendData();
    user.LoadInvitedFriendData();
    EXPECT_TRUE(user.m_mapFriendInfo.empty());
    EXPECT_TRUE(user.m_mapInvitedFriend.empty());
    user.SetInviteFriendCheckTime("x", 5);
    user.SetFirendGiftRequestCheckTime("x", 5);
    user.UpdateUserPlayFriendData();
    // The two entries are the files put there at the start; the three calls above, which save when
    // there is a name, add no other.
    EXPECT_EQ(SaveFolderEntries().size(), 2u);
}

TEST_F(Friends, LongRankingKeepsEveryTieInListOrder)
{
    // Long enough that an unstable sort would shuffle the ties.
    CUserDataManager user;
    user.m_MyInfo.nTotal = 100;
    std::vector<std::string> expected = {"me"};
    for (int n = 0; n < 60; ++n) {
        const std::string id = "f" + std::to_string(100 + n);
        // Friends 0, 3, 6 and so on up to 57 get 200, which makes 20 leaders; the other 40 tie
        // with the own record at 100.
        AddPlaying(user, id, "1", -1, -1, n % 3 == 0 ? 200 : 100);
        if (n % 3 == 0) {
            // Leaders are inserted ahead of "me" in arrival order: for n = 6 the index is 2, right
            // behind f100 and f103. The others are appended behind "me", which was in the list
            // first.
            expected.insert(expected.begin() + n / 3, id);
        } else {
            expected.push_back(id);
        }
    }
    user.UpdateRank(CUserDataManager::eRANK_SORT_TOTAL);
    std::vector<std::string> order;
    for (int n = 0; user.GetRankUserAtIndex(n) != nullptr; ++n) {
        const stUserInfo* const info = user.GetRankUserAtIndex(n);
        order.push_back(info == &user.m_MyInfo ? "me" : info->strFBID);
        // There are just two different totals, so the ranks are 1 and 2; the 41 entries with 100
        // do not start at 21.
        EXPECT_EQ(info->nRank, info->nTotal == 200 ? 1 : 2);
    }
    EXPECT_EQ(order, expected);
}
