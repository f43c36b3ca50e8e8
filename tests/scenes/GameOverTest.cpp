/*
 * Drives the game-over layer inside a running play scene and checks what the player sees, what the
 * user data holds and what reaches the platform bridge. The fixture enters a play mode, switches
 * to the game-over view and feeds it a result; a test then opens a box, which draws a reward, and
 * goes on to the boast or the lead-on button. The draws come from the C library's global
 * generator, so tests pick a seed whose values they know and seed again just before the box opens.
 * User data, social state and the current scene live in singletons that outlast a single screen,
 * so the tests set the fields they depend on before acting.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "Engine/graphics/Sprite.h"
#include "Engine/scenefile/NodeLoaderLibrary.h"
#include "Engine/text/BitmapFontLabel.h"
#include "Engine/text/SystemFontLabel.h"
#include "Engine/widgets/ControlButton.h"
#include "Framework/CSceneManager.h"
#include "Framework/CSingleton.h"
#include "Framework/CSpriteManager.h"
#include "Framework/CTextManager.h"
#include "Scenes/PlayScene/GameOverLayer/CGameOverCBLayer.h"
#include "Scenes/PlayScene/GameOverLayer/CGameOverGuestCBLayer.h"
#include "Scenes/TopInfoLayer/CTopInfoCBLayer.h"
#include "Services/CBridgeSettings.h"
#include "Services/CContentManager.h"
#include "Services/CServerMessage.h"
#include "Services/CServerParser.h"
#include "Services/CSocialDelegate.h"
#include "Services/CSocialManager.h"
#include "Services/CSocialMessage.h"
#include "Services/CUserDataManager.h"
#include "scenes/support/EndScreenTest.h"
#include "services/JavaCallRecord.h"

namespace {

using screens_test::EndScreenTest;
using screens_test::kBlitz;
using screens_test::kBomb;

// Expected texts are looked up by id through the same manager the game uses, so the comparisons
// hold whatever wording is loaded for that id.
const char* Text(const int id)
{
    return CSingleton<CTextManager>::GetSingleton()->GetText(id);
}

// This is the shared object that the layer itself reads and credits, so a value written here
// before an action is the one the screen works with.
CUserDataManager* User()
{
    return CSingleton<CUserDataManager>::GetSingleton();
}

CSocialManager* Hub()
{
    return CSingleton<CSocialManager>::GetSingleton();
}

// The generator's values after a seed, as the game draws them (the C library's
// 48-bit generator).
std::vector<long> Replay(const long seed, const int count)
{
    ::srand48(seed);
    // Seeding and drawing here move the one global generator. After a call it stands `count` draws
    // past the seed, so a caller that wants the game to see the same values has to seed again.
    std::vector<long> values;
    for (int i = 0; i < count; ++i) {
        values.push_back(::lrand48());
    }
    return values;
}

// The first seed whose first draw modulo 1000 is `r` and, when `item` is not 0,
// whose second draw gives that item ((value mod 100) mod 11 + 1).
long SeedFor(const int r, const int item = 0)
{
    // The search has no upper bound and ends only when a seed fits, so `r` must lie in 0 to 999
    // and `item` in 0 to 11. For item 11 the second draw modulo 100 must leave 10 when divided by
    // 11, as 10, 21 or 98 do: 98 mod 11 is 10, plus 1 is 11.
    for (long seed = 1;; ++seed) {
        const std::vector<long> v = Replay(seed, 2);
        if (v[0] % 1000 == r && (item == 0 || (v[1] % 100) % 11 + 1 == item)) {
            return seed;
        }
    }
}

// Adds access to the parts of the game-over view on top of the shared end-screen fixture. The
// accessors look the nodes up afresh on each call instead of keeping pointers, because a test may
// replace the scene several times.
class GameOverScreen : public EndScreenTest
{
protected:
    CGameOverCBLayer* Layer() const
    {
        // The cast gives null when the scene has no layer under this tag or one of another class,
        // which is why the first test asserts on the result before using it.
        return dynamic_cast<CGameOverCBLayer*>(Scene()->GetLayer(CPlayScene::eLAYER_TAG_GAMEOVER));
    }
    CTopInfoCBLayer* Bar() const
    {
        return dynamic_cast<CTopInfoCBLayer*>(Scene()->GetLayer(CPlayScene::eLAYER_TAG_TOPINFO));
    }
    engine::ControlButton* Box(const int tag) const
    {
        return dynamic_cast<engine::ControlButton*>(
            Layer()->childByTag(CGameOverCBLayer::eTAG_BOX_PANEL)->childByTag(tag));
    }
    engine::ControlButton* Boast() const
    {
        return dynamic_cast<engine::ControlButton*>(Layer()->childByTag(CGameOverCBLayer::eTAG_BOAST));
    }
    // The game-over view of a finished game, as the play layer's result step
    // leaves it.
    CGameOverCBLayer* ShowGameOver(const screens_test::PlayMode& mode, const bool newBest,
                                   const int score = 10'000)
    {
        // The scene manager keeps a scene it is asked for again, so a fresh screen
        // needs a way through another scene.
        if (CSingleton<CSceneManager>::GetSingleton()->m_nCurSceneID == mode.sceneId) {
            EnterScene(CSceneManager::eSCENE_ID_MENU);
        }
        // A null result means the play scene could not be entered. Callers wrap this method in an
        // assertion so that the test stops there instead of working on an absent layer.
        if (EnterPlay(mode) == nullptr) {
            return nullptr;
        }
        Scene()->ViewLayer(CPlayScene::eVIEW_ID_GAMEOVER, true);
        // The arguments stand for a best combo of 7, 12 coins and a bonus of 5%. The fourth and
        // the last are the same for every caller; only the score and the new-best flag can vary.
        Layer()->SetData(score, 7, 12, 300, 0.05f, newBest, false);
        // A new best plays its own sound during SetData. Dropping it here lets later checks
        // compare the whole sound list with just what the box or the boast adds.
        ClearSounds();
        return Layer();
    }
    engine::Sprite* RewardIcon() const
    {
        engine::Node* const holder = Layer()
                                         ->childByTag(CGameOverCBLayer::eTAG_REWARD_PANEL)
                                         ->childByTag(CGameOverCBLayer::eTAG_REWARD_HOLDER);
        // An empty holder gives null, so a test can tell a missing icon from a wrong one.
        // Otherwise the first child is taken as the icon.
        return holder->children().empty() ? nullptr
                                          : dynamic_cast<engine::Sprite*>(holder->children().front());
    }
    // Reads a field back from storage: a second manager takes the same save name, loads, and
    // returns its own copy. A value changed only in memory would therefore show up as a
    // difference. The pointer-to-member type limits this to int fields.
    static int Reloaded(int CUserDataManager::*field)
    {
        CUserDataManager reloaded;
        reloaded.m_strSaveName = User()->m_strSaveName;
        reloaded.LoadUserData();
        return reloaded.*field;
    }
};

TEST_F(GameOverScreen, SetDataShowsTheScoreWithItsBonusAndTheLayoutOfTheResult)
{
    ASSERT_NE(EnterPlay(kBlitz), nullptr);
    Scene()->ViewLayer(CPlayScene::eVIEW_ID_GAMEOVER, true);
    CGameOverCBLayer* const layer = Layer();
    ASSERT_NE(layer, nullptr);
    EXPECT_STREQ(layer->kindName(), "CGameOverBlitzCBLayer");
    EXPECT_EQ(layer->m_pBonusTitleLabel->string(), Text(12));
    EXPECT_EQ(layer->m_pBestComboTitleLabel->string(), Text(19));
    // Before SetData the view is inert: the box panel is hidden, the box cannot be pressed and the
    // lead-on button is both transparent and disabled. The loop below shows that SetData is what
    // brings the boxes up.
    EXPECT_FALSE(layer->childByTag(CGameOverCBLayer::eTAG_BOX_PANEL)->isVisible());
    EXPECT_FALSE(Box(10)->isEnabled());
    EXPECT_EQ(layer->m_pPlayCtrlBt->opacity(), 0);
    EXPECT_FALSE(layer->m_pPlayCtrlBt->isEnabled());
    // The shown score already includes the bonus, and the fraction is dropped: 123,456 at 20%
    // gives 24,691.2, shown as 24,691, and the sum is 148,147. The new-best flag goes from off to
    // on and back to off, so the layer has to hide the best panel again as well as show it.
    const struct
    {
        int score;
        float bonus;
        bool newBest;
        const char* scoreText;
        const char* bonusText;
    } cases[] = {
        {10'000, 0.0f, false, "10,000", "0 (0%)"},
        {10'000, 0.05f, true, "10,500", "500 (5%)"},
        {123'456, 0.2f, false, "148,147", "24,691 (20%)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scoreText);
        ClearSounds();
        layer->SetData(c.score, 42, 17, 0, c.bonus, c.newBest, false);
        EXPECT_EQ(layer->m_pScoreLabel->string(), c.scoreText);
        EXPECT_EQ(layer->m_pBonusScoreLabel->string(), c.bonusText);
        EXPECT_EQ(layer->m_pCoinLabel->string(), "17");
        EXPECT_EQ(layer->m_pBestComboCountLabel->string(), "42");
        EXPECT_TRUE(layer->childByTag(CGameOverCBLayer::eTAG_BOX_PANEL)->isVisible());
        EXPECT_TRUE(Box(11)->isEnabled());
        EXPECT_EQ(layer->childByTag(CGameOverCBLayer::eTAG_BEST_PANEL)->isVisible(), c.newBest);
        EXPECT_EQ(layer->childByTag(CGameOverCBLayer::eTAG_NORMAL_PANEL)->isVisible(), !c.newBest);
        // The sound list is compared as a whole, so a plain result has to be silent and a new best
        // has to play its sound exactly once.
        EXPECT_EQ(EffectFiles(),
                  c.newBest ? std::vector<std::string>{"SE_BestScore"} : std::vector<std::string>{});
    }
    // Checked after three SetData calls on the same layer, of which one was a new best: the
    // decoration must carry a single action, not one for each call.
    EXPECT_EQ(layer->childByTag(CGameOverCBLayer::eTAG_BEST_PANEL)
                  ->childByTag(CGameOverCBLayer::eTAG_BEST_DECORATION)
                  ->runningActionCount(),
              1u);
}

class CGuestLoader : public engine::LayerLoader
{
public:
    engine::Node* createNode(engine::Node*, engine::SceneFileReader&) override
    {
        // The node is returned autoreleased, so the caller has to attach or retain it to keep it.
        return engine::createAutoreleased<CGameOverGuestCBLayer>();
    }
};

TEST_F(GameOverScreen, TheGuestClassShowsTheBonusWithoutCommas)
{
    ASSERT_NE(EnterPlay(kBlitz), nullptr);
    engine::NodeLoaderLibrary* const library = engine::NodeLoaderLibrary::createWithDefaults();
    auto* const loader = new CGuestLoader();
    // Registering under the base layer's class name makes the unchanged scene file build the guest
    // class wherever it names that layer.
    library->registerLoader("CGameOverCBLayer", loader);
    // Gives up the reference that came with `new`. The library still uses the loader in CreateNode
    // below, so from here on the loader lives by the library's reference.
    loader->release();
    auto* const guest =
        dynamic_cast<CGameOverGuestCBLayer*>(Scene()->CreateNode(library, "GameOver.ccbi", 10, 99, true));
    ASSERT_NE(guest, nullptr);

    guest->SetData(123'456, 1, 1, 0, 0.2f, false, false);

    EXPECT_EQ(guest->m_pScoreLabel->string(), "148,147");
    // The same input as the last row of the previous test. Only the bonus loses its comma; the
    // total score keeps it.
    EXPECT_EQ(guest->m_pBonusScoreLabel->string(), "24691 (20%)");
}

// One table over the box draw r and the level, with the first-box flag already
// set (5 + a fresh draw mod 100 times 0.1 coins; (a fresh draw mod 100) mod 11
// + 1 for the item).
TEST_F(GameOverScreen, OpenBoxGivesWhatTheDrawAndTheLevelSay)
{
    ASSERT_NE(ShowGameOver(kBlitz, false), nullptr);
    struct Case
    {
        int r;
        int level;
        int item;  // for a chosen item draw, else 0
    };
    // The draws sit on both sides of each border. At level 1 every draw pays coins; from level 2
    // on, 0 to 399 pays coins, 400 to 499 an item and 500 to 999 nothing. The last two rows force
    // the lowest and the highest item number.
    const std::vector<Case> cases = {
        {0, 1, 0},   {399, 1, 0}, {400, 1, 0}, {499, 1, 0}, {500, 1, 0}, {999, 1, 0}, {0, 2, 0},
        {399, 2, 0}, {400, 2, 0}, {499, 2, 0}, {500, 2, 0}, {999, 2, 0}, {450, 2, 1}, {450, 5, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("r " + std::to_string(c.r) + " level " + std::to_string(c.level) + " item " +
                     std::to_string(c.item));
        // A screen gives one box only, so each row needs a new one.
        ASSERT_NE(ShowGameOver(kBlitz, false), nullptr);
        // With the flag unset the box would give the fixed first reward and ignore the draw.
        User()->m_bCheckFirstPlay = true;
        User()->m_MyInfo.nLevel = c.level;
        User()->m_nCoin = 1'000;
        const long seed = SeedFor(c.r, c.item);
        // These are the two values OpenBox will consume: the first picks the kind, the second the
        // amount or the item. Computing them uses them up, hence the second seeding right before
        // the box is opened.
        const std::vector<long> v = Replay(seed, 2);
        const int itemsBefore = 0;
        int expectedKind = CGameOverCBLayer::eREWARD_NOTHING;
        int expectedValue = 0;
        int expectedIcon = 55;
        if (c.r < 400 || c.level < 2) {
            expectedKind = CGameOverCBLayer::eREWARD_COIN;
            // The product is cut to a whole number before 5 is added, so the amount runs from 5 to
            // 14. A draw ending in 37 gives 3.7, cut to 3, and pays 8 coins; one ending in 99
            // gives 9.9 and pays 14.
            expectedValue = 5 + static_cast<int>(static_cast<float>(v[1] % 100) * 0.1f);
            expectedIcon = 54;
        } else if (c.r < 500) {
            expectedKind = CGameOverCBLayer::eREWARD_ITEM;
            expectedValue = static_cast<int>((v[1] % 100) % 11 + 1);
            // The start-up's icons: items 1 to 10 have sprites 44 to 53 by the item
            // table, item 11 the unknown-item sprite 56.
            const int icons[] = {0, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 56};
            // The table is indexed by item number; entry 0 only fills the gap, since the formula
            // above starts at 1.
            expectedIcon = icons[expectedValue];
        }
        // Guards the test itself: it confirms that the seed search and the formula above agree on
        // the item before anything is asked of the layer.
        if (c.item != 0) {
            ASSERT_EQ(expectedValue, c.item);
        }
        const int itemCountBefore = expectedKind == CGameOverCBLayer::eREWARD_ITEM
                                        ? User()->GetItemCount(expectedValue)
                                        : itemsBefore;
        ::srand48(seed);

        Layer()->OpenBox();

        EXPECT_EQ(Layer()->GetRewardKind(), expectedKind);
        EXPECT_EQ(Layer()->GetRewardValue(), expectedValue);
        EXPECT_EQ(User()->m_nCoin,
                  1'000 + (expectedKind == CGameOverCBLayer::eREWARD_COIN ? expectedValue : 0));
        if (expectedKind == CGameOverCBLayer::eREWARD_ITEM) {
            EXPECT_EQ(User()->GetItemCount(expectedValue), itemCountBefore + 1);
        }
        ASSERT_NE(RewardIcon(), nullptr);
        EXPECT_EQ(RewardIcon()->displayFrame(),
                  CSingleton<CSpriteManager>::GetSingleton()->GetSpriteFrame(expectedIcon));
        // The label shows an amount for coins only. An item and an empty box both read "+ 0", so
        // the icon is what tells them apart.
        EXPECT_EQ(Layer()->m_pBoxValueLabel->string(), expectedKind == CGameOverCBLayer::eREWARD_COIN
                                                           ? "+ " + std::to_string(expectedValue)
                                                           : "+ 0");
        EXPECT_EQ(EffectFiles(), std::vector<std::string>{"SE_OpenChest"});
        EXPECT_EQ(Reloaded(&CUserDataManager::m_nCoin), User()->m_nCoin) << "saved";
    }
}

TEST_F(GameOverScreen, TheFirstBoxAlwaysGivesItemThree)
{
    ASSERT_NE(ShowGameOver(kBomb, false), nullptr);
    // The unset flag must win over the draw: the seed chosen below would pay coins at any level,
    // yet the box has to give the item and leave the balance alone.
    User()->m_bCheckFirstPlay = false;
    const int before = User()->GetItemCount(3);
    const int coins = User()->m_nCoin;
    ::srand48(SeedFor(0));  // a draw of coins

    Layer()->OpenBox();

    EXPECT_EQ(Layer()->GetRewardKind(), CGameOverCBLayer::eREWARD_ITEM);
    EXPECT_EQ(Layer()->GetRewardValue(), 3);
    EXPECT_EQ(User()->GetItemCount(3), before + 1);
    EXPECT_EQ(User()->m_nCoin, coins);
    EXPECT_TRUE(User()->m_bCheckFirstPlay);
    EXPECT_EQ(RewardIcon()->displayFrame(), CSingleton<CSpriteManager>::GetSingleton()->GetSpriteFrame(46));
    // One reload serves both checks here, because the flag is a bool and the item count comes from
    // a method, neither of which Reloaded can fetch.
    CUserDataManager reloaded;
    reloaded.m_strSaveName = User()->m_strSaveName;
    reloaded.LoadUserData();
    EXPECT_TRUE(reloaded.m_bCheckFirstPlay);
    EXPECT_EQ(reloaded.GetItemCount(3), before + 1);
}

TEST_F(GameOverScreen, CoinsAtTheCapAreClampedOnTheBalanceAndTheBar)
{
    ASSERT_NE(ShowGameOver(kBlitz, false), nullptr);
    User()->m_bCheckFirstPlay = true;
    // Leaves room for 3 coins while the smallest coin reward is 5, so the cap must cut in. With a
    // reward of 8, an unclamped balance would end 5 above the maximum.
    User()->m_nCoin = CUserDataManager::MAX_COIN - 3;
    ::srand48(SeedFor(0));

    Layer()->OpenBox();
    ASSERT_EQ(Layer()->GetRewardKind(), CGameOverCBLayer::eREWARD_COIN);
    ASSERT_GT(Layer()->GetRewardValue(), 3);
    // One second of frames lets the bar finish counting up. It has to stop at the same clamped
    // figure as the balance, not at the old value plus the full reward.
    Step(60);

    EXPECT_EQ(User()->m_nCoin, CUserDataManager::MAX_COIN);
    EXPECT_EQ(Bar()->GetShownCoins(), CUserDataManager::MAX_COIN) << "the bar counts only the 3 credited";
}

TEST_F(GameOverScreen, AnOpenedBoxBringsTheLeadOnButtonAndTheBoastOfferOnlyForASocialNewBest)
{
    const struct
    {
        const char* name;
        bool social;
        bool newBest;
        bool offer;
    } cases[] = {
        {"social new best", true, true, true},
        {"guest new best", false, true, false},
        {"social, no new best", true, false, false},
    };
    // The login state and the new-best flag are varied separately, which shows that the offer
    // needs both. The lead-on button has to appear in every row regardless.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.social) {
            LogInToTheSocialNetwork();
        } else {
            Hub()->m_nSocialType = eSOCIAL_TYPE_GUEST;
        }
        ASSERT_NE(ShowGameOver(kBlitz, c.newBest), nullptr);
        Layer()->OpenBox();
        // Half a second in, the button already accepts presses although it is still fully
        // transparent. With the 42 frames further down, 1.2 seconds have passed and the fade is
        // complete.
        Step(30);
        EXPECT_TRUE(Layer()->m_pPlayCtrlBt->isEnabled());
        EXPECT_EQ(Layer()->m_pPlayCtrlBt->opacity(), 0) << "fades in after 0.6 s";
        Step(42);
        EXPECT_EQ(Layer()->m_pPlayCtrlBt->opacity(), 255);
        EXPECT_EQ(Boast()->isEnabled(), c.offer);
        for (const int tag : {15, 16, 17}) {
            EXPECT_EQ(Layer()->childByTag(tag)->opacity(), c.offer ? 255 : 0) << "tag " << tag;
        }
    }
}

TEST_F(GameOverScreen, OneBoxIsChosenByTouchAndTheOthersFade)
{
    ASSERT_NE(ShowGameOver(kBlitz, false), nullptr);
    User()->m_bCheckFirstPlay = true;
    const engine::Point target = Layer()->childByTag(CGameOverCBLayer::eTAG_REWARD_PANEL)->position();

    TapButton(Box(11));
    EXPECT_FALSE(Box(10)->isEnabled());
    EXPECT_FALSE(Box(12)->isEnabled());
    TapButton(Box(10));  // a second press does nothing
    Step(18);            // 0.3 s: the fades and the flight are done

    EXPECT_EQ(Box(10)->opacity(), 0);
    EXPECT_EQ(Box(12)->opacity(), 0);
    EXPECT_EQ(Box(11)->opacity(), 255);
    // The shake (strength 1) may already have begun around the target.
    EXPECT_NEAR(Box(11)->position().x, target.x, 1.01f);
    EXPECT_NEAR(Box(11)->position().y, target.y, 1.01f);
    EXPECT_EQ(Box(10)->position(), engine::Point(70, 160)) << "only the chosen box flies";
    // Together with the 18 frames before, this makes 49, one more than the 48 that 0.3 s of flight
    // and 0.5 s of shaking take at 60 frames a second.
    Step(31);  // the 0.5 s shake, then the box opens
    EXPECT_TRUE(Layer()->childByTag(CGameOverCBLayer::eTAG_REWARD_PANEL)->isVisible());
    EXPECT_FALSE(Layer()->childByTag(CGameOverCBLayer::eTAG_BOX_PANEL)->isVisible());
    // The balance is read after the box has paid, so the comparison at the end works whatever the
    // reward was.
    const int coins = User()->m_nCoin;
    const std::vector<std::string> sounds = EffectFiles();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "SE_OpenChest"), 1);

    // Calling the handler and OpenBox directly goes past the disabled buttons, so the layer's own
    // state has to refuse a second reward.
    Layer()->_btSelectBox(Box(12), engine::ControlEvent::TouchUpInside);
    Layer()->OpenBox();
    Step(60);
    EXPECT_EQ(User()->m_nCoin, coins) << "one box per screen";
}

// Starts each test at the point where the boast can be pressed: logged in, a new best in Bomb
// mode, the box open and the fades finished.
class GameOverBoast : public GameOverScreen
{
protected:
    void SetUp() override
    {
        GameOverScreen::SetUp();
        LogInToTheSocialNetwork();
        User()->m_MyInfo.strName = "Mia";
        // The two modes get different scores, so the text of the feed reveals which of them was
        // read.
        User()->m_MyInfo.nBombWeekBestScore = 54'321;
        User()->m_MyInfo.nItemWeekBestScore = 12'345;
        ASSERT_NE(ShowGameOver(kBomb, true), nullptr);
        Layer()->OpenBox();
        Step(72);
        // Set only after the box has been opened, because the box may have paid coins and the
        // tests count from exactly 2,000.
        User()->m_nCoin = 2'000;
        ClearSounds();
        ClearJavaCalls();
    }
};

TEST_F(GameOverBoast, TheFeedTellsTheModesWeekBest)
{
    TapButton(Boast());
    Step();

    // The button is disabled by the press, which keeps a second boast from being sent while the
    // answer is outstanding.
    EXPECT_FALSE(Boast()->isEnabled());
    EXPECT_EQ(JavaCalls(), std::vector<std::string>{
                               "facebookFeed | \"" + std::string(Text(65)) +
                               "\" | \"Mia set a new weekly best in Bomb mode: 54,321 points!\" | "
                               "\"\" | \"" +
                               GetMakerSocialPage() + "\" | \"" + GetFeedImageHost() + "fbImg.png\""});
    EXPECT_EQ(Events(), std::vector<std::string>{"베스트자랑|선택|<none>|0"});
}

TEST_F(GameOverBoast, EachAnswerOfTheNetwork)
{
    // Cancelling or failing gives the button back without paying; an answer of another kind
    // changes nothing, so the button stays disabled. Only a posted boast pays, 100 coins on top of
    // 2,000.
    const struct
    {
        const char* name;
        int answer;
        bool usable;
        int coins;
        std::vector<std::string> popups;
        std::vector<std::string> sounds;
        int opacity;
    } cases[] = {
        {"cancelled", eSOCIAL_MESSAGE_CANCEL, true, 2'000, {}, {}, 255},
        {"error", eSOCIAL_MESSAGE_ERROR, true, 2'000, {std::string("1:") + Text(37)}, {}, 255},
        {"another kind", eSOCIAL_MESSAGE_FEED_FRIEND, false, 2'000, {}, {}, 255},
        // Last: a posted boast leaves the offer dimmed for good.
        {"posted", eSOCIAL_MESSAGE_FEED, false, 2'100, {std::string("1:") + Text(38)}, {"SE_GetCoin"}, 120},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case of another kind leaves the button disabled, so it is enabled by hand for the
        // next press to register.
        Boast()->setEnabled(true);
        TapButton(Boast());
        Step();
        Hub()->RecvSocialMessage(new CSocialMessage(c.answer));
        Step();
        EXPECT_EQ(Boast()->isEnabled(), c.usable);
        EXPECT_EQ(User()->m_nCoin, c.coins);
        EXPECT_EQ(PopupTexts(), c.popups);
        EXPECT_EQ(EffectFiles(), c.sounds);
        EXPECT_EQ(Layer()->childByTag(16)->opacity(), c.opacity);
        if (c.answer == eSOCIAL_MESSAGE_FEED) {
            EXPECT_EQ(Reloaded(&CUserDataManager::m_nCoin), 2'100) << "saved";
            Step(31);
            EXPECT_EQ(Bar()->GetShownCoins(), 2'100);
            TapPopupButton(true);
        }
        if (c.answer == eSOCIAL_MESSAGE_ERROR) {
            // The popup has to be closed, or its text would still be listed in the next case,
            // which expects none.
            TapPopupButton(true);
        }
        // Clears any waiting delegate so that each case begins with the one its own press
        // registers.
        Hub()->RemoveSocialDelegate(eSOCIAL_DELEGATE_KEY_BOAST);
        User()->m_nCoin = 2'000;
        ClearSounds();
    }
}

TEST_F(GameOverBoast, AnAnswerAfterTheSceneChangedCreditsNothing)
{
    TapButton(Boast());
    Step();
    // Makes sure an answer really was being awaited; otherwise the checks at the end would hold
    // even if the press had done nothing.
    ASSERT_NE(Hub()->GetSocialDelegate(eSOCIAL_DELEGATE_KEY_BOAST), nullptr);

    EnterScene(CSceneManager::eSCENE_ID_MENU);
    Hub()->RecvSocialMessage(new CSocialMessage(eSOCIAL_MESSAGE_FEED));
    Step(2);

    EXPECT_EQ(User()->m_nCoin, 2'000);
    EXPECT_EQ(Hub()->GetSocialDelegate(eSOCIAL_DELEGATE_KEY_BOAST), nullptr);
}

TEST_F(GameOverScreen, TheBlitzBoastInTheBlitzModeAndNoneInAnotherMode)
{
    LogInToTheSocialNetwork();
    User()->m_MyInfo.strName = "Mia";
    User()->m_MyInfo.nItemWeekBestScore = 12'345;
    ASSERT_NE(ShowGameOver(kBlitz, true), nullptr);
    ClearJavaCalls();
    // The box has not been opened here, so the offer is not up yet and the handler is called
    // directly. In Blitz mode the score comes from nItemWeekBestScore.
    Layer()->_btBoast(nullptr, engine::ControlEvent::TouchUpInside);
    Step();
    ASSERT_EQ(JavaCalls().size(), 1u);
    EXPECT_NE(JavaCalls()[0].find("Mia set a new weekly best in Blitz mode: 12,345 points!"),
              std::string::npos);

    // Without this, the delegate left by the first press would still be registered and the final
    // null check could not show that the second press adds none.
    Hub()->RemoveSocialDelegate(eSOCIAL_DELEGATE_KEY_BOAST);
    CSingleton<CContentManager>::GetSingleton()->m_nPlayMode = 0;
    ClearJavaCalls();
    Layer()->_btBoast(nullptr, engine::ControlEvent::TouchUpInside);
    Step();
    EXPECT_EQ(JavaCalls(), std::vector<std::string>{});
    EXPECT_EQ(Hub()->GetSocialDelegate(eSOCIAL_DELEGATE_KEY_BOAST), nullptr);
}

// A run of games with a new best: the question comes on every third one. Each
// game is a fresh scene.
TEST_F(GameOverScreen, TheReviewQuestionComesEveryThirdQualifyingGameUntilAnswered)
{
    Hub()->m_nSocialType = eSOCIAL_TYPE_GUEST;
    // Plays one game up to the lead-on press and returns whether the question appeared. It uses
    // EXPECT instead of ASSERT because a fatal assertion needs a function that returns void.
    const auto playGame = [this](const bool answerOk, const bool cancelIfAsked) {
        EXPECT_NE(ShowGameOver(kBlitz, true), nullptr);
        User()->m_bCheckFirstPlay = true;
        Layer()->OpenBox();
        Step(72);
        TapButton(Layer()->m_pPlayCtrlBt);
        const bool asked = PopupTexts() == std::vector<std::string>{std::string("2:") + Text(61)};
        if (asked) {
            TapPopupButton(answerOk || !cancelIfAsked);
        }
        return asked;
    };
    std::vector<int> askedOn;
    for (int game = 1; game <= 6; ++game) {
        // With these arguments the question gets the cancel button. A cancel does not end the
        // series, so it returns three games later; the count carries on across the scene changes
        // between games.
        if (playGame(false, true)) {
            askedOn.push_back(game);
        }
    }
    EXPECT_EQ(askedOn, (std::vector<int>{3, 6}));
}

TEST_F(GameOverScreen, AReviewAnsweredOkIsNeverAskedAgainAndCreditsOneThousand)
{
    Hub()->m_nSocialType = eSOCIAL_TYPE_GUEST;
    std::vector<int> askedOn;
    for (int game = 1; game <= 6; ++game) {
        ASSERT_NE(ShowGameOver(kBlitz, true), nullptr);
        User()->m_bCheckFirstPlay = true;
        Layer()->OpenBox();
        Step(72);
        // Cleared just before the press, so the record compared below holds only what the review
        // answer sends.
        java_calls::Bridge().clearRecord();
        TapButton(Layer()->m_pPlayCtrlBt);
        if (PopupTexts().empty()) {
            continue;
        }
        askedOn.push_back(game);
        Step(31);
        // Taken after the box has paid, so the difference measured is the review reward alone.
        const int coins = User()->m_nCoin;
        TapPopupButton(true);
        EXPECT_EQ(User()->m_nCoin, coins + 1'000);
        EXPECT_TRUE(User()->m_bRiviewWrite);
        EXPECT_EQ(JavaCalls(),
                  std::vector<std::string>{"openURL | \"market://details?id=com.brevolt.g.quorvix\""});
        EXPECT_EQ(Events().back(), "리뷰|선택|<none>|0");
        Step(31);
        EXPECT_EQ(Bar()->GetShownCoins(), coins + 1'000);
        EXPECT_EQ(Reloaded(&CUserDataManager::m_nCoin), coins + 1'000);

        // The screen that asked leads on with the next press: a guest without a
        // level-up goes to the menu.
        TapButton(Layer()->m_pPlayCtrlBt);
        EXPECT_EQ(CSingleton<CSceneManager>::GetSingleton()->m_nCurSceneID, CSceneManager::eSCENE_ID_MENU);
    }
    // Game 6 would be the next turn for the question; its absence shows that the answer given in
    // game 3 ended the series.
    EXPECT_EQ(askedOn, (std::vector<int>{3}));
}

// The rank check runs on the last chunk of the friends' Blitz scores, and only
// then.
TEST_F(GameOverScreen, TheLastFriendsBlitzChunkAloneChecksTheRank)
{
    // The first row meets every condition, and each later row breaks just one: the chunk state,
    // the reply, the score kind or the enabled layer. A failing row therefore points to the
    // condition that was not honoured.
    const struct
    {
        const char* name;
        int kind;
        int state;
        const char* reply;
        bool enabled;
        bool rankUp;
    } cases[] = {
        {"last Blitz chunk", eMESSAGE_FRIEND_ITEM_BEST_SCORE, CServerMessage::STATE_LAST_CHUNK, "a=1", true,
         true},
        {"not the last", eMESSAGE_FRIEND_ITEM_BEST_SCORE, 1, "a=1", true, false},
        {"an error reply", eMESSAGE_FRIEND_ITEM_BEST_SCORE, CServerMessage::STATE_LAST_CHUNK, "error&500",
         true, false},
        {"the Bomb chunk", eMESSAGE_FRIEND_BOMB_BEST_SCORE, CServerMessage::STATE_LAST_CHUNK, "a=1", true,
         false},
        {"layer disabled", eMESSAGE_FRIEND_ITEM_BEST_SCORE, CServerMessage::STATE_LAST_CHUNK, "a=1", false,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fresh scene also brings a fresh rank-up flag; the true left by the first row would
        // otherwise spoil the rows that expect false.
        ASSERT_NE(ShowGameOver(kBlitz, true), nullptr);
        // Me 8,000 now, 4,000 before the game; Ann 6,000: passed.
        User()->ResetFriendInfo();
        User()->m_MyInfo.strFBID = "me";
        User()->m_MyInfo.nItemWeekBestScore = 8'000;
        // With no Bomb score the total is the Blitz score alone. Ann's 6,000 lies between the old
        // 4,000 and the new 8,000, so she was ahead before the game and is behind after it.
        User()->m_MyInfo.nBombWeekBestScore = -1;
        User()->m_MyInfo.nTotal = 8'000;
        CUserDataManager::stUserInfo ann;
        ann.strFBID = "ann";
        ann.nTotal = 6'000;
        User()->AddPlayFriendInfo(ann);
        Scene()->SetGameOverInfo(4'000, false);
        if (!c.enabled) {
            // Switching to the level-up view is what takes the game-over layer out of its enabled
            // state for the last row.
            Scene()->ViewLayer(CPlayScene::eVIEW_ID_LEVELUP, true);
        }
        const CServerMessage message(c.kind, c.state);
        CServerParser parser;
        parser.ParsingData(c.reply);

        Scene()->ServerRecvData(&message, &parser);

        EXPECT_EQ(Scene()->m_bRankUp, c.rankUp);
    }
}

}  // namespace
