/*
 * Checks the social back-end that turns requests into calls of static Java methods and gets its
 * answers through native entry points. A recording bridge takes the place of Java, so the tests
 * compare the calls made and play the answers themselves. Both directions pass through the social
 * hub, which queues them and moves them on as frames run; nothing arrives before a frame. A log-in
 * has to come first where a request or a photo is wanted, because it puts the back-end in place.
 * Answers, in contrast, are applied without one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Engine/graphics/Texture.h"
#include "JavaCallRecord.h"
#include "Services/CSocialFacebook.h"
#include "Services/CSocialFeedMessage.h"
#include "Services/NativeEntryPoints.h"
#include "Services/PlatformBridges.h"
#include "SocialTestSupport.h"
#include "engine/GraphicsTestSupport.h"

namespace {

using graphics_test::solid;
using graphics_test::writePng;
using Lines = std::vector<std::string>;

// The start of each expected call line: the class name with slashes, as JNI writes it, and the dot
// before the method name.
constexpr const char* kActivity = "com/brevolt/g/quorvix/Quorvix.";

// The social-network back-end in place, its log-in call already made and forgotten.
class SocialFacebook : public SocialFixture
{
protected:
    // Only the record of Java calls is cleared here. No log-in happens yet, so a test can choose
    // between LogInToTheNetwork, a log-in whose call it wants to see, or no back-end at all.
    void SetUp() override
    {
        SocialFixture::SetUp();
        java_calls::Reset();
    }

    static void LogInToTheNetwork()
    {
        LogIn(eSOCIAL_TYPE_FACEBOOK);
        // The log-in is only queued until a frame hands it over. Clearing the record before that
        // frame would leave the log-in call in it.
        Frames(1);
        java_calls::Bridge().clearRecord();
    }

    static CSocialFeedMessage* Feed(const int kind)
    {
        auto* const feed = new CSocialFeedMessage(kind);
        feed->m_strFriendID = "friend 7";
        feed->m_strTitle = "Title";
        // The emoji lies outside the basic Unicode plane and takes four bytes in UTF-8 but two
        // units in a Java string, so a wrong conversion shows in the compared text.
        feed->m_strDescription = "Beat 12,345 😀";
        feed->m_strCaption = "Caption";
        feed->m_strLink = "https://www.brevolt.example/quorvix";
        feed->m_strPicture = "https://www.brevolt.example/icon.png";
        return feed;
    }

    // A request of each kind that asks Java for something.
    static CSocialMessage* Request(const int kind)
    {
        // Kinds with arguments need the message class that carries them; for the others the number
        // is enough. The log-in takes the network type as its last argument.
        switch (kind) {
            case eSOCIAL_MESSAGE_LOGIN:
                return new CSocialDefalutMessage(kind, "", "", eSOCIAL_TYPE_FACEBOOK);
            case eSOCIAL_MESSAGE_INVITE_FRIEND:
                return new CSocialDefalutMessage(kind, "friend 7", "Come & play 😀", 0);
            case eSOCIAL_MESSAGE_FEED:
            case eSOCIAL_MESSAGE_FEED_FRIEND:
                return Feed(kind);
            default:
                return new CSocialMessage(kind);
        }
    }

    static jstring JavaString(const char* const text) { return java_calls::Bridge().newString(text); }
};

TEST_F(SocialFacebook, EachRequestCallsItsStaticMethodWithItsArgumentsInOrder)
{
    LogIn(eSOCIAL_TYPE_FACEBOOK);
    // The log-out, kind 2, goes last because it ends the back-end that the other requests need.
    // With the log-in before them these are twelve requests, and the hub hands over one per frame,
    // hence the twelve frames below.
    for (const int kind : {3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 2}) {
        Social()->SendSocialMessage(Request(kind));
    }
    Frames(12);

    const std::string text = "Ljava/lang/String;";
    // Each line gives class and method, then the JNI signature, then the arguments. The signature
    // is built from one String type per argument, so a missing argument changes it as well as the
    // list after it.
    EXPECT_EQ(
        java_calls::Calls(),
        (Lines{
            std::string(kActivity) + "facebookLogin ()V",
            std::string(kActivity) + "facebookGraphMe ()V",
            std::string(kActivity) + "facebookFriendsNotUsing ()V",
            std::string(kActivity) + "facebookFriendsUsing ()V",
            std::string(kActivity) + "facebookRequestFriend (" + text + text +
                ")V | \"friend 7\" | \"Come & play 😀\"",
            std::string(kActivity) + "facebookFeed (" + text + text + text + text + text +
                ")V | \"Title\" | \"Beat 12,345 😀\" | \"Caption\" | \"https://www.brevolt.example/quorvix\""
                " | \"https://www.brevolt.example/icon.png\"",
            std::string(kActivity) + "facebookFeedFriend (" + text + text + text + text + text + text +
                ")V | \"friend 7\" | \"Title\" | \"Beat 12,345 😀\" | \"Caption\""
                " | \"https://www.brevolt.example/quorvix\" | \"https://www.brevolt.example/icon.png\"",
            std::string(kActivity) + "facebookLogout ()V",
        }))
        << "kinds 4, 6, 12 and 13 call nothing";
    for (const auto& call : java_calls::Bridge().calls()) {
        EXPECT_TRUE(call.argsMatchSignature) << call.name;
    }
    // Strings and class references made for a call have to be given back once it is done. A count
    // above zero would mean that each request leaves some behind.
    EXPECT_EQ(java_calls::Bridge().liveStrings(), 0);
    EXPECT_EQ(java_calls::Bridge().liveClassRefs(), 0);
    EXPECT_TRUE(Social()->GetRecvCount() == 0U) << "the answers come from Java, later";
}

// The answer expected when the Java method does not exist: 12, the error, for every row but the
// log-out, which answers with its own kind, 2.
struct stMissingCase
{
    int nKind;
    const char* szMethod;
    int nAnswer;
};

class SocialFacebookMissing : public SocialFacebook, public ::testing::WithParamInterface<stMissingCase>
{
};

TEST_P(SocialFacebookMissing, ARequestWhoseMethodIsMissingIsAnsweredAtOnce)
{
    const stMissingCase& c = GetParam();
    CaptureLog();
    // The method is taken away before the log-in is sent, so that the log-in itself can be one of
    // the rows.
    java_calls::Bridge().markMethodMissing(kGameActivityClass, c.szMethod);
    Social()->AddSocialDelegate(eSOCIAL_DELEGATE_KEY_LOGIN, new CRecordingSocialDelegate("login", false));
    LogIn(eSOCIAL_TYPE_FACEBOOK);
    // In the log-in row the request under test has already been sent above; sending it again would
    // bring a second answer. For the other rows the extra frame lets the log-in through first.
    if (c.nKind != eSOCIAL_MESSAGE_LOGIN) {
        Social()->SendSocialMessage(Request(c.nKind));
        Frames(1);
    }
    Frames(2);

    EXPECT_EQ(HeardLog(), (Lines{"login:" + std::to_string(c.nAnswer)}));
    EXPECT_TRUE(LogHolds(c.szMethod));
    EXPECT_EQ(java_calls::Bridge().liveClassRefs(), 0);
    // A missing log-out method must not keep the player logged in: it counts as a finished
    // log-out, and the back-end goes. An error for any other request leaves the back-end in place.
    if (c.nAnswer == eSOCIAL_MESSAGE_LOGOUT) {
        EXPECT_EQ(Social()->GetSocialBase(), nullptr) << "the log-out is complete";
    } else {
        EXPECT_NE(Social()->GetSocialBase(), nullptr);
    }
}

// Kinds 4, 6, 12 and 13 have no row because they call no Java method that could be missing.
INSTANTIATE_TEST_SUITE_P(Methods, SocialFacebookMissing,
                         ::testing::Values(stMissingCase{1, "facebookLogin", 12},
                                           stMissingCase{2, "facebookLogout", 2},
                                           stMissingCase{3, "facebookGraphMe", 12},
                                           stMissingCase{5, "facebookFriendsNotUsing", 12},
                                           stMissingCase{7, "facebookFriendsUsing", 12},
                                           stMissingCase{8, "facebookRequestFriend", 12},
                                           stMissingCase{9, "facebookFeed", 12},
                                           stMissingCase{10, "facebookFeedFriend", 12}));

TEST_F(SocialFacebook, TheNativesQueueOneResultEachAndTheUnknownTypesNone)
{
    Social()->AddSocialDelegate(eSOCIAL_DELEGATE_KEY_MENUSCENE, new CRecordingSocialDelegate("menu", false));
    Java_com_brevolt_g_quorvix_GameFacebook_RecvLogin(nullptr, nullptr);
    Java_com_brevolt_g_quorvix_GameFacebook_RecvLogout(nullptr, nullptr);
    Java_com_brevolt_g_quorvix_GameFacebook_RecvRequestFriend(nullptr, nullptr);
    Java_com_brevolt_g_quorvix_GameFacebook_RecvFeed(nullptr, nullptr);
    Java_com_brevolt_g_quorvix_GameFacebook_RecvFeedFriend(nullptr, nullptr);
    Java_com_brevolt_g_quorvix_GameFacebook_RecvError(nullptr, nullptr);
    Java_com_brevolt_g_quorvix_GameFacebook_RecvCancel(nullptr, nullptr);
    // Type 1 becomes result 3, type 3 becomes 4 and type 4 becomes 6. Types 2 and 5 are unknown
    // here and must queue nothing.
    for (const int type : {1, 2, 3, 4, 5}) {
        const jstring id = JavaString(("id" + std::to_string(type)).c_str());
        const jstring name = JavaString("Ünal 😀");
        Java_com_brevolt_g_quorvix_GameFacebook_RecvUserInfo(nullptr, nullptr, type, id, name);
        // The strings are released while the results still wait in the queue, so the native must
        // have copied their text. A kept reference would no longer be readable when the frames
        // run.
        java_calls::Bridge().releaseString(id);
        java_calls::Bridge().releaseString(name);
    }
    // The end of a list is known for two types: 3 gives result 5 and 4 gives result 7. Types 1 and
    // 5 give none.
    for (const int type : {1, 3, 4, 5}) {
        Java_com_brevolt_g_quorvix_GameFacebook_RecvUserInfoEnd(nullptr, nullptr, type);
    }
    // Seven plain answers, three users and two list ends make twelve. One is applied per frame,
    // and the two spare frames below would show any that came too many.
    EXPECT_EQ(Social()->GetRecvCount(), 12U);
    Frames(14);

    EXPECT_EQ(HeardLog(), (Lines{"menu:1", "menu:2", "menu:8", "menu:9", "menu:10", "menu:12", "menu:13",
                                 "menu:3", "menu:4", "menu:6", "menu:5", "menu:7"}));
    EXPECT_EQ(User()->m_MyInfo.strFBID, "id1");
    EXPECT_EQ(User()->m_MyInfo.strName, "Ünal 😀");
    // Type 3 fills the list of friends and type 4 the map of play friends, which is keyed by the
    // social id.
    ASSERT_EQ(User()->m_listFriend.size(), 1U);
    EXPECT_EQ(User()->m_listFriend[0]->strFBID, "id3");
    ASSERT_NE(User()->GetPlayFriendInfoAtFBID("id4"), nullptr);
    EXPECT_EQ(User()->GetPlayFriendInfoAtFBID("id4")->strName, "Ünal 😀");
}

// A missing id and a missing name are treated differently. Without an id there is no key for the
// friend, so the entry is left out; without a name the entry is kept with an empty one.
TEST_F(SocialFacebook, NullJavaStringsReadAsEmptyTextsAndAnIdlessFriendIsNotAdded)
{
    const jstring name = JavaString("Nameless");
    Java_com_brevolt_g_quorvix_GameFacebook_RecvUserInfo(nullptr, nullptr, 4, nullptr, name);
    Java_com_brevolt_g_quorvix_GameFacebook_RecvUserInfo(nullptr, nullptr, 3, JavaString("55"), nullptr);
    Frames(3);
    EXPECT_TRUE(User()->m_mapPlayFriend.empty());
    ASSERT_EQ(User()->m_listFriend.size(), 1U);
    EXPECT_EQ(User()->m_listFriend[0]->strName, "");
}

TEST_F(SocialFacebook, ANativeWithoutAHubDropsItsAnswerAndMakesNoHub)
{
    CaptureLog();
    // The hub is taken out of its singleton slot but not destroyed. A native that fetched it in
    // the usual way could create a new one, and the slot would then no longer be null.
    CSocialManager* const hub = std::exchange(CSingleton<CSocialManager>::m_pInstance, nullptr);
    Java_com_brevolt_g_quorvix_GameFacebook_RecvLogin(nullptr, nullptr);
    Java_com_brevolt_g_quorvix_GameFacebook_RecvUserInfo(nullptr, nullptr, 1, JavaString("1"),
                                                         JavaString("A"));
    Java_com_brevolt_g_quorvix_GameFacebook_RecvUserInfoEnd(nullptr, nullptr, 3);
    EXPECT_EQ(CSingleton<CSocialManager>::m_pInstance, nullptr);
    // The hub has to be back before anything asks for it again. The check above is an EXPECT,
    // which does not leave the test on failure, so this line is reached either way.
    CSingleton<CSocialManager>::m_pInstance = hub;
    EXPECT_TRUE(LogHolds("no social hub"));
    if (hub != nullptr) {
        EXPECT_EQ(hub->GetRecvCount(), 0U);
    }
}

// Photos are read only from a file of the writable folder named after a safe id.
struct stPhotoCase
{
    const char* szLabel;
    std::string strID;
    bool bImage;
};

// A real picture is placed where each unsafe id would lead, so an empty texture proves that the id
// was refused and not merely that no file was found.
TEST_F(SocialFacebook, APhotoIsReadOnlyForASafeIdAndOnlyFromTheWritableFolder)
{
    LogInToTheNetwork();
    const std::string longId(60, '7');
    // The parent folder is created as well, since the id "a/b" would lead into a subfolder.
    const auto put = [](const std::filesystem::path& path) {
        std::filesystem::create_directories(path.parent_path());
        writePng(path.string(), 2, 3, solid(2, 3, {10, 20, 30, 255}));
    };
    put(SavePath("1234567890.png"));
    put(SavePath(".png"));
    put(m_root / "x.png");  // what "../x" would reach
    put(SavePath("a/b.png"));
    put(SavePath(".x.png"));
    put(SavePath(longId + ".png"));

    const stPhotoCase cases[] = {
        {"safe", "1234567890", true}, {"empty", "", false},    {"parent", "../x", false},
        {"folder", "a/b", false},     {"hidden", ".x", false}, {"60 bytes", longId, false},
    };
    for (const stPhotoCase& c : cases) {
        engine::Texture* const texture = Social()->GetPhotoTexture(c.strID);
        // A refused id still gives a texture, one without an image. Null is kept for the case of
        // no back-end.
        ASSERT_NE(texture, nullptr) << c.szLabel;
        EXPECT_EQ(!texture->isEmpty(), c.bImage) << c.szLabel;
        if (c.bImage) {
            // Width and height differ so that swapped sides would be noticed.
            EXPECT_EQ(texture->widthPx(), 2);
            EXPECT_EQ(texture->heightPx(), 3);
        }
    }
}

TEST_F(SocialFacebook, EveryPhotoRequestMakesItsOwnTextureOfTheFile)
{
    LogInToTheNetwork();
    writePng(SavePath("42.png").string(), 1, 1, solid(1, 1, {1, 2, 3, 255}));
    engine::Texture* const first = Social()->GetPhotoTexture("42");
    engine::Texture* const second = Social()->GetPhotoTexture("42");
    // Two textures with equal pixels: this back-end keeps no shared copy, unlike guest play, where
    // all ids get the same texture.
    EXPECT_NE(first, second);
    EXPECT_EQ(first->pixels(), second->pixels());
    EXPECT_TRUE(Social()->GetPhotoTexture("43")->isEmpty()) << "a missing file gives no image";
}

TEST_F(SocialFacebook, WithoutABackEndThereIsNoPhoto)
{
    // Callers have to check for null here, while a missing file with a back-end in place gives an
    // empty texture instead.
    EXPECT_EQ(Social()->GetPhotoTexture("42"), nullptr);
}

}  // namespace
