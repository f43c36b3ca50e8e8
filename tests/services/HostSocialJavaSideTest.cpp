#include <gtest/gtest.h>
#include <jni.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <set>
#include <string>
#include <vector>

#include "Engine/platform/JniJavaBridge.h"
#include "Engine/platform/WallClock.h"
#include "Framework/CSingleton.h"
#include "Services/CSocialManager.h"
#include "host/social/FakeJavaVm.h"
#include "host/social/SocialProfile.h"
#include "host/social/SocialStandIn.h"

// The host's in-process Java VM and its stand-in Java side, held to the Java contract: the engine's own
// JNI back-end works over it as over a real VM, everything it does not implement traps by name, and the
// activity's methods are exactly those, with the signatures, of the real-VM test's Java stand-in.

namespace {

constexpr const char* kProbeClass = "org/quorvix/test/Probe";
constexpr const char* kTextAndInt = "(Ljava/lang/String;I)V";
constexpr const char* kEmoji = "Ana \xF0\x9F\x98\x80";  // U+1F600: two UTF-16 units

TEST(HostFakeJavaVm, TheEnginesJniBackEndCallsAStaticMethodWithItsArguments)
{
    host::FakeJavaVm vm;
    std::vector<std::string> seen;
    vm.addStaticMethod(kProbeClass, "take", kTextAndInt, [&](const jvalue* const args) {
        // The signature decides which jvalue member is valid: the String arrives in l and the int
        // in i.
        seen.push_back(vm.text(static_cast<jstring>(args[0].l)) + "/" + std::to_string(args[1].i));
    });
    engine::JniJavaBridge bridge(vm.vm());

    EXPECT_TRUE(bridge.callStaticVoidMethod(kProbeClass, "take", kTextAndInt,
                                            {engine::JavaArg::text(kEmoji), engine::JavaArg::integer(7)}));
    EXPECT_EQ(seen, std::vector<std::string>{std::string(kEmoji) + "/7"});
    // The bridge gave back the string and the class it was handed.
    EXPECT_EQ(vm.liveLocalRefs(), 0);
}

TEST(HostFakeJavaVm, AMissingClassOrMethodFailsWithItsExceptionDescribedAndCleared)
{
    host::FakeJavaVm vm;
    vm.addStaticMethod(kProbeClass, "take", kTextAndInt, [](const jvalue*) { FAIL() << "not to be called"; });
    engine::JniJavaBridge bridge(vm.vm());

    // Methods are looked up by name and signature together: take exists on this class, but only
    // with a String and an int, so asking for "(I)V" has to miss. The next call misses one step
    // earlier, at the class.
    EXPECT_FALSE(bridge.callStaticVoidMethod(kProbeClass, "take", "(I)V", {engine::JavaArg::integer(1)}));
    EXPECT_FALSE(bridge.callStaticVoidMethod("org/quorvix/test/Missing", "take", "(I)V", {engine::JavaArg::integer(1)}));
    // A pending exception would make most later JNI calls invalid, so a failed lookup must leave
    // none behind, nor any local reference to a class it did find.
    EXPECT_EQ(vm.env()->ExceptionCheck(), JNI_FALSE);
    EXPECT_EQ(vm.liveLocalRefs(), 0);
}

TEST(HostFakeJavaVm, AStringOfTheJavaSideReadsBackWholeThroughTheBridge)
{
    host::FakeJavaVm vm;
    engine::JniJavaBridge bridge(vm.vm());
    // The test owns this local reference and deletes it below, so the final count of zero also
    // shows that readString left none of its own.
    const jstring text = vm.newLocalString(kEmoji);
    EXPECT_EQ(vm.env()->GetStringLength(text), 6);  // "Ana " and a surrogate pair
    EXPECT_EQ(bridge.readString(vm.env(), text), kEmoji);
    const char* const utf = vm.env()->GetStringUTFChars(text, nullptr);
    EXPECT_STREQ(utf, kEmoji);
    vm.env()->ReleaseStringUTFChars(text, utf);
    vm.deleteLocalRef(text);
    EXPECT_EQ(vm.liveLocalRefs(), 0);
}

// The DeathTest suffix makes GoogleTest run this suite before the others. The threadsafe style
// starts the test binary afresh for each EXPECT_DEATH child instead of carrying on from a bare
// fork.
TEST(HostFakeJavaVmDeathTest, EveryOtherFunctionTrapsByItsName)
{
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    host::FakeJavaVm vm;
    JNIEnv* const env = vm.env();
    EXPECT_DEATH(env->GetVersion(), "no JNIEnv function GetVersion");
    EXPECT_DEATH(env->CallStaticIntMethodA(nullptr, nullptr, nullptr), "no JNIEnv function CallStaticIntMethodA");
    EXPECT_DEATH(env->NewGlobalRef(nullptr), "no JNIEnv function NewGlobalRef");
    JNIEnv* attached = nullptr;
    EXPECT_DEATH(vm.vm()->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&attached), nullptr),
                 "no JavaVM function AttachCurrentThreadAsDaemon");
}

// The JNI signature of a Java parameter list of the stand-in ("String friendId, int value").
std::string JniSignature(const std::string& parameters)
{
    // Only the first word of each parameter counts, so "String friendId, int value" gives
    // "(Ljava/lang/String;I)V". An empty list yields no piece at all and gives "()V".
    std::string signature = "(";
    std::istringstream list(parameters);
    std::string parameter;
    while (std::getline(list, parameter, ',')) {
        std::istringstream words(parameter);
        std::string type;
        if (!(words >> type)) {
            continue;
        }
        // A type outside these three becomes "?", which is no JNI type, so the comparison with the
        // declared methods fails instead of passing unnoticed.
        signature += type == "String" ? "Ljava/lang/String;" : type == "int" ? "I" : type == "float" ? "F" : "?";
    }
    return signature + ")V";
}

TEST(HostSocialStandIn, DeclaresExactlyTheActivityMethodsOfTheRealVmTestsJavaStandIn)
{
    std::ifstream in(std::filesystem::path(QVX_SOURCE_DIR) / "tests/services/java/com/brevolt/g/quorvix/Quorvix.java");
    const std::string java{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A file that cannot be opened reads as empty text, so a wrong path stops the test here.
    ASSERT_FALSE(java.empty());
    std::set<std::string> expected;
    const std::string marker = "public static void ";
    for (std::size_t at = java.find(marker); at != std::string::npos; at = java.find(marker, at + 1)) {
        const std::size_t open = java.find('(', at);
        const std::size_t close = java.find(')', open);
        // The name is what stands between the marker and the opening parenthesis: "public static
        // void facebookLogin()" gives "facebookLogin", and the entry becomes
        // "com/brevolt/g/quorvix/Quorvix.facebookLogin()V".
        const std::string name = java.substr(at + marker.size(), open - at - marker.size());
        // setScript drives the test's stand-in; the game never calls it.
        if (name != "setScript") {
            expected.insert("com/brevolt/g/quorvix/Quorvix." + name +
                            JniSignature(java.substr(open + 1, close - open - 1)));
        }
    }
    // Guards the text search itself: a change of layout that hid methods from the marker would
    // otherwise shrink the expected set. Adding or removing an activity method means changing this
    // number too.
    ASSERT_EQ(expected.size(), 15u);

    host::FakeJavaVm vm;
    const host::SocialStandIn standIn(host::SocialProfile(), vm, 0);
    const std::vector<std::string> declared = vm.declaredMethods();
    EXPECT_EQ(std::set<std::string>(declared.begin(), declared.end()), expected);
    // The set above swallows duplicates, so the plain count is what catches a method declared
    // twice.
    EXPECT_EQ(declared.size(), expected.size());
}

TEST(HostSocialStandIn, AnAnswerReachesTheGameOnlyOnceItsDelayHasPassedInSimulatedTime)
{
    engine::WallClock& clock = engine::WallClock::shared();
    clock.useSimulatedTime(1'700'000'000);
    CSocialManager* const hub = CSingleton<CSocialManager>::GetSingleton();
    // The hub is a singleton that earlier tests may have used, so the checks count from this value
    // and not from zero.
    const std::size_t before = hub->GetRecvCount();

    host::SocialProfile profile;
    // A success that falls due 0.5 simulated seconds after the call and is given twice.
    profile.answers["facebookLogin"] = {host::SocialAnswer{host::SocialAnswer::Kind::Success, 0.5, true}};
    host::FakeJavaVm vm;
    host::SocialStandIn standIn(profile, vm, 1'700'000'000);
    engine::JniJavaBridge bridge(vm.vm());
    ASSERT_TRUE(bridge.callStaticVoidMethod("com/brevolt/g/quorvix/Quorvix", "facebookLogin", "()V", {}));

    // Stops just short of the 0.5 second delay; the further 0.01 below reaches it exactly, which
    // must already count as due.
    clock.advance(0.49);
    standIn.deliverDue();
    EXPECT_EQ(hub->GetRecvCount(), before);
    clock.advance(0.01);
    standIn.deliverDue();
    // A repeated answer comes twice, at once.
    EXPECT_EQ(hub->GetRecvCount(), before + 2);
    // Two answers still belong to one recorded call.
    EXPECT_EQ(standIn.calls(), std::vector<std::string>{"facebookLogin"});
    // The clock is shared by the whole process, so later tests would otherwise run on the frozen
    // simulated time.
    clock.useRealTime();
}

}  // namespace
