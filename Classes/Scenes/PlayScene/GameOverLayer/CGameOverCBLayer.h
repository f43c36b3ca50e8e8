#pragma once

#include <cstdint>
#include <string>

#include "Framework/CGameLayer.h"
#include "Framework/CPopupCBLayer.h"
#include "Services/CSocialDelegate.h"

namespace engine {
class BitmapFontLabel;
class ControlButton;
class SystemFontLabel;
}  // namespace engine

// The game-over view of the play scenes (tag 2): the result of the game with
// the level bonus, the coins it earned, its best combo, a layout for a new
// best, and three reward boxes of which the player opens one (coins, one item
// or nothing). A social player with a new week best may then boast on his feed
// for 100 coins; leading on may first ask, every third new best, for a store
// review (1000 coins).
//
// Built from "GameOver.ccbi" (z-order 10); the file names the class
// "CGameOverCBLayer" and each scene registers its mode's subclass under it,
// which differs only by name. The play layer's result step hands it the game's
// figures (SetData). The file: the eight members below (the lead-on button is
// also tag 20,
// "_btGotoMenu"); root children 10 (the normal panel, decoration 18 under it),
// 11 (the new-best panel, decoration 19), 12 (the box panel at the origin,
// unscaled, with the boxes 10 to 12 on "_btSelectBox"), 13 (the reward panel,
// holder 10 under it), 15 the boast button ("_btBoast"), 16 a sprite and 17 a
// bitmap-font label of the boast offer; the timeline "GameOverEvent".
//
// The boast listener (key 5) belongs to the social hub; the layer removes that
// key when it leaves the running scene, so an answer that comes later is
// dropped.
class CGameOverCBLayer : public CGameLayer
{
public:
    enum eTAG : int
    {
        eTAG_NORMAL_PANEL = 10,
        eTAG_BEST_PANEL = 11,
        eTAG_BOX_PANEL = 12,
        eTAG_REWARD_PANEL = 13,
        eTAG_BOAST = 15,
        eTAG_BOAST_SPRITE = 16,
        eTAG_BOAST_LABEL = 17,
        eTAG_NORMAL_DECORATION = 18,  // under the normal panel
        eTAG_BEST_DECORATION = 19,    // under the new-best panel
        eTAG_LEAD_ON = 20,
        eTAG_REWARD_HOLDER = 10,  // under the reward panel
    };
    // The boxes under the box panel.
    static constexpr int kBoxTags[] = {10, 11, 12};

    // The reward of a box.
    enum eREWARD : int
    {
        eREWARD_NOTHING = 0,
        eREWARD_COIN = 1,
        eREWARD_ITEM = 2,
    };

    static constexpr int kCoinIconSpriteID = 54;
    static constexpr int kSkullIconSpriteID = 55;
    static constexpr int kFirstBoxItemID = 3;
    static constexpr int kFirstBoxSpriteID = 46;
    static constexpr int kBoastCoins = 100;
    static constexpr std::uint8_t kPostedOpacity = 120;

    static constexpr int kLeadOnTextID = 4;
    static constexpr int kBonusTitleTextID = 12;
    static constexpr int kBestComboTitleTextID = 19;
    static constexpr int kBoastTextID = 24;
    static constexpr int kBoastFailedTextID = 37;
    static constexpr int kBoastRewardedTextID = 38;
    static constexpr int kReviewQuestionTextID = 61;
    static constexpr int kFeedDescriptionTextID = 66;
    static constexpr int kBlitzNameTextID = 101;
    static constexpr int kBombNameTextID = 103;

    static constexpr int kSoundNewBest = 17;
    static constexpr int kSoundBoxOpened = 20;
    static constexpr int kSoundBoastRewarded = 22;
    static constexpr const char* kTimeline = "GameOverEvent";
    static constexpr const char* kStoreAddress = "market://details?id=com.brevolt.g.quorvix";

    CGameOverCBLayer() = default;
    ~CGameOverCBLayer() override;

    const char* kindName() const override { return "CGameOverCBLayer"; }

    // The finished game: its score and maximum combo, the coins and experience it
    // earned, the level bonus that was applied, and whether it set a new week
    // best and raised the level. Shows the result and the boxes.
    virtual void SetData(int score, int maxCombo, int coins, int exp, float bonus, bool newBest,
                         bool levelUp);

    // The first press only: the other boxes fade, the chosen one flies to the
    // reward panel, shakes and opens (OpenBox).
    void _btSelectBox(engine::RefCounted* sender, engine::ControlEvent event);
    // Draws the reward, credits it, saves and shows it with the lead-on button
    // and, for a social new best, the boast offer. Once per screen.
    void OpenBox();
    // Posts the week best of the game's mode on the player's feed.
    void _btBoast(engine::RefCounted* sender, engine::ControlEvent event);
    // 1 posted, 2 cancelled, 3 error; other values do nothing.
    void CompleteBoast(int result);
    // The review question once on the screen that asks it, else the scene's
    // Next().
    void _btGotoMenu(engine::RefCounted* sender, engine::ControlEvent event);

    // What the last box gave, for the screens that follow and the tests.
    int GetRewardKind() const { return m_nRewardKind; }
    int GetRewardValue() const { return m_nRewardValue; }  // coins, or the item id

    void Update(float /*dt*/) override {}
    // Showing runs the timeline.
    void SetEnableImpl(bool enable) override;
    // Leaving the running scene ends the wait for a boast answer.
    void onExitImpl() override;
    // The last chunk of the friends' Blitz scores (kind 3) that is not an error
    // reply: the scene's rank check. Both modes ask for it after a new best, so
    // the check runs in either.
    void ServerRecvData(const CServerMessage* message, const CServerParser* parser) override;

    bool bindMember(engine::RefCounted* target, const std::string& name, engine::Node* node) override;

    std::span<const char* const> BoundMemberNames() const override;
    engine::ControlHandler resolveControlHandler(engine::RefCounted* target,
                                                 const std::string& name) override;
    void nodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;

    engine::BitmapFontLabel* m_pScoreLabel = nullptr;           // retained
    engine::BitmapFontLabel* m_pCoinLabel = nullptr;            // retained
    engine::SystemFontLabel* m_pBonusTitleLabel = nullptr;      // retained
    engine::BitmapFontLabel* m_pBonusScoreLabel = nullptr;      // retained
    engine::SystemFontLabel* m_pBestComboTitleLabel = nullptr;  // retained
    engine::BitmapFontLabel* m_pBestComboCountLabel = nullptr;  // retained
    engine::BitmapFontLabel* m_pBoxValueLabel = nullptr;        // retained
    engine::ControlButton* m_pPlayCtrlBt = nullptr;             // retained; also tag 20

    bool m_bLevelUp = false;
    bool m_bNewBest = false;
    bool m_bReviewAsked = false;  // the question was shown on this screen

protected:
    // The bonus line: the bonus with thousands commas and the rate in whole
    // percent.
    virtual std::string BonusLine(int bonus, float bonusRate) const;

private:
    engine::Node* Panel(int tag) const { return childByTag(tag); }
    engine::ControlButton* Box(int tag) const;
    void SetBoxesEnabled(bool enabled) const;
    void ShowReward(int spriteId, int kind, int value);

    bool m_bBoxChosen = false;  // a box was pressed: the others never open
    bool m_bBoxOpened = false;
    bool m_bReviewChecked = false;  // the review counter was asked on this screen
    bool m_bReviewRequest = false;  // its answer, kept for every later press
    int m_nRewardKind = eREWARD_NOTHING;
    int m_nRewardValue = 0;
};

// The answer to the review question: OK opens the store page and credits the
// review.
class CRequestReview_PopupDelegate : public CPopupDelegate
{
public:
    void OK() override;
};

// The boast's answer (key 5, one-shot): 9 posted, 12 error, 13 cancelled.
class CBoast_SocialDelegate : public CSocialDelegate
{
public:
    explicit CBoast_SocialDelegate(CGameOverCBLayer* owner) : CSocialDelegate(true), m_pOwner(owner) {}

    void SocialMessage(CSocialMessage* message) override;
    bool EndsWait(int kind) const override;

private:
    CGameOverCBLayer* m_pOwner;  // borrowed; the layer removes this listener when it leaves
};
