/*
 * Checks that the platform bridge functions reach the static Java methods of the game activity
 * with the right signatures and texts. Each test starts from an empty record, calls the C++
 * functions and compares what the recording bridge took down. The counts of live strings and class
 * references must be back at zero afterwards, whether the method was found or not.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "JavaCallRecord.h"
#include "Services/GameMail.h"
#include "Services/PlatformBridges.h"

namespace {

class PlatformBridges : public ::testing::Test
{
protected:
    void SetUp() override { java_calls::Reset(); }
};

TEST_F(PlatformBridges, EachBridgeCallsItsStaticMethodOfTheActivityClass)
{
    EXPECT_TRUE(GameOpenURL("market://details?id=com.brevolt.g.quorvix"));
    EXPECT_TRUE(GamePurchase("qvx_coin_2"));
    EXPECT_TRUE(GameSaveImgFromURL("https://pictures.example/News_EN.png", "qvx_newsEN.part"));
    // The Korean subject and the emoji must arrive unchanged. The emoji lies outside the basic
    // plane, where JNI's modified UTF-8 differs from ordinary UTF-8.
    EXPECT_TRUE(GameSendMail("support@brevolt.example", "제목", "Body with 😀 & more"));

    EXPECT_EQ(java_calls::Calls(),
              (std::vector<std::string>{
                  "com/brevolt/g/quorvix/Quorvix.openURL (Ljava/lang/String;)V"
                  " | \"market://details?id=com.brevolt.g.quorvix\"",
                  "com/brevolt/g/quorvix/Quorvix.requestPurchase (Ljava/lang/String;)V | \"qvx_coin_2\"",
                  "com/brevolt/g/quorvix/Quorvix.saveImgFromURL (Ljava/lang/String;Ljava/lang/String;)V"
                  " | \"https://pictures.example/News_EN.png\" | \"qvx_newsEN.part\"",
                  "com/brevolt/g/quorvix/Quorvix.sendMail "
                  "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"
                  " | \"support@brevolt.example\" | \"제목\" | \"Body with 😀 & more\"",
              }));
    for (const auto& call : java_calls::Bridge().calls()) {
        EXPECT_TRUE(call.argsMatchSignature) << call.name;
        // The calls are made directly on the caller's thread, not passed to another one.
        EXPECT_EQ(call.thread, std::this_thread::get_id()) << call.name;
    }
    EXPECT_EQ(java_calls::Bridge().liveStrings(), 0);
    EXPECT_EQ(java_calls::Bridge().liveClassRefs(), 0);
}

TEST_F(PlatformBridges, NullTextsGoOverAsEmptyTexts)
{
    EXPECT_TRUE(GameOpenURL(nullptr));
    // A null argument is replaced on its own: the subject between the two nulls keeps its text and
    // its place.
    EXPECT_TRUE(GameSendMail(nullptr, "subject", nullptr));

    EXPECT_EQ(java_calls::Calls(),
              (std::vector<std::string>{
                  "com/brevolt/g/quorvix/Quorvix.openURL (Ljava/lang/String;)V | \"\"",
                  "com/brevolt/g/quorvix/Quorvix.sendMail "
                  "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V | \"\" | \"subject\" | \"\"",
              }));
}

// Pairs a Java method with a call that needs it. The lambdas capture nothing, which lets them
// convert to a plain function pointer.
struct stMissingCase
{
    const char* szMethod;
    bool (*fnCall)();
};

TEST_F(PlatformBridges, MissingJavaMethodCallsNothingAndLeaksNothing)
{
    const stMissingCase cases[] = {
        {"openURL", [] { return GameOpenURL("https://www.brevolt.example/"); }},
        {"requestPurchase", [] { return GamePurchase("qvx_coin_1"); }},
        {"saveImgFromURL", [] { return GameSaveImgFromURL("https://pictures.example/a.png", "a.part"); }},
        {"sendMail", [] { return GameSendMail("a@b.example", "s", "b"); }},
    };
    // The methods are marked missing before the first call, so the list of missed lookups below
    // follows the order of this table.
    for (const stMissingCase& c : cases) {
        java_calls::Bridge().markMethodMissing(kGameActivityClass, c.szMethod);
    }
    for (const stMissingCase& c : cases) {
        EXPECT_FALSE(c.fnCall()) << c.szMethod;
    }

    EXPECT_TRUE(java_calls::Calls().empty());
    std::vector<std::string> missed;
    for (const auto& lookup : java_calls::Bridge().missedLookups()) {
        missed.push_back(lookup.name);
    }
    EXPECT_EQ(missed, (std::vector<std::string>{"openURL", "requestPurchase", "saveImgFromURL", "sendMail"}));
    EXPECT_EQ(java_calls::Bridge().liveStrings(), 0);
    EXPECT_EQ(java_calls::Bridge().liveClassRefs(), 0);
}

TEST_F(PlatformBridges, SetUpAndTearDownHooksCallNothing)
{
    GamePurchaseInit();
    GamePurchaseDestory();
    DestroyGameMail();

    EXPECT_TRUE(java_calls::Calls().empty());
    // An empty list here shows that the hooks do not even look for a Java method.
    EXPECT_TRUE(java_calls::Bridge().missedLookups().empty());
}

}  // namespace
