// The Java contract against a real Java VM, started in this process on the stand-in classes of
// tests/services/java. The game thread is this test's thread: it steps frames while the stand-in answers
// from threads of its own through the real natives.
//
// How the VM finds the natives: the stand-in classes call System.loadLibrary("quorvix"); a library of
// that name linked into the program is known to the VM by its JNI_OnLoad_quorvix, defined below. The VM
// then binds each native method to the program's Java_com_brevolt_g_quorvix_... function of that name,
// which the program exports (it links the game core whole).

#include <gtest/gtest.h>
#include <jni.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Engine/graphics/Image.h"
#include "Engine/graphics/Texture.h"
#include "Engine/platform/FileUtils.h"
#include "Engine/platform/JavaBridge.h"
#include "Engine/runtime/Director.h"
#include "Framework/CSceneManager.h"
#include "Framework/CSingleton.h"
#include "Framework/CTextManager.h"
#include "Framework/GameLog.h"
#include "Services/CBillingManager.h"
#include "Services/CBridgeSettings.h"
#include "Services/CNewsManager.h"
#include "Services/CSocialDefalutMessage.h"
#include "Services/CSocialDelegate.h"
#include "Services/CSocialFeedMessage.h"
#include "Services/CSocialManager.h"
#include "Services/CUserDataManager.h"
#include "framework/TempStorageFolders.h"

// The library "quorvix" as linked into this program. It runs the game's own JNI_OnLoad for its effect
// (the VM goes to the Java bridge) and answers 1.8, the least the VM accepts from a linked-in library.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad_quorvix(JavaVM* const vm, void* const reserved)
{
    JNI_OnLoad(vm, reserved);
    return JNI_VERSION_1_8;
}

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr const char* kActivityClass = "com/brevolt/g/quorvix/Quorvix";

// One VM per process (Java allows no second), on the jar of the first test that asks.
struct stRunningVm
{
    JavaVM* pVm = nullptr;
    JNIEnv* pEnv = nullptr;  // this (the game) thread's
    std::string strJar;
};

stRunningVm& RunningVm()
{
    // Lives as long as the process, like the VM it describes, so later tests find the running one.
    static stRunningVm vm;
    return vm;
}

// Starts the VM on the jar; null when it already runs on another jar in this process.
JNIEnv* StartVm(const std::string& jar)
{
    stRunningVm& running = RunningVm();
    if (running.pVm != nullptr) {
        // A running VM keeps the class path it was started with, so another jar cannot be served
        // and the caller gets null.
        return running.strJar == jar ? running.pEnv : nullptr;
    }
    // The options hold plain char pointers into these two strings, which therefore have to stay
    // alive and unchanged until JNI_CreateJavaVM returns.
    std::string classPath = "-Djava.class.path=" + jar;
    std::string noAttach = "-XX:+DisableAttachMechanism";  // its listener thread races at start-up
    JavaVMOption options[2] = {};
    options[0].optionString = classPath.data();
    options[1].optionString = noAttach.data();
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = 2;
    args.options = options;
    // An option the VM does not know makes the start fail instead of being dropped silently.
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    void* env = nullptr;
    if (JNI_CreateJavaVM(&vm, &env, &args) != JNI_OK) {
        ADD_FAILURE() << "JNI_CreateJavaVM failed";
        return nullptr;
    }
    // Stored only after success, so a failed start leaves pVm null and the next call tries again.
    // The JNIEnv belongs to the calling thread, which is why the VM has to be started from the
    // thread that steps the frames.
    running = {vm, static_cast<JNIEnv*>(env), jar};
    return running.pEnv;
}

// What the listeners heard, on which thread, and the game log, also written from Java threads.
struct stHeard
{
    std::vector<std::string> vecLines;  // "<name>:<kind>", "<name>:deleted"
    std::vector<std::string> vecPlayFriendIds;
    std::set<std::thread::id> setThreads;
};

// Has no lock, unlike the log: listeners are expected to run on the game thread alone, and
// setThreads lets the tests confirm it.
stHeard& Heard()
{
    static stHeard heard;
    return heard;
}

// Guards LogLines, which the sink may extend from a Java thread while the test thread searches it.
std::mutex& LogMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Hold LogMutex for every access, reads included.
std::vector<std::string>& LogLines()
{
    static std::vector<std::string> lines;
    return lines;
}

// Records each social result under the listener's name, and its own deletion, so a test can check
// both the order of delivery and the listener's lifetime. With removeAfterUse set, the social
// manager deletes it after a result for which EndsWait is true; otherwise it stays registered and
// keeps hearing results.
class CVmListener : public CSocialDelegate
{
public:
    CVmListener(std::string name, const bool removeAfterUse, std::set<int> answers = {})
        : CSocialDelegate(removeAfterUse), m_strName(std::move(name)), m_setAnswers(std::move(answers))
    {
    }
    // The entry tells a listener that was deleted from one that merely heard nothing more.
    ~CVmListener() override { Heard().vecLines.push_back(m_strName + ":deleted"); }

    void SocialMessage(CSocialMessage* const message) override
    {
        Heard().vecLines.push_back(m_strName + ":" + std::to_string(message->m_nType));
        Heard().setThreads.insert(std::this_thread::get_id());
        // The kind decides the concrete message type, so the cast below is valid only behind this
        // check.
        if (message->m_nType == eSOCIAL_MESSAGE_FRINED_PLAYING_ING) {
            Heard().vecPlayFriendIds.push_back(static_cast<CSocialDefalutMessage*>(message)->m_strID);
        }
    }
    bool EndsWait(const int kind) const override
    {
        // An empty set leaves the decision to the base class. With {8, 12, 13}, a friend list
        // ending in 7 passes through and the listener goes on waiting.
        return m_setAnswers.empty() ? CSocialDelegate::EndsWait(kind) : m_setAnswers.contains(kind);
    }

private:
    std::string m_strName;
    std::set<int> m_setAnswers;
};

// Holds the start-up common to both jars. It leaves SetUp to the derived fixtures, which name
// their jar and call StartOn; that also runs the folder set-up of the base.
class JavaVmFixture : public TempStorageFolders
{
protected:
    void StartOn(const std::string& jar)
    {
        TempStorageFolders::SetUp();
        engine::FileUtils::shared().setResourceRoot(QVX_SOURCE_DIR "/Resources");
        engine::FileUtils::shared().setResourceFolder("iphone");
        m_pEnv = StartVm(jar);
        // Null also follows a failed start. StartVm has reported that as a failure by then, and
        // the skip merely keeps the test body from running without a VM.
        if (m_pEnv == nullptr) {
            GTEST_SKIP() << "the VM of this process runs on the other jar; ctest runs each test alone";
        }
        // The record and the log are static, so entries from an earlier test in the same process
        // are dropped before anything new can arrive.
        Heard() = {};
        {
            const std::lock_guard<std::mutex> lock(LogMutex());
            LogLines().clear();
        }
        SetGameLogSink([](const char*, const char* message) {
            const std::lock_guard<std::mutex> lock(LogMutex());
            LogLines().emplace_back(message);
        });
        CSingleton<CSocialManager>::GetSingleton();
        CSingleton<CUserDataManager>::GetSingleton();
        SetScript("");
        ASSERT_EQ(engine::JavaBridge::javaVM(), RunningVm().pVm) << "loading the stand-in ran JNI_OnLoad";
    }

    void TearDown() override
    {
        // The sink is global, so it is taken out here rather than left to collect lines after the
        // test.
        SetGameLogSink(nullptr);
        TempStorageFolders::TearDown();
    }

    // The stand-in's script, with the writable folder and the picture it stores as photos and downloads.
    void SetScript(const std::string& lines) const
    {
        const std::string script =
            lines + "\ndir=" + engine::FileUtils::shared().writablePath() + "\nphoto=" + PhotoSource() + "\n";
        JNIEnv* const env = m_pEnv;
        const jclass activity = env->FindClass(kActivityClass);
        ASSERT_NE(activity, nullptr);
        const jmethodID setScript = env->GetStaticMethodID(activity, "setScript", "(Ljava/lang/String;)V");
        ASSERT_NE(setScript, nullptr);
        const jstring text = env->NewStringUTF(script.c_str());
        env->CallStaticVoidMethod(activity, setScript, text);
        // JNI permits few calls while an exception is pending, so it is printed, cleared and
        // turned into a test failure before the test goes on.
        if (env->ExceptionCheck()) {
            env->ExceptionDescribe();
            env->ExceptionClear();
            ADD_FAILURE() << "setScript threw";
        }
        // This thread does not return into Java code, which would free its local references, so
        // they are released by hand and do not pile up over repeated scripts.
        env->DeleteLocalRef(text);
        env->DeleteLocalRef(activity);
    }

    static std::string PhotoSource() { return QVX_SOURCE_DIR "/Resources/iphone/tempPhoto1.png"; }

    // Steps frames on this thread until the condition holds; false after `seconds`.
    static bool RunUntil(const std::function<bool()>& condition, const int seconds = 20)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        // The condition is tested before the deadline and before the first step, so one that
        // already holds costs no frame, and one that comes true in the last frame still counts.
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            engine::Director::shared().stepFrame(kFrameSeconds);
            // Leaves the Java threads time to post their answers; without the pause the loop would
            // spin through frames while waiting.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }
    static void Frames(const int count)
    {
        for (int i = 0; i < count; ++i) {
            engine::Director::shared().stepFrame(kFrameSeconds);
        }
    }

    static bool HeardLine(const std::string& line)
    {
        const auto& lines = Heard().vecLines;
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    static bool LogHolds(const std::string& text)
    {
        const std::lock_guard<std::mutex> lock(LogMutex());
        return std::any_of(LogLines().begin(), LogLines().end(),
                           [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }

    static CSocialManager* Social() { return CSingleton<CSocialManager>::GetSingleton(); }
    static CUserDataManager* User() { return CSingleton<CUserDataManager>::GetSingleton(); }
    static void Send(const int kind) { Social()->SendSocialMessage(new CSocialMessage(kind)); }

    // A social log-in with the Java side's answer taken.
    static void LogInToTheNetwork()
    {
        // The listener is a lasting one: after result 1 it stays registered, so later results show
        // up as login:2, login:3 and so on, and tests can wait for them.
        Social()->AddSocialDelegate(eSOCIAL_DELEGATE_KEY_LOGIN, new CVmListener("login", false));
        Social()->SendSocialMessage(
            new CSocialDefalutMessage(eSOCIAL_MESSAGE_LOGIN, "", "", eSOCIAL_TYPE_FACEBOOK));
        ASSERT_TRUE(RunUntil([] { return HeardLine("login:1"); }));
    }

    static CSocialFeedMessage* Feed(const int kind)
    {
        auto* const feed = new CSocialFeedMessage(kind);
        feed->m_strFriendID = "3001";
        feed->m_strTitle = "Best of the week";
        return feed;
    }

    JNIEnv* m_pEnv = nullptr;  // this thread's, from the VM
};

class JavaVm : public JavaVmFixture
{
protected:
    void SetUp() override { StartOn(QVX_STANDIN_JAR); }
};

// For the jar on which facebookFeedFriend and requestPurchase are expected to be absent. In one
// process, the first fixture to start settles the jar and tests on the other jar are skipped.
class JavaVmMissing : public JavaVmFixture
{
protected:
    void SetUp() override { StartOn(QVX_STANDIN_MISSING_JAR); }
};

TEST_F(JavaVm, ASocialLogInBringsTheProfileAndBothFriendListsByteForByte)
{
    LogInToTheNetwork();
    Send(eSOCIAL_MESSAGE_ME);
    ASSERT_TRUE(RunUntil([] { return HeardLine("login:3"); }));
    EXPECT_EQ(User()->m_MyInfo.strFBID, "1000001");
    // The two symbols lie outside the 16-bit range. JNI's modified UTF-8 writes each as a
    // surrogate pair of six bytes, so the comparison fails unless they are converted to the usual
    // four.
    EXPECT_EQ(User()->m_MyInfo.strName, "Ana 😀 𝄞");

    Send(eSOCIAL_MESSAGE_FRINED_PLAYING);
    ASSERT_TRUE(RunUntil([] { return HeardLine("login:7"); }));
    Send(eSOCIAL_MESSAGE_FRINED_NOT_PLAYING);
    ASSERT_TRUE(RunUntil([] { return HeardLine("login:5"); }));
    // Kinds 6 and 4 come once per friend, and 7 and 5 close their lists: two playing friends give
    // 6, 6, 7 and three others give 4, 4, 4, 5.
    EXPECT_EQ(Heard().vecLines,
              (std::vector<std::string>{"login:1", "login:3", "login:6", "login:6", "login:7", "login:4",
                                        "login:4", "login:4", "login:5"}));
    EXPECT_EQ(Heard().setThreads, (std::set<std::thread::id>{std::this_thread::get_id()}))
        << "listeners hear results on the game thread only";

    ASSERT_EQ(User()->m_mapPlayFriend.size(), 2U);
    EXPECT_EQ(User()->GetPlayFriendInfoAtFBID("3001")->strName, "Cé 😀 𝄞");
    EXPECT_EQ(User()->GetPlayFriendInfoAtFBID("3002")->strName, "") << "a null name reads as empty";
    ASSERT_EQ(User()->m_listFriend.size(), 3U);
    EXPECT_EQ(User()->m_listFriend[0]->strFBID, "2001");
    EXPECT_EQ(User()->m_listFriend[0]->strName, "Bo");
    EXPECT_EQ(User()->m_listFriend[1]->strName, "");
    EXPECT_EQ(User()->m_listFriend[2]->strFBID, "../2003");

    // The stand-in stored a photo for every safe id, none for the unsafe one.
    engine::Texture* const photo = Social()->GetPhotoTexture("3001");
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(photo->pixels(), engine::Image::loadPng(PhotoSource())->pixels());
    EXPECT_TRUE(Social()->GetPhotoTexture("../2003")->isEmpty());
    // Used as a file name in the save folder, the id ../2003 would put the picture one level up,
    // directly in m_root, so that is where the test looks.
    EXPECT_FALSE(std::filesystem::exists(m_root / "2003.png"));

    Social()->EndLogin();
    EXPECT_EQ(CSingleton<CSceneManager>::GetSingleton()->m_nCurSceneID, CSceneManager::eSCENE_ID_MENU);
}

struct stPostCase
{
    int nKey;
    // Goes into the listener's set together with 12 and 13, so an error or a cancel ends the wait
    // too.
    int nAnswer;  // the result that ends the listener's wait
    int nRequest;
    const char* szMethod;
    const char* szMode;
    // The kind that the scripted mode leads to: the same as nAnswer for an answer, 12 for an error
    // and 13 for a cancel.
    int nResult;
};

TEST_F(JavaVm, InvitationsAndFeedsEndOnlyTheirOwnOneShotListener)
{
    LogInToTheNetwork();
    const stPostCase cases[] = {
        {eSOCIAL_DELEGATE_KEY_FRIEND_INVITE_REQUEST, 8, 8, "facebookRequestFriend", "answer", 8},
        {eSOCIAL_DELEGATE_KEY_GIFTSHOP_SEND, 8, 8, "facebookRequestFriend", "cancel", 13},
        {eSOCIAL_DELEGATE_KEY_BOAST, 9, 9, "facebookFeed", "answer", 9},
        {eSOCIAL_DELEGATE_KEY_BOAST, 9, 9, "facebookFeed", "error", 12},
        {eSOCIAL_DELEGATE_KEY_SHARE, 10, 10, "facebookFeedFriend", "answer", 10},
        {eSOCIAL_DELEGATE_KEY_SHARE, 10, 10, "facebookFeedFriend", "cancel", 13},
    };
    for (const stPostCase& c : cases) {
        const std::string name = std::string(c.szMethod) + " " + c.szMode;
        SCOPED_TRACE(name);
        SetScript(std::string(c.szMethod) + "=" + c.szMode);
        // Each case starts with an empty record, because the checks below count entries from its
        // end and two cases may share a result kind.
        Heard().vecLines.clear();
        Social()->AddSocialDelegate(c.nKey, new CVmListener(name, true, {c.nAnswer, 12, 13}));

        // A friend list fetched meanwhile reaches the waiting listener and leaves it waiting.
        Send(eSOCIAL_MESSAGE_FRINED_PLAYING);
        ASSERT_TRUE(RunUntil([&] { return HeardLine(name + ":7"); }));
        EXPECT_NE(Social()->GetSocialDelegate(c.nKey), nullptr);

        // An invitation carries a friend id and a text in a plain message; the two feed kinds need
        // the feed message with its title.
        if (c.nRequest == eSOCIAL_MESSAGE_INVITE_FRIEND) {
            Social()->SendSocialMessage(new CSocialDefalutMessage(c.nRequest, "3001", "Come and play", 0));
        } else {
            Social()->SendSocialMessage(Feed(c.nRequest));
        }
        // Waits for the slot to empty rather than for the result, because the deletion follows the
        // result and both are checked.
        ASSERT_TRUE(RunUntil([&] { return Social()->GetSocialDelegate(c.nKey) == nullptr; }));
        ASSERT_GE(Heard().vecLines.size(), 2U);
        const auto& lines = Heard().vecLines;
        EXPECT_EQ(lines.back(), name + ":deleted");
        // The deletion is the last entry and the result stands right before it, so the lasting
        // log-in listener must have heard the same result earlier.
        EXPECT_EQ(lines[lines.size() - 2], name + ":" + std::to_string(c.nResult));
        EXPECT_TRUE(HeardLine("login:" + std::to_string(c.nResult))) << "the lasting listener hears it too";
    }
}

TEST_F(JavaVm, AnUnansweredRequestLeavesItsListenerWaiting)
{
    LogInToTheNetwork();
    SetScript("facebookRequestFriend=silence");
    Social()->AddSocialDelegate(eSOCIAL_DELEGATE_KEY_GIFTSHOP_SEND,
                                new CVmListener("send", true, {8, 12, 13}));
    Social()->SendSocialMessage(new CSocialDefalutMessage(eSOCIAL_MESSAGE_INVITE_FRIEND, "3001", "Gift", 0));
    // The test expects nothing to happen, so there is no condition to wait for. Frames before and
    // after a pause give a stray answer the time to arrive and be delivered.
    Frames(60);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    Frames(10);
    EXPECT_NE(Social()->GetSocialDelegate(eSOCIAL_DELEGATE_KEY_GIFTSHOP_SEND), nullptr);
    // Removal deletes the listener within the call, so its entry is the last one without another
    // frame being stepped.
    Social()->RemoveSocialDelegate(eSOCIAL_DELEGATE_KEY_GIFTSHOP_SEND);
    EXPECT_EQ(Heard().vecLines.back(), "send:deleted");
}

TEST_F(JavaVm, TextsCrossToJavaAndBackAsSent)
{
    LogInToTheNetwork();
    SetScript("facebookRequestFriend=echo");
    const std::string text = "Ünal 😀 𝄞 & \"friends\"";
    Social()->SendSocialMessage(
        new CSocialDefalutMessage(eSOCIAL_MESSAGE_INVITE_FRIEND, "friend 😀", text, 0));
    ASSERT_TRUE(RunUntil([] { return HeardLine("login:8"); }));
    ASSERT_EQ(User()->m_listFriend.size(), 1U);
    EXPECT_EQ(User()->m_listFriend[0]->strFBID, "friend 😀");
    EXPECT_EQ(User()->m_listFriend[0]->strName, text);
}

TEST_F(JavaVm, ALogOutResetsThePlayerAndEndsTheBackEnd)
{
    LogInToTheNetwork();
    Send(eSOCIAL_MESSAGE_ME);
    ASSERT_TRUE(RunUntil([] { return HeardLine("login:3"); }));
    // Set by hand, so that the empty name at the end proves the log-out cleared it.
    User()->m_strSaveName = "1000001";
    Send(eSOCIAL_MESSAGE_LOGOUT);
    ASSERT_TRUE(RunUntil([] { return HeardLine("login:2"); }));
    EXPECT_EQ(Social()->GetSocialBase(), nullptr);
    EXPECT_EQ(User()->m_MyInfo.strFBID, "");
    EXPECT_EQ(User()->m_strSaveName, "");
}

TEST_F(JavaVm, EightJavaThreadsOfFriendsArriveWholeAndInTheirOwnOrder)
{
    // Set before the log-in, so the script is in place well before the friend request that it
    // governs.
    SetScript("facebookFriendsUsing=flood");
    LogInToTheNetwork();
    Send(eSOCIAL_MESSAGE_FRINED_PLAYING);
    // Eight threads with 200 friends each make 1600 results, hence a far longer limit than the
    // usual 20 seconds.
    ASSERT_TRUE(RunUntil([] { return HeardLine("login:7"); }, 120));

    constexpr int kThreads = 8;
    constexpr int kFriends = 200;
    EXPECT_EQ(Heard().vecPlayFriendIds.size(), static_cast<std::size_t>(kThreads * kFriends));
    std::map<int, int> next;  // thread -> the number expected next
    // An id such as t3-0 names the thread and its running number. Threads may interleave in any
    // way, but within one thread the numbers must rise by one. A thread seen for the first time
    // starts at 0, the default value of the map entry, and t3-0 then sets its entry to 1.
    for (const std::string& id : Heard().vecPlayFriendIds) {
        int thread = -1;
        int number = -1;
        ASSERT_EQ(std::sscanf(id.c_str(), "t%d-%d", &thread, &number), 2) << id;
        EXPECT_EQ(number, next[thread]) << "thread " << thread << " out of order";
        next[thread] = number + 1;
    }
    for (int thread = 0; thread < kThreads; ++thread) {
        // The last number of a thread is 199, so the entry ends at 200; a smaller value would mean
        // that friends at the end were lost.
        EXPECT_EQ(next[thread], kFriends) << "thread " << thread;
    }
    // The map is keyed by id, so 1600 entries for 1600 results also show that no id came twice.
    EXPECT_EQ(User()->m_mapPlayFriend.size(), static_cast<std::size_t>(kThreads * kFriends));
    EXPECT_EQ(User()->GetPlayFriendInfoAtFBID("t7-199")->strName, "Friend 199 😀");
}

TEST_F(JavaVm, ANewsPictureDownloadedByJavaIsTakenOnTheGameThread)
{
    ASSERT_TRUE(SetBridgeSettings({.strNewsImageHost = "https://pictures.example/"}));
    // The flag selects the KR file names that are checked at the end.
    CSingleton<CTextManager>::GetSingleton()->m_bKorean = true;
    CNewsManager* const news = CSingleton<CNewsManager>::GetSingleton();
    news->SetNewsVersion(101);
    // The download starts inside SetNewsVersion, so the flag is already set before a frame has
    // run.
    ASSERT_TRUE(news->m_bDownloading);
    // The flag falls while this thread steps frames, which is where the finished picture is taken
    // over.
    ASSERT_TRUE(RunUntil([news] { return !news->m_bDownloading; }));
    EXPECT_EQ(news->m_nLocalVersion, 101);
    EXPECT_EQ(ReadBytes(SavePath("qvx_newsKR_1.png")), ReadBytes(PhotoSource()));
    EXPECT_FALSE(std::filesystem::exists(SavePath("qvx_newsKR.part")));
}

TEST_F(JavaVmMissing, AMissingMethodIsAnsweredWithAnError)
{
    LogInToTheNetwork();
    Social()->AddSocialDelegate(eSOCIAL_DELEGATE_KEY_SHARE, new CVmListener("share", true, {10, 12, 13}));
    Social()->SendSocialMessage(Feed(eSOCIAL_MESSAGE_FEED_FRIEND));
    // No Java method can answer here, yet the listener gets 12, the kind of an ordinary error, and
    // is removed like any other, so whoever waits on it is not left waiting.
    ASSERT_TRUE(RunUntil([] { return Social()->GetSocialDelegate(eSOCIAL_DELEGATE_KEY_SHARE) == nullptr; }));
    EXPECT_TRUE(HeardLine("share:12"));
    EXPECT_TRUE(LogHolds("facebookFeedFriend"));
}

// A listener for one purchase, heard in the same record as the social listeners.
class CVmBillingListener : public CBillingDelegate
{
public:
    explicit CVmBillingListener(std::string name) : m_strName(std::move(name)) {}
    ~CVmBillingListener() override { Heard().vecLines.push_back(m_strName + ":deleted"); }
    void ResponsePurchase(const int result) override
    {
        Heard().vecLines.push_back(m_strName + ":" + std::to_string(result));
        Heard().setThreads.insert(std::this_thread::get_id());
    }

private:
    std::string m_strName;
};

// The billing manager started, with the English texts, for a player with 1000 coins.
void PrepareBilling()
{
    // The flag has to be set before LoadText, which chooses its table by it.
    CSingleton<CTextManager>::GetSingleton()->m_bKorean = false;
    CSingleton<CTextManager>::GetSingleton()->LoadText();
    CSingleton<CBillingManager>::GetSingleton()->Init();
    CSingleton<CUserDataManager>::GetSingleton()->m_strSaveName = "1000001";
    CSingleton<CUserDataManager>::GetSingleton()->m_nCoin = 1000;
}

TEST_F(JavaVm, ARepeatedStoreAnswerIsToldOnceAndTheRepeatCreditedAsAStraySuccess)
{
    SetScript("requestPurchase=1,repeat");
    PrepareBilling();
    CSingleton<CBillingManager>::GetSingleton()->PurchaseItem(1, new CVmBillingListener("shop"));
    // One pack is worth 400 coins, so two deliveries take 1000 to 1800. The test waits for the
    // coins because the second delivery finds no listener that could report it.
    ASSERT_TRUE(RunUntil([] { return User()->m_nCoin == 1800; }));
    // A few more frames would bring out a third credit or a second call to the listener.
    Frames(10);
    EXPECT_EQ(Heard().vecLines, (std::vector<std::string>{"shop:1", "shop:deleted"}));
    EXPECT_EQ(User()->m_nCoin, 1800) << "both deliveries of the pack credited, once each";
    EXPECT_TRUE(LogHolds("qvx_coin_1 with no purchase of it waiting"));
    EXPECT_EQ(Heard().setThreads, (std::set<std::thread::id>{std::this_thread::get_id()}));
}

TEST_F(JavaVm, AStoreFailureIsToldToTheListenerAndCreditsNothing)
{
    SetScript("requestPurchase=2");
    PrepareBilling();
    CSingleton<CBillingManager>::GetSingleton()->PurchaseItem(3, new CVmBillingListener("shop"));
    ASSERT_TRUE(RunUntil([] { return HeardLine("shop:deleted"); }));
    // The 2 from the script reaches the listener unchanged, and the listener is deleted after a
    // failure just as after a success.
    EXPECT_EQ(Heard().vecLines, (std::vector<std::string>{"shop:2", "shop:deleted"}));
    EXPECT_EQ(User()->m_nCoin, 1000);
}

TEST_F(JavaVmMissing, AMissingPurchaseMethodFailsThePurchaseOnTheNextFrame)
{
    PrepareBilling();
    CSingleton<CBillingManager>::GetSingleton()->PurchaseItem(2, new CVmBillingListener("shop"));
    // A single frame is enough because no answer from a Java thread is awaited: the game side
    // itself reports 0, which differs from the 1 and 2 scripted as store answers.
    Frames(1);
    EXPECT_EQ(Heard().vecLines, (std::vector<std::string>{"shop:0", "shop:deleted"}));
    EXPECT_EQ(User()->m_nCoin, 1000);
    EXPECT_TRUE(LogHolds("requestPurchase"));
}

}  // namespace
