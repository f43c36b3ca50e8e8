/*
 * Drives a CTourManager through its public calls under a clock that stands still until a test
 * moves it. Count-down tests set the left time, shift the clock and read the rest back. Score
 * tests feed one id and one kind at a time, then compare the whole list as text, so order, missing
 * scores and ranks are checked together. Ranks change only when a test asks for an ordering; until
 * then a new record shows rank 0.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "Framework/GameClock.h"
#include "Framework/CSingleton.h"
#include "Services/CTourManager.h"
#include "Services/CUserDataManager.h"

namespace {

constexpr int kItem = CTourManager::eSCORE_KIND_ITEM;
constexpr int kBomb = CTourManager::eSCORE_KIND_BOMB;

class TourManager : public ::testing::Test
{
protected:
    void SetUp() override
    {
        stGameClock clock;
        // Reads m_nNow at every call, so a test moves time by assigning the field, with no need to
        // install the clock again.
        clock.fnNowSeconds = [this] { return m_nNow; };
        SetGameClock(clock);
    }

    // The installed clock holds a pointer to this fixture, so it has to be replaced before the
    // fixture is destroyed.
    void TearDown() override { SetGameClock({}); }

    // Rows as "id:item/bomb/total#rank", in list order.
    std::vector<std::string> Rows() const
    {
        std::vector<std::string> rows;
        // The null returned for an index past the end is what stops this loop.
        for (int i = 0; const CTourManager::stTourBestScoreInfo* info = m_tour.GetBestScoreInfo(i); ++i) {
            rows.push_back(info->strID + ":" + std::to_string(info->nItemScore) + "/" +
                           std::to_string(info->nBombScore) + "/" + std::to_string(info->nTotal) + "#" +
                           std::to_string(info->nRank));
        }
        return rows;
    }

    std::int64_t m_nNow = 1'700'000'000;
    CTourManager m_tour;
};

TEST_F(TourManager, CountDownRunsFromTheServersValuePlusFiveSeconds)
{
    // The end lies 105 s ahead: after 30 s 75 are left, after 110 s -5. The count goes below zero
    // instead of stopping there, and reading it twice changes nothing.
    m_tour.SetTourLeftTime(100);
    m_nNow += 30;
    EXPECT_EQ(m_tour.GetLeftTourTime(), 75);
    m_nNow += 80;
    EXPECT_EQ(m_tour.GetLeftTourTime(), -5);
    EXPECT_EQ(m_tour.GetLeftTourTime(), -5);
}

TEST_F(TourManager, CountDownHoldsPastTheYear2038)
{
    m_nNow = 3'000'000'000;  // beyond a 32-bit count of seconds
    // The end, 6,000,000,005, needs 64 bits as well; taking off the 1,000,000,000 s that pass
    // leaves 2,000,000,005.
    m_tour.SetTourLeftTime(3'000'000'000);
    m_nNow += 1'000'000'000;
    EXPECT_EQ(m_tour.GetLeftTourTime(), 2'000'000'005);
}

TEST_F(TourManager, ExtremeServerValuesSaturate)
{
    // Adding the five seconds to this value would overflow, and so would subtracting the lowest
    // possible clock from the end below; both results must stay at the maximum.
    m_tour.SetTourLeftTime(std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(m_tour.GetLeftTourTime(), std::numeric_limits<std::int64_t>::max());
    m_nNow = std::numeric_limits<std::int64_t>::min();
    EXPECT_EQ(m_tour.GetLeftTourTime(), std::numeric_limits<std::int64_t>::max());
}

TEST_F(TourManager, ScoresOfBothKindsAddUpToTheTotal)
{
    m_tour.SetBestScoreInfo("7", kBomb, 500);
    // A score not yet received reads -1 and adds nothing to the total.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"7:-1/500/500#0"}));
    m_tour.SetBestScoreInfo("7", kItem, 300);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"7:300/500/800#0"}));
}

TEST_F(TourManager, TotalCountsAMissingScoreAsZeroAndIsMinusOneWithoutAny)
{
    struct stCase
    {
        int nBomb;
        int nItem;
        int nTotal;
    };
    // A score of 0 counts as a score: {0, -1} totals 0, while {-1, -1} stays at -1.
    const stCase cases[] = {{-1, -1, -1}, {0, -1, 0}, {-1, 0, 0}, {40, -1, 40}, {40, 2, 42}};
    for (const stCase& c : cases) {
        // A new manager for each row, since scores under id "1" would otherwise carry over from
        // the row before.
        CTourManager tour;
        tour.SetBestScoreInfo("1", kBomb, c.nBomb);
        tour.SetBestScoreInfo("1", kItem, c.nItem);
        ASSERT_NE(tour.GetBestScoreInfo(0), nullptr);
        EXPECT_EQ(tour.GetBestScoreInfo(0)->nTotal, c.nTotal) << c.nBomb << " " << c.nItem;
    }
}

TEST_F(TourManager, AnotherKindChangesNoScore)
{
    m_tour.SetBestScoreInfo("7", kItem, 300);
    // 3 is neither kind: a known id keeps its scores, yet an id not seen before still gets a
    // record, with all three values at -1.
    m_tour.SetBestScoreInfo("7", 3, 900);
    m_tour.SetBestScoreInfo("8", 3, 900);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"7:300/-1/300#0", "8:-1/-1/-1#0"}));
}

TEST_F(TourManager, RecordsOutsideTheListAreNull)
{
    m_tour.SetBestScoreInfo("7", kItem, 300);
    EXPECT_EQ(m_tour.GetBestScoreInfo(-1), nullptr);
    EXPECT_EQ(m_tour.GetBestScoreInfo(1), nullptr);
    EXPECT_NE(m_tour.GetBestScoreInfo(0), nullptr);
}

TEST_F(TourManager, OrderingGivesDenseRanksAndKeepsTiesInTheirOrder)
{
    m_tour.SetBestScoreInfo("c", kItem, 300);
    m_tour.SetBestScoreInfo("a", kItem, 800);
    // A record without any score sorts last but is ranked all the same. The two totals of 800
    // share rank 1, the next total gets 2 rather than 3, and "a" stays ahead of "b" because it was
    // added first.
    m_tour.SetBestScoreInfo("d", kItem, -1);
    m_tour.SetBestScoreInfo("b", kBomb, 800);

    m_tour.UpdateOrderBestScoreInfo();

    EXPECT_EQ(Rows(), (std::vector<std::string>{"a:800/-1/800#1", "b:-1/800/800#1", "c:300/-1/300#2",
                                                "d:-1/-1/-1#3"}));
}

TEST_F(TourManager, ReorderingAfterAChangeRanksAgain)
{
    m_tour.SetBestScoreInfo("a", kItem, 800);
    m_tour.SetBestScoreInfo("b", kItem, 800);
    m_tour.SetBestScoreInfo("c", kItem, 100);
    m_tour.UpdateOrderBestScoreInfo();

    // Ranks were 1, 1, 2 before this; the second ordering has to replace all of them, not just
    // move "c".
    m_tour.SetBestScoreInfo("c", kBomb, 800);  // c now leads with 900
    m_tour.UpdateOrderBestScoreInfo();

    EXPECT_EQ(Rows(), (std::vector<std::string>{"c:100/800/900#1", "a:800/-1/800#2", "b:800/-1/800#2"}));
}

// Replies can name any number of server ids: the list keeps at most the ids the player's data knows
// (here the player and two play friends) or 64, whichever is more. Past that, a new id enters only when
// the data knows it, after the records of unknown ids are dropped; the known ones keep their scores.
TEST_F(TourManager, IdsNoOneKnowsNeverGrowTheListPastItsBound)
{
    CUserDataManager* const user = CSingleton<CUserDataManager>::GetSingleton();
    user->m_MyInfo.strDBID = "me";
    for (const char* const id : {"1", "2"}) {
        CUserDataManager::stUserInfo info;
        info.strFBID = std::string("f") + id;
        user->AddPlayFriendInfo(info);
        // Tour ids are matched against strDBID, so the friends are known here as "s1" and "s2",
        // not by their "f" ids.
        user->GetPlayFriendInfoAtFBID(info.strFBID)->strDBID = std::string("s") + id;
    }
    // Two known ids take the first two places, leaving 62 of the 64 for strangers 0 to 61; the
    // other 938 are turned away.
    m_tour.SetBestScoreInfo("s1", kItem, 100);
    m_tour.SetBestScoreInfo("me", kItem, 200);
    for (int n = 0; n < 1000; ++n) {
        m_tour.SetBestScoreInfo("stranger" + std::to_string(n), kItem, n);
    }
    ASSERT_EQ(m_tour.m_vecBestScoreInfo.size(), CTourManager::kBestScoreRoom);
    EXPECT_EQ(m_tour.GetBestScoreInfo(63)->strID, "stranger61") << "the first 62 strangers fill the room";

    // A known id still enters: the strangers go, the known records stay with their scores.
    m_tour.SetBestScoreInfo("s2", kBomb, 300);
    // "s1" must still be found after the strangers were dropped: its bomb score joins the 100 it
    // had, giving 150.
    m_tour.SetBestScoreInfo("s1", kBomb, 50);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"s1:100/50/150#0", "me:200/-1/200#0", "s2:-1/300/300#0"}));
}

// The look-up follows the list through an ordering and a clear made from outside.
TEST_F(TourManager, ALookUpFindsTheRecordAfterOrderingAndAfterAClear)
{
    m_tour.SetBestScoreInfo("7", kItem, 100);
    m_tour.SetBestScoreInfo("8", kItem, 300);
    m_tour.UpdateOrderBestScoreInfo();
    // Ordering moved "7" from index 0 to 1, so a position remembered from before would write into
    // the record of "8". Rank 2 stays as it was until the next ordering.
    m_tour.SetBestScoreInfo("7", kBomb, 500);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"8:300/-1/300#1", "7:100/500/600#2"}));
    // Clearing the vector directly bypasses the manager's methods; "7" must then start as a new
    // record, without its old item score of 100.
    m_tour.m_vecBestScoreInfo.clear();
    m_tour.SetBestScoreInfo("7", kBomb, 1);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"7:-1/1/1#0"}));
}

}  // namespace
