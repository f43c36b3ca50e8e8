/*
 * Checks what the analytics manager sends to Java when it uses its own tracker. Each test calls
 * the manager, and the recording bridge keeps the resulting calls as text with class, method,
 * signature and arguments, which is compared with lines built from the constants below. The
 * bridge's record is shared, so it is reset before every test. Beyond the texts, the tests cover
 * the calling thread, the release of Java references and a method that Java lacks.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "JavaCallRecord.h"
#include "Services/CAnalyticsManager.h"

namespace {

constexpr const char* kTrackView = "com/brevolt/g/quorvix/Quorvix.TrackView (Ljava/lang/String;)V";
constexpr const char* kTrackEvent =
    "com/brevolt/g/quorvix/Quorvix.TrackEvent (Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V";
constexpr const char* kTrackTransaction =
    "com/brevolt/g/quorvix/Quorvix.TrackTransaction "
    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;F)V";

// The manager with the tracker it makes itself, so every call reaches the recording Java bridge.
class AnalyticsBridge : public ::testing::Test
{
protected:
    void SetUp() override { java_calls::Reset(); }

    // The arguments bring their own leading " | ", so the two parts are joined without a
    // separator.
    static std::string Line(const char* method, const std::string& args)
    {
        return std::string(method) + args;
    }

    CAnalyticsManager m_analytics;
};

// Five views go in and four lines are expected: 14 has no name, so it makes no Java call at all.
TEST_F(AnalyticsBridge, ViewsReachTheJavaTrackerByTheirKoreanNames)
{
    m_analytics.Start();
    for (const int view : {1, 5, 9, 11, 14}) {
        m_analytics.TrackView(view);
    }

    EXPECT_EQ(java_calls::Calls(), (std::vector<std::string>{
                                       Line(kTrackView, " | \"메뉴\""),
                                       Line(kTrackView, " | \"뉴스\""),
                                       Line(kTrackView, " | \"코인상점\""),
                                       Line(kTrackView, " | \"손님메뉴\""),
                                   }));
}

// Action 0 and a label id of 0 both arrive as "", not as a Java null. Item 5 has a label, while
// item 9 maps to 0 and so to the empty text.
TEST_F(AnalyticsBridge, EventsSendMissingActionsAndLabelsAsEmptyTexts)
{
    m_analytics.Start();
    m_analytics.TrackEvent(1, 1, CAnalyticsManager::GetEventActionNameFromItemID(5), 3);
    m_analytics.TrackEvent(10, 1, 0, 0);  // the news click
    m_analytics.TrackEvent(9, 0, CAnalyticsManager::GetEventActionNameFromItemID(9), 0);
    m_analytics.TrackEvent(2, 2, "Custom label", -1);

    EXPECT_EQ(java_calls::Calls(),
              (std::vector<std::string>{
                  Line(kTrackEvent, " | \"아이템선택\" | \"선택\" | \"핵\" | 3"),
                  Line(kTrackEvent, " | \"뉴스클릭\" | \"선택\" | \"\" | 0"),
                  Line(kTrackEvent, " | \"자동이벤트\" | \"\" | \"\" | 0"),
                  Line(kTrackEvent, " | \"선물선택\" | \"구매\" | \"Custom label\" | -1"),
              }));
}

// The record writes a float with its suffix, hence 4.99f without quotes beside the four quoted
// texts.
TEST_F(AnalyticsBridge, TransactionsCarryTheFourTextsAndThePriceAsAFloat)
{
    m_analytics.Start();
    m_analytics.TrackTransaction("coin3", "qvx_coin_3", "coin2400", "CoinShop", 4.99f);

    EXPECT_EQ(
        java_calls::Calls(),
        (std::vector<std::string>{
            Line(kTrackTransaction, " | \"coin3\" | \"qvx_coin_3\" | \"coin2400\" | \"CoinShop\" | 4.99f")}));
}

// Covers both ends of the tracker's life: the calls before Start are not kept for later, and those
// after End are dropped.
TEST_F(AnalyticsBridge, NothingReachesJavaBeforeStartOrAfterEnd)
{
    m_analytics.TrackView(1);
    m_analytics.TrackEvent(1, 1, 1, 0);
    m_analytics.Start();
    m_analytics.End();
    m_analytics.TrackView(1);
    m_analytics.TrackTransaction("coin1", "qvx_coin_1", "coin400", "CoinShop", 0.99f);

    EXPECT_TRUE(java_calls::Calls().empty());
    // An empty list of missed lookups alone would also fit a successful lookup; together with the
    // empty call list it shows that Java was left alone.
    EXPECT_TRUE(java_calls::Bridge().missedLookups().empty()) << "not even looked up";
}

TEST_F(AnalyticsBridge, CallsAreMadeOnTheCallingThreadAndReleaseEverything)
{
    m_analytics.Start();
    m_analytics.TrackEvent(4, 1, "label", 1);

    const auto calls = java_calls::Bridge().calls();
    // Fatal on purpose, since calls[0] below must exist.
    ASSERT_EQ(calls.size(), 1U);
    EXPECT_TRUE(calls[0].argsMatchSignature);
    EXPECT_EQ(calls[0].thread, std::this_thread::get_id());
    // Strings and class references made for the call must be given back; on a long-lived native
    // thread they would otherwise pile up.
    EXPECT_EQ(java_calls::Bridge().liveStrings(), 0);
    EXPECT_EQ(java_calls::Bridge().liveClassRefs(), 0);
}

TEST_F(AnalyticsBridge, MissingTrackerMethodsAreSkippedAndTheOthersStillWork)
{
    // Marked before Start, so the method is missing whether the tracker looks it up at the start
    // or at the first call.
    java_calls::Bridge().markMethodMissing("com/brevolt/g/quorvix/Quorvix", "TrackEvent");
    m_analytics.Start();
    m_analytics.TrackEvent(3, 0, 0, 0);
    m_analytics.TrackView(2);

    EXPECT_EQ(java_calls::Calls(), (std::vector<std::string>{Line(kTrackView, " | \"파워업\"")}));
    // The one failed lookup is TrackEvent; the view sent after it still arrives, so one missing
    // method does not switch the tracker off.
    EXPECT_EQ(java_calls::Bridge().missedLookups().size(), 1U);
    EXPECT_EQ(java_calls::Bridge().liveStrings(), 0);
    EXPECT_EQ(java_calls::Bridge().liveClassRefs(), 0);
}

}  // namespace
