/*
 * Takes the log-in scene through the consent page, the guest start and the social log-in, and
 * checks the scene, the notices and the save files that result. The base fixture enters the scene
 * with a chosen language, consent and log-in type and reads and writes scrambled save files; the
 * social fixture on top of it scripts the server's replies, and two table-driven ones run error
 * replies and score chunks. A social log-in is a chain of network log-in, own profile, friends,
 * server log-in, friend ids and best scores, whose last score chunk opens the menu. Network
 * replies are fed in by hand, and a frame must be stepped before their effect is read.
 */
#include <cjson/cJSON.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "Engine/lists/ScrollView.h"
#include "Engine/runtime/Director.h"
#include "Engine/widgets/ControlButton.h"
#include "Framework/CGameFile.h"
#include "Framework/CGameScene.h"
#include "Framework/CSceneManager.h"
#include "Framework/CSingleton.h"
#include "Framework/CTextManager.h"
#include "Scenes/LoginScene/CLoginCBLayer.h"
#include "Scenes/LoginScene/CProtectionCBLayer.h"
#include "Services/CServerManager.h"
#include "Services/CServerMessage.h"
#include "Services/CServerParser.h"
#include "Services/CSocialDefalutMessage.h"
#include "Services/CSocialManager.h"
#include "Services/CTourManager.h"
#include "Services/CTutorialManager.h"
#include "Services/CUserDataManager.h"
#include "scenes/support/FrontEndTest.h"
#include "services/JavaCallRecord.h"

namespace screens_test {
namespace {

// Button centres of "Login.ccbi" and "info_protection.ccbi", in design points.
const engine::Point kStart{160, 120};
const engine::Point kConsentOK{100, 40};
const engine::Point kConsentCheck{160, 115};

// The consent text's scroll view in "info_protection.ccbi": 290 points high over 560 of text.
constexpr float kTextViewHeight = 290.0f;
// Taller than the view, so the offset decides which part of the text is seen.
constexpr float kTextContentHeight = 560.0f;

class LoginSceneTest : public FrontEndTest
{
protected:
    // These three values decide the first view, so they are set before the scene is entered.
    // Korean texts without consent open the consent page, and log-in type 1 connects without a
    // tap.
    void Enter(const bool korean, const bool agreed, const int loginType)
    {
        CSingleton<CTextManager>::GetSingleton()->m_bKorean = korean;
        User()->m_bAgreePrivacy = agreed;
        User()->m_nFacebookLogin = loginType;
        EnterScene(CSceneManager::eSCENE_ID_LOGIN);
    }
    static CLoginCBLayer* Login() { return dynamic_cast<CLoginCBLayer*>(LayerOfCurrentScene(1)); }
    // Null when the scene has no consent layer, which is how the tests see that the page was never
    // put up.
    static CProtectionCBLayer* Consent() { return dynamic_cast<CProtectionCBLayer*>(LayerOfCurrentScene(2)); }
    static int SceneId() { return CSingleton<CSceneManager>::GetSingleton()->m_nCurSceneID; }
    // A button that is visible but disabled, or missing altogether, counts as not shown. The
    // log-in layer itself must exist.
    static bool StartShown()
    {
        const auto* const start = dynamic_cast<engine::ControlButton*>(Login()->childByTag(CLoginCBLayer::eTAG_START));
        return start != nullptr && start->isVisible() && start->isEnabled();
    }
    static bool NoticeShown() { return Login()->childByTag(CLoginCBLayer::eTAG_NOTICE)->isVisible(); }
    // The dot before and the blank after the name keep it from matching inside a longer method
    // name. The record is not cleared here, so a call made earlier in the test counts too.
    static bool JavaCalled(const std::string& method)
    {
        for (const std::string& line : java_calls::Calls()) {
            if (line.find("." + method + " ") != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    static std::string ErrorText() { return CSingleton<CTextManager>::GetSingleton()->GetText(34); }

    // Save files as the player's phone holds them: the user file naming a save name (no consent), and a
    // record written as scrambled JSON.
    void WriteSaveFile(const std::string& name, const std::string& bytes) const
    {
        // Binary mode and a counted write keep the bytes as they are, including the zero bytes
        // that pad the user file. A file already there is replaced.
        std::ofstream out(SavePath(name), std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    void WriteUserFile(const std::string& saveName) const
    {
        // The name field filled up with zeros, then one byte for the consent, left at 0 for not
        // given. A save name has to fit the field, or it would run into the consent byte.
        std::string bytes(CUserDataManager::USER_FILE_NAME_BYTES + 1, '\0');
        bytes.replace(0, saveName.size(), saveName);
        WriteSaveFile("user", bytes);
    }
    // The text is taken by value because it is scrambled in place. XOR with the same byte undoes
    // itself, so RecordCoins() reads a record with the same loop.
    void WriteRecord(const std::string& name, std::string json) const
    {
        for (char& c : json) {
            c = static_cast<char>(static_cast<unsigned char>(c) ^ kStorageScrambleByte);
        }
        WriteSaveFile(name, json);
    }
    // The coins a record file on disk holds; -1 when it holds none.
    int RecordCoins(const std::string& name) const
    {
        std::string text = ReadSaveFile(name);
        for (char& c : text) {
            c = static_cast<char>(static_cast<unsigned char>(c) ^ kStorageScrambleByte);
        }
        // Empty or broken text gives a null tree. The cJSON calls below accept null, so the answer
        // is then -1 without a check of its own.
        cJSON* const root = cJSON_ParseWithLength(text.data(), text.size());
        const cJSON* const coins = cJSON_GetObjectItemCaseSensitive(root, "Coin");
        // The number is copied out before the tree is deleted, because coins points into that
        // tree.
        const int value = cJSON_IsNumber(coins) ? coins->valueint : -1;
        cJSON_Delete(root);
        return value;
    }
};

// ---- Privacy consent ---------------------------------------------------------------------------------

TEST_F(LoginSceneTest, ConsentOpensAtTheTopOfItsTextWithBackOnAndUnrecorded)
{
    Enter(true, false, 0);
    ASSERT_NE(Consent(), nullptr);
    EXPECT_TRUE(Consent()->m_bEnable);
    // The log-in layer already exists behind the page but is off and takes no keys, so the back
    // key is answered by one layer only.
    EXPECT_FALSE(Login()->m_bEnable);
    EXPECT_TRUE(Consent()->isKeypadEnabled());
    EXPECT_FALSE(Login()->isKeypadEnabled());
    const auto* const text = dynamic_cast<engine::ScrollView*>(Consent()->childByTag(CProtectionCBLayer::eTAG_TEXT));
    ASSERT_NE(text, nullptr);
    // The top of the text is in view at 290 - 560 = -270; an offset of 0 would show its end
    // instead.
    EXPECT_EQ(text->contentOffset().y, kTextViewHeight - kTextContentHeight);
    EXPECT_EQ(text->contentOffset().x, 0.0f);
    EXPECT_FALSE(Consent()->childByTag(CProtectionCBLayer::eTAG_MARK)->isVisible());
    EXPECT_EQ(Consent()->childByTag(CProtectionCBLayer::eTAG_WARNING)->opacity(), 0);
    EXPECT_EQ(CurrentScene()->m_nCurViewID, 0) << "the first view is not recorded";
}

TEST_F(LoginSceneTest, OkWithoutTheMarkOnlyRunsTheWarning)
{
    Enter(true, false, 0);
    // Kept from before the tap, to show that a refused OK writes nothing to the user file.
    const std::string before = ReadSaveFile("user");
    engine::Node* const warning = Consent()->childByTag(CProtectionCBLayer::eTAG_WARNING);
    Tap(kConsentOK);
    // A step is 1/60 s, so the four checks fall at 9, 30, 75 and 100 frames after the tap.
    Step(9);  // 0.15 s: fading in
    EXPECT_GT(warning->opacity(), 0);
    EXPECT_LT(warning->opacity(), 255);
    Step(21);  // 0.5 s: in, held
    EXPECT_EQ(warning->opacity(), 255);
    Step(45);  // 1.25 s: still held
    EXPECT_EQ(warning->opacity(), 255);
    Step(25);  // 1.67 s: out again
    EXPECT_EQ(warning->opacity(), 0);
    EXPECT_EQ(ReadSaveFile("user"), before);
    EXPECT_FALSE(User()->m_bAgreePrivacy);
    EXPECT_TRUE(Consent()->m_bEnable);
}

TEST_F(LoginSceneTest, CheckThenOkStoresTheConsentByteAndShowsTheLogInView)
{
    Enter(true, false, 0);
    Tap(kConsentCheck);
    EXPECT_TRUE(Consent()->childByTag(CProtectionCBLayer::eTAG_MARK)->isVisible());
    Tap(kConsentOK);
    const std::string user = ReadSaveFile("user");
    // The name field's 50 bytes and the consent after them. The size is asserted first because
    // user[50] is read next.
    ASSERT_EQ(user.size(), 51u);
    EXPECT_EQ(user[50], 1) << "the 51st byte is the consent";
    EXPECT_EQ(CurrentScene()->m_nCurViewID, 1);
    EXPECT_TRUE(Login()->m_bEnable);
    EXPECT_FALSE(Consent()->m_bEnable);
    EXPECT_TRUE(StartShown());
}

TEST_F(LoginSceneTest, ASecondEntryAfterConsentGoesStraightToTheLogIn)
{
    User()->m_bAgreePrivacy = true;
    User()->SaveUserFile();
    // The flag and the name are wiped in memory, so what the load brings back can only come from
    // the file.
    User()->m_bAgreePrivacy = false;
    User()->m_strSaveName.clear();
    User()->LoadUserFile();  // as the next start-up reads it
    Enter(true, User()->m_bAgreePrivacy, 0);
    EXPECT_EQ(Consent(), nullptr);
    EXPECT_TRUE(Login()->m_bEnable);
}

TEST_F(LoginSceneTest, EnglishTextsNeverShowTheConsent)
{
    // Consent is not given here either, so it is the language alone that keeps the page away.
    Enter(false, false, 0);
    EXPECT_EQ(Consent(), nullptr);
    EXPECT_TRUE(Login()->m_bEnable);
    EXPECT_TRUE(Login()->isKeypadEnabled());
}

TEST_F(LoginSceneTest, BackEndsTheApplicationOnTheConsentPage)
{
    Enter(true, false, 0);
    BackKey();
    EXPECT_TRUE(engine::Director::shared().hasEnded());
}

TEST_F(LoginSceneTest, BackEndsTheApplicationOnTheLogInPage)
{
    Enter(false, false, 0);
    BackKey();
    EXPECT_TRUE(engine::Director::shared().hasEnded());
}

TEST_F(LoginSceneTest, WithConsentAndASocialPlayerEnteringConnectsAtOnce)
{
    // Log-in type 1 makes entering act like a tap on the start button: the button goes, the notice
    // shows, and the call to the network is looked for after one frame.
    Enter(true, true, 1);
    EXPECT_FALSE(StartShown());
    EXPECT_TRUE(NoticeShown());
    Step();
    EXPECT_EQ(Hub()->GetSocialType(), eSOCIAL_TYPE_FACEBOOK);
    EXPECT_TRUE(JavaCalled("facebookLogin"));
}

// ---- Guest start --------------------------------------------------------------------------------------

TEST_F(LoginSceneTest, GuestStartLoadsTheGuestAndReachesTheGuestMenuAFrameLater)
{
    CSingleton<CTutorialManager>::GetSingleton()->CompleteTutorial(CTutorialManager::eTUTORIAL_ID_GIFT, true);
    // A fresh manager knows nothing until it loads the guest's file.
    delete CSingleton<CTutorialManager>::m_pInstance;
    // The pointer has to be cleared after the delete, or GetSingleton() would hand out the deleted
    // manager instead of making a new one.
    CSingleton<CTutorialManager>::m_pInstance = nullptr;
    ASSERT_FALSE(CSingleton<CTutorialManager>::GetSingleton()->IsCompleteTutorial(CTutorialManager::eTUTORIAL_ID_GIFT));
    Enter(false, false, 0);
    // Leftovers of another player, which the guest start must replace: the server id has to become
    // "0" and the name "Player".
    User()->m_strSaveName.clear();
    User()->m_MyInfo.strDBID = "77";
    User()->m_MyInfo.strName = "Someone";
    Tap(kStart);

    EXPECT_EQ(User()->m_strSaveName, CUserDataManager::GUEST_NAME);
    // The count of 6 takes in the zero byte after the name, so the check also shows that the
    // stored name ends there. Without the count the string would stop at "Guest".
    EXPECT_EQ(ReadSaveFile("user").substr(0, 6), std::string("Guest\0", 6));
    EXPECT_EQ(User()->m_MyInfo.strDBID, "0");
    EXPECT_EQ(User()->m_MyInfo.strName, "Player");
    EXPECT_EQ(User()->m_nFacebookLogin, 0);
    EXPECT_TRUE(CSingleton<CTutorialManager>::GetSingleton()->IsCompleteTutorial(CTutorialManager::eTUTORIAL_ID_GIFT));
    // The tap only asks for the menu; the scene id changes with the next step.
    EXPECT_EQ(SceneId(), CSceneManager::eSCENE_ID_LOGIN);
    Step();
    EXPECT_EQ(SceneId(), CSceneManager::eSCENE_ID_MENU);
    Step(40);
    EXPECT_EQ(CurrentScene()->m_nCurViewID, 3);
    // A guest start sends nothing to the server.
    EXPECT_TRUE(m_http.received().empty());
}

// ---- One account's coins, once ------------------------------------------------------------------------

// The start-up moves the guest's record to the social player the user file names; "Play Now" then loads
// the guest, whose emptied record holds nothing: the guest starts as a new player, and the 999 coins stay
// the social player's alone.
TEST_F(LoginSceneTest, PlayNowAfterAStartUpTakeOverStartsTheGuestAsANewPlayer)
{
    // The user file names "p1", while the only record on disk is the guest's. A record's file is
    // the save name followed by ".u2".
    WriteUserFile("p1");
    WriteRecord("Guest.u2", R"({"Coin":999,"Exp":1500,"CheckFirstPlay":1,"Items":[3,0,2]})");
    User()->m_strSaveName.clear();
    User()->LoadUserFile();
    User()->LoadUserData();  // as the start-up reads them
    // These three asserts establish that the record has moved. Without that, the guest start below
    // would prove nothing about coins counted twice.
    ASSERT_EQ(User()->m_strSaveName, "p1");
    ASSERT_EQ(RecordCoins("p1.u2"), 999);
    ASSERT_EQ(ReadSaveFile("Guest.u2"), "");

    Enter(false, false, 0);
    Tap(kStart);
    EXPECT_EQ(User()->m_strSaveName, CUserDataManager::GUEST_NAME);
    EXPECT_EQ(User()->m_nCoin, CUserDataManager::START_COIN);
    EXPECT_EQ(User()->m_nExp, 0);
    EXPECT_EQ(User()->m_MyInfo.nLevel, 1);
    EXPECT_FALSE(User()->m_bCheckFirstPlay);
    EXPECT_EQ(User()->GetItemCount(1), 0);
    EXPECT_EQ(User()->GetItemCount(3), 0);
    // Saving shows where the new player goes: with a stale save name this would write the starting
    // coins over the 999 in p1's record.
    User()->SaveUserData();  // the guest's next save
    EXPECT_EQ(RecordCoins("Guest.u2"), CUserDataManager::START_COIN);
    EXPECT_EQ(RecordCoins("p1.u2"), 999);
    Step();
    EXPECT_EQ(SceneId(), CSceneManager::eSCENE_ID_MENU);
}

// ---- Social log-in chain ------------------------------------------------------------------------------

class SocialLoginTest : public LoginSceneTest
{
protected:
    void SetUp() override
    {
        // Standing replies for the whole chain, with end_t=0 for a tournament that still runs. A
        // reply given with scriptOnce() is used up first, after which these answer again.
        LoginSceneTest::SetUp();
        m_http.script("login_user", {.body = "id=55&left_tt=3600&end_t=0"});
        m_http.script("get_fr_dbid", {.body = "fr=s1,"});
        m_http.script("get_fr_Bombbestscore", {.body = "fr=s1,&bb=10,"});
        m_http.script("get_fr_bestscore", {.body = "fr=s1,&bs=10,"});
    }
    static void Result(CSocialMessage* message) { Hub()->RecvSocialMessage(message); }
    // Stops at the menu or when the frames run out, so a chain that stalls shows up as a failed
    // scene check in the test rather than as an endless loop.
    void RunUntilMenu(const int frames = 120)
    {
        for (int i = 0; i < frames && SceneId() != CSceneManager::eSCENE_ID_MENU; ++i) {
            Step();
        }
    }
    // Connects and answers the network's log-in.
    void ConnectAndLogIn()
    {
        // Type 1 connects on entering. The network's answer is fed in only after the call to it
        // was seen, and the last step lets the chain take it up.
        Enter(false, false, 1);
        Step();
        ASSERT_TRUE(JavaCalled("facebookLogin"));
        Result(new CSocialMessage(eSOCIAL_MESSAGE_LOGIN));
        Step();
    }
};

TEST_F(SocialLoginTest, AskedStepsGoToTheNetworkThenTheServerLogInAfterNonIDByTheSocialId)
{
    // The first server log-in goes out with the stored id and first=0. This refusal makes the
    // client ask once more with the network id and first=1, which the standing reply accepts.
    m_http.scriptOnce("login_user", {.body = "error&nonID"});
    ConnectAndLogIn();
    Step();
    EXPECT_TRUE(JavaCalled("facebookGraphMe"));
    Result(new CSocialDefalutMessage(eSOCIAL_MESSAGE_ME, "fb1", "Me"));
    Step(2);
    EXPECT_TRUE(JavaCalled("facebookFriendsUsing"));
    EXPECT_TRUE(m_http.received().empty()) << "no server traffic before the friends are known";
    // The first message carries one friend, and the one after it closes the list and lets the
    // chain go on to the server.
    Result(new CSocialDefalutMessage(eSOCIAL_MESSAGE_FRINED_PLAYING_ING, "fr1", "Friend"));
    Result(new CSocialMessage(eSOCIAL_MESSAGE_FRINED_PLAYING));
    RunUntilMenu();

    EXPECT_EQ(SceneId(), CSceneManager::eSCENE_ID_MENU);
    const std::vector<std::string> commands = Commands();
    // Asserted before the list is indexed, so a chain that broke off early fails here and not on a
    // missing entry.
    ASSERT_GE(commands.size(), 3u);
    EXPECT_EQ(commands[0], "login_user");
    EXPECT_EQ(m_http.received()[0].body, "id=0&first=0&ver=202") << "a stored \"0\" is a server id";
    EXPECT_EQ(commands[1], "login_user");
    EXPECT_EQ(m_http.received()[1].body, "id=fb1&first=1&ver=202");
    EXPECT_EQ(commands[2], "get_fr_dbid");
    EXPECT_EQ(commands.back(), "get_fr_bestscore");
}

// A guest who logs in later takes his record to the social account once: afterwards the guest's record is
// empty, and the next guest after a log-out starts as a new player.
TEST_F(SocialLoginTest, AGuestWhoLogsInSociallyLaterMovesHisCoinsOnce)
{
    // The guest's coins start on disk, so the 999 seen after the start button show that his record
    // was loaded.
    WriteRecord("Guest.u2", R"({"Coin":999,"Exp":1500})");
    Enter(false, false, 0);
    Tap(kStart);
    ASSERT_EQ(User()->m_nCoin, 999);
    Step();
    ASSERT_EQ(SceneId(), CSceneManager::eSCENE_ID_MENU);

    // The menu's question sends the guest to the log-in, which connects at once.
    ConnectAndLogIn();
    Step();
    Result(new CSocialDefalutMessage(eSOCIAL_MESSAGE_ME, "fb1", "Me"));
    Step(2);
    Result(new CSocialMessage(eSOCIAL_MESSAGE_FRINED_PLAYING));
    RunUntilMenu();
    ASSERT_EQ(SceneId(), CSceneManager::eSCENE_ID_MENU);
    EXPECT_EQ(User()->m_strSaveName, "fb1");
    EXPECT_EQ(User()->m_nCoin, 999);
    EXPECT_EQ(RecordCoins("fb1.u2"), 999);
    EXPECT_EQ(ReadSaveFile("Guest.u2"), "") << "the guest's record is emptied once it is safe";

    // The log-out clears the save name, so the next guest start has to load the guest's file
    // again. If that file still held the 999 coins, they would now exist twice.
    Hub()->SendSocialMessage(new CSocialMessage(eSOCIAL_MESSAGE_LOGOUT));
    Step();
    ASSERT_EQ(User()->m_strSaveName, "");
    Enter(false, false, 0);
    Tap(kStart);
    EXPECT_EQ(User()->m_nCoin, CUserDataManager::START_COIN);
    EXPECT_EQ(User()->m_nExp, 0);
    User()->SaveUserData();
    EXPECT_EQ(RecordCoins("Guest.u2"), CUserDataManager::START_COIN);
    EXPECT_EQ(RecordCoins("fb1.u2"), 999);
}

TEST_F(SocialLoginTest, KnownProfileAndFriendsAreAnsweredLocally)
{
    // A known network id and one known friend are enough to answer both steps from memory, and the
    // stored server id 55 is then sent with first=0.
    User()->m_MyInfo.strFBID = "fb1";
    User()->m_MyInfo.strDBID = "55";
    CUserDataManager::stUserInfo friendInfo;
    friendInfo.strFBID = "fr1";
    User()->AddPlayFriendInfo(friendInfo);
    ConnectAndLogIn();
    // As many steps as the chain that does ask needs to make both calls, so the checks that follow
    // do not come too early.
    Step(3);
    EXPECT_FALSE(JavaCalled("facebookGraphMe"));
    EXPECT_FALSE(JavaCalled("facebookFriendsUsing"));
    RunUntilMenu();
    ASSERT_FALSE(m_http.received().empty());
    EXPECT_EQ(m_http.received()[0].body, "id=55&first=0&ver=202");
    EXPECT_EQ(SceneId(), CSceneManager::eSCENE_ID_MENU);
}

// One table row: the server's answers to the log-ins in turn, and how many log-ins the client is
// expected to send before it gives up.
struct ServerErrorCase
{
    const char* name;
    std::vector<const char*> logInReplies;
    std::size_t logInsSent;
};

// The fixture already brings testing::Test with it, so only the parameter interface is added;
// TestWithParam would bring in a second one.
class SocialLoginErrors : public SocialLoginTest, public ::testing::WithParamInterface<ServerErrorCase>
{
};

TEST_P(SocialLoginErrors, DropTheQueueBringTheButtonBackAndShowNoticeThirtyFour)
{
    // Each reply serves one log-in. The standing success reply waits behind them, so a log-in too
    // many would succeed and lead on to the menu.
    for (const char* reply : GetParam().logInReplies) {
        m_http.scriptOnce("login_user", {.body = reply});
    }
    User()->m_MyInfo.strFBID = "fb1";
    CUserDataManager::stUserInfo friendInfo;
    friendInfo.strFBID = "fr1";
    User()->AddPlayFriendInfo(friendInfo);
    ConnectAndLogIn();
    Step(60);

    // The expected list is "login_user" repeated: twice after nonID, which is tried again by
    // network id, and once after another error, which is not.
    EXPECT_EQ(Commands(), std::vector<std::string>(GetParam().logInsSent, "login_user"))
        << "the friend queries queued behind the log-in are dropped";
    EXPECT_TRUE(StartShown());
    EXPECT_FALSE(NoticeShown());
    EXPECT_EQ(PopupText(), ErrorText());
    EXPECT_EQ(SceneId(), CSceneManager::eSCENE_ID_LOGIN);
}

// The row's name becomes part of the test's name, so it must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Replies, SocialLoginErrors,
                         ::testing::Values(ServerErrorCase{"SecondNonID", {"error&nonID", "error&nonID"}, 2},
                                           ServerErrorCase{"OtherError", {"error&busy"}, 1}),
                         [](const ::testing::TestParamInfo<ServerErrorCase>& info) { return info.param.name; });

// Both answers bring the start button back. The cancel leaves it at that, while the error also
// puts up the notice.
TEST_F(SocialLoginTest, ASocialErrorShowsNoticeThirtyFourAndACancelOnlyTheButton)
{
    ConnectAndLogIn();
    EXPECT_FALSE(StartShown());
    Result(new CSocialMessage(eSOCIAL_MESSAGE_CANCEL));
    Step();
    EXPECT_TRUE(StartShown());
    EXPECT_EQ(PopupCount(), 0u);

    Tap(kStart);
    EXPECT_FALSE(StartShown());
    Step();
    Result(new CSocialMessage(eSOCIAL_MESSAGE_ERROR));
    Step();
    EXPECT_TRUE(StartShown());
    EXPECT_EQ(PopupText(), ErrorText());
    EXPECT_EQ(User()->m_nFacebookLogin, 1) << "the start button tries the network again";
}

// The ends of the log-in, through the scene's reply fan-out as the queue delivers them.
struct ChunkCase
{
    const char* name;
    int kind;
    // 2 marks the last chunk of a query, 1 a chunk with more to follow.
    int state;
    bool tournamentEnded;
    bool endsLogIn;
    std::size_t queued;  // messages queued by the layer
};

class LoginChunks : public LoginSceneTest, public ::testing::WithParamInterface<ChunkCase>
{
};

TEST_P(LoginChunks, OnlyTheLastChunkEndsTheLogIn)
{
    const ChunkCase c = GetParam();
    Hub()->m_nSocialType = eSOCIAL_TYPE_FACEBOOK;  // the server queue keeps a social player's messages
    Enter(false, false, 0);
    CSingleton<CTourManager>::GetSingleton()->m_bTourEnd = c.tournamentEnded;
    CServerParser parser;
    parser.ParsingData("fr=s1,");
    CFriend_Message chunk(c.kind, {"s1"}, c.state);
    // The queue is counted after entering and compared as a difference, so messages already
    // waiting do not matter.
    const std::size_t before = CSingleton<CServerManager>::GetSingleton()->GetSendMessageCount();
    // The chunk goes straight to the scene, without the server script, and the scene id is read
    // with no step in between: the last chunk changes it within this call.
    CurrentScene()->ServerRecvData(&chunk, &parser);
    EXPECT_EQ(SceneId(), c.endsLogIn ? CSceneManager::eSCENE_ID_MENU : CSceneManager::eSCENE_ID_LOGIN);
    EXPECT_EQ(CSingleton<CServerManager>::GetSingleton()->GetSendMessageCount() - before, c.queued);
}

// While the tournament runs, the last Blitz chunk ends the log-in. Once it is over, the same chunk
// queues two more messages instead, and the last Blitz chunk of the previous week ends it. The
// last Bomb chunk does not, because the Blitz scores are still to come.
INSTANTIATE_TEST_SUITE_P(
    Chunks, LoginChunks,
    ::testing::Values(ChunkCase{"BlitzNotLast", eMESSAGE_FRIEND_ITEM_BEST_SCORE, 1, false, false, 0},
                      ChunkCase{"BlitzLast", eMESSAGE_FRIEND_ITEM_BEST_SCORE, 2, false, true, 0},
                      ChunkCase{"BlitzLastAfterTheTournament", eMESSAGE_FRIEND_ITEM_BEST_SCORE, 2, true, false, 2},
                      ChunkCase{"PreviousWeekNotLast", eMESSAGE_FRIEND_PRE_ITEM_BEST_SCORE, 1, true, false, 0},
                      ChunkCase{"PreviousWeekLast", eMESSAGE_FRIEND_PRE_ITEM_BEST_SCORE, 2, true, true, 0},
                      ChunkCase{"BombLast", eMESSAGE_FRIEND_BOMB_BEST_SCORE, 2, false, false, 0}),
    [](const ::testing::TestParamInfo<ChunkCase>& info) { return info.param.name; });

TEST_F(SocialLoginTest, AfterAFinishedTournamentThePreviousWeekScoresEndTheLogIn)
{
    // Takes the place of the reply from SetUp(): end_t=1 reports the tournament as over, so the
    // usual scores are followed by the two queries for the previous week, Bomb before Blitz.
    m_http.script("login_user", {.body = "id=55&left_tt=3600&end_t=1"});
    m_http.script("get_fr_pre_Bombbestscore", {.body = "fr=s1,&bb=10,"});
    m_http.script("get_fr_pre_bestscore", {.body = "fr=s1,&bs=10,"});
    User()->m_MyInfo.strFBID = "fb1";
    User()->m_MyInfo.strDBID = "55";
    CUserDataManager::stUserInfo friendInfo;
    friendInfo.strFBID = "fr1";
    User()->AddPlayFriendInfo(friendInfo);
    ConnectAndLogIn();
    RunUntilMenu();
    EXPECT_EQ(SceneId(), CSceneManager::eSCENE_ID_MENU);
    const std::vector<std::string> commands = Commands();
    // The index size() - 2 is unsigned and would wrap round with fewer than two commands.
    ASSERT_GE(commands.size(), 2u);
    EXPECT_EQ(commands.back(), "get_fr_pre_bestscore");
    EXPECT_EQ(commands[commands.size() - 2], "get_fr_pre_Bombbestscore");
}

}  // namespace
}  // namespace screens_test
