/*
 * Checks how CUserDataManager keeps a player on disk: the fixed-size file "user" with the save
 * name and the consent, and scrambled JSON files named after that save name. A typical case puts
 * files into the save folder, sets m_strSaveName on a new manager, calls LoadUserData and compares
 * members and files; a second manager on the same folder plays the next start. The name has to be
 * set before the record is loaded or saved, because the file names are built from it and an empty
 * one turns both calls into nothing. Further groups cover the take-over of the guest's record, the
 * switch between accounts, records that cannot be read and the save names made from social ids.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "Framework/GameLog.h"
#include "Services/CUserDataManager.h"
#include "UserDataFiles.h"

namespace {

using UserData = UserDataFiles;

constexpr const char* kGuestRecord = "Guest.u2";
// The star file's name is the save name plus "i" without a dot: "Guest" gives "Guesti" and "555"
// gives "555i".
constexpr const char* kGuestStars = "Guesti";

// A record file of the guest with the values a take-over must carry.
constexpr const char* kGuestRecordJson =
    R"({"Coin":4321,"Exp":1500,"DBID":"0","ItemBestScore":9000,"ItemWeekBestScore":800,)"
    R"("BombBestScore":7000,"BombWeekBestScore":600,"Items":[1,2,3,4,5,6,7,8,9,10,11]})";

// Builds the exact bytes of a user file: the name, zeros up to the 50 bytes of the name field,
// then one consent byte. "Guest" with consent 1 is 5 letters, 45 zeros and a 1, 51 bytes in all.
// The name must fit the field, or the string grows and the layout is lost.
std::string UserFileBytes(const std::string& name, const char consent)
{
    std::string bytes(CUserDataManager::USER_FILE_NAME_BYTES + 1, '\0');
    bytes.replace(0, name.size(), name);
    bytes[CUserDataManager::USER_FILE_NAME_BYTES] = consent;
    return bytes;
}

// The rule a save name must meet to be used as a file name: 1 to 49 bytes, which leaves room for a
// closing zero in the 50-byte field, and no leading dot, which rules out "." and "..".
bool IsSafeName(const std::string& name)
{
    if (name.empty() || name.size() > 49 || name.front() == '.') {
        return false;
    }
    for (const char c : name) {
        // Spelled out as ASCII ranges, so the result depends on no locale and a slash, a space or
        // a byte above 127 fails.
        const bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                          c == '_' || c == '-' || c == '.';
        if (!safe) {
            return false;
        }
    }
    return true;
}

}  // namespace

TEST_F(UserData, FirstStartWithNoFilesHasTheNewPlayersDefaults)
{
    CUserDataManager user;
    user.LoadUserFile();
    user.LoadUserData();
    EXPECT_EQ(user.m_nCoin, 500);
    EXPECT_EQ(user.m_MyInfo.nLevel, 1);
    EXPECT_EQ(user.m_nExp, 0);
    for (int id = 1; id <= 11; ++id) {
        EXPECT_EQ(user.GetItemCount(id), 0) << id;
    }
    // -1 marks a score that was never set, which keeps it apart from a real score of 0.
    EXPECT_EQ(user.m_MyInfo.nTotal, -1);
    EXPECT_EQ(user.m_MyInfo.nItemBestScore, -1);
    EXPECT_EQ(user.m_MyInfo.nItemWeekBestScore, -1);
    EXPECT_EQ(user.m_MyInfo.nBombBestScore, -1);
    EXPECT_EQ(user.m_MyInfo.nBombWeekBestScore, -1);
    EXPECT_EQ(user.m_MyInfo.strDBID, "0");
    EXPECT_EQ(user.m_strPlayItem, "none");
    EXPECT_EQ(user.m_strSaveName, "");
    EXPECT_FALSE(user.m_bAgreePrivacy);
    ASSERT_EQ(user.m_listRank.size(), 1u);
    // The rank list points at the manager's own m_MyInfo, so the entry is valid only as long as
    // this manager lives.
    EXPECT_EQ(user.m_listRank[0], &user.m_MyInfo);
    // Loading on a first start must not create files; they appear with the first save.
    EXPECT_TRUE(SaveFolderEntries().empty());
}

TEST_F(UserData, UserFileRoundTripsAFortyNineByteNameAndTheConsent)
{
    // 49 bytes is the longest name that still leaves a zero in the field: 49 + 1 zero + 1 consent
    // byte = 51.
    const std::string name(49, 'n');
    {
        // The first manager goes out of scope before the second is made, so the values can reach
        // the second through the files alone.
        CUserDataManager user;
        user.m_strSaveName = name;
        user.m_bAgreePrivacy = true;
        user.m_nCoin = 1234;
        user.SaveUserFile();
        user.SaveUserData();
    }
    const std::string bytes = ReadBytes(SavePath("user"));
    ASSERT_EQ(bytes.size(), 51u);
    EXPECT_EQ(bytes, UserFileBytes(name, 1));

    CUserDataManager restarted;
    restarted.LoadUserFile();
    EXPECT_EQ(restarted.m_strSaveName, name);
    EXPECT_TRUE(restarted.m_bAgreePrivacy);
    restarted.LoadUserData();
    EXPECT_EQ(restarted.m_nCoin, 1234);
    EXPECT_TRUE(Exists(name + ".u2"));
}

TEST_F(UserData, UserFileIsWrittenWithAnEmptyNameAndNotReadOverAKnownName)
{
    CUserDataManager user;
    user.SaveUserFile();
    EXPECT_EQ(ReadBytes(SavePath("user")), UserFileBytes("", 0));

    // The file now offers another name and a consent, but a manager that already has a name takes
    // neither from it.
    WriteBytes(SavePath("user"), UserFileBytes("Other", 1));
    user.m_strSaveName = "Guest";
    user.LoadUserFile();
    EXPECT_EQ(user.m_strSaveName, "Guest");
    EXPECT_FALSE(user.m_bAgreePrivacy);
}

TEST_F(UserData, ShortUserFileLeavesTheNameEmptyAndTheConsentUnchanged)
{
    // 50 bytes: one short of a whole user file.
    WriteBytes(SavePath("user"), UserFileBytes("Guest", 0).substr(0, 50));
    CUserDataManager user;
    user.m_bAgreePrivacy = true;
    // All 50 name bytes are there, yet the file counts as a whole or not at all: without the
    // consent byte even the complete name "Guest" is ignored.
    user.LoadUserFile();
    EXPECT_EQ(user.m_strSaveName, "");
    EXPECT_TRUE(user.m_bAgreePrivacy);
}

// The 13 characters of the path and 37 letters fill the 50-byte field without a zero, so the
// reader has to stop at the field's end and not run on into the bytes behind it.
TEST_F(UserData, CorruptUserFileGivesAtMostFiftyBytesAndNoFileOutsideTheFolder)
{
    // No zero byte in the name field, a path in it, and more bytes after the 51st.
    std::string bytes = "../../escape/" + std::string(37, 'x');
    ASSERT_EQ(bytes.size(), 50u);
    // A consent byte other than 0 or 1; any such value may turn up in a damaged file, and this one
    // reads as true.
    bytes += '\x07';
    bytes += "trailing junk";
    WriteBytes(SavePath("user"), bytes);

    CUserDataManager user;
    user.LoadUserFile();
    EXPECT_EQ(user.m_strSaveName, bytes.substr(0, 50));
    EXPECT_TRUE(user.m_bAgreePrivacy);
    user.LoadUserData();
    user.SaveUserData();
    // The name is taken from the file as it stands, but loading and saving under it touch nothing:
    // the folder still holds the user file alone.
    EXPECT_EQ(SaveFolderEntries(), std::vector<std::string>{"user"});
    EXPECT_FALSE(std::filesystem::exists(m_root.parent_path() / "escape"));
}

TEST_F(UserData, RecordFileRoundTripsEveryKeyScrambledInItsOrder)
{
    {
        CUserDataManager user;
        user.m_strSaveName = "1234567";
        user.m_nCoin = 777;
        user.m_nExp = 50500;
        user.m_MyInfo.nTotal = 1400;
        user.m_MyInfo.strDBID = "42";
        user.m_nCheckBestCount = 4;
        user.m_bRiviewWrite = true;
        user.m_nFacebookLogin = 1;
        user.m_bCheckFirstPlay = true;
        user.m_bCheckFirstStar = true;
        user.m_strPlayItem = "_3_1";
        user.m_bFacebookLoginReward = true;
        user.m_MyInfo.nItemBestScore = 900;
        user.m_MyInfo.nItemWeekBestScore = 800;
        user.m_MyInfo.nBombBestScore = 700;
        user.m_MyInfo.nBombWeekBestScore = 600;
        user.m_nDailyCoinYear = 2013;
        user.m_nDailyCoinMonth = 12;
        user.m_nDailyCoinDay = 31;
        for (int id = 1; id <= 11; ++id) {
            // Every item gets a different count, so a swapped or shifted entry in the array would
            // show.
            user.AddItem(id, id * 10);
        }
        user.SaveUserData();
    }
    // The raw bytes are searched for a key name; finding it would mean the record was written as
    // plain text.
    EXPECT_EQ(ReadBytes(SavePath("1234567.u2")).find("Coin"), std::string::npos) << "not scrambled";
    const Json doc = ReadScrambled("1234567.u2");
    ASSERT_NE(doc, nullptr);
    // Compares the order of the keys as well as the set, so a moved key fails too.
    EXPECT_EQ(Keys(doc.get()),
              (std::vector<std::string>{"Coin", "Exp", "BestScore", "DBID", "CheckBestCount", "RiviewWrite",
                                        "FacebookLogin", "CheckFirstPlay", "CheckFirstStar", "PlayItem",
                                        "FacebookLoginReward", "ItemBestScore", "ItemWeekBestScore",
                                        "BombBestScore", "BombWeekBestScore", "DailyCoinYear",
                                        "DailyCoinMonth", "DailyCoinDay", "Items"}));
    EXPECT_EQ(Number(doc.get(), "BestScore"), 1400);
    EXPECT_EQ(Number(doc.get(), "RiviewWrite"), 1);
    EXPECT_EQ(Numbers(cJSON_GetObjectItem(doc.get(), "Items")),
              (std::vector<double>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110}));

    CUserDataManager restarted;
    restarted.m_strSaveName = "1234567";
    restarted.LoadUserData();
    EXPECT_EQ(restarted.m_nCoin, 777);
    EXPECT_EQ(restarted.m_nExp, 50500);
    // The level is not among the keys of the file. It is worked out from the experience at load,
    // where 50500 gives 9.
    EXPECT_EQ(restarted.m_MyInfo.nLevel, 9);
    EXPECT_EQ(restarted.m_MyInfo.nTotal, -1) << "BestScore is never read back";
    EXPECT_EQ(restarted.m_MyInfo.strDBID, "42");
    EXPECT_EQ(restarted.m_nCheckBestCount, 4);
    EXPECT_TRUE(restarted.m_bRiviewWrite);
    EXPECT_EQ(restarted.m_nFacebookLogin, 1);
    EXPECT_TRUE(restarted.m_bCheckFirstPlay);
    EXPECT_TRUE(restarted.m_bCheckFirstStar);
    EXPECT_EQ(restarted.m_strPlayItem, "_3_1");
    EXPECT_TRUE(restarted.m_bFacebookLoginReward);
    EXPECT_EQ(restarted.m_MyInfo.nItemBestScore, 900);
    EXPECT_EQ(restarted.m_MyInfo.nItemWeekBestScore, 800);
    EXPECT_EQ(restarted.m_MyInfo.nBombBestScore, 700);
    EXPECT_EQ(restarted.m_MyInfo.nBombWeekBestScore, 600);
    EXPECT_EQ(restarted.m_nDailyCoinYear, 2013);
    EXPECT_EQ(restarted.m_nDailyCoinMonth, 12);
    EXPECT_EQ(restarted.m_nDailyCoinDay, 31);
    for (int id = 1; id <= 11; ++id) {
        EXPECT_EQ(restarted.GetItemCount(id), id * 10) << id;
    }
}

TEST_F(UserData, LoadedExperienceSetsTheLevel)
{
    // Values on both sides of a step: 499 is still level 1 and 500 is 2, 50499 is 8 and 50500 is
    // 9. Level 99 starts at 14225500 and is the last, so 2000000000 stays there.
    const struct
    {
        int exp;
        int level;
    } cases[] = {{0, 1},     {499, 1},       {500, 2},       {50499, 8},
                 {50500, 9}, {14225499, 98}, {14225500, 99}, {2000000000, 99}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exp);
        PutScrambled("p.u2", R"({"Exp":)" + std::to_string(c.exp) + "}");
        CUserDataManager user;
        user.m_strSaveName = "p";
        user.LoadUserData();
        EXPECT_EQ(user.m_MyInfo.nLevel, c.level);
    }
}

TEST_F(UserData, PartialItemsArraySetsOnlyTheCountsItHolds)
{
    PutScrambled("p.u2", R"({"Items":[5,4,3,2,1]})");
    CUserDataManager user;
    user.m_strSaveName = "p";
    for (int id = 1; id <= 11; ++id) {
        user.AddItem(id, 9);
    }
    user.LoadUserData();
    // Ids start at 1 and the array at 0. The file's five counts replace ids 1 to 5, while ids 6 to
    // 11 keep the 9 they had before the load.
    const std::vector<int> expected = {5, 4, 3, 2, 1, 9, 9, 9, 9, 9, 9};
    for (int id = 1; id <= 11; ++id) {
        EXPECT_EQ(user.GetItemCount(id), expected[static_cast<std::size_t>(id - 1)]) << id;
    }
}

TEST_F(UserData, NumbersAreClampedAndMembersOfTheWrongTypeOrMissingKeepTheirValues)
{
    // One member for each kind of bad value: numbers far outside int, a string where a number
    // belongs, a number where a string belongs, and fractions. Converting 1e12 or -1e300 to int
    // without a check first would be undefined in C++.
    PutScrambled("p.u2", R"({"Coin":1e12,"Exp":"lots","CheckBestCount":-1e300,"PlayItem":7,)"
                         R"("Items":[2.9,"x",-2.9]})");
    CUserDataManager user;
    user.m_strSaveName = "p";
    user.m_nExp = 600;
    user.AddItem(2, 8);
    user.LoadUserData();
    EXPECT_EQ(user.m_nCoin, CUserDataManager::MAX_COIN) << "never above 1,000,000";
    EXPECT_EQ(user.m_nExp, 600);
    // The experience came from memory, not from the file, and still sets the level: 600 is past
    // the 500 that level 2 needs.
    EXPECT_EQ(user.m_MyInfo.nLevel, 2);
    EXPECT_EQ(user.m_nCheckBestCount, INT_MIN);
    EXPECT_EQ(user.m_strPlayItem, "none");
    // Fractions are cut towards zero, so 2.9 gives 2. The string in second place leaves the 8
    // alone, and -2.9 ends at 0 because counts do not go negative.
    EXPECT_EQ(user.GetItemCount(1), 2);
    EXPECT_EQ(user.GetItemCount(2), 8);
    EXPECT_EQ(user.GetItemCount(3), 0) << "a count is never below 0";
    EXPECT_EQ(user.m_MyInfo.nItemBestScore, -1);
}

TEST_F(UserData, MissingOrCorruptRecordFileLeavesTheMembers)
{
    for (const char* const content : {"", "\x01\x02 not json at all {", R"({"Coin": 12)"}) {
        SCOPED_TRACE(content);
        // With no content nothing is written, which makes that round the case of the missing file.
        if (*content != '\0') {
            WriteBytes(SavePath("p.u2"), content);
        }
        CUserDataManager user;
        user.m_strSaveName = "p";
        user.m_nCoin = 321;
        user.m_strPlayItem = "";
        user.LoadUserData();
        EXPECT_EQ(user.m_nCoin, 321);
        // The play item is set to "none" by the load itself, even though nothing could be read,
        // while the coins stay at 321.
        EXPECT_EQ(user.m_strPlayItem, "none");
        EXPECT_EQ(user.m_MyInfo.nLevel, 1);
    }
}

TEST_F(UserData, EmptySaveNameLoadsAndSavesNothing)
{
    PutScrambled(kGuestRecord, kGuestRecordJson);
    // The very file an empty save name would lead to. If the load used it, the coins would be 1
    // instead of 500.
    PutScrambled(".u2", R"({"Coin":1})");
    CUserDataManager user;
    user.LoadUserData();
    user.SaveUserData();
    user.RemoveStarCount();
    user.SaveUserFriendData();
    user.SaveInvitedFriendData();
    EXPECT_EQ(user.m_nCoin, 500);
    EXPECT_EQ(ReadScrambled(kGuestRecord) != nullptr, true) << "guest data left alone";
    // Still the two files put there above: none of the five calls created another.
    EXPECT_EQ(SaveFolderEntries().size(), 2u);
}

TEST_F(UserData, StarFileIsReadAndEmptiedByRemoveStarCount)
{
    PutScrambled("Guesti", R"({"StarCount":3})");
    CUserDataManager user;
    user.m_strSaveName = "Guest";
    user.LoadUserData();
    EXPECT_EQ(user.m_nStarCount, 3);
    user.RemoveStarCount();
    // The file is emptied, not deleted, and an empty star file reads as 0 stars at the next start.
    EXPECT_EQ(SizeOf("Guesti"), 0u);
    CUserDataManager restarted;
    restarted.m_strSaveName = "Guest";
    restarted.LoadUserData();
    EXPECT_EQ(restarted.m_nStarCount, 0);
}

TEST_F(UserData, ResetMyInfoReturnsToAFreshStartKeepingBestsAndFlags)
{
    CUserDataManager user;
    user.m_MyInfo = {.strFBID = "f",
                     .strDBID = "9",
                     .strName = "n",
                     .nLevel = 12,
                     .nRank = 2,
                     .nTotal = 50,
                     .nItemBestScore = 40,
                     .nItemWeekBestScore = 30,
                     .nBombBestScore = 20,
                     .nBombWeekBestScore = 10};
    user.m_nExp = 150000;
    user.m_nCoin = 9000;
    user.AddItem(4, 3);
    user.m_bRiviewWrite = true;
    user.m_nCheckBestCount = 5;
    user.m_strPlayItem = "_1";
    // The equipped slots are among the things a reset leaves alone, like the flags, the best count
    // and the play item.
    user.m_arrEquipSlot = {1, 2, 3};
    user.ResetMyInfo();
    EXPECT_EQ(user.m_MyInfo.strFBID, "");
    // Empty after a reset, whereas a new manager starts with "0".
    EXPECT_EQ(user.m_MyInfo.strDBID, "");
    EXPECT_EQ(user.m_MyInfo.strName, "");
    EXPECT_EQ(user.m_MyInfo.nLevel, 1);
    EXPECT_EQ(user.m_MyInfo.nTotal, -1);
    EXPECT_EQ(user.m_MyInfo.nItemWeekBestScore, -1);
    EXPECT_EQ(user.m_MyInfo.nBombWeekBestScore, -1);
    // The overall bests survive, while the weekly ones go back to -1.
    EXPECT_EQ(user.m_MyInfo.nItemBestScore, 40);
    EXPECT_EQ(user.m_MyInfo.nBombBestScore, 20);
    EXPECT_EQ(user.m_nExp, 0);
    EXPECT_EQ(user.m_nCoin, 500);
    EXPECT_EQ(user.GetItemCount(4), 0);
    EXPECT_TRUE(user.m_bRiviewWrite);
    EXPECT_EQ(user.m_nCheckBestCount, 5);
    EXPECT_EQ(user.m_strPlayItem, "_1");
    EXPECT_EQ(user.m_arrEquipSlot, (std::array<int, 3>{1, 2, 3}));
}

// ---- Guest take-over ---------------------------------------------------------------------------------

TEST_F(UserData, GuestLoadsTheGuestRecordWithoutTakingItOver)
{
    PutScrambled(kGuestRecord, kGuestRecordJson);
    CUserDataManager user;
    user.m_strSaveName = "Guest";
    user.LoadUserData();
    EXPECT_EQ(user.m_nCoin, 4321);
    EXPECT_NE(ReadScrambled(kGuestRecord), nullptr);
    // "Guest" already names the guest's own files, so there is nothing to move and the record is
    // left where it is.
    EXPECT_EQ(SaveFolderEntries(), std::vector<std::string>{kGuestRecord});
}

TEST_F(UserData, SocialPlayerWithoutARecordTakesOverTheGuestOnce)
{
    PutScrambled(kGuestRecord, kGuestRecordJson);
    PutScrambled(kGuestStars, R"({"StarCount":4})");
    // The player has a star file of his own with a different count, so the checks can tell which
    // of the two was read.
    PutScrambled("555i", R"({"StarCount":40})");
    CUserDataManager user;
    user.m_strSaveName = "555";
    user.LoadUserData();

    EXPECT_EQ(user.m_nCoin, 4321);
    EXPECT_EQ(user.m_nExp, 1500);
    // The level follows from the experience that came along: 1500 gives 3.
    EXPECT_EQ(user.m_MyInfo.nLevel, 3);
    EXPECT_EQ(user.m_MyInfo.nItemBestScore, 9000);
    EXPECT_EQ(user.m_MyInfo.nBombWeekBestScore, 600);
    EXPECT_EQ(user.GetItemCount(11), 11);
    EXPECT_EQ(user.m_nStarCount, 4) << "the guest's stars, not the player's own star file";
    // Saved under the new name first, then the guest's files emptied; the stars live only in memory.
    const Json own = ReadScrambled("555.u2");
    // Stops the test here if the record was not written, because the next line reads from it.
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(Number(own.get(), "Coin"), 4321);
    EXPECT_EQ(SizeOf(kGuestRecord), 0u);
    EXPECT_EQ(SizeOf(kGuestStars), 0u);
    // The player's own star file is not used in a take-over, but it must not be emptied either:
    // the next start reads it.
    EXPECT_NE(ReadScrambled("555i"), nullptr);

    CUserDataManager restarted;
    restarted.m_strSaveName = "555";
    // This start finds an own record of more than 10 bytes, so it loads that and leaves the
    // emptied guest files alone.
    restarted.LoadUserData();
    EXPECT_EQ(restarted.m_nCoin, 4321);
    EXPECT_EQ(restarted.m_nStarCount, 40) << "no take-over the second time: the own star file counts";
}

TEST_F(UserData, NoTakeOverWhileTheSaveNameIsEmpty)
{
    PutScrambled(kGuestRecord, kGuestRecordJson);
    CUserDataManager user;
    user.LoadUserData();
    // The coins are a new player's: without a name the guest's 4321 are neither shown nor moved.
    EXPECT_EQ(user.m_nCoin, 500);
    EXPECT_EQ(SaveFolderEntries(), std::vector<std::string>{kGuestRecord});
    EXPECT_NE(ReadScrambled(kGuestRecord), nullptr);
}

TEST_F(UserData, OwnRecordLongerThanTenBytesWinsOverTheGuest)
{
    PutScrambled(kGuestRecord, kGuestRecordJson);
    PutScrambled(kGuestStars, R"({"StarCount":4})");
    PutScrambled("555.u2", R"({"Coin":77})");  // 11 bytes
    CUserDataManager user;
    user.m_strSaveName = "555";
    user.LoadUserData();
    EXPECT_EQ(user.m_nCoin, 77);
    // The guest's stars belong to the guest's record. As that is not taken over, and "555" has no
    // star file, the count stays 0.
    EXPECT_EQ(user.m_nStarCount, 0);
    EXPECT_NE(ReadScrambled(kGuestRecord), nullptr);
    EXPECT_NE(ReadScrambled(kGuestStars), nullptr);
}

TEST_F(UserData, TakeOverNeedsAGuestRecordOfMoreThanTenBytes)
{
    // The limit of 10 bytes applies to both files: the guest's record must be longer to be worth
    // moving, and the player's own must be longer to prevent it.
    const struct
    {
        const char* guestJson;
        const char* ownJson;  // null: no own record file
        bool takeOver;
    } cases[] = {
        {R"({"Coin":7})", nullptr, false},            // 10 bytes
        {R"({"Coin":77})", nullptr, true},            // 11 bytes
        {R"({"Coin":77})", "", true},                 // an empty own record is no record
        {R"({"Coin":77})", R"({"Coin":8})", true},    // nor is one of 10 bytes, which is then replaced
        {R"({"Coin":77})", R"({"Coin":88})", false},  // 11 bytes of his own
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.guestJson) + " / " + (c.ownJson != nullptr ? c.ownJson : "none"));
        // An earlier row may have left an own record, which would decide the rows that need none.
        std::filesystem::remove(SavePath("555.u2"));
        PutScrambled(kGuestRecord, c.guestJson);
        if (c.ownJson != nullptr) {
            PutScrambled("555.u2", c.ownJson);
        }
        CUserDataManager user;
        user.m_strSaveName = "555";
        user.LoadUserData();
        if (c.takeOver) {
            EXPECT_EQ(user.m_nCoin, 77);
            EXPECT_EQ(SizeOf(kGuestRecord), 0u);
            EXPECT_EQ(Number(ReadScrambled("555.u2").get(), "Coin"), 77);
        } else {
            // The scramble keeps the length, so the size on disk equals that of the JSON text. An
            // unchanged size shows that the guest's file was not emptied.
            EXPECT_EQ(SizeOf(kGuestRecord), std::string(c.guestJson).size());
            EXPECT_NE(user.m_nCoin, 77);
        }
    }
}

TEST_F(UserData, FailedSaveOfATakeOverLeavesTheGuestFilesForTheNextStart)
{
    PutScrambled(kGuestRecord, kGuestRecordJson);
    PutScrambled(kGuestStars, R"({"StarCount":4})");
    // Reports 0 items written, as a full disk would, so saving the new record fails.
    CSaveFileWriter::SetWriteFunctionForTest(
        [](const void*, std::size_t, std::size_t, std::FILE*) -> std::size_t { return 0; });
    {
        CUserDataManager user;
        user.m_strSaveName = "555";
        user.LoadUserData();
        // The take-over still happens in memory, so the player goes on with the guest's coins
        // although nothing could be stored.
        EXPECT_EQ(user.m_nCoin, 4321);
    }
    CSaveFileWriter::SetWriteFunctionForTest(nullptr);
    // The guest's files are emptied only after a save that worked. Emptying them first would lose
    // the only copy on disk in this case.
    EXPECT_FALSE(Exists("555.u2"));
    EXPECT_NE(ReadScrambled(kGuestRecord), nullptr);
    EXPECT_NE(ReadScrambled(kGuestStars), nullptr);

    CUserDataManager restarted;
    restarted.m_strSaveName = "555";
    restarted.LoadUserData();
    EXPECT_EQ(restarted.m_nCoin, 4321);
    EXPECT_EQ(restarted.m_nStarCount, 4);
    // With writing restored, the same take-over runs again from the untouched guest files and this
    // time is completed.
    EXPECT_EQ(SizeOf(kGuestRecord), 0u);
}

TEST_F(UserData, CrashBetweenTheSaveAndTheEmptyingLoadsTheOwnRecordAndLeavesTheGuest)
{
    // The files as a take-over leaves them when the process dies right after its save.
    PutScrambled(kGuestRecord, kGuestRecordJson);
    PutScrambled(kGuestStars, R"({"StarCount":4})");
    {
        // Makes the half-finished state by hand: it loads as the guest and saves under the new
        // name, so both records exist with the same coins. The stars are not part of the record
        // and stay behind in the guest's file.
        CUserDataManager taken;
        taken.m_strSaveName = "Guest";
        taken.LoadUserData();
        taken.m_strSaveName = "555";
        taken.SaveUserData();
    }
    CUserDataManager user;
    user.m_strSaveName = "555";
    // A value that neither record holds, so 4321 below can only come from a load that really read
    // the file.
    user.m_nCoin = 1;
    user.LoadUserData();
    EXPECT_EQ(user.m_nCoin, 4321);
    // The own record now decides and there is no star file for "555", so the guest's 4 stars are
    // not picked up.
    EXPECT_EQ(user.m_nStarCount, 0);
    EXPECT_NE(ReadScrambled(kGuestRecord), nullptr);
    EXPECT_NE(ReadScrambled(kGuestStars), nullptr);
}

TEST_F(UserData, FirstSocialLogInWithoutAnyRecordKeepsWhatWasInMemory)
{
    CUserDataManager user;
    user.m_strSaveName = "555";
    user.m_nCoin = 2500;
    user.AddItem(3, 2);
    user.LoadUserData();
    // This manager has loaded no other account before, so its values are kept. A load that follows
    // another account's starts from the defaults instead, as the cases further down show.
    EXPECT_EQ(user.m_nCoin, 2500);
    EXPECT_EQ(user.GetItemCount(3), 2);
    // Loading without any record saves nothing; the file appears with the first save.
    EXPECT_FALSE(Exists("555.u2"));
}

// ---- One record at a time ----------------------------------------------------------------------------

namespace {

// The record of an account whose every member differs from a new player's.
constexpr const char* kRichRecordJson =
    R"({"Coin":999,"Exp":1500,"DBID":"77","CheckBestCount":2,"RiviewWrite":1,"FacebookLogin":1,)"
    R"("CheckFirstPlay":1,"CheckFirstStar":1,"PlayItem":"_3","FacebookLoginReward":1,"ItemBestScore":9000,)"
    R"("ItemWeekBestScore":800,"BombBestScore":7000,"BombWeekBestScore":600,"DailyCoinYear":2026,)"
    R"("DailyCoinMonth":12,"DailyCoinDay":31,"Items":[1,2,3,4,5,6,7,8,9,10,11]})";

// Every member of the record as a new player has it; `exp` and `level` as the row's file gives them.
void ExpectNewPlayersRecord(const CUserDataManager& user, const int exp, const int level)
{
    // Leaves out m_nFacebookLogin on purpose of the rule, not by chance: that member outlives a
    // change of account, so the caller checks it separately.
    EXPECT_EQ(user.m_nCoin, 500);
    EXPECT_EQ(user.m_nExp, exp);
    EXPECT_EQ(user.m_MyInfo.nLevel, level);
    EXPECT_EQ(user.m_MyInfo.strDBID, "0");
    EXPECT_EQ(user.m_MyInfo.nTotal, -1);
    EXPECT_EQ(user.m_MyInfo.nItemBestScore, -1);
    EXPECT_EQ(user.m_MyInfo.nItemWeekBestScore, -1);
    EXPECT_EQ(user.m_MyInfo.nBombBestScore, -1);
    EXPECT_EQ(user.m_MyInfo.nBombWeekBestScore, -1);
    EXPECT_EQ(user.m_nCheckBestCount, 0);
    EXPECT_FALSE(user.m_bRiviewWrite);
    EXPECT_FALSE(user.m_bCheckFirstPlay);
    EXPECT_FALSE(user.m_bCheckFirstStar);
    EXPECT_EQ(user.m_strPlayItem, "none");
    EXPECT_FALSE(user.m_bFacebookLoginReward);
    EXPECT_EQ(user.m_nDailyCoinYear, 0);
    EXPECT_EQ(user.m_nDailyCoinMonth, 0);
    EXPECT_EQ(user.m_nDailyCoinDay, 0);
    for (int id = 1; id <= 11; ++id) {
        EXPECT_EQ(user.GetItemCount(id), 0) << id;
    }
    EXPECT_EQ(user.m_nStarCount, 0);
}

}  // namespace

// A key missing from a record leaves its member unchanged only within one record: the record of another
// save name starts from a new player's values, whatever its file lacks, so nothing of account "a" is
// saved as account "b"'s.
TEST_F(UserData, LoadingAnotherSaveNamesRecordStartsFromANewPlayersValues)
{
    // The rows differ in what the second account's file lacks. Whatever it lacks must come from
    // the defaults and not from the first account.
    const struct
    {
        const char* name;
        const char* bytes;  // the other record's file on disk; null: none
        int exp;
        int level;
    } cases[] = {
        {"no file", nullptr, 0, 1},
        {"an empty file", "", 0, 1},
        {"a file holding only the experience", R"({"Exp":600})", 600, 2},
        {"a file that does not parse", "\x93\x0e\xd1 not a record \x02\x7f", 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round ends by saving "b.u2", so a row without a file must not find the one from
        // before.
        std::filesystem::remove(SavePath("b.u2"));
        PutScrambled("a.u2", kRichRecordJson);
        PutScrambled("ai", R"({"StarCount":7})");
        if (c.bytes != nullptr) {
            PutScrambled("b.u2", c.bytes);
        }
        CUserDataManager user;
        user.m_strSaveName = "a";
        user.LoadUserData();
        // Makes sure the first account's values really are in memory; otherwise the checks below
        // would pass without proving anything.
        ASSERT_EQ(user.m_nCoin, 999);
        ASSERT_EQ(user.m_nStarCount, 7);

        user.m_strSaveName = "b";
        user.LoadUserData();
        ExpectNewPlayersRecord(user, c.exp, c.level);
        EXPECT_EQ(user.m_nFacebookLogin, 1) << "the log-in type is the phone's, not the account's";
        user.SaveUserData();
        // Shows the point on disk: the second account is saved with its own 500 coins, and the
        // first account's file keeps its 999.
        EXPECT_EQ(Number(ReadScrambled("b.u2").get(), "Coin"), 500);
        EXPECT_EQ(Number(ReadScrambled("a.u2").get(), "Coin"), 999);
    }
}

TEST_F(UserData, ReloadingTheSameRecordKeepsTheMembersItsFileLacks)
{
    PutScrambled("a.u2", kRichRecordJson);
    CUserDataManager user;
    user.m_strSaveName = "a";
    user.LoadUserData();
    // The file shrinks to one key between two loads under the same name. As the account has not
    // changed, the missing keys keep the values from the first load.
    PutScrambled("a.u2", R"({"Coin":10})");
    user.LoadUserData();
    EXPECT_EQ(user.m_nCoin, 10);
    EXPECT_EQ(user.m_nExp, 1500);
    EXPECT_EQ(user.GetItemCount(11), 11);
}

// The take-over moves the guest's record, not what another account left in memory.
TEST_F(UserData, TakeOverAfterAnotherAccountCarriesOnlyTheGuestsRecord)
{
    PutScrambled("a.u2", kRichRecordJson);
    // Holds counts for items 1 and 2 alone. Item 3, the experience and the best score would still
    // show account "a"'s values if they were not reset before the guest's record is read.
    PutScrambled(kGuestRecord, R"({"Coin":77,"Items":[0,4]})");
    CUserDataManager user;
    user.m_strSaveName = "a";
    user.LoadUserData();
    user.m_strSaveName = "c";
    user.LoadUserData();
    EXPECT_EQ(user.m_nCoin, 77);
    EXPECT_EQ(user.m_nExp, 0);
    EXPECT_EQ(user.GetItemCount(1), 0);
    EXPECT_EQ(user.GetItemCount(2), 4);
    EXPECT_EQ(user.GetItemCount(3), 0);
    EXPECT_EQ(user.m_MyInfo.nItemBestScore, -1);
    const Json own = ReadScrambled("c.u2");
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(Number(own.get(), "Coin"), 77);
    // The file written by the take-over is clean of the first account too, not just the members in
    // memory.
    EXPECT_EQ(Number(own.get(), "Exp"), 0);
    EXPECT_EQ(SizeOf(kGuestRecord), 0u);
}

// A record that cannot be read is not played on the values of the account that was in memory either.
TEST_F(UserData, AnUnreadableRecordOfAnotherNameStartsFromANewPlayersValues)
{
    PutScrambled("a.u2", kRichRecordJson);
    // A folder under the record's name: the path exists, but it cannot be read as a file.
    std::filesystem::create_directory(SavePath("b.u2"));
    CUserDataManager user;
    user.m_strSaveName = "a";
    user.LoadUserData();
    user.m_strSaveName = "b";
    user.LoadUserData();
    ExpectNewPlayersRecord(user, 0, 1);
    user.m_strSaveName = "a";
    user.LoadUserData();
    // The failed read has no effect on the other account, which loads from its file as usual.
    EXPECT_EQ(user.m_nCoin, 999);
}

// ---- Save names from social ids ----------------------------------------------------------------------

TEST_F(UserData, SafeSocialIdsAreTheirOwnSaveName)
{
    // Dots are allowed anywhere but in front, 49 bytes is the longest allowed name, and an empty
    // id stays an empty name.
    for (const std::string& id : {std::string("100004567891234"), std::string("a_b-c.d"), std::string("x.."),
                                  std::string(49, 'z'), std::string("")}) {
        EXPECT_EQ(CUserDataManager::GetSaveNameOfSocialId(id), id);
    }
}

TEST_F(UserData, OtherSocialIdsBecomeSafeStableDistinctNames)
{
    // The first three ids would all become "a_b" if the bad character were simply replaced, so the
    // hash has to keep them apart. "Guest" is made of good characters but would open the guest's
    // files. The last id is built with its length, because a plain literal would end at the zero
    // byte.
    const std::vector<std::string> ids = {"a b",
                                          "a/b",
                                          "a\\b",
                                          ".hidden",
                                          "..",
                                          ".",
                                          "Guest",
                                          std::string(50, 'z'),
                                          std::string(300, '/'),
                                          "\xec\x9d\xb4\xeb\xa6\x84",
                                          std::string("a\0b", 3)};
    std::vector<std::string> names;
    for (const std::string& id : ids) {
        const std::string name = CUserDataManager::GetSaveNameOfSocialId(id);
        SCOPED_TRACE(name);
        EXPECT_TRUE(IsSafeName(name));
        EXPECT_NE(name, "Guest");
        // Asked twice for the same id, the answer must not change, or the player would lose his
        // files at the next log-in.
        EXPECT_EQ(CUserDataManager::GetSaveNameOfSocialId(id), name);
        names.push_back(name);
    }
    // Sorting puts equal names next to each other, which is what adjacent_find needs to see a
    // repeat.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end()) << "two ids share a name";
    // The readable part and the 64-bit FNV-1a hash of the id (worked out apart from this code), so the
    // name is the same on every build.
    EXPECT_EQ(CUserDataManager::GetSaveNameOfSocialId("a b"), "a_b-e63f991904833892");
    EXPECT_EQ(CUserDataManager::GetSaveNameOfSocialId("Guest"), "Guest-e18c9f83ecd43653");
}

TEST_F(UserData, SaveNameFromASocialIdNamesTheUserFileAndEverySaveFile)
{
    {
        CUserDataManager user;
        user.SetSaveNameFromSocialId("a b");
        user.m_nCoin = 600;
        user.SaveUserFile();
        user.SaveUserData();
        // There is no separate save for the two check times: the setters must write their own
        // files, since the manager is gone before they are read again.
        user.SetInviteFriendCheckTime("f", 1);
        user.SetFirendGiftRequestCheckTime("f", 2);
    }
    CUserDataManager restarted;
    restarted.LoadUserFile();
    // The stored name already has the mapped form and is read back unchanged, so the later loads
    // find the files of the first start.
    EXPECT_EQ(restarted.m_strSaveName, "a_b-e63f991904833892");
    restarted.LoadUserData();
    restarted.LoadUserFriendData();
    restarted.LoadInvitedFriendData();
    EXPECT_EQ(restarted.m_nCoin, 600);
    EXPECT_EQ(restarted.GetInviteFriendCheckTime("f"), 1);
    EXPECT_EQ(restarted.GetFirendGiftRequestCheckTime("f"), 2);
    EXPECT_TRUE(Exists("a_b-e63f991904833892.u2"));
    EXPECT_TRUE(Exists("a_b-e63f991904833892.f"));
    EXPECT_TRUE(Exists("a_b-e63f991904833892.if"));
}

// Every value a record or star file can hold is moved into the record's ranges at load.
TEST_F(UserData, LoadedValuesOutsideTheirRangesAreClamped)
{
    // Coins end between 0 and 1,000,000; experience, item counts and stars between 0 and INT_MAX.
    // The rows go far past each end, one step past it (-1 and 1000001) and exactly onto it.
    const struct
    {
        const char* record;
        const char* stars;
        int coins;
        int exp;
        int itemOne;
        int stars_;
    } cases[] = {
        {R"({"Coin":1e300,"Exp":-1e300,"Items":[-1e300]})", R"({"StarCount":-5})", 1000000, 0, 0, 0},
        {R"({"Coin":-7,"Exp":-1,"Items":[-3]})", R"({"StarCount":-1e300})", 0, 0, 0, 0},
        {R"({"Coin":1000001,"Exp":2147483647,"Items":[1e300]})", R"({"StarCount":1e300})", 1000000, INT_MAX,
         INT_MAX, INT_MAX},
        {R"({"Coin":1000000,"Exp":0,"Items":[0]})", R"({"StarCount":0})", 1000000, 0, 0, 0},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.record);
        PutScrambled("p.u2", row.record);
        PutScrambled("pi", row.stars);
        CUserDataManager user;
        user.m_strSaveName = "p";
        user.LoadUserData();
        EXPECT_EQ(user.m_nCoin, row.coins);
        EXPECT_EQ(user.m_nExp, row.exp);
        EXPECT_EQ(user.GetItemCount(1), row.itemOne);
        EXPECT_EQ(user.m_nStarCount, row.stars_);
    }
}

namespace {

// Static, because the log sink used below is a lambda without captures and needs a place it can
// reach by name.
std::vector<std::string>& RecordLog()
{
    static std::vector<std::string> lines;
    return lines;
}

// The injected fault: reads of the player's own record fail as an I/O error would.
bool OwnRecordFails(const std::string& path)
{
    // The slash in front ties the match to the whole file name, and reads of the guest's record go
    // on working, so a wrong take-over would be possible and would be noticed.
    return path.ends_with("/555.u2");
}

}  // namespace

// A record that exists but cannot be read is never taken for a missing one: no take-over of the guest,
// nothing written over it, the game plays on in memory; the first refused save logs one line.
TEST_F(UserData, AnUnreadableOwnRecordIsNeitherTakenOverNorOverwritten)
{
    // Two ways for a record to exist and yet not be readable. The injected failure also leaves a
    // whole file behind, so its content can be checked afterwards.
    for (const bool asDirectory : {true, false}) {
        SCOPED_TRACE(asDirectory ? "a folder in place of the record" : "an injected read failure");
        // remove_all, because the round before left a folder under this name.
        std::filesystem::remove_all(SavePath("555.u2"));
        PutScrambled(kGuestRecord, kGuestRecordJson);
        if (asDirectory) {
            std::filesystem::create_directory(SavePath("555.u2"));
        } else {
            PutScrambled("555.u2", R"({"Coin":12345,"Exp":900})");
            // Set after the record has been written, so the file on disk is whole and only reading
            // it fails.
            SetStorageReadFailureForTest(&OwnRecordFails);
        }
        RecordLog().clear();
        SetGameLogSink([](const char*, const char* message) { RecordLog().emplace_back(message); });

        CUserDataManager user;
        user.m_strSaveName = "555";
        user.LoadUserData();
        EXPECT_EQ(user.m_nCoin, CUserDataManager::START_COIN) << "no take-over of the guest's 4321";
        EXPECT_EQ(user.m_strPlayItem, "none");
        // Differs from the stored 12345, so a save that slipped through would change the file.
        user.m_nCoin = 999;
        user.SaveUserData();
        user.SaveUserData();
        // Taken away before the checks: the record could not be read back while its reads still
        // fail.
        SetStorageReadFailureForTest(nullptr);
        SetGameLogSink(nullptr);

        const Json guest = ReadScrambled(kGuestRecord);
        ASSERT_NE(guest, nullptr) << "the guest's record stays whole";
        EXPECT_EQ(Number(guest.get(), "Coin"), 4321);
        if (asDirectory) {
            // Still a folder, so the save did not replace it by a file.
            EXPECT_TRUE(std::filesystem::is_directory(SavePath("555.u2")));
        } else {
            const Json own = ReadScrambled("555.u2");
            ASSERT_NE(own, nullptr);
            EXPECT_EQ(Number(own.get(), "Coin"), 12345) << "the account was written over";
        }
        const auto refused = std::count_if(
            RecordLog().begin(), RecordLog().end(),
            [](const std::string& line) { return line.find("not saved") != std::string::npos; });
        // Two saves were refused but one line is logged, so a game that saves often does not fill
        // the log.
        EXPECT_EQ(refused, 1);
    }
}

// The records of other names are saved as ever while one could not be read.
TEST_F(UserData, AnUnreadableRecordBlocksOnlyItsOwnSaves)
{
    // The refusal to save belongs to the one name whose record failed to read. After the change of
    // name the same manager saves normally.
    std::filesystem::create_directory(SavePath("555.u2"));
    CUserDataManager user;
    user.m_strSaveName = "555";
    user.LoadUserData();
    user.m_strSaveName = "777";
    user.m_nCoin = 42;
    user.SaveUserData();
    const Json other = ReadScrambled("777.u2");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(Number(other.get(), "Coin"), 42);
}

// A safe id that has the form of a mapped name is mapped too, so it cannot take the files of the id that
// maps to it; other safe ids keep their names.
TEST_F(UserData, SafeIdsOfTheFormOfAMappedNameAreMappedToo)
{
    // The name that the first row below then uses as an id: if it were kept as it is, two
    // different players would share one set of files.
    EXPECT_EQ(CUserDataManager::GetSaveNameOfSocialId("a/b"), "a_b-e620c3190468cf61");
    // The form that gets mapped is a hyphen followed by exactly 16 lower-case hex digits at the
    // end. One digit fewer, one more, or upper-case letters fall outside it, and those ids keep
    // their names.
    const struct
    {
        std::string id;
        bool keeps;
    } cases[] = {
        {"a_b-e620c3190468cf61", false},    // the name of "a/b"
        {"Guest-e18c9f83ecd43653", false},  // the name of the social id "Guest"
        {"100004567891234", true},          // numeric
        {"a_b-c.d", true},
        {"x-0123456789abcde", true},    // 15 hex digits
        {"x-0123456789abcdef0", true},  // 17 hex digits
        {"x-0123456789ABCDEF", true},   // upper-case hex
        {"x-0123456789abcdef", false},  // exactly the form
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.id);
        const std::string name = CUserDataManager::GetSaveNameOfSocialId(row.id);
        if (row.keeps) {
            EXPECT_EQ(name, row.id);
        } else {
            EXPECT_NE(name, row.id);
            EXPECT_TRUE(IsSafeName(name));
            // Being mapped is not enough: the new name must also miss the two names that the first
            // rows imitate.
            EXPECT_NE(name, CUserDataManager::GetSaveNameOfSocialId("a/b"));
            EXPECT_NE(name, CUserDataManager::GetSaveNameOfSocialId("Guest"));
        }
    }
    // The guest's own save name and a stored save name are used as they stand.
    WriteBytes(SavePath("user"), UserFileBytes("a_b-e620c3190468cf61", 1));
    CUserDataManager user;
    // Mapping belongs to social ids alone. If it were applied here too, every start would turn the
    // stored name into a new one and the player's files would not be found.
    user.LoadUserFile();
    EXPECT_EQ(user.m_strSaveName, "a_b-e620c3190468cf61");
}
