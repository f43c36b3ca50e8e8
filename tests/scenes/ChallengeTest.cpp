// The challenge window of the play layers, built at load from small ranking fixtures: who is challenged,
// which rows show whom and where the mark stands, how the opponent bar follows the score, and the
// window's start protocol through touches. Blitz (mode 2, item week bests) unless said otherwise.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Engine/graphics/Sprite.h"
#include "Engine/graphics/Texture.h"
#include "Engine/scenefile/AnimationManager.h"
#include "Engine/text/TextLabel.h"
#include "Engine/widgets/ControlButton.h"
#include "Framework/CSingleton.h"
#include "Framework/CSpriteManager.h"
#include "Framework/CTextManager.h"
#include "Framework/UTIL.h"
#include "Scenes/PlayScene/CChallengeCBNode.h"
#include "Scenes/PlayScene/PauseLayer/CPauseCBLayer.h"
#include "Services/CSocialDefalutMessage.h"
#include "Services/CSocialManager.h"
#include "Services/CUserDataManager.h"
#include "engine/GraphicsTestSupport.h"
#include "scenes/support/PlayScreenTest.h"

namespace {

using screens_test::kBlitz;
using screens_test::kBomb;
using screens_test::PlayMode;
using Tag = CChallengeCBNode::eTAG;

// Each test writes its player and friends into the user and social singletons with Guest or Social
// before Enter loads the play screen, because the window picks its opponents at load. The checks
// then walk child tags from the challenge node: 1 is the window with its rows 1 to 4, 2 the
// opponent bar.
class ChallengeTest : public screens_test::PlayScreenTest
{
protected:
    static CUserDataManager* Users() { return CSingleton<CUserDataManager>::GetSingleton(); }
    static std::string Text(const int id) { return CSingleton<CTextManager>::GetSingleton()->GetText(id); }

    static void Guest(const int blitzBest)
    {
        CSingleton<CSocialManager>::GetSingleton()->m_nSocialType = eSOCIAL_TYPE_GUEST;
        Users()->m_MyInfo.nItemBestScore = blitzBest;
    }

    // A social player with this week best and all-time best, and friends with these week bests ("F0",
    // "F1", ...; server ids "800", "801", ...).
    static void Social(const int myWeek, const int myBest, const std::vector<int>& friendWeeks)
    {
        CSingleton<CSocialManager>::GetSingleton()->m_nSocialType = eSOCIAL_TYPE_FACEBOOK;
        CUserDataManager::stUserInfo& me = Users()->m_MyInfo;
        me.strDBID = "700";
        me.strFBID = "fb_me";
        me.strName = "Me";
        // The week best decides who stands above the player; the all-time best becomes the target
        // when nobody does. Tests therefore pass different values for the two.
        me.nItemWeekBestScore = myWeek;
        me.nItemBestScore = myBest;
        for (std::size_t i = 0; i < friendWeeks.size(); ++i) {
            CUserDataManager::stUserInfo info;
            info.strFBID = "fb_" + std::to_string(i);
            info.strName = "F" + std::to_string(i);
            info.nItemWeekBestScore = friendWeeks[i];
            Users()->AddPlayFriendInfo(info);
            // The record is added without a server id, which is then written into the stored copy
            // found by its network id. F0 answers to "800", F1 to "801".
            Users()->GetPlayFriendInfoAtFBID(info.strFBID)->strDBID = std::to_string(800 + i);
        }
    }

    CChallengeCBNode* Enter(const PlayMode& mode = kBlitz)
    {
        // ASSERT_NE cannot stand in a function that returns a value, so a failed load is recorded
        // and the test goes on. A caller that cannot work with a null node asserts the result
        // itself.
        EXPECT_NE(EnterPlayAtChallenge(mode), nullptr);
        return Challenge();
    }

    engine::Node* At(const std::vector<int>& path) const
    {
        engine::Node* node = Challenge();
        // A missing child makes node null and the remaining tags keep it null, so a wrong path
        // ends in null instead of a crash. An empty path gives the challenge node itself.
        for (const int tag : path) {
            node = node != nullptr ? node->childByTag(tag) : nullptr;
        }
        return node;
    }
    std::string LabelAt(const std::vector<int>& path) const
    {
        engine::TextLabel* const label = engine::TextLabel::fromNode(At(path));
        return label != nullptr ? label->string() : "<none>";
    }
    // A missing node counts as hidden, so EXPECT_FALSE(Shown(...)) also passes on a mistyped path.
    bool Shown(const std::vector<int>& path) const { return At(path) != nullptr && At(path)->isVisible(); }
    // The scale is score / target * 3.2, with 3.2 as the full bar. The node is used without a null
    // check, so the challenge has to be entered first.
    float Gauge() const { return At({Tag::eTAG_BAR, Tag::eTAG_BAR_GAUGE})->scaleX(); }
    const engine::SpriteFrame* GaugeFrame() const
    {
        return dynamic_cast<engine::Sprite*>(At({Tag::eTAG_BAR, Tag::eTAG_BAR_GAUGE}))->displayFrame();
    }
    static const engine::SpriteFrame* Frame(const int id)
    {
        return CSingleton<CSpriteManager>::GetSingleton()->GetSpriteFrame(id);
    }
};

TEST_F(ChallengeTest, AGuestWithoutABestChallengesTwentyThousand)
{
    Guest(-1);
    CChallengeCBNode* const challenge = Enter();
    ASSERT_NE(challenge, nullptr);
    EXPECT_TRUE(challenge->IsActive());
    EXPECT_FLOAT_EQ(challenge->GetTarget(), 20000.0f);
    EXPECT_EQ(challenge->GetNextOpponent(), -1);
    EXPECT_FLOAT_EQ(At({1, Tag::eTAG_WINDOW_TITLE})->position().y, 259.0f);
    EXPECT_NE(LabelAt({1, Tag::eTAG_WINDOW_TITLE}).find("20,000"), std::string::npos);
    EXPECT_EQ(LabelAt({2, Tag::eTAG_BAR_NAME}), "20,000");
    // The score label counts the points still missing, so at score 0 it equals the whole target.
    EXPECT_EQ(LabelAt({2, Tag::eTAG_BAR_SCORE}), "20,000");
    for (int row = 1; row <= 4; ++row) {
        EXPECT_FALSE(Shown({1, row})) << row;
    }
    EXPECT_FALSE(Shown({1, Tag::eTAG_WINDOW_CAPTION}));
    EXPECT_TRUE(Play()->HasChallengeTarget());
}

TEST_F(ChallengeTest, AGuestWithABlitzBestChallengesIt)
{
    Guest(5000);
    CChallengeCBNode* const challenge = Enter();
    EXPECT_FLOAT_EQ(challenge->GetTarget(), 5000.0f);
    EXPECT_EQ(LabelAt({1, Tag::eTAG_WINDOW_TITLE}), Text(107));
    EXPECT_TRUE(Shown({1, 1}));
    EXPECT_FALSE(Shown({1, 2}));
    EXPECT_EQ(At({1, 1, Tag::eTAG_ROW_BACK})->color(), (engine::Color3{177, 95, 255}));
    EXPECT_FALSE(Shown({1, 1, Tag::eTAG_ROW_RANK})) << "the own best shows no rank";
    EXPECT_EQ(LabelAt({1, 1, Tag::eTAG_ROW_SCORE}), "5,000");
    EXPECT_EQ(LabelAt({2, Tag::eTAG_BAR_SCORE}), "5,000");
    EXPECT_NE(At({2, Tag::eTAG_BAR_PHOTO, 1}), nullptr) << "the guest's placeholder photo";
}

TEST_F(ChallengeTest, ASocialPlayerOnTopChallengesTheOwnBest)
{
    // The week best of 500 tops 100 and 50, so no friend is left to chase. The target is the
    // all-time best of 30,000, not the 500.
    Social(500, 30000, {100, 50});
    CChallengeCBNode* const challenge = Enter();
    EXPECT_FLOAT_EQ(challenge->GetTarget(), 30000.0f);
    EXPECT_EQ(LabelAt({1, Tag::eTAG_WINDOW_TITLE}), Text(107));
    EXPECT_EQ(LabelAt({1, 1, Tag::eTAG_ROW_NAME}), "Me");
}

TEST_F(ChallengeTest, ASocialPlayerOnTopWithoutABestChallengesTwentyThousand)
{
    // The week best of 500 does not stand in for the missing all-time best; the target falls back
    // to 20,000.
    Social(500, -1, {100});
    CChallengeCBNode* const challenge = Enter();
    EXPECT_FLOAT_EQ(challenge->GetTarget(), 20000.0f);
    EXPECT_FLOAT_EQ(At({1, Tag::eTAG_WINDOW_TITLE})->position().y, 259.0f);
}

TEST_F(ChallengeTest, OneFriendAboveFillsTwoRowsAndIsMarked)
{
    // F0's 500 is above the week's 100, and that decides: the all-time best of 2,000 is higher but
    // is not compared.
    Social(100, 2000, {500});
    CChallengeCBNode* const challenge = Enter();
    EXPECT_FLOAT_EQ(challenge->GetTarget(), 500.0f);
    EXPECT_EQ(LabelAt({1, Tag::eTAG_WINDOW_TITLE}), Text(106));
    EXPECT_TRUE(Shown({1, Tag::eTAG_WINDOW_CAPTION}));
    EXPECT_EQ(LabelAt({1, Tag::eTAG_WINDOW_CAPTION}), Text(112));
    EXPECT_TRUE(Shown({1, 1}));
    EXPECT_TRUE(Shown({1, 2}));
    EXPECT_FALSE(Shown({1, 3}));
    EXPECT_FALSE(Shown({1, 4}));
    EXPECT_EQ(LabelAt({1, 1, Tag::eTAG_ROW_NAME}), "F0");
    EXPECT_EQ(LabelAt({1, 1, Tag::eTAG_ROW_SCORE}), "500");
    EXPECT_EQ(LabelAt({1, 1, Tag::eTAG_ROW_RANK}), "1");
    EXPECT_EQ(LabelAt({1, 2, Tag::eTAG_ROW_NAME}), "Me");
    EXPECT_EQ(At({1, 1, Tag::eTAG_ROW_BACK})->color(), (engine::Color3{217, 241, 255}));
    EXPECT_EQ(At({1, 2, Tag::eTAG_ROW_BACK})->color(), (engine::Color3{177, 95, 255}));
    EXPECT_TRUE(Shown({1, 1, Tag::eTAG_ROW_MARK}));
    EXPECT_FALSE(Shown({1, 2, Tag::eTAG_ROW_MARK}));
    EXPECT_TRUE(Shown({1, Tag::eTAG_WINDOW_MARK}));
    EXPECT_EQ(At({1, Tag::eTAG_WINDOW_MARK})->position(), At({1, 1})->position() + engine::Point(216, 17));
    EXPECT_EQ(LabelAt({2, Tag::eTAG_BAR_NAME}), "F0 : 500");
}

TEST_F(ChallengeTest, FiveFriendsAboveShowTheSignAndTheThreeRowsAroundThePlayer)
{
    // The player is sixth of six. Row 1 gives its place to the sign for the ranks left out, and
    // rows 2 to 4 hold ranks 4 to 6. The target is the nearest one above, F4 with 200, not the
    // leader with 600.
    Social(100, 2000, {600, 500, 400, 300, 200});
    CChallengeCBNode* const challenge = Enter();
    EXPECT_FLOAT_EQ(challenge->GetTarget(), 200.0f);
    EXPECT_TRUE(Shown({1, 1}));
    EXPECT_TRUE(Shown({1, 1, Tag::eTAG_ROW_MORE}));
    // Row 1 itself stays visible to carry the sign, so its usual parts have to be hidden one by
    // one.
    for (int part = 1; part <= 5; ++part) {
        EXPECT_FALSE(Shown({1, 1, part})) << part;
    }
    EXPECT_EQ(LabelAt({1, 2, Tag::eTAG_ROW_NAME}), "F3");
    EXPECT_EQ(LabelAt({1, 3, Tag::eTAG_ROW_NAME}), "F4");
    EXPECT_EQ(LabelAt({1, 4, Tag::eTAG_ROW_NAME}), "Me");
    EXPECT_EQ(At({1, 2, Tag::eTAG_ROW_BACK})->color(), (engine::Color3{166, 219, 255}));
    EXPECT_TRUE(Shown({1, 3, Tag::eTAG_ROW_MARK}));
    EXPECT_EQ(At({1, Tag::eTAG_WINDOW_MARK})->position(), At({1, 3})->position() + engine::Point(216, 17));
}

// Rows are filled by server id: a friend above without one ("0") gets no row, the other rows stay where
// they stand, and the mark goes only to a shown row. The opponent is the nearest friend with a record.
struct stServerIdCase
{
    const char* name;
    const char* withoutId;        // the friend whose server id is "0"
    std::vector<bool> rowsShown;  // rows 1 to 4
    int markedRow;                // 0: no mark
    float target;
};

class ChallengeRowsTest : public ChallengeTest, public ::testing::WithParamInterface<stServerIdCase>
{
};

TEST_P(ChallengeRowsTest, AFriendWithoutAServerIdGetsNoRow)
{
    const stServerIdCase& c = GetParam();
    Social(100, 2000, {600, 500});
    Users()->GetPlayFriendInfoAtFBID(c.withoutId)->strDBID = "0";
    CChallengeCBNode* const challenge = Enter();
    ASSERT_NE(challenge, nullptr);
    for (int row = 1; row <= 4; ++row) {
        EXPECT_EQ(Shown({1, row}), c.rowsShown[static_cast<std::size_t>(row - 1)]) << "row " << row;
    }
    if (c.rowsShown[0]) {
        EXPECT_EQ(LabelAt({1, 1, Tag::eTAG_ROW_NAME}), "F0");
    }
    if (c.rowsShown[1]) {
        EXPECT_EQ(LabelAt({1, 2, Tag::eTAG_ROW_NAME}), "F1");
    }
    EXPECT_EQ(LabelAt({1, 3, Tag::eTAG_ROW_NAME}), "Me");
    EXPECT_EQ(Shown({1, Tag::eTAG_WINDOW_MARK}), c.markedRow != 0);
    for (int row = 1; row <= 3; ++row) {
        EXPECT_EQ(Shown({1, row, Tag::eTAG_ROW_MARK}), row == c.markedRow) << "row " << row;
    }
    EXPECT_FLOAT_EQ(challenge->GetTarget(), c.target);
}

INSTANTIATE_TEST_SUITE_P(
    Friends, ChallengeRowsTest,
    ::testing::Values(stServerIdCase{"TheTopFriend", "fb_0", {false, true, true, false}, 2, 500.0f},
                      stServerIdCase{"TheFriendJustAbove", "fb_1", {true, false, true, false}, 0, 600.0f}),
    [](const ::testing::TestParamInfo<stServerIdCase>& info) { return std::string(info.param.name); });

// An equal score does not beat the target, one point more does; every beaten opponent brings the next
// one above with the next gauge frame (59, 60, 61, 59, ...), the flash with sound 11 and
// "ChallengeSucceed"; a passed opponent is skipped at once; after the last one the bar stays full with 0
// missing and further scores change nothing.
TEST_F(ChallengeTest, TheBarFollowsTheScoreThroughEveryOpponent)
{
    // Without a week score the player stands below all six friends, so the chase starts at F5 with
    // 100 and climbs towards F0 with 900.
    Social(-1, 2000, {900, 500, 400, 300, 200, 100});
    CChallengeCBNode* const challenge = Enter();
    ASSERT_TRUE(StepUntilStarted());
    // The gauge starts on the last frame of the cycle, so the first beaten opponent wraps it to
    // 59.
    EXPECT_EQ(GaugeFrame(), Frame(61));
    challenge->UpdateScoreGageAndLabel(100);
    EXPECT_FLOAT_EQ(challenge->GetTarget(), 100.0f);
    // 100 / 100 * 3.2 fills the bar while the target still stands: a full gauge alone does not
    // mean a beaten opponent.
    EXPECT_FLOAT_EQ(Gauge(), 3.2f);
    EXPECT_EQ(LabelAt({2, Tag::eTAG_BAR_SCORE}), "0");

    ClearSounds();
    challenge->UpdateScoreGageAndLabel(101);
    EXPECT_FLOAT_EQ(challenge->GetTarget(), 200.0f);
    EXPECT_EQ(GaugeFrame(), Frame(59));
    EXPECT_FLOAT_EQ(Gauge(), 101.0f / 200.0f * 3.2f);
    EXPECT_EQ(LabelAt({2, Tag::eTAG_BAR_SCORE}), "99");
    EXPECT_EQ(LabelAt({2, Tag::eTAG_BAR_NAME}), "F4 : 200");
    EXPECT_EQ(Play()->GetAnimationManager()->runningSequenceName(), "ChallengeSucceed");
    // The sound is read after one more frame, while target, labels and animation are checked right
    // after the call.
    Step();
    const std::vector<int> played = PlayedEffects();
    EXPECT_NE(std::find(played.begin(), played.end(), 11), played.end());

    challenge->UpdateScoreGageAndLabel(201);
    EXPECT_EQ(GaugeFrame(), Frame(60));
    challenge->UpdateScoreGageAndLabel(301);
    EXPECT_EQ(GaugeFrame(), Frame(61));
    // 450 beats 400; 500 stays above.
    challenge->UpdateScoreGageAndLabel(450);
    EXPECT_FLOAT_EQ(challenge->GetTarget(), 500.0f);
    EXPECT_EQ(GaugeFrame(), Frame(59));
    // 950 passes 500, and 900 is skipped at once: nobody is left.
    challenge->UpdateScoreGageAndLabel(950);
    EXPECT_FALSE(challenge->IsActive());
    EXPECT_FLOAT_EQ(Gauge(), 3.2f);
    EXPECT_EQ(LabelAt({2, Tag::eTAG_BAR_SCORE}), "0");
    challenge->UpdateScoreGageAndLabel(5000);
    EXPECT_FLOAT_EQ(Gauge(), 3.2f);
    EXPECT_EQ(LabelAt({2, Tag::eTAG_BAR_SCORE}), "0");
}

TEST_F(ChallengeTest, APassedOpponentIsSkipped)
{
    Social(-1, 2000, {500, 150, 100});
    CChallengeCBNode* const challenge = Enter();
    // 200 beats the target 100 and lies above 150 as well, so one call goes straight to 500. The
    // frame moves from 61 to 59; a step for each passed opponent would end on 60.
    challenge->UpdateScoreGageAndLabel(200);
    EXPECT_FLOAT_EQ(challenge->GetTarget(), 500.0f);
    EXPECT_EQ(GaugeFrame(), Frame(59)) << "one frame step for the new opponent";
}

// Friends above without a score this week cannot be beaten: the own challenge, with a finite gauge.
TEST_F(ChallengeTest, NoBeatableOpponentGivesTheOwnChallenge)
{
    // The zeros rank above the player's -1, but as targets they would make the gauge divide by
    // zero. They are passed over, and without an own best the target is 20,000.
    Social(-1, -1, {0, 0});
    CChallengeCBNode* const challenge = Enter();
    EXPECT_TRUE(challenge->IsActive());
    EXPECT_FLOAT_EQ(challenge->GetTarget(), 20000.0f);
    for (int row = 1; row <= 4; ++row) {
        EXPECT_FALSE(Shown({1, row})) << row;
    }
    challenge->UpdateScoreGageAndLabel(100);
    EXPECT_FLOAT_EQ(Gauge(), 100.0f / 20000.0f * 3.2f);
}

// A friend query ending during play can delete a friend record: its id then counts as no opponent.
TEST_F(ChallengeTest, AFriendRemovedDuringTheGameIsSkipped)
{
    Social(-1, 2000, {300, 100});
    CChallengeCBNode* const challenge = Enter();
    EXPECT_FLOAT_EQ(challenge->GetTarget(), 100.0f);
    // F0 is next in line after F1. Once its id is "0" and the friend data is refreshed, looking up
    // "800" finds nobody.
    Users()->GetPlayFriendInfoAtFBID("fb_0")->strDBID = "0";
    Users()->UpdateUserPlayFriendData();
    ASSERT_EQ(Users()->GetPlayFriendInfoAtDBID("800"), nullptr);
    // 150 beats F1's 100. F0 with 300 would follow, but its id leads nowhere, so the challenge
    // ends with a full bar.
    challenge->UpdateScoreGageAndLabel(150);
    EXPECT_FALSE(challenge->IsActive());
    EXPECT_FLOAT_EQ(Gauge(), 3.2f);
}

// A social player without a back-end gets no photo texture: no sprite is added, and none is left over.
TEST_F(ChallengeTest, AMissingPhotoAddsNoSprite)
{
    Social(100, 2000, {500});
    CChallengeCBNode* const challenge = Enter();
    EXPECT_EQ(At({2, Tag::eTAG_BAR_PHOTO, 1}), nullptr);
    EXPECT_EQ(At({1, 1, Tag::eTAG_ROW_PHOTO}), nullptr);
    // Asks for the photo again by hand; the child count also catches a sprite under another tag
    // than 1.
    challenge->CreatePhoto("fb_0", false);
    EXPECT_EQ(At({2, Tag::eTAG_BAR_PHOTO})->childCount(), 0u);
}

// With the network back-end, a friend whose photo file is missing gets a texture without pixels: neither
// its row nor the bar gets a sprite for it, while the friend whose file is there gets one in its row and,
// once it is the opponent, in the bar.
TEST_F(ChallengeTest, AnEmptyPhotoTextureAddsNoSpriteWhereARealPhotoDoes)
{
    CSocialManager* const hub = CSingleton<CSocialManager>::GetSingleton();
    hub->SendSocialMessage(new CSocialDefalutMessage(eSOCIAL_MESSAGE_LOGIN, "", "", eSOCIAL_TYPE_FACEBOOK));
    Step();
    Social(100, 2000, {600, 500});
    graphics_test::writePng(SavePath("fb_0.png").string(), 2, 2, graphics_test::solid(2, 2, {1, 2, 3, 255}));
    engine::Texture* const empty = hub->GetPhotoTexture("fb_1");
    ASSERT_NE(empty, nullptr) << "the back-end answers with a texture";
    ASSERT_TRUE(empty->isEmpty());

    CChallengeCBNode* const challenge = Enter();
    ASSERT_NE(challenge, nullptr);
    EXPECT_EQ(challenge->GetPhotoID(), "fb_1") << "the opponent is the friend just above";
    EXPECT_EQ(At({Tag::eTAG_BAR, Tag::eTAG_BAR_PHOTO})->childCount(), 0u);
    EXPECT_EQ(At({1, 2, Tag::eTAG_ROW_PHOTO}), nullptr);
    EXPECT_EQ(At({1, 3, Tag::eTAG_ROW_PHOTO}), nullptr) << "the player's own file is missing too";
    const auto* const rowPhoto = dynamic_cast<engine::Sprite*>(At({1, 1, Tag::eTAG_ROW_PHOTO}));
    ASSERT_NE(rowPhoto, nullptr);
    EXPECT_FALSE(rowPhoto->texture()->isEmpty());

    challenge->UpdateScoreGageAndLabel(501);  // F1 beaten: F0 is the opponent
    EXPECT_EQ(challenge->GetPhotoID(), "fb_0");
    const auto* const barPhoto =
        dynamic_cast<engine::Sprite*>(At({Tag::eTAG_BAR, Tag::eTAG_BAR_PHOTO, Tag::eTAG_LABEL_CHILD}));
    ASSERT_NE(barPhoto, nullptr);
    EXPECT_EQ(barPhoto->texture()->widthPx(), 2);
}

// WithParamInterface adds just the parameter, because ChallengeTest already derives from the gtest
// Test class and TestWithParam would bring in a second one.
class ChallengeStartTest : public ChallengeTest, public ::testing::WithParamInterface<PlayMode>
{
};

// The window is up at z-order 300 with OK on; OK hides it (z-order 50, OK off) and runs the start.
TEST_P(ChallengeStartTest, OKHidesTheWindowAndStartsTheGame)
{
    Guest(-1);
    CChallengeCBNode* const challenge = Enter(GetParam());
    ASSERT_NE(challenge, nullptr);
    EXPECT_EQ(challenge->zOrder(), 300);
    EXPECT_TRUE(ChallengeOK()->isEnabled());
    EXPECT_TRUE(Shown({1}));
    EXPECT_TRUE(Shown({3}));
    EXPECT_EQ(Play()->GetAnimationManager()->runningSequenceName(), "Challenge");
    EXPECT_TRUE(Play()->m_bPause);
    Step(60);
    EXPECT_FALSE(Play()->m_bStartAnimation) << "the window waits for OK";

    PressChallengeOK();
    EXPECT_EQ(challenge->zOrder(), 50);
    EXPECT_FALSE(ChallengeOK()->isEnabled());
    EXPECT_FALSE(Shown({1}));
    EXPECT_FALSE(Shown({3}));
    EXPECT_TRUE(Shown({2}));
    EXPECT_TRUE(Play()->m_bStartAnimation);
    EXPECT_EQ(Play()->GetAnimationManager()->runningSequenceName(), "GameStart");
    ASSERT_TRUE(StepUntilStarted());
}

// Buttons take touches ahead of layers: OK pressed through the pause popup does nothing.
TEST_P(ChallengeStartTest, OKUnderThePausePopupDoesNothing)
{
    Guest(-1);
    ASSERT_NE(Enter(GetParam()), nullptr);
    // Leaving the app and coming back puts the pause popup over the challenge window, which still
    // waits for OK.
    GoToBackground();
    ComeBack();
    ASSERT_TRUE(Pause()->m_bEnable);
    PressChallengeOK();
    EXPECT_FALSE(Play()->m_bStartAnimation);
    EXPECT_TRUE(Play()->m_bPause);
    TapButton(Pause()->m_pContinueCtrlBt);
    EXPECT_FALSE(Pause()->m_bEnable);
    // The same press works once the popup is gone, so the blocked one neither started the game nor
    // used up the button.
    PressChallengeOK();
    EXPECT_TRUE(Play()->m_bStartAnimation);
}

INSTANTIATE_TEST_SUITE_P(Modes, ChallengeStartTest, ::testing::Values(kBlitz, kBomb),
                         [](const ::testing::TestParamInfo<PlayMode>& info) {
                             // gtest appends this to the test's name, so each mode's name has to
                             // be unique and made of letters, digits and underscores.
                             return std::string(info.param.name);
                         });

}  // namespace
