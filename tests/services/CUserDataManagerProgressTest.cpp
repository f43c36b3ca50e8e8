/*
 * Checks the player's progress in the user data manager: experience and levels, bests per mode,
 * items and equip slots, coins, the review request and the daily coin. Most tests are tables whose
 * rows write starting values into the public members, make a call and read the members back. Where
 * rows share a manager, they either set all the fields the call depends on, or build on what the
 * row before left, as the review and daily coin rows do, so those must stay in order. Tests that
 * read a file back give the manager a save name first.
 */
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <string>
#include <vector>

#include "Services/CUserDataManager.h"
#include "UserDataFiles.h"

namespace {

using Progress = UserDataFiles;

// Moves the experience to the threshold of the level as well, so the two agree as they would in
// play. The level is used as an index into the threshold table, so it must lie within that table.
void SetLevel(CUserDataManager& user, const int level)
{
    user.m_MyInfo.nLevel = level;
    user.m_nExp = user.m_arrLevelExp[static_cast<std::size_t>(level)];
}

}  // namespace

TEST_F(Progress, LevelThresholdsFollowTheIncrementTable)
{
    const CUserDataManager user;
    // The thresholds are running sums, not steps: level 3 starts at 1500 and level 2 at 500, so
    // the step between them is 1000. Levels 0 and 1 both start at 0, which lets the level serve
    // directly as the index.
    const std::vector<std::pair<int, int>> rows = {
        {0, 0},        {1, 0},         {2, 500},       {3, 1500},     {4, 3500},
        {5, 6500},     {6, 14500},     {7, 24500},     {8, 36500},    {9, 50500},
        {10, 74500},   {11, 101500},   {12, 131500},   {20, 479500},  {30, 1184500},
        {50, 3494500}, {90, 11714500}, {98, 13934500}, {99, 14225500}};
    for (const auto& [level, threshold] : rows) {
        EXPECT_EQ(user.m_arrLevelExp[static_cast<std::size_t>(level)], threshold) << level;
    }
}

TEST_F(Progress, BonusRateIsHalfTheLevelRoundedUpInPercentUpToTwenty)
{
    // The percentage is (level + 1) / 2 in whole numbers, at most 20: level 2 gives 1, level 3
    // gives 2, and level 39 is the first to reach 20. The table in the manager holds percent,
    // while the rate is the same value divided by 100.
    const struct
    {
        int level;
        int percent;
        float rate;
    } cases[] = {{1, 1, 0.01f},   {2, 1, 0.01f},  {3, 2, 0.02f},  {20, 10, 0.1f},
                 {38, 19, 0.19f}, {39, 20, 0.2f}, {40, 20, 0.2f}, {99, 20, 0.2f}};
    CUserDataManager user;
    EXPECT_EQ(user.m_arrLevelBonus[0], 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        user.m_MyInfo.nLevel = c.level;
        EXPECT_EQ(user.m_arrLevelBonus[static_cast<std::size_t>(c.level)], c.percent);
        EXPECT_FLOAT_EQ(user.GetCurrentLevelBonusRate(), c.rate);
    }
}

TEST_F(Progress, ExpRateIsTheShareOfTheWayToTheNextLevel)
{
    // The rate is the experience above the own threshold divided by the width of the level. Level
    // 9 runs from 50500 to 74500, so 62500 is 12000 of 24000, or 0.5. Level 99 has no next level
    // to measure against and gives 0.
    const struct
    {
        int level;
        int exp;
        float rate;
    } cases[] = {
        {1, 499, 0.998f},     {1, 0, 0.0f},         {1, 250, 0.5f},
        {9, 62500, 0.5f},     {2, 500, 0.0f},  // not above the own threshold
        {1, 500, 0.0f},                        // a level behind its experience: exactly 1 shows as 0
        {99, 14225505, 0.0f}, {99, 20000000, 0.0f},
    };
    CUserDataManager user;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " / " + std::to_string(c.exp));
        user.m_MyInfo.nLevel = c.level;
        user.m_nExp = c.exp;
        EXPECT_FLOAT_EQ(user.GetExpRate(), c.rate);
    }
}

TEST_F(Progress, ExperienceRaisesOneOrSeveralLevelsUpToNinetyNine)
{
    // Reaching a threshold exactly is enough: 50500 from level 1 lands on level 9, which starts
    // there, while 290999 from level 98 stops one point short of 99. A gain that leads to 99 keeps
    // its surplus, as with 20000000; one that starts at 99 adds nothing.
    const struct
    {
        int level;
        int exp;
        int add;
        bool levelUp;
        int newLevel;
        int newExp;
    } cases[] = {
        {1, 499, 1, true, 2, 500},
        {1, 0, 499, false, 1, 499},
        {1, 0, 50500, true, 9, 50500},
        {10, 74500, 27000, true, 11, 101500},
        {98, 13934500, 290999, false, 98, 14225499},
        {98, 13934500, 291000, true, 99, 14225500},
        {1, 0, 20000000, true, 99, 20000000},
        {99, 14225500, 1000, false, 99, 14225500},  // the experience stops growing at the top
        {5, INT_MAX - 10, 100, true, 99, INT_MAX},  // saturates rather than wrapping
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " + " + std::to_string(c.add));
        // A new manager per row keeps experience and level from carrying over into the next case.
        CUserDataManager user;
        user.m_MyInfo.nLevel = c.level;
        user.m_nExp = c.exp;
        // The result tells whether the level rose, not by how much: it is the same for one level
        // as for several.
        EXPECT_EQ(user.AddExpAndLevelUp(c.add), c.levelUp);
        EXPECT_EQ(user.m_MyInfo.nLevel, c.newLevel);
        EXPECT_EQ(user.m_nExp, c.newExp);
    }
}

TEST_F(Progress, FinishedGameSetsBestsAndTotalsPerMode)
{
    // In these fields -1 means that no score exists yet, which is different from a score of 0.
    struct Bests
    {
        int itemWeek;
        int item;
        int bombWeek;
        int bomb;
        int total;
    };
    // The level bonus is added before the score is compared: at level 20 it is 10 percent, so 1000
    // counts as 1100, and at level 1 it counts as 1010. Mode 2 changes the item bests and mode 4
    // the bomb bests. Week and all-time bests are judged separately: 1010 beats a week best of 200
    // and returns true although the all-time best stays 5000.
    const struct
    {
        const char* name;
        int level;
        Bests before;
        int score;
        int mode;
        bool newBest;
        Bests after;
    } cases[] = {
        {"first Blitz at level 20", 20, {-1, -1, -1, -1, -1}, 1000, 2, true, {1100, 1100, -1, -1, 1100}},
        {"same Blitz again", 20, {1100, 1100, 300, 300, -1}, 1000, 2, false, {1100, 1100, 300, 300, 1400}},
        {"week best below the all-time best",
         1,
         {200, 5000, 10, 10, 210},
         1000,
         2,
         true,
         {1010, 5000, 10, 10, 1020}},
        {"Bomb at level 1", 1, {-1, -1, 500, 2000, 500}, 1000, 4, true, {-1, -1, 1010, 2000, 1010}},
        {"Bomb not above", 1, {100, 100, 5000, 5000, -1}, 10, 4, false, {100, 100, 5000, 5000, 5100}},
        {"another mode only sets the total",
         1,
         {200, 200, 300, 300, -1},
         1000,
         3,
         false,
         {200, 200, 300, 300, 500}},
        {"another mode with no bests gives 0", 1, {-1, -1, -1, -1, -1}, 1000, 3, false, {-1, -1, -1, -1, 0}},
        {"a score of 0 beats none", 1, {-1, -1, -1, -1, -1}, 0, 2, true, {0, 0, -1, -1, 0}},
        {"level 39 adds a fifth", 39, {5, 5, -1, -1, 5}, 5, 2, true, {6, 6, -1, -1, 6}},
        {"the highest score stays in range",
         39,
         {-1, -1, INT_MAX, INT_MAX, -1},
         INT_MAX,
         2,
         true,
         {INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CUserDataManager user;
        SetLevel(user, c.level);
        user.m_MyInfo.nItemWeekBestScore = c.before.itemWeek;
        user.m_MyInfo.nItemBestScore = c.before.item;
        user.m_MyInfo.nBombWeekBestScore = c.before.bombWeek;
        user.m_MyInfo.nBombBestScore = c.before.bomb;
        user.m_MyInfo.nTotal = c.before.total;
        // An equal score is no new best, but the total is worked out again in any case: 1100 + 300
        // gives 1400. A week best of -1 counts as 0 in that sum, or two missing bests would give
        // -2. With INT_MAX both the bonus and the sum stop at INT_MAX instead of overflowing.
        EXPECT_EQ(user.SetMyScoreAndBestCheck(c.score, c.mode), c.newBest);
        EXPECT_EQ(user.m_MyInfo.nItemWeekBestScore, c.after.itemWeek);
        EXPECT_EQ(user.m_MyInfo.nItemBestScore, c.after.item);
        EXPECT_EQ(user.m_MyInfo.nBombWeekBestScore, c.after.bombWeek);
        EXPECT_EQ(user.m_MyInfo.nBombBestScore, c.after.bomb);
        EXPECT_EQ(user.m_MyInfo.nTotal, c.after.total);
    }
}

TEST_F(Progress, ServerWeekBestsSetTheBestsAndATotalOnlyWhenPositive)
{
    // The week best is stored as the server gives it, even 0 or -1, while the all-time best can
    // only rise, so 900 stays against 500. The total becomes the sum of both week bests only for a
    // score above 0: 400 + 250 = 650, but a score of 0 leaves the old 50.
    const struct
    {
        bool bomb;  // SetMyUserBombBestScore, else SetMyUserItemBestScore
        int score;
        int ownBest;
        int otherWeekBest;
        int total;
        int newBest;
        int newTotal;
    } cases[] = {
        {false, 0, -1, 200, 50, 0, 50},      // 0 keeps the total
        {false, 500, 300, -1, 7, 500, 500},  // the other week best of -1 adds nothing
        {false, 500, 900, 200, 7, 900, 700}, {false, -1, 900, 200, 7, 900, 7},
        {true, 400, 100, 250, -1, 400, 650}, {true, 0, -1, -1, -1, 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.bomb) + " " + std::to_string(c.score));
        CUserDataManager user;
        user.m_MyInfo.nTotal = c.total;
        // The two branches mirror each other: the mode under test gets the all-time best, and the
        // other mode gets the week best that goes into the total.
        if (c.bomb) {
            user.m_MyInfo.nBombBestScore = c.ownBest;
            user.m_MyInfo.nItemWeekBestScore = c.otherWeekBest;
            user.SetMyUserBombBestScore(c.score);
            EXPECT_EQ(user.m_MyInfo.nBombWeekBestScore, c.score);
            EXPECT_EQ(user.m_MyInfo.nBombBestScore, c.newBest);
        } else {
            user.m_MyInfo.nItemBestScore = c.ownBest;
            user.m_MyInfo.nBombWeekBestScore = c.otherWeekBest;
            user.SetMyUserItemBestScore(c.score);
            EXPECT_EQ(user.m_MyInfo.nItemWeekBestScore, c.score);
            EXPECT_EQ(user.m_MyInfo.nItemBestScore, c.newBest);
        }
        EXPECT_EQ(user.m_MyInfo.nTotal, c.newTotal);
    }
}

TEST_F(Progress, NewTournamentWeekClearsWeekBestsAndKeepsAllTimeBests)
{
    CUserDataManager user;
    // All five fields get different values other than -1, so a field that was cleared or mixed up
    // with another one can be told apart.
    user.m_MyInfo.nTotal = 30;
    user.m_MyInfo.nItemBestScore = 40;
    user.m_MyInfo.nItemWeekBestScore = 20;
    user.m_MyInfo.nBombBestScore = 50;
    user.m_MyInfo.nBombWeekBestScore = 10;
    user.ResetMyUserBestScores();
    EXPECT_EQ(user.m_MyInfo.nTotal, -1);
    EXPECT_EQ(user.m_MyInfo.nItemWeekBestScore, -1);
    EXPECT_EQ(user.m_MyInfo.nBombWeekBestScore, -1);
    EXPECT_EQ(user.m_MyInfo.nItemBestScore, 40);
    EXPECT_EQ(user.m_MyInfo.nBombBestScore, 50);
}

TEST_F(Progress, ItemCountsNeverGoBelowZero)
{
    CUserDataManager user;
    user.UseItem(5, 1);
    EXPECT_EQ(user.GetItemCount(5), 0);
    user.AddItem(5, 3);
    user.UseItem(5, 2);
    EXPECT_EQ(user.GetItemCount(5), 1);
    // One item is left and five are used, so the count stops at 0 and does not become -4.
    user.UseItem(5, 5);
    EXPECT_EQ(user.GetItemCount(5), 0);
    user.UseItem(99, 1);
    // Looks into the map itself, because GetItemCount would answer 0 whether or not an entry
    // exists. Using an unknown item must not create one.
    EXPECT_EQ(user.m_mapItemCount.count(99), 0u);
    EXPECT_EQ(user.GetItemCount(12), 0);
    user.AddItem(12, 2);
    EXPECT_EQ(user.GetItemCount(12), 2);
    // Two are held already, so adding INT_MAX would overflow an int; the count stops at INT_MAX
    // instead.
    user.AddItem(12, INT_MAX);
    EXPECT_EQ(user.GetItemCount(12), INT_MAX);
}

TEST_F(Progress, EquipAndUnequipFillTheFirstEmptySlotOnce)
{
    // A slot holding 0 is empty. Unequipping leaves a gap and moves nothing: 3, 1, 2 without 1
    // becomes 3, 0, 2. The next equip takes the lowest gap, so once 3 is gone, 5 lands in the
    // first slot and not at the end.
    const struct
    {
        const char* name;
        std::vector<int> ops;  // positive: equip the id; negative: unequip it
        std::array<int, 3> slots;
    } cases[] = {
        {"three in order", {3, 1, 2}, {3, 1, 2}},
        {"a fourth finds no slot", {3, 1, 2, 4}, {3, 1, 2}},
        {"an id only once", {3, 3}, {3, 0, 0}},
        {"unequip empties its slot", {3, 1, 2, -1}, {3, 0, 2}},
        {"the gap is filled first", {3, 1, 2, -3, 5}, {5, 1, 2}},
        {"unequip of an absent id", {3, -4}, {3, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CUserDataManager user;
        for (const int op : c.ops) {
            // The sign selects the operation, so a row must not contain 0, which also marks an
            // empty slot.
            if (op > 0) {
                user.EquipSlotItem(op);
            } else {
                user.UnequipSlotItemAtItemID(-op);
            }
        }
        EXPECT_EQ(user.m_arrEquipSlot, c.slots);
    }
}

TEST_F(Progress, AlreadySetAndRememberedSlots)
{
    CUserDataManager user;
    EXPECT_TRUE(user.CheckAlreadySetItem(0)) << "a slot is empty";
    EXPECT_EQ(user.GetEquipSlotItem(0), 0);
    user.m_arrEquipSlot = {6, 7, 1};
    // With all three slots filled no 0 is found, so the same question that was true for the empty
    // slots is now false.
    EXPECT_FALSE(user.CheckAlreadySetItem(0));
    EXPECT_TRUE(user.CheckAlreadySetItem(7));
    EXPECT_FALSE(user.CheckAlreadySetItem(2));
    // Copies the current slots into a second, remembered set, which is what GetEquipSlotItem
    // reads. It has to run before the slots are cleared; the ids 6, 7, 1 read back below show that
    // the two sets are independent.
    user.SetEquipSlotItem();
    user.m_arrEquipSlot = {0, 0, 0};
    EXPECT_EQ(user.GetEquipSlotItem(0), 6);
    EXPECT_EQ(user.GetEquipSlotItem(1), 7);
    EXPECT_EQ(user.GetEquipSlotItem(2), 1);
    // An index past the three slots gives 0, the same answer as an empty slot.
    EXPECT_EQ(user.GetEquipSlotItem(3), 0);
}

TEST_F(Progress, PlayedItemsReplaceNoneThenGrow)
{
    CUserDataManager user;
    // The first id replaces the initial text, and later ones are appended in the order played,
    // each behind an underscore.
    user.AddPlayItem(3);
    EXPECT_EQ(user.m_strPlayItem, "_3");
    user.AddPlayItem(1);
    EXPECT_EQ(user.m_strPlayItem, "_3_1");
    user.AddPlayItem(10);
    EXPECT_EQ(user.m_strPlayItem, "_3_1_10");
}

TEST_F(Progress, ReviewIsRequestedEveryThirdQualifyingGameUntilWritten)
{
    CUserDataManager user;
    user.m_strSaveName = "p";
    // Pairs of the argument and the expected answer. A false argument neither counts nor resets
    // anything, so the third qualifying call is the one at index 3 and the sixth is at index 6;
    // both get true. The counter runs on to 6 and is not set back after a request.
    const std::vector<std::pair<bool, bool>> calls = {{true, false}, {false, false}, {true, false},
                                                      {true, true},  {true, false},  {true, false},
                                                      {true, true}};
    for (std::size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(user.IsReviewRequest(calls[i].first), calls[i].second) << i;
    }
    EXPECT_EQ(user.m_nCheckBestCount, 6);
    EXPECT_EQ(Number(ReadScrambled("p.u2").get(), "CheckBestCount"), 6) << "saved at once";

    // The starting value lies 500 below the limit, so of the reward of 1000 only half fits and the
    // coins end at 1000000.
    user.m_nCoin = 999500;
    user.WriteReview();
    EXPECT_EQ(user.m_nCoin, 1000000);
    const Json saved = ReadScrambled("p.u2");
    EXPECT_EQ(Number(saved.get(), "RiviewWrite"), 1);
    EXPECT_EQ(Number(saved.get(), "Coin"), 1000000);
    for (int i = 0; i < 3; ++i) {
        // Three more qualifying calls would take the counter to 9, where a request would be due
        // again. Once the review is written the answer is false, and the counter stands still at
        // 6.
        EXPECT_FALSE(user.IsReviewRequest(true));
    }
    EXPECT_EQ(user.m_nCheckBestCount, 6);
}

TEST_F(Progress, ReviewRewardAddsAThousandCoins)
{
    CUserDataManager user;
    user.m_nCoin = 100;
    user.WriteReview();
    // Far below the limit the reward is added in full: 100 + 1000.
    EXPECT_EQ(user.m_nCoin, 1100);
    EXPECT_TRUE(user.m_bRiviewWrite);
}

// A gain stops at 1,000,000, and the caller learns what was really added (the top bar counts that).
TEST_F(Progress, AddCoinStopsAtTheCapAndReturnsWhatWasAdded)
{
    // With 999000 coins there is room for 1000 of the 2400, and that is what is returned. An
    // amount of 0 or less changes nothing and returns 0, so this call cannot be used to spend
    // coins. The last row would overflow an int if the sum were formed first and limited
    // afterwards.
    const struct
    {
        int coins;
        int amount;
        int added;
        int after;
    } cases[] = {{999'000, 2'400, 1'000, 1'000'000}, {1'000'000, 50, 0, 1'000'000}, {500, 0, 0, 500},
                 {500, -30, 0, 500},                 {500, 120, 120, 620},         {10, INT_MAX, 999'990, 1'000'000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.coins) + " + " + std::to_string(c.amount));
        CUserDataManager user;
        user.m_nCoin = c.coins;
        EXPECT_EQ(user.AddCoin(c.amount), c.added);
        EXPECT_EQ(user.m_nCoin, c.after);
    }
}

TEST_F(Progress, DailyCoinIsDueOnAnyChangeOfTheLocalDate)
{
    CUserDataManager user;
    user.m_strSaveName = "p";
    // All rows run on one manager, and each is compared with the date the row before it left, so
    // their order matters. A difference in the day, month or year alone is enough: 2013-6-4 to
    // 2014-6-4 differs just in the year and is due.
    const struct
    {
        int year;
        int month;
        int day;
        bool due;
    } days[] = {
        {2013, 5, 4, true}, {2013, 5, 4, false}, {2013, 5, 5, true},  {2013, 5, 4, true},  // back counts
        {2013, 6, 4, true}, {2014, 6, 4, true},  {2014, 6, 4, false},
    };
    for (const auto& d : days) {
        SCOPED_TRACE(std::to_string(d.year) + "-" + std::to_string(d.month) + "-" + std::to_string(d.day));
        // The first argument is the same for all rows, so the changing answer can come only from
        // the local date.
        SetClock(1367625600, d.year, d.month, d.day);
        EXPECT_EQ(user.CheckDaliyCoin(), d.due);
        EXPECT_EQ(user.m_nDailyCoinYear, d.year);
        EXPECT_EQ(user.m_nDailyCoinMonth, d.month);
        EXPECT_EQ(user.m_nDailyCoinDay, d.day);
    }
    // The last row was not due, but it has the date of the row before it, so the file shows
    // 2014-6-4 as saved by the last due call.
    const Json saved = ReadScrambled("p.u2");
    EXPECT_EQ(Number(saved.get(), "DailyCoinYear"), 2014);
    EXPECT_EQ(Number(saved.get(), "DailyCoinMonth"), 6);
    EXPECT_EQ(Number(saved.get(), "DailyCoinDay"), 4);
}
