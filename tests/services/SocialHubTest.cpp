/*
 * Checks the hub that stands between the game and a social back-end. Requests wait in one queue
 * for the back-end; results wait in another, from which they update the player's data and then
 * reach listeners registered under keys. A frame takes one entry from each queue, the request
 * first, so the number of frames run is part of what the tests check. Most use the guest back-end,
 * and other answers are played by putting results straight into the queue. Recording listeners
 * write what they hear, and their own deletion, into one shared log, which makes the order
 * comparable.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Engine/graphics/Image.h"
#include "Engine/graphics/Texture.h"
#include "Framework/CGameScene.h"
#include "Framework/CSceneManager.h"
#include "Framework/UTIL.h"
#include "Services/CGiftManager.h"
#include "Services/CNewsManager.h"
#include "Services/CServerMessage.h"
#include "Services/CSocialFeedMessage.h"
#include "Services/CSocialLocal.h"
#include "Services/CTourManager.h"
#include "Services/CUserDataManager.h"
#include "SocialTestSupport.h"

namespace {

using Lines = std::vector<std::string>;

class SocialHub : public SocialFixture
{
protected:
    static CSceneManager* Scenes() { return CSingleton<CSceneManager>::GetSingleton(); }
};

TEST_F(SocialHub, EachFrameHandsOneRequestToTheBackEndAndAppliesOneResult)
{
    LogIn(eSOCIAL_TYPE_GUEST);
    Frames(1);
    // The stand-in takes the key of the menu scene that the guest log-in brought.
    Social()->RemoveSocialDelegate(eSOCIAL_DELEGATE_KEY_MENUSCENE);
    // The key must be free at this point: for a taken key the hub deletes the newcomer and keeps
    // the old listener.
    Social()->AddSocialDelegate(eSOCIAL_DELEGATE_KEY_MENUSCENE, new CRecordingSocialDelegate("menu", false));
    // The first frame hands over one profile request, whose answer joins the queue behind 12 and
    // 13, and applies 12. The second does the same with the other request and applies 13. The two
    // answers, kind 3, are therefore heard in frames three and four.
    SendPlain(eSOCIAL_MESSAGE_ME);
    SendPlain(eSOCIAL_MESSAGE_ME);
    RecvPlain(eSOCIAL_MESSAGE_ERROR);
    RecvPlain(eSOCIAL_MESSAGE_CANCEL);

    Frames(1);
    EXPECT_EQ(Social()->GetSendCount(), 1U);
    EXPECT_EQ(HeardLog(), (Lines{"menu:12"}));
    Frames(1);
    EXPECT_EQ(Social()->GetSendCount(), 0U);
    EXPECT_EQ(HeardLog(), (Lines{"menu:12", "menu:13"}));
    // The guest's two profile answers queued behind them come one per frame.
    Frames(1);
    EXPECT_EQ(HeardLog(), (Lines{"menu:12", "menu:13", "menu:3"}));
    Frames(1);
    EXPECT_EQ(HeardLog(), (Lines{"menu:12", "menu:13", "menu:3", "menu:3"}));
    // Both queues are empty by now; the idle frames show that no result is given twice.
    Frames(3);
    EXPECT_EQ(HeardLog().size(), 4U);
}

TEST_F(SocialHub, AGuestLogInShowsTheMenuOnTheNextFrameWithNoResultAndTheServerQueueDropsMessages)
{
    Social()->AddSocialDelegate(eSOCIAL_DELEGATE_KEY_LOGIN, new CRecordingSocialDelegate("login", false));
    LogIn(eSOCIAL_TYPE_GUEST);
    EXPECT_EQ(Social()->GetSocialType(), eSOCIAL_TYPE_NONE) << "a request waits for the pump";
    EXPECT_EQ(Scenes()->m_nCurSceneID, -1);

    Frames(1);
    EXPECT_EQ(Social()->GetSocialType(), eSOCIAL_TYPE_GUEST);
    EXPECT_NE(dynamic_cast<CSocialLocal*>(Social()->GetSocialBase()), nullptr);
    EXPECT_EQ(Scenes()->m_nCurSceneID, CSceneManager::eSCENE_ID_MENU);
    // Further frames give a late result the chance to arrive. The scene change is the only sign of
    // a guest log-in, so code that waits for a log-in result would wait forever.
    Frames(3);
    EXPECT_TRUE(HeardLog().empty()) << "the guest log-in gives no result";

    Server()->SendMessage(new CLogin_Message("1234567890", 0));
    // No frame runs between the two lines: the message is dropped when it is sent, not when the
    // queue is worked off.
    EXPECT_EQ(Server()->GetSendMessageCount(), 0U);
}

// The first frame does the work of the log-out: save the record, clear the player, change the
// scene. Its result waits for the second frame, which drops the back-end and tells the listeners.
// Code between the two still finds a back-end.
TEST_F(SocialHub, AGuestLogOutResetsThePlayerShowsTheLogInSceneAndDropsTheBackEndAFrameLater)
{
    CUserDataManager* const user = User();
    // All that belongs to a player is given a value that differs from its reset state, so each
    // check below can fail. The login type starts at 1, which makes the 0 in the saved record the
    // work of the guest log-in.
    user->m_strSaveName = "1234567890";
    user->m_nFacebookLogin = 1;
    user->m_MyInfo.strFBID = "1234567890";
    user->m_MyInfo.strName = "Ann";
    user->m_nCoin = 4321;
    CUserDataManager::stUserInfo friendInfo;
    friendInfo.strFBID = "77";
    user->AddPlayFriendInfo(friendInfo);
    friendInfo.strFBID = "78";
    user->AddFriendInfo(friendInfo);
    CSingleton<CGiftManager>::GetSingleton()->m_nGiftCount = 3;
    CSingleton<CNewsManager>::GetSingleton()->m_bNewNews = true;
    CSingleton<CTourManager>::GetSingleton()->SetBestScoreInfo("s77", CTourManager::eSCORE_KIND_ITEM, 900);

    LogIn(eSOCIAL_TYPE_GUEST);
    Frames(1);
    // The stand-in takes the key of the menu scene that the guest log-in brought.
    Social()->RemoveSocialDelegate(eSOCIAL_DELEGATE_KEY_MENUSCENE);
    Social()->AddSocialDelegate(eSOCIAL_DELEGATE_KEY_MENUSCENE, new CRecordingSocialDelegate("menu", false));
    SendPlain(eSOCIAL_MESSAGE_LOGOUT);
    Frames(1);

    // The record was saved with the guest login type before the save name went; the user file names none.
    const Json record = ReadScrambled("1234567890.u2");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(Number(record.get(), "FacebookLogin"), 0);
    // The 4321 coins are in the file while the live count is back at START_COIN below. That proves
    // the order: save first, then reset. The other way round the player's progress would be
    // overwritten with starting values.
    EXPECT_EQ(Number(record.get(), "Coin"), 4321);
    EXPECT_EQ(ReadBytes(SavePath("user")).substr(0, 50), std::string(50, '\0'));
    EXPECT_EQ(user->m_strSaveName, "");
    EXPECT_EQ(user->m_nFacebookLogin, 0);
    EXPECT_EQ(user->m_MyInfo.strFBID, "");
    EXPECT_EQ(user->m_nCoin, CUserDataManager::START_COIN);
    EXPECT_TRUE(user->m_mapPlayFriend.empty());
    EXPECT_TRUE(user->m_listFriend.empty());
    EXPECT_EQ(CSingleton<CGiftManager>::GetSingleton()->m_nGiftCount, 0);
    EXPECT_FALSE(CSingleton<CNewsManager>::GetSingleton()->m_bNewNews);
    EXPECT_TRUE(CSingleton<CTourManager>::GetSingleton()->m_vecBestScoreInfo.empty())
        << "the next player must not see the last player's friends";
    EXPECT_EQ(Scenes()->m_nCurSceneID, CSceneManager::eSCENE_ID_LOGIN);
    // The back-end must outlive the request, because its log-out result is still in the queue and
    // goes to the listeners first-hand from there.
    EXPECT_NE(Social()->GetSocialBase(), nullptr);
    EXPECT_TRUE(HeardLog().empty());

    Frames(1);
    EXPECT_EQ(Social()->GetSocialBase(), nullptr);
    EXPECT_EQ(HeardLog(), (Lines{"menu:2"}));
    EXPECT_EQ(Social()->GetSocialType(), eSOCIAL_TYPE_GUEST) << "the type stays until the next log-in";
}

TEST_F(SocialHub, TheGuestBackEndLeavesEveryOtherRequestUnanswered)
{
    LogIn(eSOCIAL_TYPE_GUEST);
    Frames(1);
    // The stand-in takes the key of the menu scene that the guest log-in brought.
    Social()->RemoveSocialDelegate(eSOCIAL_DELEGATE_KEY_MENUSCENE);
    Social()->AddSocialDelegate(eSOCIAL_DELEGATE_KEY_MENUSCENE, new CRecordingSocialDelegate("menu", false));
    SendPlain(eSOCIAL_MESSAGE_FRINED_NOT_PLAYING);
    SendPlain(eSOCIAL_MESSAGE_FRINED_PLAYING);
    Social()->SendSocialMessage(new CSocialDefalutMessage(eSOCIAL_MESSAGE_INVITE_FRIEND, "41", "Come", 0));
    Social()->SendSocialMessage(new CSocialFeedMessage(eSOCIAL_MESSAGE_FEED));
    Social()->SendSocialMessage(new CSocialFeedMessage(eSOCIAL_MESSAGE_FEED_FRIEND));
    // Five requests need five frames; the rest leave time for an answer. The empty send queue then
    // shows that they were handed over and ignored, not left waiting.
    Frames(10);
    EXPECT_EQ(Social()->GetSendCount(), 0U);
    EXPECT_TRUE(HeardLog().empty());
    EXPECT_EQ(Scenes()->m_nCurSceneID, CSceneManager::eSCENE_ID_MENU);
}

TEST_F(SocialHub, ALogInBeforeTheLogOutResultKeepsTheNewBackEnd)
{
    LogIn(eSOCIAL_TYPE_GUEST);
    Frames(1);
    // Both requests are queued before a frame runs. That puts the log-in ahead of the log-out
    // result, which is created only when the log-out is handed over.
    SendPlain(eSOCIAL_MESSAGE_LOGOUT);
    LogIn(eSOCIAL_TYPE_GUEST);
    Frames(1);  // the log-out: the guest's log-out result waits
    // Kept only to compare addresses. It must not be read through after the next frame, in which
    // the new log-in replaces this back-end.
    const CSocialBase* const old = Social()->GetSocialBase();
    Frames(1);  // the new log-in, then the log-out result
    const CSocialBase* const renewed = Social()->GetSocialBase();
    ASSERT_NE(renewed, nullptr) << "the result answers the back-end that was told, not its successor";
    EXPECT_NE(renewed, old);
    // More frames make sure that the old log-out result does not remove the new back-end later on.
    Frames(2);
    EXPECT_EQ(Social()->GetSocialBase(), renewed);
}

TEST_F(SocialHub, AnOwnProfileIsTakenOnlyWhileTheSocialIdIsEmptyAndAlwaysReachesTheListeners)
{
    Social()->AddSocialDelegate(eSOCIAL_DELEGATE_KEY_LOGIN, new CRecordingSocialDelegate("login", false));
    LogIn(eSOCIAL_TYPE_GUEST);
    Frames(1);
    SendPlain(eSOCIAL_MESSAGE_ME);
    Frames(2);
    // The guest's answer fills the record because its id was empty. The second profile, 999, finds
    // 101010 there and changes neither id nor name, though the listener hears both. Another
    // player's profile can thus be taken only after the id was cleared, as the log-out does.
    EXPECT_EQ(User()->m_MyInfo.strFBID, "101010");
    EXPECT_EQ(User()->m_MyInfo.strName, "Player");

    Social()->RecvSocialMessage(new CSocialDefalutMessage(eSOCIAL_MESSAGE_ME, "999", "Other", 0));
    Frames(1);
    EXPECT_EQ(User()->m_MyInfo.strFBID, "101010");
    EXPECT_EQ(User()->m_MyInfo.strName, "Player");
    EXPECT_EQ(HeardLog(), (Lines{"login:3", "login:3"}));
}

TEST_F(SocialHub, FriendResultsJoinTheirListsButNotWithoutASocialId)
{
    CaptureLog();
    Social()->AddSocialDelegate(eSOCIAL_DELEGATE_KEY_MENUSCENE, new CRecordingSocialDelegate("menu", false));
    // No log-in is needed: results are applied to the player's data even without a back-end.
    Social()->RecvSocialMessage(
        new CSocialDefalutMessage(eSOCIAL_MESSAGE_FRINED_NOT_PLAYING_ING, "41", "Bo", 0));
    Social()->RecvSocialMessage(new CSocialDefalutMessage(eSOCIAL_MESSAGE_FRINED_PLAYING_ING, "42", "Cy", 0));
    Social()->RecvSocialMessage(
        new CSocialDefalutMessage(eSOCIAL_MESSAGE_FRINED_PLAYING_ING, "", "Nobody", 0));
    Frames(3);

    ASSERT_EQ(User()->m_listFriend.size(), 1U);
    const CUserDataManager::stUserInfo& notPlaying = *User()->m_listFriend[0];
    EXPECT_EQ(notPlaying.strFBID, "41");
    EXPECT_EQ(notPlaying.strName, "Bo");
    // The result carries just an id and a name. The remaining fields must hold their starting
    // values: server id "0", level 1, and -1 for the total and the scores.
    EXPECT_EQ(notPlaying.strDBID, "0");
    EXPECT_EQ(notPlaying.nLevel, 1);
    EXPECT_EQ(notPlaying.nTotal, -1);
    EXPECT_EQ(notPlaying.nItemBestScore, -1);
    EXPECT_EQ(notPlaying.nBombWeekBestScore, -1);
    ASSERT_EQ(User()->m_mapPlayFriend.size(), 1U);
    const CUserDataManager::stUserInfo* const playing = User()->GetPlayFriendInfoAtFBID("42");
    ASSERT_NE(playing, nullptr);
    EXPECT_EQ(playing->strName, "Cy");
    EXPECT_EQ(playing->nItemWeekBestScore, -1);
    EXPECT_EQ(HeardLog(), (Lines{"menu:4", "menu:6", "menu:6"})) << "the id-less friend still reaches them";
    EXPECT_TRUE(LogHolds("without a social id"));
}

// The kind number promises data that a plain message does not have, so the hub must look at the
// class of the message before it reads any. A request of this sort is dropped with a log line and
// gives no result, while a result leaves the player's data alone but still reaches the listeners.
TEST_F(SocialHub, AMessageThatDoesNotFitItsKindCarriesNothing)
{
    CaptureLog();
    Social()->AddSocialDelegate(eSOCIAL_DELEGATE_KEY_MENUSCENE, new CRecordingSocialDelegate("menu", false));
    SendPlain(eSOCIAL_MESSAGE_LOGIN);  // a log-in without its type
    for (const int kind :
         {eSOCIAL_MESSAGE_ME, eSOCIAL_MESSAGE_FRINED_NOT_PLAYING_ING, eSOCIAL_MESSAGE_FRINED_PLAYING_ING}) {
        RecvPlain(kind);
    }
    Frames(3);
    EXPECT_EQ(Social()->GetSocialType(), eSOCIAL_TYPE_NONE);
    EXPECT_EQ(Social()->GetSocialBase(), nullptr);
    EXPECT_EQ(User()->m_MyInfo.strFBID, "");
    EXPECT_TRUE(User()->m_listFriend.empty());
    EXPECT_TRUE(User()->m_mapPlayFriend.empty());
    EXPECT_EQ(HeardLog(), (Lines{"menu:3", "menu:4", "menu:6"}));
    EXPECT_TRUE(LogHolds("social request 1 dropped"));
}

// Which results end a one-shot listener's wait: the default answers (8, 9, 10, 12, 13), or the one a
// listener names with 12 and 13. A lasting listener hears all and stays.
struct stListenerCase
{
    int nKind;
    bool bDefaultOneShotRemoved;
    bool bFeedOneShotRemoved;  // names 9, like the boast
};

class SocialListenerTable : public SocialFixture, public ::testing::WithParamInterface<stListenerCase>
{
};

// Three listeners hear the same result: a lasting one, a one-shot with the default answers, and a
// one-shot that names its own. After kind 8 only the default one goes, after kind 9 both do, and
// after kind 3 neither.
TEST_P(SocialListenerTable, EveryListenerHearsTheResultAndOnlyAnAnsweredOneShotGoes)
{
    const stListenerCase& c = GetParam();
    Social()->AddSocialDelegate(eSOCIAL_DELEGATE_KEY_MENUSCENE,
                                new CRecordingSocialDelegate("lasting", false));
    Social()->AddSocialDelegate(eSOCIAL_DELEGATE_KEY_FRIEND_INVITE_REQUEST,
                                new CRecordingSocialDelegate("default", true));
    Social()->AddSocialDelegate(
        eSOCIAL_DELEGATE_KEY_BOAST,
        new CRecordingSocialDelegate("feed", true,
                                     {eSOCIAL_MESSAGE_FEED, eSOCIAL_MESSAGE_ERROR, eSOCIAL_MESSAGE_CANCEL}));
    RecvPlain(c.nKind);
    Frames(1);

    const std::string kind = std::to_string(c.nKind);
    // All three hear the result before the first deletion, so the deletions are appended after
    // these lines and never stand between them.
    Lines expected{"lasting:" + kind, "default:" + kind, "feed:" + kind};
    if (c.bDefaultOneShotRemoved) {
        expected.push_back("default:deleted");
    }
    if (c.bFeedOneShotRemoved) {
        expected.push_back("feed:deleted");
    }
    EXPECT_EQ(HeardLog(), expected);
    EXPECT_NE(Social()->GetSocialDelegate(eSOCIAL_DELEGATE_KEY_MENUSCENE), nullptr);
    EXPECT_EQ(Social()->GetSocialDelegate(eSOCIAL_DELEGATE_KEY_FRIEND_INVITE_REQUEST) == nullptr,
              c.bDefaultOneShotRemoved);
    EXPECT_EQ(Social()->GetSocialDelegate(eSOCIAL_DELEGATE_KEY_BOAST) == nullptr, c.bFeedOneShotRemoved);
}

// Kinds 8 and 10 are the rows that tell the two one-shots apart: they answer the default listener
// but not the one that waits for 9. The error and the cancel, 12 and 13, end both waits.
INSTANTIATE_TEST_SUITE_P(Kinds, SocialListenerTable,
                         ::testing::Values(stListenerCase{1, false, false}, stListenerCase{2, false, false},
                                           stListenerCase{3, false, false}, stListenerCase{4, false, false},
                                           stListenerCase{5, false, false}, stListenerCase{6, false, false},
                                           stListenerCase{7, false, false}, stListenerCase{8, true, false},
                                           stListenerCase{9, true, true}, stListenerCase{10, true, false},
                                           stListenerCase{12, true, true}, stListenerCase{13, true, true}));

// The hub takes over the listener even when it refuses it, so a caller must not use or delete its
// pointer after a false return. The deletion shows in the log before a frame has run.
TEST_F(SocialHub, ATakenKeyKeepsItsListenerAndTheNewcomerIsDeletedAtOnce)
{
    EXPECT_TRUE(Social()->AddSocialDelegate(eSOCIAL_DELEGATE_KEY_GIFTSHOP_SEND,
                                            new CRecordingSocialDelegate("first", true)));
    EXPECT_FALSE(Social()->AddSocialDelegate(eSOCIAL_DELEGATE_KEY_GIFTSHOP_SEND,
                                             new CRecordingSocialDelegate("second", true)));
    EXPECT_EQ(HeardLog(), (Lines{"second:deleted"}));
    RecvPlain(eSOCIAL_MESSAGE_INVITE_FRIEND);
    Frames(1);
    // Only the first listener hears the result; the refused one left nothing behind under the key.
    EXPECT_EQ(HeardLog(), (Lines{"second:deleted", "first:8", "first:deleted"}));
}

TEST_F(SocialHub, ListenersMayAddAndRemoveListenersFromInsideTheirCall)
{
    auto* const self = new CRecordingSocialDelegate("self", false);
    // The listener removes itself and another one while the hub is still going through its
    // listeners. Removal must take effect for hearing at once, but the deletion has to wait until
    // the round is over.
    self->m_fnOnMessage = [self](CSocialMessage&) {
        CSocialManager* const social = CSingleton<CSocialManager>::GetSingleton();
        social->RemoveSocialDelegate(eSOCIAL_DELEGATE_KEY_LOGIN);  // itself
        social->RemoveSocialDelegate(eSOCIAL_DELEGATE_KEY_FRIEND_INVITE_REQUEST);
        social->AddSocialDelegate(eSOCIAL_DELEGATE_KEY_MENUSCENE,
                                  new CRecordingSocialDelegate("late", false));
        // Reads a member after the listener has removed itself. Had the hub deleted it at once,
        // this would touch freed memory.
        HeardLog().push_back(self->m_strName + ":still alive");
    };
    Social()->AddSocialDelegate(eSOCIAL_DELEGATE_KEY_LOGIN, self);
    // It is removed before its turn comes, so the expected log holds its deletion but no
    // "removed:9".
    Social()->AddSocialDelegate(eSOCIAL_DELEGATE_KEY_FRIEND_INVITE_REQUEST,
                                new CRecordingSocialDelegate("removed", true));
    Social()->AddSocialDelegate(eSOCIAL_DELEGATE_KEY_BOAST, new CRecordingSocialDelegate("boast", true));
    RecvPlain(eSOCIAL_MESSAGE_FEED);
    // A second result, for the next frame. By then the first three listeners are gone and only
    // "late", which was added during the first round, is left to hear it.
    RecvPlain(eSOCIAL_MESSAGE_ERROR);
    Frames(1);
    // The removed listeners go when the round ends, the one-shot that heard its answer before them.
    EXPECT_EQ(HeardLog(), (Lines{"self:9", "self:still alive", "boast:9", "boast:deleted", "removed:deleted",
                                 "self:deleted"}));
    Frames(1);
    EXPECT_EQ(HeardLog().back(), "late:12") << "a listener added during a round hears the next result";
}

TEST_F(SocialHub, InvitingFriendsFetchesTheListOnceThenShowsTheFriendsView)
{
    // The loading overlay and the friends view are built from the game's real resources, not from
    // the test's temporary folder.
    engine::FileUtils::shared().setResourceRoot(QVX_SOURCE_DIR "/Resources");
    engine::FileUtils::shared().setResourceFolder("iphone");
    Social()->InviteFriends();
    EXPECT_TRUE(Social()->m_bFriendsRequested);
    EXPECT_NE(m_pScene->GetLayer(102), nullptr) << "the loading overlay";
    // The first call only queues the fetch and shows the overlay; the view stays at 0 until a
    // later call.
    EXPECT_EQ(Social()->GetSendCount(), 1U);
    EXPECT_EQ(m_pScene->m_nCurViewID, 0);

    // No frame has run, so the list cannot have arrived. The request flag alone decides that this
    // call shows the view, number 7, and sends nothing.
    Social()->InviteFriends();
    EXPECT_EQ(Social()->GetSendCount(), 1U) << "no second fetch";
    EXPECT_EQ(m_pScene->m_nCurViewID, 7);
}

TEST_F(SocialHub, InGuestPlayEveryFriendSharesOnePlaceholderPhotoForTheWholeRun)
{
    engine::FileUtils::shared().setResourceRoot(QVX_SOURCE_DIR "/Resources");
    engine::FileUtils::shared().setResourceFolder("iphone");
    // The guest menu entered after the log-in shows the player's own row, which already asks for the
    // placeholder: the draw is armed before.
    UTIL::ReplayRandForTest({1007});  // 1007 % 100 = 7, 7 % 5 + 1 = 3
    LogIn(eSOCIAL_TYPE_GUEST);
    Frames(1);

    engine::Texture* const first = Social()->GetPhotoTexture("41");
    engine::Texture* const second = Social()->GetPhotoTexture("42");
    Frames(2);  // the autorelease pool drains: the hub keeps its own reference
    // An empty id gets the placeholder as well, since guest play does not look at the id. The
    // network back-end gives a texture without an image for it.
    engine::Texture* const third = Social()->GetPhotoTexture("");
    const std::size_t draws = UTIL::GetRandDrawCountForTest();
    // The replay is ended before the first ASSERT, which can leave the test early; the prepared
    // numbers must not reach later tests.
    UTIL::StopRandReplayForTest();

    ASSERT_NE(first, nullptr);
    EXPECT_EQ(second, first);
    EXPECT_EQ(third, first);
    EXPECT_EQ(draws, 1U) << "the number is drawn once";
    const std::optional<engine::Image> expected = engine::Image::loadPng("tempPhoto3.png");
    ASSERT_TRUE(expected.has_value());
    EXPECT_EQ(first->pixels(), expected->pixels());
    // Comparing with a second picture shows that the placeholders differ. If they were alike, the
    // match above would not prove that number 3 was chosen.
    EXPECT_FALSE(first->pixels() == engine::Image::loadPng("tempPhoto2.png")->pixels());
}

}  // namespace
