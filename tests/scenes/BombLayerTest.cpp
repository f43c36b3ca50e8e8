// The Bomb play layer in its running scene: the new-block colours and the item slots from the equip
// slots, the cool-downs across a pause, the multiplier, the bomb-score labels and their pool, the end by
// no moves, and the explosion chain that keeps input and slots off.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "Board/CBlock.h"
#include "Board/CPlayBoard.h"
#include "Board/CPlayBoardRule.h"
#include "Engine/graphics/ProgressTimer.h"
#include "Engine/graphics/Sprite.h"
#include "Engine/scenefile/AnimationManager.h"
#include "Engine/text/BitmapFontLabel.h"
#include "Engine/widgets/ControlButton.h"
#include "Framework/CSceneManager.h"
#include "Framework/CSingleton.h"
#include "Scenes/PlayScene/PauseLayer/CPauseCBLayer.h"
#include "Services/CUserDataManager.h"
#include "scenes/support/PlayScreenTest.h"

namespace {

using screens_test::kBomb;

class BombLayerTest : public screens_test::PlayScreenTest
{
protected:
    CPlayBombCBLayer* Bomb() const { return dynamic_cast<CPlayBombCBLayer*>(Play()); }
    static void Equip(const std::array<int, 3>& items)
    {
        CSingleton<CUserDataManager>::GetSingleton()->m_arrEquipSlot = items;
    }
    int Count(const int effect) const
    {
        const std::vector<int> played = PlayedEffects();
        return static_cast<int>(std::count(played.begin(), played.end(), effect));
    }
    CPlayBombCBLayer::stBombItemInfo& Slot(const int i) const
    {
        return *Bomb()->GetItemSlots()[static_cast<std::size_t>(i)];
    }
    engine::BitmapFontLabel* Multiple() const
    {
        return dynamic_cast<engine::BitmapFontLabel*>(Bomb()->childByTag(CPlayBombCBLayer::kMultipleTag));
    }
    void EnterAndStart()
    {
        ASSERT_NE(EnterPlay(kBomb), nullptr);
        ASSERT_NE(Bomb(), nullptr);
        ASSERT_TRUE(StepUntilStarted());
        Step(120);
    }
};

struct ColourCase
{
    const char* name;
    std::array<int, 3> equipped;
    std::vector<int> colours;
};

class BombColourTest : public BombLayerTest, public ::testing::WithParamInterface<ColourCase>
{
};

TEST_P(BombColourTest, NewBlocksTakeTheColoursTheItemsLeave)
{
    Equip(GetParam().equipped);
    ASSERT_NE(EnterPlay(kBomb), nullptr);
    EXPECT_EQ(Bomb()->GetNewBlockColours(), GetParam().colours);
    EXPECT_EQ(Board()->m_stTemplateConfig.nColorCount, 2);
}

INSTANTIATE_TEST_SUITE_P(Equipped, BombColourTest,
                         ::testing::Values(ColourCase{"None", {0, 0, 0}, {1, 2, 3, 4, 5}},
                                           ColourCase{"Eight", {8, 0, 0}, {1, 3, 4, 5}},
                                           ColourCase{"Nine", {0, 9, 0}, {1, 2, 4, 5}},
                                           ColourCase{"EightAndNine", {8, 0, 9}, {1, 4, 5}},
                                           ColourCase{"EightTwice", {8, 8, 0}, {1, 3, 4, 5}},
                                           ColourCase{"AnIdWithoutRecord", {42, 0, 0}, {1, 2, 3, 4, 5}}),
                         [](const ::testing::TestParamInfo<ColourCase>& info) {
                             return std::string(info.param.name);
                         });

// Items fill the buttons in order: one item in the third equip slot lands on button 11; the empty buttons
// do nothing when pressed.
TEST_F(BombLayerTest, ItemsFillTheButtonsInOrderAndEmptyOnesDoNothing)
{
    Equip({0, 0, 8});
    EnterAndStart();
    EXPECT_TRUE(Slot(0).pIcon->isVisible());
    EXPECT_EQ(Slot(0).nItemID, 8);
    EXPECT_TRUE(Slot(0).bReady);
    EXPECT_FLOAT_EQ(Slot(0).fCoolTime, 20.0f);
    EXPECT_FALSE(Slot(1).pIcon->isVisible());
    EXPECT_FALSE(Slot(2).pIcon->isVisible());
    ClearSounds();
    TapButton(Slot(1).pButton);
    TapButton(Slot(2).pButton);
    EXPECT_EQ(Count(25), 0);
    EXPECT_EQ(Slot(1).pTimer->percentage(), 0.0f);
    EXPECT_TRUE(Slot(0).bReady);
}

TEST(BombCoolTimes, ByItemId)
{
    const std::vector<std::pair<int, float>> table = {{3, 30.0f}, {6, 15.0f}, {8, 20.0f}, {10, 30.0f},
                                                      {9, 10.0f}, {1, 10.0f}, {42, 10.0f}};
    for (const auto& [id, seconds] : table) {
        EXPECT_FLOAT_EQ(CPlayBombCBLayer::CoolTimeOfItem(id), seconds) << id;
    }
}

// A pressed item cools down from 99.9 percent over its time; a pause freezes it and Continue resumes it
// where it stopped; at its end the slot is ready again.
TEST_F(BombLayerTest, ACoolDownStandsStillUnderThePause)
{
    Equip({8, 0, 0});
    EnterAndStart();
    ClearSounds();
    TapButton(Slot(0).pButton);
    EXPECT_EQ(Count(25), 1);
    EXPECT_FALSE(Slot(0).bReady);
    EXPECT_FALSE(Slot(0).pButton->isEnabled());
    Step(60);
    const float running = Slot(0).pTimer->percentage();
    EXPECT_NEAR(running, 99.9f * (1.0f - 1.0f / 20.0f), 0.2f);

    BackKey();
    ASSERT_TRUE(Pause()->m_bEnable);
    Step(300);
    EXPECT_EQ(Slot(0).pTimer->percentage(), running);
    TapButton(Pause()->m_pContinueCtrlBt);
    Step(60);
    EXPECT_NEAR(Slot(0).pTimer->percentage(), 99.9f * (1.0f - 2.0f / 20.0f), 0.2f);
    EXPECT_FALSE(Slot(0).pButton->isEnabled());
    Step(19 * 60);
    EXPECT_TRUE(Slot(0).bReady);
    EXPECT_TRUE(Slot(0).pButton->isEnabled());
    // A second press while cooling is ignored.
    TapButton(Slot(0).pButton);
    ClearSounds();
    TapButton(Slot(0).pButton);
    EXPECT_EQ(Count(25), 0);
}

struct MultipleCase
{
    int multiple;
    const char* font;
};

TEST_F(BombLayerTest, TheMultiplierShowsFromTwoInItsColourFontAndSoundsAfterAFifthOfASecond)
{
    EnterAndStart();
    Bomb()->UpdateMultiple(1);
    EXPECT_FALSE(Multiple()->isVisible());
    for (const MultipleCase c : {MultipleCase{2, "Font_Godo_F1.fnt"}, MultipleCase{3, "Font_Godo_F2.fnt"},
                                 MultipleCase{4, "Font_Godo_F3.fnt"}, MultipleCase{7, "Font_Godo_F3.fnt"}}) {
        ClearSounds();
        Bomb()->UpdateMultiple(c.multiple);
        EXPECT_TRUE(Multiple()->isVisible());
        EXPECT_EQ(Multiple()->fontFile(), c.font);
        EXPECT_EQ(Multiple()->string(), "x" + std::to_string(c.multiple));
        EXPECT_EQ(Multiple()->opacity(), 255);
        EXPECT_EQ(Multiple()->scale(), 0.0f);
        Step(FramesUntilAbove(0.2f) - 2);
        EXPECT_EQ(Count(5), 0) << c.multiple;
        Step(3);
        EXPECT_EQ(Count(5), 1) << c.multiple;
        Step(60);
    }
}

TEST_F(BombLayerTest, BombLabelsTakeTheColourAndScaleOfTheirCount)
{
    EnterAndStart();
    const struct
    {
        int count;
        engine::Color3 colour;
        float scale;
    } table[] = {{1, {166, 166, 166}, 0.4f}, {2, {255, 255, 255}, 0.5f}, {3, {255, 255, 0}, 0.6f},
                 {4, {0, 255, 0}, 0.7f},     {5, {255, 0, 255}, 0.8f},   {7, {255, 0, 255}, 0.8f}};
    for (const auto& row : table) {
        Bomb()->RemoveBomb({100, 200}, 1234, row.count);
        const auto& pool = Bomb()->GetRemoveLabels();
        const auto used = std::find_if(pool.begin(), pool.end(), [](const auto& info) { return info->bUse; });
        ASSERT_NE(used, pool.end());
        engine::BitmapFontLabel* const label = (*used)->pLabel;
        EXPECT_EQ(label->string(), "1234");
        EXPECT_EQ(label->color(), row.colour) << row.count;
        EXPECT_EQ(label->scale(), 0.0f);
        Step(FramesUntilAbove(0.4f) + 1);  // the wait and the growth
        EXPECT_FLOAT_EQ(label->scale(), row.scale) << row.count;
        Step(60);
        EXPECT_FALSE((*used)->bUse);
        EXPECT_FALSE(label->isVisible());
    }
}

// The pool grows by ten when every label is in use and is reused afterwards: no new node then.
TEST_F(BombLayerTest, TheLabelPoolGrowsByTenOnlyWhenAllAreInUse)
{
    EnterAndStart();
    const auto& pool = Bomb()->GetRemoveLabels();
    EXPECT_TRUE(pool.empty());
    for (int i = 0; i < 10; ++i) {
        Bomb()->RemoveBomb({100, 200}, 10, 1);
    }
    EXPECT_EQ(pool.size(), 10u);
    Bomb()->RemoveBomb({100, 200}, 10, 1);
    EXPECT_EQ(pool.size(), 20u);
    const std::size_t children = Bomb()->childCount();
    Step(90);
    for (int i = 0; i < 20; ++i) {
        Bomb()->RemoveBomb({100, 200}, 10, 1);
    }
    EXPECT_EQ(pool.size(), 20u);
    EXPECT_EQ(Bomb()->childCount(), children);
}

// No moves ends a Bomb game with "GameNoMoves", whose end runs the result step.
TEST_F(BombLayerTest, NoMovesEndsTheGameThroughTheResultStep)
{
    EnterAndStart();
    Play()->NoMoves();
    EXPECT_TRUE(Play()->m_bGameOver);
    EXPECT_EQ(Play()->GetAnimationManager()->runningSequenceName(), "GameNoMoves");
    const int weekBest = CSingleton<CUserDataManager>::GetSingleton()->m_MyInfo.nBombWeekBestScore;
    Step(FramesUntilAbove(1.0f) + 1);
    // The Bomb week best was applied and the scene shows its game-over view.
    EXPECT_GE(CSingleton<CUserDataManager>::GetSingleton()->m_MyInfo.nBombWeekBestScore, 0);
    EXPECT_LT(weekBest, 0);
    EXPECT_EQ(CSingleton<CSceneManager>::GetSingleton()->m_nCurSceneID, CSceneManager::eSCENE_ID_PLAY_BOMB);
    EXPECT_EQ(Scene()->m_nCurViewID, CPlayScene::eVIEW_ID_GAMEOVER);
}

// Once the explosion chain has begun, a pause and Continue leave input and slots off, and a slot press
// starts no cool-down and plays no sound 25; the pause button stays usable.
TEST_F(BombLayerTest, DuringTheExplosionChainInputAndSlotsStayOff)
{
    Equip({8, 0, 0});
    EnterAndStart();
    CBlock* bomb = nullptr;
    for (int attempt = 0; attempt < 10 && bomb == nullptr; ++attempt) {
        for (int row = 0; row < 8 && bomb == nullptr; ++row) {
            for (int column = 0; column < 7 && bomb == nullptr; ++column) {
                CBlock* const block = Board()->GetBlock(row, column);
                if (block != nullptr && block->IsBomb()) {
                    bomb = block;
                }
            }
        }
        if (bomb == nullptr) {
            ASSERT_TRUE(PlayAChain());
            Step(120);
        }
    }
    ASSERT_NE(bomb, nullptr) << "no bomb came";
    bomb->SetBombTime(0.05f);
    for (int i = 0; i < 30 && !Board()->m_pRule->IsBoardLocked(); ++i) {
        Step();
    }
    ASSERT_TRUE(Board()->m_pRule->IsBoardLocked());
    ASSERT_FALSE(Play()->m_bGameOver);
    EXPECT_FALSE(Play()->m_bInputEnable);

    BackKey();
    ASSERT_TRUE(Pause()->m_bEnable);
    TapButton(Pause()->m_pContinueCtrlBt);
    EXPECT_FALSE(Play()->m_bInputEnable);
    EXPECT_FALSE(Slot(0).pButton->isEnabled());
    EXPECT_TRUE(Play()->m_pPauseCtrlBt->isEnabled());
    ClearSounds();
    Bomb()->_btSelectItem(Slot(0).pButton, engine::ControlEvent::TouchUpInside);
    EXPECT_EQ(Count(25), 0);
    EXPECT_TRUE(Slot(0).bReady);
    EXPECT_EQ(Slot(0).pTimer->percentage(), 0.0f);
}

}  // namespace
