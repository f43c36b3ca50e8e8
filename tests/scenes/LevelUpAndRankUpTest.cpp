/*
 * Checks the two views that can follow a finished game, the level-up and the rank-up, inside a
 * running play scene. Showing a view through the scene fills its labels from the user's data or
 * the rank-up record, enables its buttons, starts a timeline and plays a sound. The boast button
 * leads through a question popup to a post on the social network. The answer comes back through
 * the hub to the listener registered under the share key, and only the matching result credits
 * coins. Data therefore has to be in place before ViewLayer, and the recorded sounds are cleared
 * just before the action under test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/graphics/Sprite.h"
#include "Engine/platform/Application.h"
#include "Engine/scenefile/AnimationManager.h"
#include "Engine/text/TextLabel.h"
#include "Engine/widgets/ControlButton.h"
#include "Framework/CSceneManager.h"
#include "Framework/CSingleton.h"
#include "Framework/CTextManager.h"
#include "Scenes/PlayScene/EndScreenActions.h"
#include "Scenes/PlayScene/LevelUpLayer/CLevelUpCBLayer.h"
#include "Scenes/PlayScene/RankUpdateLayer/CRankUpdateCBLayer.h"
#include "Services/CBridgeSettings.h"
#include "Services/CSocialDelegate.h"
#include "Services/CSocialManager.h"
#include "Services/CSocialMessage.h"
#include "Services/CUserDataManager.h"
#include "scenes/support/EndScreenTest.h"

namespace {

using screens_test::EndScreenTest;
using screens_test::kBlitz;
using screens_test::kBomb;

// A missing parent or label gives a marker text, so a comparison fails with a readable message
// instead of a null access.
std::string LabelText(engine::Node* const parent, const int tag)
{
    const auto* const label =
        parent != nullptr ? dynamic_cast<engine::TextLabel*>(parent->childByTag(tag)) : nullptr;
    return label != nullptr ? label->string() : "<no label>";
}

const char* Text(const int id)
{
    return CSingleton<CTextManager>::GetSingleton()->GetText(id);
}

CUserDataManager* User()
{
    return CSingleton<CUserDataManager>::GetSingleton();
}

CSocialManager* Hub()
{
    return CSingleton<CSocialManager>::GetSingleton();
}

// The device is asked through the application object, which the screen tests otherwise do without.
class TestApplication : public engine::Application
{
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

class LevelUpScreen : public EndScreenTest
{
protected:
    // The cast gives null when the scene has no such layer, which is why a test asserts on it
    // before use.
    CLevelUpCBLayer* Layer() const
    {
        return dynamic_cast<CLevelUpCBLayer*>(Scene()->GetLayer(CPlayScene::eLAYER_TAG_LEVELUP));
    }
};

// Level 10 gives a bonus of 5 percent (the smaller of 20 and half the level rounded up).
TEST_F(LevelUpScreen, ShowsTheNewLevelAndItsBonusRunsItsTimelineAndReportsTheLevel)
{
    ASSERT_NE(EnterPlay(kBlitz), nullptr);
    CLevelUpCBLayer* const layer = Layer();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(LabelText(layer, CLevelUpCBLayer::eTAG_TITLE), Text(20));
    auto* const button =
        dynamic_cast<engine::ControlButton*>(layer->childByTag(CLevelUpCBLayer::eTAG_GOTO_MENU));
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->isEnabled()) << "disabled with the layer until view 12";

    // The level is read when the view is shown, so it is set after the scene was entered but
    // before ViewLayer.
    User()->m_MyInfo.nLevel = 10;
    ClearSounds();
    Scene()->ViewLayer(CPlayScene::eVIEW_ID_LEVELUP, true);

    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(LabelText(layer, CLevelUpCBLayer::eTAG_LEVEL), "10");
    EXPECT_EQ(LabelText(layer, CLevelUpCBLayer::eTAG_BONUS), "+5%");
    EXPECT_EQ(layer->GetAnimationManager()->runningSequenceName(), "LevelUPEvent");
    EXPECT_EQ(EffectFiles(), std::vector<std::string>{"SE_LevelUp"});
    EXPECT_EQ(Events(), std::vector<std::string>{"자동이벤트|레벨업|레벨10|0"});

    // The decoration turns 360 degrees every 10 seconds, and only once however often the screen shows.
    engine::Node* const decoration = layer->childByTag(CLevelUpCBLayer::eTAG_DECORATION);
    ASSERT_NE(decoration, nullptr);
    // Measured as a difference, so the starting angle does not matter. At 360 degrees in 10
    // seconds, 60 steps of a sixtieth of a second turn it by 36.
    const float before = decoration->rotation();
    Step(60);
    EXPECT_NEAR(decoration->rotation() - before, 36.0f, 0.5f);
    // Another view in between makes the second call a real new showing. A decoration started twice
    // would have two running actions and turn at double speed.
    Scene()->ViewLayer(CPlayScene::eVIEW_ID_GAMEOVER, true);
    Scene()->ViewLayer(CPlayScene::eVIEW_ID_LEVELUP, true);
    EXPECT_EQ(decoration->runningActionCount(), 1u);
    EXPECT_EQ(Events().size(), 2u) << "reported at each showing";
}

TEST_F(LevelUpScreen, LeadOnIsTheScenesNext)
{
    ASSERT_NE(EnterPlay(kBomb), nullptr);
    // A guest from the level-up view goes to the menu.
    Hub()->m_nSocialType = eSOCIAL_TYPE_GUEST;
    Scene()->ViewLayer(CPlayScene::eVIEW_ID_GAMEOVER, true);
    // With this flag set, Next goes from the game-over view to the level-up view. Called from
    // there for a guest, it goes on to the menu.
    Scene()->m_bLevelUp = true;
    Scene()->Next();
    ASSERT_EQ(Scene()->m_nCurViewID, CPlayScene::eVIEW_ID_LEVELUP);

    TapButton(dynamic_cast<engine::ControlButton*>(Layer()->childByTag(CLevelUpCBLayer::eTAG_GOTO_MENU)));

    EXPECT_EQ(CSingleton<CSceneManager>::GetSingleton()->m_nCurSceneID, CSceneManager::eSCENE_ID_MENU);
}

class RankUpScreen : public EndScreenTest
{
protected:
    CRankUpdateCBLayer* Layer() const
    {
        return dynamic_cast<CRankUpdateCBLayer*>(Scene()->GetLayer(CPlayScene::eLAYER_TAG_RANKUP));
    }
    engine::ControlButton* Button(const int tag) const
    {
        return dynamic_cast<engine::ControlButton*>(Layer()->childByTag(tag));
    }
    // The player passed Ann: he was 5th and is 4th, she was 4th and is 5th.
    void FillRecord() const
    {
        CPlayScene::stRankUpInfo& r = Scene()->m_stRankUpInfo;
        // The order is old rank, new rank, total, name and id, first for the player and then for
        // the friend passed.
        r = {5, 4, 12'345, "Me", "me", 4, 5, 12'000, "Ann", "ann"};
    }
    void AddAnnAsPlayingFriend() const
    {
        CUserDataManager::stUserInfo ann;
        // The id has to equal the friend's id in the record, since the boast is offered only while
        // that id is among the playing friends.
        ann.strFBID = "ann";
        ann.strName = "Ann";
        ann.nTotal = 12'000;
        User()->AddPlayFriendInfo(ann);
    }
    // The rank-up view of a social player, with the record filled and Ann among the playing friends.
    void ShowAsSocialPlayer()
    {
        // The order matters: the log-in comes before the scene is entered, and the record and the
        // friend are in place before the view reads them. Clearing the sounds last keeps those of
        // the showing out of the tests' lists.
        LogInToTheSocialNetwork();
        ASSERT_NE(EnterPlay(kBlitz), nullptr);
        FillRecord();
        AddAnnAsPlayingFriend();
        Scene()->ViewLayer(CPlayScene::eVIEW_ID_RANKUP, true);
        ClearSounds();
    }
    static engine::Sprite* Photo(engine::Node* const row)
    {
        engine::Node* const holder =
            row != nullptr ? row->childByTag(CRankUpdateCBLayer::eROW_TAG_PHOTO) : nullptr;
        // An empty holder means that no photo was added, which a test can tell from a loaded one
        // by the null.
        if (holder == nullptr || holder->children().empty()) {
            return nullptr;
        }
        return dynamic_cast<engine::Sprite*>(holder->children().front());
    }
};

TEST_F(RankUpScreen, RowsComeFromTheRankUpRecord)
{
    ASSERT_NE(EnterPlay(kBlitz), nullptr);
    Hub()->m_nSocialType = eSOCIAL_TYPE_GUEST;  // every id gets the guest placeholder photo
    FillRecord();
    CRankUpdateCBLayer* const layer = Layer();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(LabelText(layer, CRankUpdateCBLayer::eTAG_TITLE), Text(39));
    // The layer exists from the start of the scene but stays disabled until its view is shown, so
    // the button cannot be used early.
    EXPECT_FALSE(Button(CRankUpdateCBLayer::eTAG_BOAST)->isEnabled());
    ClearSounds();

    Scene()->ViewLayer(CPlayScene::eVIEW_ID_RANKUP, true);

    engine::Node* const me = layer->childByTag(CRankUpdateCBLayer::eTAG_MY_ROW);
    engine::Node* const ann = layer->childByTag(CRankUpdateCBLayer::eTAG_FRIEND_ROW);
    // Tags 10 to 13 are name, total, old rank and new rank. The totals are expected with a
    // thousands separator, 12345 as "12,345".
    const auto row = [](engine::Node* const node) {
        return std::vector<std::string>{LabelText(node, 10), LabelText(node, 11), LabelText(node, 12),
                                        LabelText(node, 13)};
    };
    EXPECT_EQ(row(me), (std::vector<std::string>{"Me", "12,345", "5", "4"}));
    EXPECT_EQ(row(ann), (std::vector<std::string>{"Ann", "12,000", "4", "5"}));
    EXPECT_EQ(layer->GetAnimationManager()->runningSequenceName(), "RankUPEvent");
    EXPECT_EQ(EffectFiles(), std::vector<std::string>{"SE_RankUp"});
    EXPECT_TRUE(Button(CRankUpdateCBLayer::eTAG_BOAST)->isEnabled());
    EXPECT_TRUE(Button(CRankUpdateCBLayer::eTAG_GOTO_MENU)->isEnabled());
    for (engine::Node* const node : {me, ann}) {
        engine::Sprite* const photo = Photo(node);
        ASSERT_NE(photo, nullptr);
        EXPECT_FLOAT_EQ(photo->scaleX(), 0.75f);
    }
    EXPECT_EQ(layer->childByTag(CRankUpdateCBLayer::eTAG_DECORATION)->runningActionCount(), 1u);

    // Shown again on a tablet: one photo per row, at the larger scale.
    const TestApplication application;
    engine::Application::setDevicePlatform(engine::TargetPlatform::Tablet);
    Scene()->ViewLayer(CPlayScene::eVIEW_ID_GAMEOVER, true);
    Scene()->ViewLayer(CPlayScene::eVIEW_ID_RANKUP, true);
    // The platform is static and would carry over into other tests, so it is put back at once. The
    // photo keeps the scale it got while the view was being shown, and the check below still reads
    // 1.5.
    engine::Application::setDevicePlatform(engine::TargetPlatform::Phone);
    // Showing the view again replaces the photo: a second one added on top would give 2 children.
    EXPECT_EQ(me->childByTag(CRankUpdateCBLayer::eROW_TAG_PHOTO)->children().size(), 1u);
    ASSERT_NE(Photo(me), nullptr);
    EXPECT_FLOAT_EQ(Photo(me)->scaleX(), 1.5f);

    TapButton(Button(CRankUpdateCBLayer::eTAG_GOTO_MENU));
    EXPECT_EQ(CSingleton<CSceneManager>::GetSingleton()->m_nCurSceneID, CSceneManager::eSCENE_ID_MENU);
}

// A social player's photos are the downloaded files of safe ids; none is there, so no sprite is added.
TEST_F(RankUpScreen, AMissingPhotoAddsNoSprite)
{
    ShowAsSocialPlayer();
    EXPECT_EQ(Photo(Layer()->childByTag(CRankUpdateCBLayer::eTAG_MY_ROW)), nullptr);
    EXPECT_EQ(Photo(Layer()->childByTag(CRankUpdateCBLayer::eTAG_FRIEND_ROW)), nullptr);
}

TEST_F(RankUpScreen, APostedBoastToTheFriendCreditsOneHundredCoinsOnce)
{
    ShowAsSocialPlayer();
    User()->m_nCoin = 500;
    engine::ControlButton* const boast = Button(CRankUpdateCBLayer::eTAG_BOAST);

    TapButton(boast);

    // The number before the colon is the popup's type: 2 for the question with OK and Cancel, 1
    // for the notice further down. The button is disabled as soon as the question is up, so a
    // second tap cannot ask again.
    EXPECT_EQ(PopupTexts(), std::vector<std::string>{std::string("2:") + Text(124)});
    EXPECT_FALSE(boast->isEnabled());
    EXPECT_EQ(Events(), std::vector<std::string>{"랭크업자랑|선택|<none>|0"});

    TapPopupButton(true);
    Step();
    EXPECT_EQ(JavaCalls(),
              std::vector<std::string>{
                  "facebookFeedFriend | \"ann\" | \"" + std::string(Text(65)) +
                  "\" | \"Me just passed you in this week's ranking with 12,345 points!\" | \"\" | \"" +
                  GetMakerSocialPage() + "\" | \"" + GetFeedImageHost() + "fbImg.png\""});
    // OK only sends the post. The coins wait for the network's answer, as the player can still
    // cancel there.
    EXPECT_EQ(User()->m_nCoin, 500) << "nothing before the answer";

    Hub()->RecvSocialMessage(new CSocialMessage(eSOCIAL_MESSAGE_FEED_FRIEND));
    Step();

    // The matching answer adds 100 to the 500.
    EXPECT_EQ(User()->m_nCoin, 600);
    // A second manager with the same save name reads the file on its own, so the 600 is proven to
    // be on disk while the live user stays untouched.
    CUserDataManager reloaded;
    reloaded.m_strSaveName = User()->m_strSaveName;
    reloaded.LoadUserData();
    EXPECT_EQ(reloaded.m_nCoin, 600) << "saved";
    EXPECT_EQ(PopupTexts(), std::vector<std::string>{std::string("1:") + Text(38)});
    EXPECT_EQ(EffectFiles(), std::vector<std::string>{"SE_GetCoin"});
    EXPECT_FALSE(boast->isEnabled());
    for (const int tag : {CRankUpdateCBLayer::eTAG_BOAST, CRankUpdateCBLayer::eTAG_BOAST_SPRITE,
                          CRankUpdateCBLayer::eTAG_BOAST_LABEL}) {
        EXPECT_EQ(Layer()->childByTag(tag)->opacity(), 120) << "tag " << tag;
    }
    // Removing the listener with the first answer is what makes the reward a single one: the
    // repeated message below has nobody to credit it.
    EXPECT_EQ(Hub()->GetSocialDelegate(eSOCIAL_DELEGATE_KEY_SHARE), nullptr) << "the answer ended the wait";

    // A repeated answer finds no listener: nothing more is credited.
    Hub()->RecvSocialMessage(new CSocialMessage(eSOCIAL_MESSAGE_FEED_FRIEND));
    Step();
    EXPECT_EQ(User()->m_nCoin, 600);
}

TEST_F(RankUpScreen, AFailedCancelledOrRefusedBoastLeavesTheButtonUsable)
{
    const struct
    {
        const char* name;
        bool ok;      // the question answered OK
        int answer;   // the network's answer, 0 for none
        bool usable;  // the boast button afterwards
    } cases[] = {
        {"question cancelled", false, 0, true},
        {"post failed", true, eSOCIAL_MESSAGE_ERROR, true},
        {"post cancelled", true, eSOCIAL_MESSAGE_CANCEL, true},
        {"another result", true, eSOCIAL_MESSAGE_FEED, false},
    };
    ShowAsSocialPlayer();
    User()->m_nCoin = 500;
    engine::ControlButton* const boast = Button(CRankUpdateCBLayer::eTAG_BOAST);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one scene, so the button is enabled again here and a waiting listener is
        // removed at the end. Otherwise one case would decide the outcome of the next.
        boast->setEnabled(true);
        TapButton(boast);
        TapPopupButton(c.ok);
        Step();
        // A cancelled question sends no post, so no answer is delivered for it.
        if (c.answer != 0) {
            Hub()->RecvSocialMessage(new CSocialMessage(c.answer));
            Step();
        }
        EXPECT_EQ(boast->isEnabled(), c.usable);
        EXPECT_EQ(User()->m_nCoin, 500);
        EXPECT_EQ(PopupTexts(), std::vector<std::string>{}) << "no notice";
        Hub()->RemoveSocialDelegate(eSOCIAL_DELEGATE_KEY_SHARE);
    }
}

TEST_F(RankUpScreen, BoastingToSomeoneWhoIsNoLongerAPlayingFriendDoesNothing)
{
    ShowAsSocialPlayer();
    // The friends are cleared after the view was shown, so the row still names Ann while the
    // lookup at the tap no longer finds her. The tap then ends before the question, the event and
    // the disabling of the button.
    User()->ResetFriendInfo();
    engine::ControlButton* const boast = Button(CRankUpdateCBLayer::eTAG_BOAST);

    TapButton(boast);

    EXPECT_TRUE(boast->isEnabled());
    EXPECT_EQ(PopupTexts(), std::vector<std::string>{});
    EXPECT_EQ(Events(), std::vector<std::string>{});
}

// The share listener belongs to the hub; the layer removes it when it leaves the running scene, so an
// answer that comes after the menu has replaced the play scene reaches nobody.
TEST_F(RankUpScreen, AnAnswerAfterTheSceneChangedIsDropped)
{
    ShowAsSocialPlayer();
    User()->m_nCoin = 500;
    TapButton(Button(CRankUpdateCBLayer::eTAG_BOAST));
    TapPopupButton(true);
    Step();
    // Shows that the boast is really waiting. Without this check, the null after the scene change
    // would prove nothing.
    ASSERT_NE(Hub()->GetSocialDelegate(eSOCIAL_DELEGATE_KEY_SHARE), nullptr);

    EnterScene(CSceneManager::eSCENE_ID_MENU);
    EXPECT_EQ(Hub()->GetSocialDelegate(eSOCIAL_DELEGATE_KEY_SHARE), nullptr);
    // Drops the sounds of entering the menu, so that a coin sound from the late answer would stand
    // out.
    ClearSounds();
    Hub()->RecvSocialMessage(new CSocialMessage(eSOCIAL_MESSAGE_FEED_FRIEND));
    Step(2);

    EXPECT_EQ(User()->m_nCoin, 500);
    EXPECT_EQ(EffectFiles(), std::vector<std::string>{});
}

}  // namespace
