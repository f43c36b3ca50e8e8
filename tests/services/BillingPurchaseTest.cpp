/*
 * Runs whole purchases through the billing manager: a test calls Buy, steps frames, hands in a
 * store answer and then compares the listener's log, the coins, the overlay and the recorded Java
 * calls. Neither the request to the store nor the handling of an answer happens inside the call
 * that starts it; both wait for a stepped frame, so the counts given to Frames are part of what is
 * checked. The listener log, the Java call record and the audio record outlive a single test, and
 * SetUp empties them before the body runs. The later fixtures reuse this one for a table of odd
 * answers and for the coin label in the menu.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Engine/platform/AudioEngine.h"
#include "Engine/platform/WallClock.h"
#include "Engine/text/BitmapFontLabel.h"
#include "Engine/text/TextLabel.h"
#include "Framework/CSceneManager.h"
#include "Framework/CSoundManager.h"
#include "Framework/CTextManager.h"
#include "JavaCallRecord.h"
#include "Scenes/TopInfoLayer/CTopInfoCBLayer.h"
#include "ServerTestSupport.h"
#include "Services/CAnalyticsManager.h"
#include "Services/CBillingManager.h"
#include "Services/NativeEntryPoints.h"
#include "Services/PlatformBridges.h"

namespace {

using Lines = std::vector<std::string>;

// A function-local static, so a delegate's destructor can still write to it when the manager
// deletes the delegate. The order of the lines is part of the checks: "shop:1" before
// "shop:deleted" means told first, then deleted.
Lines& ToldLog()
{
    static Lines log;
    return log;
}

// Logs its own destruction as well as its result, which makes ownership visible: one ":deleted"
// line per delegate means the manager freed it exactly once, with or without an answer.
class CRecordingBillingDelegate : public CBillingDelegate
{
public:
    explicit CRecordingBillingDelegate(std::string name) : m_strName(std::move(name)) {}
    ~CRecordingBillingDelegate() override { ToldLog().push_back(m_strName + ":deleted"); }
    void ResponsePurchase(const int result) override
    {
        ToldLog().push_back(m_strName + ":" + std::to_string(result));
    }

private:
    std::string m_strName;
};

// The game's content and texts, the billing manager started, the analytics tracker on, a player with
// 1000 coins, over the server fixture's current scene.
class BillingPurchase : public ServerFixture
{
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        engine::FileUtils::shared().setResourceRoot(QVX_SOURCE_DIR "/Resources");
        engine::FileUtils::shared().setResourceFolder("iphone");
        java_calls::Reset();
        ToldLog().clear();
        // The language is chosen before the texts are loaded, since PopupMessage is compared with
        // English sentences.
        CSingleton<CTextManager>::GetSingleton()->m_bKorean = false;
        CSingleton<CTextManager>::GetSingleton()->LoadText();
        CSingleton<CSoundManager>::GetSingleton()->Load();
        CSingleton<CAnalyticsManager>::GetSingleton()->Start();
        Billing()->Init();
        // The save name decides the file the credit is read back from, "1234567890.u2", and the
        // 1000 coins are the base of the sums below.
        User()->m_strSaveName = "1234567890";
        User()->m_nCoin = 1000;
        // Cleared last, so EffectsPlayed counts from the test body and not from the set-up.
        engine::AudioEngine::shared().clearRecord();
    }

    static CBillingManager* Billing() { return CSingleton<CBillingManager>::GetSingleton(); }
    // Hands over a raw new delegate and keeps no pointer to it. The billing manager owns it from
    // here on, even when it refuses the purchase.
    static void Buy(const int pack, const char* const name = "shop")
    {
        Billing()->PurchaseItem(pack, new CRecordingBillingDelegate(name));
    }
    bool OverlayShown() const { return m_pScene->GetLayer(102) != nullptr; }

    // Describe puts class, signature and arguments into one line, so comparing the lines also
    // catches a changed JNI signature.
    static Lines CallsNamed(const std::string& name)
    {
        Lines lines;
        for (const auto& call : java_calls::Bridge().calls()) {
            if (call.name == name) {
                lines.push_back(java_calls::Describe(call));
            }
        }
        return lines;
    }
    static int EffectsPlayed()
    {
        int count = 0;
        for (const auto& event : engine::AudioEngine::shared().record()) {
            count += event.call == engine::AudioEngine::Call::PlayEffect ? 1 : 0;
        }
        return count;
    }
    // Walks from the scene's child 100 to its child 10 and on to that node's own child 10. Once a
    // step finds nothing, node stays null for the remaining steps instead of being dereferenced.
    // The placeholder text then shows up in the failed comparison.
    std::string PopupMessage() const
    {
        engine::Node* node = m_pScene->childByTag(100);
        for (const int tag : {10, 10}) {
            node = node != nullptr ? node->childByTag(tag) : nullptr;
        }
        engine::TextLabel* const label = engine::TextLabel::fromNode(node);
        return label != nullptr ? label->string() : "<no popup>";
    }
};

TEST_F(BillingPurchase, APurchaseAsksTheStoreNextFrameAndIsCreditedOnTheFrameAfterTheAnswer)
{
    Buy(2);
    EXPECT_TRUE(OverlayShown());
    EXPECT_TRUE(CallsNamed("requestPurchase").empty()) << "the request leaves on the next frame";
    Frames(1);
    EXPECT_EQ(
        CallsNamed("requestPurchase"),
        (Lines{"com/brevolt/g/quorvix/Quorvix.requestPurchase (Ljava/lang/String;)V | \"qvx_coin_2\""}));

    // The answer is only queued here: the listener log stays empty until the next frame handles
    // it.
    Billing()->ResponsePurchase(1, "qvx_coin_2");
    EXPECT_TRUE(ToldLog().empty());
    Frames(1);
    EXPECT_EQ(ToldLog(), (Lines{"shop:1", "shop:deleted"}));
    EXPECT_FALSE(OverlayShown());
    // Pack 2 adds 880 coins: 1000 + 880 = 1880. The next check reads the same sum from the file,
    // so a credit held in memory alone would fail.
    EXPECT_EQ(User()->m_nCoin, 1880);
    EXPECT_EQ(Number(ReadScrambled("1234567890.u2").get(), "Coin"), 1880) << "saved";
    EXPECT_EQ(CallsNamed("TrackTransaction"),
              (Lines{"com/brevolt/g/quorvix/Quorvix.TrackTransaction "
                     "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;F)V"
                     " | \"coin2\" | \"qvx_coin_2\" | \"coin880\" | \"CoinShop\" | 1.99f"}));
    EXPECT_EQ(EffectsPlayed(), 1);
    EXPECT_EQ(PopupMessage(), "You bought 880 coins for US $1.99. Thank you!");
    EXPECT_FALSE(Billing()->IsPurchasing());
}

TEST_F(BillingPurchase, AFailureReachesTheListenerAndCreditsNothing)
{
    Buy(1);
    Frames(1);
    Billing()->ResponsePurchase(2, "qvx_coin_1");
    Frames(1);
    // The store's failure code reaches the listener unchanged, and the listener is deleted just as
    // after a success.
    EXPECT_EQ(ToldLog(), (Lines{"shop:2", "shop:deleted"}));
    EXPECT_FALSE(OverlayShown());
    EXPECT_EQ(User()->m_nCoin, 1000);
    EXPECT_TRUE(CallsNamed("TrackTransaction").empty());
    EXPECT_EQ(EffectsPlayed(), 0);
}

// Pack 6 never reaches the store. The manager answers 7 by itself, but still a frame later, so the
// caller sees the same order as with a real answer: overlay first, result afterwards.
TEST_F(BillingPurchase, ThePackNumberSixIsAnsweredWithSevenOnTheNextFrame)
{
    Buy(6);
    EXPECT_TRUE(OverlayShown());
    Frames(1);
    EXPECT_EQ(ToldLog(), (Lines{"shop:7", "shop:deleted"}));
    EXPECT_FALSE(OverlayShown());
    EXPECT_TRUE(java_calls::Calls().empty());
}

TEST_F(BillingPurchase, TheCoinsStopAtAMillion)
{
    // 999,000 + 2,400 would be 1,001,400, which the cap cuts to 1,000,000.
    User()->m_nCoin = 999'000;
    Buy(3);
    Frames(1);
    Billing()->ResponsePurchase(1, "qvx_coin_3");
    Frames(1);
    EXPECT_EQ(User()->m_nCoin, 1'000'000);
    EXPECT_EQ(PopupMessage(), "You bought 2400 coins for US $4.99. Thank you!")
        << "the notice names the pack";
}

// Covers both stages of a running purchase: chosen but not yet sent (the second Buy in the same
// frame) and sent but unanswered (the third, a frame later). A refused delegate is deleted inside
// PurchaseItem and is told no result, hence ":deleted" without a number before it.
TEST_F(BillingPurchase, ASecondPurchaseIsRefusedWhileOneIsRequestedOrWaits)
{
    CaptureLog();
    Buy(1, "first");
    Buy(2, "same frame");
    EXPECT_EQ(ToldLog(), (Lines{"same frame:deleted"}));
    Frames(1);
    Buy(3, "waiting");
    EXPECT_EQ(ToldLog(), (Lines{"same frame:deleted", "waiting:deleted"}));
    EXPECT_EQ(CallsNamed("requestPurchase").size(), 1U);
    EXPECT_TRUE(OverlayShown());
    EXPECT_TRUE(LogHolds("purchase of pack 3 refused"));

    Billing()->ResponsePurchase(1, "qvx_coin_1");
    Frames(1);
    EXPECT_EQ(ToldLog().back(), "first:deleted");
    // 1000 + 400 for pack 1; the refused packs 2 and 3 leave no trace.
    EXPECT_EQ(User()->m_nCoin, 1400);
}

TEST_F(BillingPurchase, AStoreThatCannotBeAskedFailsThePurchaseOnTheNextFrame)
{
    CaptureLog();
    // Makes the Java call itself fail, which the manager can notice only when it sends the request
    // on the next frame. The listener then gets 0, the same result as after a time-out.
    java_calls::Bridge().markMethodMissing(kGameActivityClass, "requestPurchase");
    Buy(4);
    Frames(1);
    EXPECT_EQ(ToldLog(), (Lines{"shop:0", "shop:deleted"}));
    EXPECT_FALSE(OverlayShown());
    EXPECT_EQ(User()->m_nCoin, 1000);
    EXPECT_TRUE(LogHolds("requestPurchase"));
    EXPECT_EQ(LogLines().size(), 1U) << "one line";
    EXPECT_FALSE(Billing()->IsPurchasing());
}

// A store that never answers: the purchase waits 120 s of stepped frames after the store was asked, then
// fails (the listener told 0, the overlay gone); a second purchase goes through; the first's late success
// then names no waiting purchase and is credited as any such success is.
TEST_F(BillingPurchase, AnUnansweredPurchaseFailsAfterItsTimeOutAndTheNextOneGoesThrough)
{
    CaptureLog();
    Buy(2, "first");
    Frames(1);  // the store is asked
    // 60 * 120 - 1 = 7199 frames of 1/60 s, one short of the 120 s counted from the frame that
    // asked the store. The single frame after the checks completes them.
    Frames(60 * 120 - 1);
    EXPECT_TRUE(ToldLog().empty()) << "119.98 s of frames still wait";
    EXPECT_TRUE(OverlayShown());
    EXPECT_TRUE(Billing()->IsPurchasing());
    Frames(1);
    EXPECT_EQ(ToldLog(), (Lines{"first:0", "first:deleted"}));
    EXPECT_FALSE(OverlayShown());
    EXPECT_FALSE(Billing()->IsPurchasing());
    EXPECT_EQ(User()->m_nCoin, 1000);
    EXPECT_TRUE(LogHolds("store unanswered after 120 s for qvx_coin_2"));

    Buy(2, "second");
    EXPECT_TRUE(OverlayShown());
    Frames(1);
    EXPECT_EQ(CallsNamed("requestPurchase").size(), 2U);
    // An answer carries a result and a product id but no purchase number, so this one goes to the
    // second purchase although the first asked for the same product.
    Billing()->ResponsePurchase(1, "qvx_coin_2");
    Frames(1);
    EXPECT_EQ(ToldLog(), (Lines{"first:0", "first:deleted", "second:1", "second:deleted"}));
    EXPECT_EQ(User()->m_nCoin, 1880);
    EXPECT_FALSE(OverlayShown());

    Billing()->ResponsePurchase(1, "qvx_coin_2");  // the first purchase's answer, at last
    Frames(1);
    EXPECT_EQ(ToldLog().size(), 4U) << "nobody waits for it";
    // 1880 + 880 = 2760: the late success is paid out too, while the listener log keeps its four
    // lines.
    EXPECT_EQ(User()->m_nCoin, 2760);
    EXPECT_EQ(Number(ReadScrambled("1234567890.u2").get(), "Coin"), 2760);
    EXPECT_TRUE(LogHolds("qvx_coin_2 with no purchase of it waiting: credited"));
    EXPECT_FALSE(OverlayShown());
    EXPECT_FALSE(Billing()->IsPurchasing());
}

// Only stepped frames count: ten minutes in the background (the wall clock runs, no frame is stepped)
// after 119 s of frames do not end the purchase, and the store's answer on the return is the purchase's.
TEST_F(BillingPurchase, TimeWithoutFramesDoesNotCountTowardsTheTimeOut)
{
    engine::WallClock::shared().useSimulatedTime(1'800'000'000);
    Buy(3, "shop");
    Frames(1);
    // 119 s of frames plus 600 s on the wall clock are far beyond 120 s in real time, yet the
    // count of stepped time stays below the limit.
    Frames(60 * 119);
    engine::WallClock::shared().advance(600.0);
    Billing()->ResponsePurchase(1, "qvx_coin_3");
    Frames(1);
    // The wall clock is shared by the whole process, so real time is put back before the test
    // ends.
    engine::WallClock::shared().useRealTime();
    EXPECT_EQ(ToldLog(), (Lines{"shop:1", "shop:deleted"}));
    EXPECT_EQ(User()->m_nCoin, 1000 + 2400);
}

// A late failure after the time-out is dropped: the purchase has already failed once.
TEST_F(BillingPurchase, ALateFailureAfterTheTimeOutIsDropped)
{
    CaptureLog();
    Buy(1, "shop");
    // The first frame asks the store and the following 7200 make up the 120 s.
    Frames(1 + 60 * 120);
    ASSERT_EQ(ToldLog(), (Lines{"shop:0", "shop:deleted"}));
    Billing()->ResponsePurchase(2, "qvx_coin_1");
    Frames(1);
    EXPECT_EQ(ToldLog().size(), 2U);
    EXPECT_EQ(User()->m_nCoin, 1000);
    EXPECT_TRUE(LogHolds("store failure 2 for qvx_coin_1 dropped"));
}

// Answers that name no waiting purchase, or come more than once: a success always credits its pack once,
// a failure is dropped; only the answer that names the waiting product ends the purchase.
struct stMendedCase
{
    // Becomes the test's name through the generator below, so two labels must still differ after
    // their spaces have turned into underscores.
    const char* szLabel;
    bool bWaitForPack1;
    // Result and product id, all handed in before any frame runs.
    std::vector<std::pair<int, const char*>> vecAnswers;
    Lines vecTold;
    int nCoinsAdded;
    // Expected for the overlay and for IsPurchasing alike, as both must end together.
    bool bOverlayAfter;
    // Null skips the log check.
    const char* szLogged;
};

class BillingAnswers : public BillingPurchase, public ::testing::WithParamInterface<stMendedCase>
{
};

TEST_P(BillingAnswers, EveryAnswerIsSeenAndEachSuccessCreditedOnce)
{
    const stMendedCase& c = GetParam();
    CaptureLog();
    if (c.bWaitForPack1) {
        Buy(1);
        Frames(1);
    }
    for (const auto& [result, product] : c.vecAnswers) {
        Billing()->ResponsePurchase(result, product);
    }
    // One frame more than there are answers, so the checks hold whether the queue is emptied at
    // once or one answer per frame.
    Frames(static_cast<int>(c.vecAnswers.size()) + 1);

    EXPECT_EQ(ToldLog(), c.vecTold);
    EXPECT_EQ(User()->m_nCoin, 1000 + c.nCoinsAdded);
    EXPECT_EQ(OverlayShown(), c.bOverlayAfter);
    EXPECT_EQ(Billing()->IsPurchasing(), c.bOverlayAfter);
    if (c.szLogged != nullptr) {
        EXPECT_TRUE(LogHolds(c.szLogged));
    }
}

// In the first row pack 2's success arrives while pack 1 waits: both are credited, 880 + 400 =
// 1280, but the listener hears once, for its own pack. In the row for another pack the coins
// arrive and the purchase goes on waiting, so the overlay stays.
INSTANTIATE_TEST_SUITE_P(
    Cases, BillingAnswers,
    ::testing::Values(
        stMendedCase{"two results before one frame",
                     true,
                     {{1, "qvx_coin_2"}, {1, "qvx_coin_1"}},
                     {"shop:1", "shop:deleted"},
                     880 + 400,
                     false,
                     "qvx_coin_2 with no purchase of it waiting"},
        stMendedCase{"a success with none waiting",
                     false,
                     {{1, "qvx_coin_1"}},
                     {},
                     400,
                     false,
                     "qvx_coin_1 with no purchase of it waiting"},
        stMendedCase{"a duplicate success",
                     true,
                     {{1, "qvx_coin_1"}, {1, "qvx_coin_1"}},
                     {"shop:1", "shop:deleted"},
                     800,
                     false,
                     "qvx_coin_1 with no purchase of it waiting"},
        stMendedCase{"a success for another pack",
                     true,
                     {{1, "qvx_coin_3"}},
                     {},
                     2400,
                     true,
                     "qvx_coin_3 with no purchase of it waiting"},
        stMendedCase{"a success for no pack", false, {{1, "qvx_coin_9"}}, {}, 0, false, "credits nothing"},
        stMendedCase{"a failure with none waiting", false, {{2, "qvx_coin_1"}}, {}, 0, false, "dropped"},
        stMendedCase{"a failure for another product", true, {{3, "qvx_coin_2"}}, {}, 0, true, "dropped"}),
    [](const ::testing::TestParamInfo<stMendedCase>& info) {
        std::string name;
        for (const char* p = info.param.szLabel; *p != '\0'; ++p) {
            // GoogleTest accepts letters, digits and underscores in these names: "a duplicate
            // success" becomes "a_duplicate_success". The cast is needed because isalnum is
            // undefined for negative char values.
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        }
        return name;
    });

TEST_F(BillingPurchase, TheStoreNativeQueuesItsAnswerForTheNextFrame)
{
    Buy(5);
    Frames(1);
    const jstring product = java_calls::Bridge().newString("qvx_coin_5");
    Java_com_brevolt_g_quorvix_GameBilling_RecvPurchase(nullptr, nullptr, 1, product);
    // Released before the frame that credits the pack, so the queued answer must not depend on the
    // Java string any more.
    java_calls::Bridge().releaseString(product);
    EXPECT_TRUE(ToldLog().empty());
    Frames(1);
    EXPECT_EQ(ToldLog(), (Lines{"shop:1", "shop:deleted"}));
    EXPECT_EQ(User()->m_nCoin, 1000 + 11200);
}

TEST_F(BillingPurchase, TheStoreNativeWithoutABillingManagerDropsTheAnswer)
{
    CaptureLog();
    // Takes the manager out of its singleton for the length of the call. The pointer is then read
    // directly to show that the entry point did not create a new manager, and it is put back
    // before frames are stepped again.
    CBillingManager* const billing = std::exchange(CSingleton<CBillingManager>::m_pInstance, nullptr);
    Java_com_brevolt_g_quorvix_GameBilling_RecvPurchase(nullptr, nullptr, 1, nullptr);
    EXPECT_EQ(CSingleton<CBillingManager>::m_pInstance, nullptr);
    CSingleton<CBillingManager>::m_pInstance = billing;
    EXPECT_TRUE(LogHolds("no billing manager"));
    Frames(2);
    EXPECT_EQ(User()->m_nCoin, 1000);
}

TEST_F(BillingPurchase, StartSetsUpTheStoreOnce)
{
    Billing()->Start();
    Billing()->Start();
    EXPECT_TRUE(java_calls::Calls().empty()) << "the set-up hook needs no Java call here";
}

// The menu scene as the current scene, with its top bar.
class BillingInTheMenu : public BillingPurchase
{
protected:
    void SetUp() override
    {
        BillingPurchase::SetUp();
        CSingleton<CSceneManager>::GetSingleton()->ChangeScene(CSceneManager::eSCENE_ID_MENU);
        Frames(1);
        m_pTopInfo = CTopInfoCBLayer::OfCurrentScene();
        // A fatal failure in SetUp keeps GoogleTest from running the body, which uses this pointer
        // unchecked.
        ASSERT_NE(m_pTopInfo, nullptr);
    }

    std::string CoinLabel() const
    {
        return m_pTopInfo->m_pCoinLabel != nullptr ? m_pTopInfo->m_pCoinLabel->string() : "<no label>";
    }
    // Steps past the bar's half-second count.
    static void CountOut() { Frames(40); }

    CTopInfoCBLayer* m_pTopInfo = nullptr;  // borrowed: the menu scene holds it
};

TEST_F(BillingInTheMenu, AtTheCapTheTopBarCountsOnlyWhatWasAdded)
{
    User()->m_nCoin = 999'000;
    // The coins were set directly on the player, so the bar is first brought level with them;
    // otherwise its count would start from an older number.
    m_pTopInfo->SetCoinLabel(999'000);
    Buy(3);
    Frames(1);
    Billing()->ResponsePurchase(1, "qvx_coin_3");
    Frames(1);
    EXPECT_EQ(User()->m_nCoin, 1'000'000);
    CountOut();
    EXPECT_EQ(m_pTopInfo->GetShownCoins(), 1'000'000) << "999,000 + 1,000, not + 2,400";
    EXPECT_EQ(CoinLabel(), "1,000,000");
}

TEST_F(BillingInTheMenu, ASuccessWhileTheMenuIsNotCurrentAnimatesNoCoinLabel)
{
    // Without this extra reference the bar could be freed with the menu scene, and CoinLabel would
    // read freed memory. The release at the end pairs with it.
    m_pTopInfo->retain();  // the menu leaves during the test
    m_pTopInfo->SetCoinLabel(1000);
    CSingleton<CSceneManager>::GetSingleton()->ChangeScene(CSceneManager::eSCENE_ID_LOGIN);
    Billing()->ResponsePurchase(1, "qvx_coin_1");
    Frames(1);
    EXPECT_EQ(User()->m_nCoin, 1400);
    // 20 frames are a third of a second, which is inside the half-second count, so a label that
    // had started counting would no longer read 1,000.
    Frames(20);  // the menu is still on screen, fading out
    EXPECT_EQ(CoinLabel(), "1,000");
    m_pTopInfo->release();
}

}  // namespace
