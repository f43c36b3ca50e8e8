/*
 * Checks the recording back end that stands in for Java, and the signature parser of JavaBridge.
 * The recording tests mostly install a fresh RecordingJavaBridge, call through
 * JavaBridge::shared() as game code would, and then inspect what the recorder kept. The installed
 * bridge is process-wide state that stays in place after a test, so a test that needs an empty
 * record has to install its own first.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <thread>
#include <variant>

#include "Engine/platform/JavaBridge.h"
#include "Engine/platform/RecordingJavaBridge.h"

using namespace engine;
using Value = RecordingJavaBridge::Value;

namespace {

constexpr const char* kActivity = "com/example/Game";

// A bridge of its own per test, installed as the shared one.
RecordingJavaBridge& installRecording()
{
    // The reference is taken before the move, because afterwards the local pointer no longer owns
    // the bridge. It is good only for as long as the installed bridge lives.
    auto bridge = std::make_unique<RecordingJavaBridge>();
    RecordingJavaBridge& ref = *bridge;
    JavaBridge::install(std::move(bridge));
    return ref;
}

}  // namespace

// The first check needs a process in which no other bridge has been installed yet. Handing over a
// null VM must leave the recorder in place.
TEST(JavaBridgeRecording, IsTheDefaultBackEnd)
{
    EXPECT_EQ(&JavaBridge::shared(), &RecordingJavaBridge::standIn());
    JavaBridge::setJavaVM(nullptr);
    EXPECT_EQ(&JavaBridge::shared(), &RecordingJavaBridge::standIn());
    EXPECT_EQ(JavaBridge::javaVM(), nullptr);
}

TEST(JavaBridgeRecording, ACallIsRecordedWithItsArgumentsAndThread)
{
    RecordingJavaBridge& bridge = installRecording();
    ASSERT_TRUE(JavaBridge::shared().callStaticVoidMethod(
        kActivity, "TrackEvent", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V",
        {JavaArg::text("Play"), JavaArg::text(""), JavaArg::text(nullptr), JavaArg::integer(-7)}));
    const auto calls = bridge.calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].className, kActivity);
    EXPECT_EQ(calls[0].name, "TrackEvent");
    EXPECT_TRUE(calls[0].argsMatchSignature);
    EXPECT_EQ(calls[0].thread, std::this_thread::get_id());
    ASSERT_EQ(calls[0].args.size(), 4u);
    // Variants compare equal only when they hold the same alternative, so these checks cover the
    // type as well as the value. An empty text is recorded as an empty string, a null one as
    // monostate.
    EXPECT_EQ(calls[0].args[0], Value(std::string("Play")));
    EXPECT_EQ(calls[0].args[1], Value(std::string("")));
    EXPECT_EQ(calls[0].args[2], Value(std::monostate{}));
    EXPECT_EQ(calls[0].args[3], Value(jint{-7}));
    // Both strings made and the class reference were given back.
    EXPECT_EQ(bridge.liveStrings(), 0);
    EXPECT_EQ(bridge.liveClassRefs(), 0);
}

TEST(JavaBridgeRecording, AFloatArgumentIsRecordedExactly)
{
    RecordingJavaBridge& bridge = installRecording();
    ASSERT_TRUE(
        JavaBridge::shared().callStaticVoidMethod(kActivity, "Price", "(F)V", {JavaArg::number(0.1f)}));
    // Exact equality is intended: a value stored as another type, or rounded on the way, would not
    // match.
    EXPECT_EQ(bridge.calls().at(0).args.at(0), Value(jfloat{0.1f}));
}

TEST(JavaBridgeRecording, AMissingMethodIsRecordedAndNothingIsCalled)
{
    RecordingJavaBridge& bridge = installRecording();
    // Methods count as present unless marked missing, so only this one lookup fails and sendMail
    // below succeeds without being declared.
    bridge.markMethodMissing(kActivity, "openURL");
    EXPECT_FALSE(JavaBridge::shared().callStaticVoidMethod(kActivity, "openURL", "(Ljava/lang/String;)V",
                                                           {JavaArg::text("http://example.com")}));
    EXPECT_TRUE(bridge.calls().empty());
    const auto missed = bridge.missedLookups();
    ASSERT_EQ(missed.size(), 1u);
    EXPECT_EQ(missed[0].name, "openURL");
    EXPECT_EQ(missed[0].signature, "(Ljava/lang/String;)V");
    EXPECT_EQ(bridge.liveStrings(), 0);
    EXPECT_EQ(bridge.liveClassRefs(), 0);
    // Other methods of the class are still there.
    EXPECT_TRUE(JavaBridge::shared().callStaticVoidMethod(kActivity, "sendMail", "()V", {}));
}

TEST(JavaBridgeRecording, ArgumentsThatDoNotFitTheSignatureAreRefused)
{
    RecordingJavaBridge& bridge = installRecording();
    // The trace names the signature, since a failure inside the lambda would otherwise report the
    // same line for every case.
    const auto refused = [](const char* signature, const std::initializer_list<JavaArg> args) {
        SCOPED_TRACE(signature);
        EXPECT_FALSE(JavaBridge::shared().callStaticVoidMethod(kActivity, "m", signature, args));
    };
    // In turn: too few arguments, too many, a float for an int, an int for a string, a text for a
    // plain Object, a result that isn't void, and a missing closing or opening parenthesis.
    refused("(I)V", {});
    refused("(I)V", {JavaArg::integer(1), JavaArg::integer(2)});
    refused("(I)V", {JavaArg::number(1.0f)});
    refused("(Ljava/lang/String;)V", {JavaArg::integer(1)});
    refused("(Ljava/lang/Object;)V", {JavaArg::text("x")});
    refused("(I)I", {JavaArg::integer(1)});
    refused("(I", {JavaArg::integer(1)});
    refused("I)V", {JavaArg::integer(1)});
    EXPECT_TRUE(bridge.calls().empty());
    // A refusal is kept apart from a missing method: it leaves no entry in either list.
    EXPECT_TRUE(bridge.missedLookups().empty());
}

TEST(JavaBridgeRecording, TheCallingThreadIsRecorded)
{
    RecordingJavaBridge& bridge = installRecording();
    std::thread::id worker;
    std::thread thread([&] {
        worker = std::this_thread::get_id();
        JavaBridge::shared().callStaticVoidMethod(kActivity, "TrackView", "(Ljava/lang/String;)V",
                                                  {JavaArg::text("Menu")});
    });
    // The join also makes it safe to read worker, which the other thread wrote.
    thread.join();
    ASSERT_EQ(bridge.calls().size(), 1u);
    EXPECT_EQ(bridge.calls()[0].thread, worker);
    EXPECT_NE(worker, std::this_thread::get_id());
}

TEST(JavaBridgeRecording, ReadingAStringGivesItsTextAndNullGivesEmpty)
{
    RecordingJavaBridge& bridge = installRecording();
    const jstring text = bridge.newString("friend-42");
    EXPECT_EQ(bridge.readString(nullptr, text), "friend-42");
    EXPECT_EQ(bridge.readString(nullptr, nullptr), "");
    EXPECT_EQ(bridge.newString(nullptr), nullptr);
    // Only the first string counts as live: reading doesn't release it, and a null text makes
    // none.
    EXPECT_EQ(bridge.liveStrings(), 1);
    bridge.releaseString(text);
    EXPECT_EQ(bridge.liveStrings(), 0);
}

// Each parameter yields one letter. Primitives keep their own, a String is T, any other object is
// L, and an array is a single bracket whatever its elements, so an int array, a String array and a
// List give "[[L".
TEST(JavaBridgeSignature, ParameterCodesNameEachParameter)
{
    struct Case
    {
        const char* signature;
        bool valid;
        const char* codes;
    };
    const Case cases[] = {
        {"()V", true, ""},
        {"(Ljava/lang/String;IF)V", true, "TIF"},
        {"(ZBCSJD)V", true, "ZBCSJD"},
        {"([I[Ljava/lang/String;Ljava/util/List;)V", true, "[[L"},
        {"(Ljava/lang/StringBuilder;)V", true, "L"},
        {"(X)V", false, ""},
        {"(L;)V", false, ""},
        {"(Ljava/lang/String)V", false, ""},
        {"()", false, ""},
        {"", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.signature);
        // One more than the maximum leaves room for the terminating zero that EXPECT_STREQ relies
        // on.
        char codes[JavaBridge::kMaxArguments + 1] = {};
        std::size_t count = 0;
        const bool valid = JavaBridge::parameterCodes(c.signature, codes, count);
        EXPECT_EQ(valid, c.valid);
        // For a rejected signature the contents of codes and count are left unchecked.
        if (c.valid) {
            EXPECT_STREQ(codes, c.codes);
            EXPECT_EQ(count, std::strlen(c.codes));
        }
    }
    char codes[JavaBridge::kMaxArguments + 1] = {};
    std::size_t count = 0;
    // Every letter here is a valid code, so the number of parameters alone causes the refusal.
    EXPECT_FALSE(JavaBridge::parameterCodes("(IIIIIIIIIIIIIIIII)V", codes, count));
}
