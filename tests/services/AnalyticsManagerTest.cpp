/*
 * Tests the analytics manager by itself, with a tracker that writes its calls into a log.
 * StartRecording hands over a fresh tracker, the test calls the manager, and the whole log is
 * compared, so an extra, missing or misplaced entry fails too. The tracker's start and deletion
 * are logged as well, which shows how the manager owns it. The order is Start, then tracking, then
 * End; calls outside that span must leave no entry.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Services/CAnalyticsManager.h"

namespace {

std::string Text(const char* text)
{
    return text != nullptr ? text : "<none>";
}

// Writes every call it receives into a log the test owns, so the log outlives the tracker.
class RecordingAnalytics : public CAnalytics
{
public:
    explicit RecordingAnalytics(std::vector<std::string>& log) : m_log(log) {}
    // This entry shows the moment at which the manager lets go of the tracker.
    ~RecordingAnalytics() override { m_log.push_back("deleted"); }

    void Start() override { m_log.push_back("start"); }
    void TrackView(const char* screenName) override { m_log.push_back("view " + Text(screenName)); }
    void TrackEvent(const char* category, const char* action, const char* label, const int value) override
    {
        m_log.push_back("event " + Text(category) + "|" + Text(action) + "|" + Text(label) + "|" +
                        std::to_string(value));
    }
    void TrackTransaction(const char* item, const char* productId, const char* coins, const char* shop,
                          const float price) override
    {
        // The cast keeps the log short: 5500.0F is written as "5500", where to_string of a float
        // would add six decimals. Any fraction is lost here.
        m_log.push_back("transaction " + Text(item) + "|" + Text(productId) + "|" + Text(coins) + "|" +
                        Text(shop) + "|" + std::to_string(static_cast<int>(price)));
    }

private:
    std::vector<std::string>& m_log;  // borrowed from the test
};

class AnalyticsManager : public ::testing::Test
{
protected:
    void StartRecording() { m_analytics.Start(std::make_unique<RecordingAnalytics>(m_log)); }

    // Declared before m_analytics and so destroyed after it: a tracker that dies with the manager
    // still writes "deleted" into a living log.
    std::vector<std::string> m_log;
    CAnalyticsManager m_analytics;
};

// The log begins with "start" and holds nothing else, so the early calls are dropped and not
// replayed once a tracker is there.
TEST_F(AnalyticsManager, NothingIsTrackedBeforeStart)
{
    m_analytics.TrackView(1);
    m_analytics.TrackEvent(11, 1, 0, 0);
    m_analytics.TrackEvent(1, 1, "label", 0);
    m_analytics.TrackTransaction("coin1", "qvx_coin_1", "coin100", "CoinShop", 1.0F);

    StartRecording();

    EXPECT_EQ(m_log, (std::vector<std::string>{"start"}));
}

// The third call brings a second recorder, which is refused and destroyed: "deleted" appears
// without a "start" of its own. The view that follows still reaches the first recorder.
TEST_F(AnalyticsManager, SecondStartKeepsTheFirstTracker)
{
    StartRecording();
    m_analytics.Start();
    StartRecording();
    m_analytics.TrackView(4);

    EXPECT_EQ(m_log, (std::vector<std::string>{"start", "deleted", "view 설정"}));
}

// The second End finds no tracker, so "deleted" appears once.
TEST_F(AnalyticsManager, EndDeletesTheTrackerAndLaterCallsDoNothing)
{
    StartRecording();
    m_analytics.End();
    m_analytics.TrackView(1);
    m_analytics.TrackEvent(11, 1, 0, 0);
    m_analytics.End();

    EXPECT_EQ(m_log, (std::vector<std::string>{"start", "deleted"}));
}

// 0 and 14 lie just outside the named views and 13 is the last one inside, so five calls leave
// three entries after "start".
TEST_F(AnalyticsManager, ViewsGoByTheirNamesAndUnknownViewsSendNothing)
{
    StartRecording();
    for (const int view : {1, 2, 0, 13, 14}) {
        m_analytics.TrackView(view);
    }

    EXPECT_EQ(m_log, (std::vector<std::string>{"start", "view 메뉴", "view 파워업", "view 손님게임플레이"}));
}

TEST_F(AnalyticsManager, EventsGoByTheirNamesWithMissingNamesAsNone)
{
    StartRecording();
    m_analytics.TrackEvent(11, 1, 0, 0);  // the guest take-over
    m_analytics.TrackEvent(3, 0, 0, 0);
    m_analytics.TrackEvent(1, 1, CAnalyticsManager::GetEventActionNameFromItemID(3), 0);
    m_analytics.TrackEvent(1, 1, CAnalyticsManager::GetEventActionNameFromItemID(8), 0);
    m_analytics.TrackEvent(2, 2, "custom", 7);
    m_analytics.TrackEvent(12, 3, nullptr, 1);

    EXPECT_EQ(m_log, (std::vector<std::string>{
                         "start",
                         "event 손님에서로그인으로|선택|<none>|0",
                         "event 리뷰|<none>|<none>|0",
                         "event 아이템선택|선택|페인트|0",
                         "event 아이템선택|선택|<none>|0",
                         "event 선물선택|구매|custom|7",
                         "event 로그아웃|레벨업|<none>|1",
                     }));
}

// 0 and 13 are the neighbours of categories 1 to 12. One call uses a label id and the other a
// text, so both overloads are checked.
TEST_F(AnalyticsManager, EventOfAnUnknownCategoryIsNotSent)
{
    StartRecording();
    m_analytics.TrackEvent(0, 1, 1, 0);
    m_analytics.TrackEvent(13, 1, "label", 0);

    EXPECT_EQ(m_log, (std::vector<std::string>{"start"}));
}

TEST_F(AnalyticsManager, TransactionsArePassedOnUnchanged)
{
    StartRecording();
    m_analytics.TrackTransaction("coin2", "qvx_coin_2", "coin550", "CoinShop", 5500.0F);

    EXPECT_EQ(m_log,
              (std::vector<std::string>{"start", "transaction coin2|qvx_coin_2|coin550|CoinShop|5500"}));
}

// Each pair is an item id and the expected label id. Items 1 to 7 map to themselves; the values on
// both sides, including -1, give 0, which stands for no label.
TEST(AnalyticsLabels, OnlyItemsOneToSevenHaveALabel)
{
    const int cases[][2] = {{1, 1}, {4, 4}, {7, 7}, {0, 0}, {8, 0}, {9, 0}, {10, 0}, {11, 0}, {-1, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(CAnalyticsManager::GetEventActionNameFromItemID(c[0]), c[1]) << c[0];
    }
}

}  // namespace
