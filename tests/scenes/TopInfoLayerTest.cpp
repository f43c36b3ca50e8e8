#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Engine/graphics/RenderTarget.h"
#include "Engine/graphics/Sprite.h"
#include "Engine/platform/MessageBox.h"
#include "Engine/runtime/Director.h"
#include "Engine/scenefile/NodeLoaderLibrary.h"
#include "Engine/scenefile/SceneFileReader.h"
#include "Engine/text/BitmapFontLabel.h"
#include "Framework/CGameScene.h"
#include "Framework/CSceneManager.h"
#include "Framework/CSingleton.h"
#include "Framework/CSpriteManager.h"
#include "Scenes/PlayScene/CMaskNode.h"
#include "Scenes/TopInfoLayer/CTopInfoCBLayer.h"
#include "Services/CUserDataManager.h"
#include "scenes/support/ScreenTest.h"

namespace {

using screens_test::kDt;

// A scene that keeps the views it was asked to show.
class CViewScene : public CGameScene
{
public:
    void ViewLayerImpl(const int viewId) override { m_vecViews.push_back(viewId); }
    std::vector<int> m_vecViews;
};

engine::NodeLoaderLibrary* TopInfoLibrary()
{
    engine::NodeLoaderLibrary* const library = engine::NodeLoaderLibrary::createWithDefaults();
    auto* const loader = new CTopInfoCBLayerLoader();
    library->registerLoader("CTopInfoCBLayer", loader);
    loader->release();
    return library;
}

std::string Text(const engine::BitmapFontLabel* const label)
{
    return label != nullptr ? label->string() : "<none>";
}

// The frames a coin count of |delta| takes with these frame times, counted with the count's own float
// steps: the change left is cut to a whole number after each step of dt x 2|delta|.
int CoinCountFrames(const int delta, const std::vector<float>& dts)
{
    int remaining = delta < 0 ? -delta : delta;
    const float speed = 2.0f * static_cast<float>(remaining);
    int frames = 0;
    while (remaining > 0) {
        const float dt = dts[static_cast<std::size_t>(frames) % dts.size()];
        remaining = static_cast<int>(static_cast<float>(remaining) - dt * speed);
        ++frames;
    }
    return frames;
}

// The frames the experience bar takes to run `amount` levels at 0.6 levels per second.
int ExpFrames(float amount, const float dt)
{
    int frames = 0;
    while (amount > 0.0f) {
        amount -= 0.6f * dt;
        ++frames;
    }
    return frames;
}

class TopInfoLayerTest : public screens_test::ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        CUserDataManager* const user = User();
        user->m_nCoin = 12'345;
        SetLevel(7, 6'000);  // half way: level 7 starts at 24,500 and level 8 at 36,500
        CSingleton<CSpriteManager>::GetSingleton()->CreateSpriteFrames("TopInfo", false);
        m_pScene = new CViewScene();
        engine::Director::shared().runWithScene(m_pScene);
        m_pScene->release();
        CSceneManager* const scenes = CSingleton<CSceneManager>::GetSingleton();
        scenes->m_pCurScene = m_pScene;
        scenes->m_nCurSceneID = CSceneManager::eSCENE_ID_MENU;
        // After an earlier scene the new one takes over in the next frame's switch step.
        Step();
        ASSERT_EQ(engine::Director::shared().runningScene(), m_pScene);
    }

    static CUserDataManager* User() { return CSingleton<CUserDataManager>::GetSingleton(); }

    static void SetLevel(const int level, const int expAboveThreshold)
    {
        CUserDataManager* const user = User();
        user->m_MyInfo.nLevel = level;
        user->m_nExp = user->m_arrLevelExp[static_cast<std::size_t>(level)] + expAboveThreshold;
    }

    CTopInfoCBLayer* Load()
    {
        m_pBar = dynamic_cast<CTopInfoCBLayer*>(
            m_pScene->CreateNode(TopInfoLibrary(), "TopInfo.ccbi", 20, 3, false));
        EXPECT_NE(m_pBar, nullptr);
        return m_pBar;
    }

    std::string Coins() const { return Text(m_pBar->m_pCoinLabel); }
    std::string Level() const { return Text(m_pBar->m_pLevelLabel); }
    std::string Rate() const { return Text(m_pBar->m_pExpRateLabel); }
    float BarShare() const { return m_pBar->m_pExpBar->scaleX() / m_pBar->GetFullBarScale(); }

    CViewScene* m_pScene = nullptr;     // kept by the director
    CTopInfoCBLayer* m_pBar = nullptr;  // kept by the scene
};

TEST_F(TopInfoLayerTest, LoadShowsTheRecordAndTheFirstFrameBuildsTheBar)
{
    ASSERT_NE(Load(), nullptr);
    EXPECT_TRUE(engine::MessageBox::shown().empty());
    EXPECT_EQ(Coins(), "12,345");
    EXPECT_EQ(Level(), "7");
    EXPECT_FALSE(m_pBar->IsExpBarBuilt());
    for (const engine::Sprite* const sprite :
         {m_pBar->m_pExpBarBack, m_pBar->m_pExpBar, m_pBar->m_pExpMask}) {
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->parent(), nullptr);
    }

    Step();
    EXPECT_TRUE(m_pBar->IsExpBarBuilt());
    ASSERT_NE(m_pBar->GetExpBarMask(), nullptr);
    ASSERT_NE(m_pBar->GetExpBarBackMask(), nullptr);
    EXPECT_EQ(m_pBar->GetExpBarMask()->parent(), m_pBar);
    EXPECT_EQ(Level(), "7");
    EXPECT_EQ(Rate(), "50%");
    EXPECT_FLOAT_EQ(BarShare(), 0.5f);
    // The decorations and the two level labels stay above the bar.
    EXPECT_EQ(m_pBar->childByTag(12)->zOrder(), 10);
    EXPECT_EQ(m_pBar->childByTag(11)->zOrder(), 11);
    EXPECT_EQ(m_pBar->m_pLevelLabel->zOrder(), 12);
    EXPECT_EQ(m_pBar->m_pExpRateLabel->zOrder(), 12);
}

TEST_F(TopInfoLayerTest, CoinCountsEndExactlyOnTheTargetHoweverTheFramesFall)
{
    const std::vector<float> sixtieth{kDt};
    const std::vector<float> thirtieth{1.0f / 30.0f};
    const std::vector<float> uneven{0.016f, 0.021f, 0.034f, 0.0105f, 0.05f};
    const struct
    {
        int from;
        int delta;
        const std::vector<float>* dts;
        const char* shown;
    } cases[] = {
        {12'345, 2'400, &sixtieth, "14,745"},
        {12'345, -345, &sixtieth, "12,000"},
        {999'000, 1'000, &thirtieth, "1,000,000"},
        {100, 7, &uneven, "107"},
        {5'000, -4'999, &uneven, "1"},
        {300, -300, &thirtieth, "0"},
        {100, -350, &sixtieth, "-250"},
    };
    ASSERT_NE(Load(), nullptr);
    Step();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " by " + std::to_string(c.delta));
        m_pBar->UpdateCoinLabel(c.from, c.delta);
        const int frames = CoinCountFrames(c.delta, *c.dts);
        for (int i = 0; i < frames; ++i) {
            EXPECT_NE(Coins(), c.shown) << "ended early, frame " << i;
            Step(1, (*c.dts)[static_cast<std::size_t>(i) % c.dts->size()]);
        }
        EXPECT_EQ(Coins(), c.shown);
        EXPECT_EQ(m_pBar->GetShownCoins(), c.from + c.delta);
        Step(3);
        EXPECT_EQ(Coins(), c.shown);
    }
}

// Every frame shows the count cut toward zero: 0 by 600 at dt 1/60 moves 20 coins a frame, and a new
// call during a running count starts over from its own start value.
TEST_F(TopInfoLayerTest, CountStepsTruncateAndARestartCountsFromItsOwnStart)
{
    ASSERT_NE(Load(), nullptr);
    Step();
    m_pBar->UpdateCoinLabel(0, 600);
    Step();
    EXPECT_EQ(Coins(), "20");
    Step(4);
    EXPECT_EQ(Coins(), "100");
    m_pBar->UpdateCoinLabel(5'000, -1'200);
    EXPECT_EQ(Coins(), "100");  // nothing shows before the next frame
    Step();
    EXPECT_EQ(Coins(), "4,960");
    Step(CoinCountFrames(-1'200, {kDt}) - 1);
    EXPECT_EQ(Coins(), "3,800");
}

TEST_F(TopInfoLayerTest, ChangeOfZeroStartsNothingAndKeepsTheLabel)
{
    ASSERT_NE(Load(), nullptr);
    Step();
    m_pBar->UpdateCoinLabel(777, 0);
    Step(40);
    EXPECT_EQ(Coins(), "12,345");
}

TEST_F(TopInfoLayerTest, CoinLabelUsesCommasAboveZeroOnly)
{
    const struct
    {
        int coins;
        const char* text;
    } cases[] = {{0, "0"}, {999, "999"}, {1'000, "1,000"}, {1'234'567, "1,234,567"}, {-1'500, "-1500"}};
    ASSERT_NE(Load(), nullptr);
    for (const auto& c : cases) {
        m_pBar->SetCoinLabel(c.coins);
        EXPECT_EQ(Coins(), c.text) << c.coins;
    }
}

// Exactly 1.0 is a full bar over "0%"; 1.5 is half a bar at the level above the start level; 2.0 is an
// empty bar.
TEST_F(TopInfoLayerTest, ShownExperienceValuesDrawTheirShareOfTheBar)
{
    const struct
    {
        float value;
        float share;
        const char* rate;
        const char* level;
    } cases[] = {{1.0f, 1.0f, "0%", "8"},
                 {1.5f, 0.5f, "50%", "8"},
                 {0.25f, 0.25f, "25%", "7"},
                 {2.0f, 0.0f, "0%", "9"}};
    ASSERT_NE(Load(), nullptr);
    Step();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        m_pBar->SetExpBarAndLabel(c.value);
        EXPECT_FLOAT_EQ(BarShare(), c.share);
        EXPECT_EQ(Rate(), c.rate);
        EXPECT_EQ(Level(), c.level);
    }
}

// 7 at 0.5 to 8 at 0.25 is 0.75 levels: the level number rises when the shown value passes 1.0.
TEST_F(TopInfoLayerTest, ExperienceRunsAtItsSpeedAndRaisesTheLevelOnTheWay)
{
    ASSERT_NE(Load(), nullptr);
    Step();
    m_pBar->UpdateExpBar(7, 8, 0.5f, 0.75f, 0.25f);
    const int frames = ExpFrames(0.75f, kDt);
    bool sawLevel8 = false;
    for (int i = 0; i < frames - 1; ++i) {
        Step();
        sawLevel8 = sawLevel8 || Level() == "8";
        EXPECT_NE(Rate(), "MAX");
    }
    EXPECT_TRUE(sawLevel8);
    Step();
    EXPECT_EQ(Level(), "8");
    EXPECT_EQ(Rate(), "25%");
    EXPECT_FLOAT_EQ(BarShare(), 0.25f);
}

TEST_F(TopInfoLayerTest, LevelUpToNinetyNineEndsFullWithMax)
{
    SetLevel(98, 0);
    ASSERT_NE(Load(), nullptr);
    Step();
    m_pBar->UpdateExpBar(98, 99, 0.5f, 0.5f, 0.0f);
    Step(ExpFrames(0.5f, kDt));
    EXPECT_EQ(Level(), "99");
    EXPECT_EQ(Rate(), "MAX");
    EXPECT_FLOAT_EQ(BarShare(), 1.0f);
}

TEST_F(TopInfoLayerTest, OldLevelNinetyNineAndAnAmountOfZeroStartNoAnimation)
{
    ASSERT_NE(Load(), nullptr);
    Step();
    m_pBar->UpdateExpBar(99, 99, 0.0f, 1.0f, 0.0f);
    Step(30);
    EXPECT_EQ(Level(), "7");
    EXPECT_EQ(Rate(), "50%");
    m_pBar->UpdateExpBar(7, 7, 0.5f, 0.0f, 0.9f);
    Step(30);
    EXPECT_EQ(Rate(), "50%");
    EXPECT_FLOAT_EQ(BarShare(), 0.5f);
}

TEST_F(TopInfoLayerTest, LevelNinetyNineShowsMaxAndAFullBarAfterLoadAndEveryRebuild)
{
    SetLevel(99, 0);
    ASSERT_NE(Load(), nullptr);
    EXPECT_EQ(Level(), "99");
    Step();
    EXPECT_EQ(Level(), "99");
    EXPECT_EQ(Rate(), "MAX");
    EXPECT_FLOAT_EQ(BarShare(), 1.0f);
    m_pBar->SetBackground(false);
    Step();
    EXPECT_EQ(Rate(), "MAX");
    EXPECT_FLOAT_EQ(BarShare(), 1.0f);
}

// Back from the background the next frame builds two new mask nodes in place of the old ones and shows
// the player's level and progress as they are now (also after a level-up shown by an animation).
TEST_F(TopInfoLayerTest, ComingBackRebuildsTheMasksAndShowsThePresentProgress)
{
    ASSERT_NE(Load(), nullptr);
    Step();
    CMaskNode* const oldBar = m_pBar->GetExpBarMask();
    CMaskNode* const oldBack = m_pBar->GetExpBarBackMask();
    ASSERT_NE(oldBar, nullptr);
    ASSERT_NE(oldBack, nullptr);
    // Kept alive, so the new masks cannot take their addresses.
    oldBar->retain();
    oldBack->retain();
    SetLevel(8, 3'500);  // a quarter of the way from 36,500 to 50,500
    m_pBar->UpdateExpBar(7, 8, 0.5f, 0.75f, 0.25f);
    Step(ExpFrames(0.75f, kDt));

    m_pBar->SetBackground(true);
    Step();
    EXPECT_EQ(m_pBar->GetExpBarMask(), oldBar);
    m_pBar->SetBackground(false);
    EXPECT_EQ(m_pBar->GetExpBarMask(), oldBar);
    EXPECT_EQ(oldBar->parent(), m_pBar) << "the rebuild waits for the next frame";
    Step();
    EXPECT_EQ(oldBar->parent(), nullptr) << "the old masks are taken off";
    EXPECT_EQ(oldBack->parent(), nullptr);
    EXPECT_NE(m_pBar->GetExpBarMask(), oldBar);
    EXPECT_NE(m_pBar->GetExpBarBackMask(), oldBack);
    oldBar->release();
    oldBack->release();
    std::size_t maskNodes = 0;
    for (engine::Node* const child : m_pBar->children()) {
        maskNodes += dynamic_cast<CMaskNode*>(child) != nullptr ? 1 : 0;
    }
    EXPECT_EQ(maskNodes, 2u);
    EXPECT_EQ(Level(), "8");
    EXPECT_EQ(Rate(), "25%");
    EXPECT_FLOAT_EQ(BarShare(), 0.25f);
}

// The masks rebuilt after a return hold their sprite as it is now (the bar at a quarter, the back whole)
// cut by the mask: at every window pixel, alpha = the sprite's alpha x (1 - the mask's alpha), the
// sprite's colour kept where any alpha is left. The sprite and the mask are each drawn alone for the
// inputs; the mask onto opaque white with its erasing blend, which leaves 255 x (1 - its alpha).
TEST_F(TopInfoLayerTest, TheRebuiltMasksHoldTheirSpritesAsTheyAreNowCutByTheMask)
{
    ASSERT_NE(Load(), nullptr);
    Step();
    SetLevel(8, 3'500);
    m_pBar->UpdateExpBar(7, 8, 0.5f, 0.75f, 0.25f);
    Step(ExpFrames(0.75f, kDt));
    m_pBar->SetBackground(true);
    Step();
    m_pBar->SetBackground(false);
    Step();
    ASSERT_FLOAT_EQ(BarShare(), 0.25f);

    const auto drawnAlone = [](engine::Node* const node, const float clear) {
        engine::RenderTarget* const target = engine::RenderTarget::create();
        target->beginWithClear(clear, clear, clear, clear);
        node->visit(target->context());
        target->end();
        return target->pixels();
    };
    const std::vector<std::uint8_t> left = drawnAlone(m_pBar->m_pExpMask, 1.0f);
    const struct
    {
        const char* name;
        CMaskNode* node;
        engine::Sprite* sprite;
    } masks[] = {{"bar", m_pBar->GetExpBarMask(), m_pBar->m_pExpBar},
                 {"back", m_pBar->GetExpBarBackMask(), m_pBar->m_pExpBarBack}};
    for (const auto& mask : masks) {
        SCOPED_TRACE(mask.name);
        ASSERT_NE(mask.node, nullptr);
        ASSERT_NE(mask.sprite, nullptr);
        const std::vector<std::uint8_t> alone = drawnAlone(mask.sprite, 0.0f);
        const std::vector<std::uint8_t>& masked = mask.node->getMasked()->pixels();
        ASSERT_EQ(masked.size(), alone.size());
        ASSERT_EQ(left.size(), alone.size());
        int shown = 0;
        int erased = 0;
        int wrong = 0;
        for (std::size_t at = 0; at < alone.size(); at += 4) {
            const int expected = (alone[at + 3] * left[at + 3] + 127) / 255;
            const int alpha = masked[at + 3];
            bool right = alpha >= expected - 1 && alpha <= expected + 1;
            for (std::size_t channel = 0; channel < 3 && alpha > 0; ++channel) {
                right = right && masked[at + channel] == alone[at + channel];
            }
            wrong += right ? 0 : 1;
            shown += expected > 0 ? 1 : 0;
            erased += alone[at + 3] > 0 && expected == 0 ? 1 : 0;
        }
        EXPECT_EQ(wrong, 0);
        EXPECT_GT(shown, 0) << "something of the sprite shows";
        EXPECT_GT(erased, 0) << "the mask takes something away";
    }
}

// The coin shop is a view of the menu scene: a tap on the button opens view 9 there and nowhere else.
TEST_F(TopInfoLayerTest, CoinChargeOpensTheCoinShopOnlyInTheMenuScene)
{
    ASSERT_NE(Load(), nullptr);
    Step();
    const engine::Point button = m_pBar->childByTag(CTopInfoCBLayer::eTAG_COIN_CHARGE)->position();
    CSingleton<CSceneManager>::GetSingleton()->m_nCurSceneID = CSceneManager::eSCENE_ID_PLAY_BLITZ;
    Tap(button);
    EXPECT_TRUE(m_pScene->m_vecViews.empty());
    EXPECT_EQ(m_pScene->m_nCurViewID, 0);

    CSingleton<CSceneManager>::GetSingleton()->m_nCurSceneID = CSceneManager::eSCENE_ID_MENU;
    Tap(button);
    EXPECT_EQ(m_pScene->m_vecViews, (std::vector<int>{9}));
    EXPECT_EQ(m_pScene->m_nCurViewID, 9);

    // A disabled bar's button takes no tap.
    m_pBar->SetEnable(false);
    m_pScene->m_nCurViewID = 4;
    Tap(button);
    EXPECT_EQ(m_pScene->m_vecViews, (std::vector<int>{9}));
}

TEST_F(TopInfoLayerTest, OfCurrentSceneIsTagThreeOnlyWhenItIsATopBar)
{
    EXPECT_EQ(CTopInfoCBLayer::OfCurrentScene(), nullptr);
    ASSERT_NE(Load(), nullptr);
    EXPECT_EQ(CTopInfoCBLayer::OfCurrentScene(), m_pBar);
    m_pScene->removeChild(m_pBar);
    CGameLayer* const other = engine::createAutoreleased<CGameLayer>();
    m_pScene->addChild(other, 20, 3);
    EXPECT_EQ(CTopInfoCBLayer::OfCurrentScene(), nullptr);
    CSingleton<CSceneManager>::GetSingleton()->m_pCurScene = nullptr;
    EXPECT_EQ(CTopInfoCBLayer::OfCurrentScene(), nullptr);
}

// Without the three bar sprites the labels still show and count; no bar is built and no box is shown.
TEST_F(TopInfoLayerTest, FileWithoutTheBarSpritesShowsItsLabelsOnly)
{
    auto* const reader = new engine::SceneFileReader(TopInfoLibrary());
    engine::Node* const root = reader->readNodeGraphFromText(
        R"({"root": {"class": "Layer", "customClass": "CTopInfoCBLayer", "children": [
            {"class": "BitmapFontLabel", "member": {"target": "root", "name": "m_pCoinLabel"},
             "properties": {"fontFile": "Font_Godo.fnt", "text": ""}},
            {"class": "BitmapFontLabel", "member": {"target": "root", "name": "m_pLevelLabel"},
             "properties": {"fontFile": "Font_Godo.fnt", "text": ""}},
            {"class": "BitmapFontLabel", "member": {"target": "root", "name": "m_pExpRateLabel"},
             "properties": {"fontFile": "Font_Godo.fnt", "text": ""}}]}})",
        m_pScene);
    reader->release();
    m_pBar = dynamic_cast<CTopInfoCBLayer*>(root);
    ASSERT_NE(m_pBar, nullptr);
    m_pScene->addChild(m_pBar, 20, 3);
    Step();
    EXPECT_TRUE(engine::MessageBox::shown().empty());
    EXPECT_EQ(m_pBar->GetExpBarMask(), nullptr);
    EXPECT_EQ(Coins(), "12,345");
    EXPECT_EQ(Level(), "7");
    EXPECT_EQ(Rate(), "50%");
    m_pBar->UpdateCoinLabel(10, 90);
    Step(40);
    EXPECT_EQ(Coins(), "100");
}

}  // namespace
