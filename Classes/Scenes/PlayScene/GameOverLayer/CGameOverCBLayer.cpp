/*
 * Runs the game-over screen from loading to leaving. nodeLoaded hides the panels and locks the
 * buttons, then SetData fills in the result and unlocks the boxes. A press passes through
 * _btSelectBox and its animation to OpenBox, which draws, credits and saves the reward before
 * ShowReward presents it and the lead-on button unlocks. A boast goes out through the social hub
 * and comes back by way of CBoast_SocialDelegate to CompleteBoast. Flags on the layer hold the
 * box, its reward and the review check to one run per layer object.
 */
#include "Scenes/PlayScene/GameOverLayer/CGameOverCBLayer.h"

#include <cstdio>

#include "Board/CShakeAction.h"
#include "Engine/actions/Actions.h"
#include "Engine/graphics/Sprite.h"
#include "Engine/scenefile/AnimationManager.h"
#include "Engine/text/BitmapFontLabel.h"
#include "Engine/text/SystemFontLabel.h"
#include "Engine/widgets/ControlButton.h"
#include "Framework/CGameScene.h"
#include "Framework/CSceneManager.h"
#include "Framework/CSingleton.h"
#include "Framework/CSoundManager.h"
#include "Framework/CSpriteManager.h"
#include "Framework/CTextManager.h"
#include "Framework/GameLog.h"
#include "Framework/UTIL.h"
#include "Scenes/PlayScene/CPlayScene.h"
#include "Scenes/PlayScene/EndScreenActions.h"
#include "Scenes/TopInfoLayer/CTopInfoCBLayer.h"
#include "Services/CAnalyticsManager.h"
#include "Services/CContentManager.h"
#include "Services/CItemDataManager.h"
#include "Services/CServerMessage.h"
#include "Services/CServerParser.h"
#include "Services/CSocialFeedMessage.h"
#include "Services/CSocialManager.h"
#include "Services/CSocialMessage.h"
#include "Services/CUserDataManager.h"
#include "Services/PlatformBridges.h"

namespace {

constexpr float kBoxFadeSeconds = 0.3f;
constexpr float kBoxFlySeconds = 0.3f;
constexpr float kBoxShakeSeconds = 0.5f;
constexpr float kBoxShakeStrength = 1.0f;
constexpr float kRewardStartScale = 0.8f;
constexpr float kRewardPopScale = 1.2f;
constexpr float kRewardScaleSeconds = 0.3f;
// The reward panel's pop takes 0.3 + 0.3 = 0.6 seconds. The value starts to fade in just before it
// ends, and the offers below start as it ends, so these delays belong with kRewardScaleSeconds.
constexpr float kValueFadeDelaySeconds = 0.5f;
constexpr float kFadeSeconds = 0.5f;
constexpr float kOfferFadeDelaySeconds = 0.6f;
constexpr float kCoinIconY = 5.0f;
constexpr float kItemIconY = 12.0f;
constexpr float kItemIconScale = 0.8f;
constexpr float kIconRotation = -10.0f;

CUserDataManager* User()
{
    return CSingleton<CUserDataManager>::GetSingleton();
}

const char* Text(const int id)
{
    return CSingleton<CTextManager>::GetSingleton()->GetText(id);
}

// A box's coins: 5 to 14, from a fresh draw.
int DrawBoxCoins()
{
    // The cast drops the fraction: a draw of 37 gives 3.7, cut to 3, so 8 coins.
    return 5 + static_cast<int>(static_cast<float>(UTIL::GetRand100()) * 0.1f);
}

}  // namespace

// Gives back the references held on the bound members. A member added to bindMember needs its line
// here too.
CGameOverCBLayer::~CGameOverCBLayer()
{
    ReleaseMemberNode(m_pScoreLabel);
    ReleaseMemberNode(m_pCoinLabel);
    ReleaseMemberNode(m_pBonusTitleLabel);
    ReleaseMemberNode(m_pBonusScoreLabel);
    ReleaseMemberNode(m_pBestComboTitleLabel);
    ReleaseMemberNode(m_pBestComboCountLabel);
    ReleaseMemberNode(m_pBoxValueLabel);
    ReleaseMemberNode(m_pPlayCtrlBt);
}

// The box tags 10 to 12 are also the tags of three root panels, so a box has to be looked up
// through the box panel and not on the layer. The result is null when the panel or child is
// missing or the child is no control button.
engine::ControlButton* CGameOverCBLayer::Box(const int tag) const
{
    engine::Node* const panel = Panel(eTAG_BOX_PANEL);
    return panel != nullptr ? dynamic_cast<engine::ControlButton*>(panel->childByTag(tag)) : nullptr;
}

void CGameOverCBLayer::SetBoxesEnabled(const bool enabled) const
{
    for (const int tag : kBoxTags) {
        if (engine::ControlButton* const box = Box(tag)) {
            box->setEnabled(enabled);
        }
    }
}

std::string CGameOverCBLayer::BonusLine(const int bonus, const float bonusRate) const
{
    const std::string bonusText = UTIL::GetNumberStringByComma(bonus);
    char text[64] = {};
    // The rate is a fraction: a bonus of 2000 at 0.05 reads "2,000 (5%)". The doubled percent sign
    // prints one, and snprintf cuts the text to what fits the buffer.
    std::snprintf(text, sizeof(text), "%s (%0.0f%%)", bonusText.c_str(),
                  static_cast<double>(bonusRate) * 100.0);
    return text;
}

// Needs the state nodeLoaded leaves behind: panels hidden and boxes locked. The reward panel stays
// hidden until a box is opened.
void CGameOverCBLayer::SetData(const int score, const int maxCombo, const int coins, const int /*exp*/,
                               const float bonus, const bool newBest, const bool levelUp)
{
    m_bLevelUp = levelUp;
    m_bNewBest = newBest;
    if (engine::Node* const boxes = Panel(eTAG_BOX_PANEL)) {
        boxes->setVisible(true);
    }
    SetBoxesEnabled(true);

    // The two result layouts exclude each other, so one flag picks both the panel to show and the
    // one to hide. Each has its own decoration, looked up under the panel shown.
    engine::Node* const shown = Panel(newBest ? eTAG_BEST_PANEL : eTAG_NORMAL_PANEL);
    engine::Node* const hidden = Panel(newBest ? eTAG_NORMAL_PANEL : eTAG_BEST_PANEL);
    if (hidden != nullptr) {
        hidden->setVisible(false);
    }
    if (shown != nullptr) {
        shown->setVisible(true);
        end_screen::TurnForever(shown->childByTag(newBest ? eTAG_BEST_DECORATION : eTAG_NORMAL_DECORATION));
    }
    if (newBest) {
        CSingleton<CSoundManager>::GetSingleton()->PlayEffect(kSoundNewBest);
    }

    // The incoming score is without the level bonus. With score 40000 and bonus 0.05 the label
    // shows 42,000, and the bonus line gets the difference of the two integers, 2000, so score and
    // bonus add up to the total shown.
    const int total = static_cast<int>(static_cast<float>(score) + static_cast<float>(score) * bonus);
    if (m_pScoreLabel != nullptr) {
        m_pScoreLabel->setString(UTIL::GetNumberStringByComma(total));
    }
    if (m_pCoinLabel != nullptr) {
        m_pCoinLabel->setString(UTIL::GetNumberString(coins));
    }
    if (m_pBonusScoreLabel != nullptr) {
        m_pBonusScoreLabel->setString(BonusLine(total - score, bonus));
    }
    if (m_pBestComboCountLabel != nullptr) {
        m_pBestComboCountLabel->setString(UTIL::GetNumberString(maxCombo));
    }
}

void CGameOverCBLayer::_btSelectBox(engine::RefCounted* const sender, engine::ControlEvent /*event*/)
{
    auto* const chosen = dynamic_cast<engine::ControlButton*>(sender);
    // m_bBoxChosen is not reset anywhere, so one layer object accepts one box. A sender that is no
    // control button leaves the flag clear, and the boxes stay open to a press.
    if (m_bBoxChosen || chosen == nullptr) {
        return;
    }
    m_bBoxChosen = true;
    // Locks the chosen box as well, before its animation starts, so the player cannot press it
    // again on its way.
    SetBoxesEnabled(false);
    for (const int tag : kBoxTags) {
        engine::ControlButton* const box = Box(tag);
        if (box != nullptr && box != chosen) {
            box->runAction(engine::FadeOut::create(kBoxFadeSeconds));
        }
    }
    // The box panel sits at the origin unscaled, so the reward panel's position
    // is the target as it stands.
    engine::Node* const reward = Panel(eTAG_REWARD_PANEL);
    // Without a reward panel the box flies to where it already is, so the shake and the opening
    // still follow and the player is not left without a lead-on button.
    const engine::Point target = reward != nullptr ? reward->position() : chosen->position();
    // The steps run one after another: 0.3 seconds of flight, 0.5 of shaking, then the call, so
    // OpenBox comes about 0.8 seconds after the press. The action runs on the chosen box, which
    // therefore has to stay in place until then.
    chosen->runAction(engine::Sequence::create({engine::MoveTo::create(kBoxFlySeconds, target),
                                                CShakeAction::create(kBoxShakeSeconds, kBoxShakeStrength),
                                                engine::CallFunc::create([this] { OpenBox(); })}));
}

void CGameOverCBLayer::OpenBox()
{
    // A second run would draw and credit another reward.
    if (m_bBoxOpened) {
        return;
    }
    m_bBoxOpened = true;
    CUserDataManager* const user = User();

    // The outcome starts as nothing with the skull icon. The branches below replace kind, value
    // and sprite together, and whatever they leave alone is an empty box.
    int kind = eREWARD_NOTHING;
    int value = 0;
    int spriteId = kSkullIconSpriteID;
    const int r = UTIL::GetRand1000();
    // A player below level 2 gets coins whatever the draw. For others a draw below 400 means
    // coins, 400 to 499 goes to the item table, and 500 upwards stays an empty box.
    if (r < 400 || user->m_MyInfo.nLevel < 2) {
        kind = eREWARD_COIN;
        value = DrawBoxCoins();
        spriteId = kCoinIconSpriteID;
    } else if (r < 500) {
        // Item ids run from 1 to 11: a draw of 57 leaves 2 after the modulo, which makes item 3.
        const int itemId = UTIL::GetRand100() % 11 + 1;
        const CItemDataManager::stItemInfo* const item =
            CSingleton<CItemDataManager>::GetSingleton()->GetItemInfo(itemId);
        if (item == nullptr) {
            GameLog("game over: item %d has no record; the box gives nothing", itemId);
        } else if (item->nIconSpriteID == kCoinIconSpriteID) {
            kind = eREWARD_COIN;
            value = DrawBoxCoins();
            spriteId = kCoinIconSpriteID;
        } else if (item->nIconSpriteID != kSkullIconSpriteID) {
            kind = eREWARD_ITEM;
            value = itemId;
            spriteId = item->nIconSpriteID;
        }
    }
    // The first box replaces whatever was drawn with a fixed item. This has to come before the
    // crediting below, or the player would get the drawn reward as well, and the flag is set
    // before the save.
    if (!user->m_bCheckFirstPlay) {
        user->m_bCheckFirstPlay = true;
        kind = eREWARD_ITEM;
        value = kFirstBoxItemID;
        spriteId = kFirstBoxSpriteID;
    }

    if (kind == eREWARD_COIN) {
        // Read before AddCoin changes it, because the top bar is given the old amount and what was
        // added to it.
        const int before = user->m_nCoin;
        const int added = user->AddCoin(value);
        auto* const scene = dynamic_cast<CGameScene*>(parent());
        if (auto* const topInfo = scene != nullptr ? dynamic_cast<CTopInfoCBLayer*>(
                                                         scene->GetLayer(CPlayScene::eLAYER_TAG_TOPINFO))
                                                   : nullptr) {
            // The bar gets AddCoin's own answer instead of the drawn value. If the parent has no
            // such bar, the coins are still credited and only the display is skipped.
            topInfo->UpdateCoinLabel(before, added);
        }
    } else if (kind == eREWARD_ITEM) {
        user->AddItem(value, 1);
    }
    // Saved before anything is shown, so leaving during the reward animation does not lose the
    // reward. An empty box is saved too.
    user->SaveUserData();
    m_nRewardKind = kind;
    m_nRewardValue = value;

    ShowReward(spriteId, kind, value);
    // nodeLoaded locked this button and this is where it opens, so the player cannot lead on
    // before a box has given its reward.
    if (m_pPlayCtrlBt != nullptr) {
        m_pPlayCtrlBt->setEnabled(true);
        end_screen::FadeInAfter(m_pPlayCtrlBt, kOfferFadeDelaySeconds, kFadeSeconds);
    }
    // Without a new best or a Facebook login the three offer nodes keep the zero opacity and the
    // button the lock that nodeLoaded gave them.
    if (m_bNewBest && CSingleton<CSocialManager>::GetSingleton()->GetSocialType() == eSOCIAL_TYPE_FACEBOOK) {
        if (auto* const boast = dynamic_cast<engine::ControlButton*>(childByTag(eTAG_BOAST))) {
            boast->setEnabled(true);
        }
        for (const int tag : {eTAG_BOAST, eTAG_BOAST_SPRITE, eTAG_BOAST_LABEL}) {
            end_screen::FadeInAfter(childByTag(tag), kOfferFadeDelaySeconds, kFadeSeconds);
        }
    }
    CSingleton<CSoundManager>::GetSingleton()->PlayEffect(kSoundBoxOpened);
}

// Only presents: OpenBox has credited and saved the reward by now, so an early return here costs
// the player the picture and not the reward.
void CGameOverCBLayer::ShowReward(const int spriteId, const int kind, const int value)
{
    if (engine::Node* const boxes = Panel(eTAG_BOX_PANEL)) {
        boxes->setVisible(false);
    }
    engine::Node* const reward = Panel(eTAG_REWARD_PANEL);
    if (reward == nullptr) {
        return;
    }
    reward->setVisible(true);
    // The panel starts at 0.8, swells to 1.2 and settles at 1.0. The start scale is set directly
    // so that the first ScaleTo begins from it.
    reward->setScale(kRewardStartScale);
    reward->runAction(engine::Sequence::create({engine::ScaleTo::create(kRewardScaleSeconds, kRewardPopScale),
                                                engine::ScaleTo::create(kRewardScaleSeconds, 1.0f)}));
    engine::Node* const holder = reward->childByTag(eTAG_REWARD_HOLDER);
    engine::Sprite* const icon = CSingleton<CSpriteManager>::GetSingleton()->CreateSprite(spriteId);
    if (icon == nullptr) {
        GameLog("game over: no sprite for id %d; the reward shows without its icon", spriteId);
    } else if (holder != nullptr) {
        holder->addChild(icon);
    }
    // Only coins have an amount to show, for example "+ 8". For an item or an empty box the value
    // label stays at zero opacity.
    if (kind == eREWARD_COIN) {
        if (icon != nullptr) {
            icon->setPosition({0.0f, kCoinIconY});
        }
        if (m_pBoxValueLabel != nullptr) {
            m_pBoxValueLabel->setString(std::string("+ ") + UTIL::GetNumberString(value));
            end_screen::FadeInAfter(m_pBoxValueLabel, kValueFadeDelaySeconds, kFadeSeconds);
        }
    } else if (icon != nullptr) {
        icon->setPosition({0.0f, kItemIconY});
        // Items and the skull are both tilted, but only an item's icon is also scaled down to 0.8.
        icon->setRotation(kIconRotation);
        if (kind == eREWARD_ITEM) {
            icon->setScale(kItemIconScale);
        }
    }
}

void CGameOverCBLayer::_btBoast(engine::RefCounted* /*sender*/, engine::ControlEvent /*event*/)
{
    const int mode = CSingleton<CContentManager>::GetSingleton()->m_nPlayMode;
    const CUserDataManager::stUserInfo& me = User()->m_MyInfo;
    int modeNameTextId = 0;
    int weekBest = 0;
    // The post carries the week best from the player's record, not the score of the game just
    // played. A mode without one returns before a listener is registered, so no wait is left open.
    if (mode == CContentManager::ePLAY_MODE_BLITZ) {
        modeNameTextId = kBlitzNameTextID;
        weekBest = me.nItemWeekBestScore;
    } else if (mode == CContentManager::ePLAY_MODE_BOMB) {
        modeNameTextId = kBombNameTextID;
        weekBest = me.nBombWeekBestScore;
    } else {
        GameLog("game-over boast: play mode %d has no week best to post", mode);
        return;
    }
    CSocialManager* const hub = CSingleton<CSocialManager>::GetSingleton();
    // The listener goes in before the message is sent, so that the answer finds it. A refusal
    // means the key is still taken by an earlier boast, and nothing is sent.
    if (!hub->AddSocialDelegate(eSOCIAL_DELEGATE_KEY_BOAST, new CBoast_SocialDelegate(this))) {
        GameLog("game-over boast: a boast still waits for its answer; nothing posted");
        return;
    }
    hub->SendSocialMessage(
        end_screen::NewBoastFeed(eSOCIAL_MESSAGE_FEED, "", kFeedDescriptionTextID,
                                 {me.strName, Text(modeNameTextId), UTIL::GetNumberStringByComma(weekBest)}));
    // Locked while the answer is pending. CompleteBoast unlocks it after a cancel or an error.
    if (auto* const boast = dynamic_cast<engine::ControlButton*>(childByTag(eTAG_BOAST))) {
        boast->setEnabled(false);
    }
    // Reached only when a message went out, so refused or unsupported boasts are not counted.
    CSingleton<CAnalyticsManager>::GetSingleton()->TrackEvent(
        CAnalyticsManager::eANALYTICS_CATEGORY_BEST_BOAST, CAnalyticsManager::eANALYTICS_ACTION_SELECT,
        nullptr, 0);
}

// Called by CBoast_SocialDelegate with its own result codes, not the hub's message types. Only a
// posted boast pays, and it leaves the button locked so the same offer cannot be paid twice.
void CGameOverCBLayer::CompleteBoast(const int result)
{
    auto* const boast = dynamic_cast<engine::ControlButton*>(childByTag(eTAG_BOAST));
    CSceneManager* const scenes = CSingleton<CSceneManager>::GetSingleton();
    switch (result) {
        case 1: {
            if (boast != nullptr) {
                boast->setEnabled(false);
            }
            CUserDataManager* const user = User();
            const int before = user->m_nCoin;
            const int added = user->AddCoin(kBoastCoins);
            auto* const scene = dynamic_cast<CGameScene*>(parent());
            if (auto* const topInfo = scene != nullptr ? dynamic_cast<CTopInfoCBLayer*>(
                                                             scene->GetLayer(CPlayScene::eLAYER_TAG_TOPINFO))
                                                       : nullptr) {
                topInfo->UpdateCoinLabel(before, added);
            }
            user->SaveUserData();
            for (const int tag : {eTAG_BOAST, eTAG_BOAST_SPRITE, eTAG_BOAST_LABEL}) {
                if (engine::Node* const node = childByTag(tag)) {
                    // The delayed fade-in may still be running and would overwrite the opacity, so
                    // it is stopped before the offer is dimmed to 120 of 255.
                    node->stopAllActions();
                    node->setOpacity(kPostedOpacity);
                }
            }
            scenes->ShowPopup(CSceneManager::ePOPUP_TYPE_OK, Text(kBoastRewardedTextID));
            CSingleton<CSoundManager>::GetSingleton()->PlayEffect(kSoundBoastRewarded);
            break;
        }
        // The player cancelled on purpose, so the offer simply opens again without a popup.
        case 2:
            if (boast != nullptr) {
                boast->setEnabled(true);
            }
            break;
        case 3:
            if (boast != nullptr) {
                boast->setEnabled(true);
            }
            scenes->ShowPopup(CSceneManager::ePOPUP_TYPE_OK, Text(kBoastFailedTextID));
            break;
        default:
            break;
    }
}

void CGameOverCBLayer::_btGotoMenu(engine::RefCounted* /*sender*/, engine::ControlEvent /*event*/)
{
    // The counter counts games: it is asked once per screen, and its answer kept
    // for later presses.
    if (!m_bReviewChecked) {
        m_bReviewChecked = true;
        m_bReviewRequest = User()->IsReviewRequest(m_bNewBest);
    }
    if (m_bReviewRequest && !m_bReviewAsked) {
        // Set before the popup opens, so the next press goes on to the scene whichever way the
        // question was answered. Neither this return nor the popup's OK leads on by itself.
        m_bReviewAsked = true;
        CSingleton<CSceneManager>::GetSingleton()->ShowPopup(CSceneManager::ePOPUP_TYPE_OK_CANCEL,
                                                             Text(kReviewQuestionTextID),
                                                             new CRequestReview_PopupDelegate());
        return;
    }
    if (auto* const scene = dynamic_cast<CPlayScene*>(parent())) {
        scene->Next();
    }
}

void CGameOverCBLayer::SetEnableImpl(const bool enable)
{
    if (!enable) {
        return;
    }
    if (engine::AnimationManager* const manager = GetAnimationManager()) {
        manager->runAnimations(kTimeline);
    }
}

void CGameOverCBLayer::onExitImpl()
{
    // Reads the instance pointer directly and skips a hub that does not exist. The listener keeps
    // a plain pointer to this layer, so it must be gone before the layer is.
    if (CSocialManager* const hub = CSingleton<CSocialManager>::m_pInstance) {
        hub->RemoveSocialDelegate(eSOCIAL_DELEGATE_KEY_BOAST);
    }
}

void CGameOverCBLayer::ServerRecvData(const CServerMessage* const message, const CServerParser* const parser)
{
    // The friends' scores arrive in chunks, and the ranks can be compared only once the last one
    // is in.
    if (message == nullptr || message->m_nType != eMESSAGE_FRIEND_ITEM_BEST_SCORE ||
        message->m_nState != CServerMessage::STATE_LAST_CHUNK) {
        return;
    }
    if (parser != nullptr && parser->IsErrorReply()) {
        // The friend handlers applied nothing from it: no overtake can be told from
        // stale scores.
        GameLog(
            "game over: the last friends' scores came back as an error; no "
            "rank check");
        return;
    }
    if (auto* const scene = dynamic_cast<CPlayScene*>(parent())) {
        scene->CheckRankUp();
    }
}

// These names, the branches of bindMember, the releases in the destructor and the missing-member
// list in nodeLoaded cover the same eight members and have to change together. The array is
// static, so the returned span stays valid after the call.
std::span<const char* const> CGameOverCBLayer::BoundMemberNames() const
{
    static constexpr const char* kNames[] = {
        "m_pScoreLabel", "m_pBonusTitleLabel", "m_pBonusScoreLabel", "m_pBestComboTitleLabel",
        "m_pBestComboCountLabel", "m_pCoinLabel", "m_pBoxValueLabel", "m_pPlayCtrlBt"
    };
    return kNames;
}

// Refuses names meant for another target and names it does not know by returning false. Otherwise
// the answer is BindMemberNode's.
bool CGameOverCBLayer::bindMember(engine::RefCounted* const target, const std::string& name,
                                  engine::Node* const node)
{
    if (target != this) {
        return false;
    }
    if (name == "m_pScoreLabel") {
        return BindMemberNode(m_pScoreLabel, node);
    }
    if (name == "m_pCoinLabel") {
        return BindMemberNode(m_pCoinLabel, node);
    }
    if (name == "m_pBonusTitleLabel") {
        return BindMemberNode(m_pBonusTitleLabel, node);
    }
    if (name == "m_pBonusScoreLabel") {
        return BindMemberNode(m_pBonusScoreLabel, node);
    }
    if (name == "m_pBestComboTitleLabel") {
        return BindMemberNode(m_pBestComboTitleLabel, node);
    }
    if (name == "m_pBestComboCountLabel") {
        return BindMemberNode(m_pBestComboCountLabel, node);
    }
    if (name == "m_pBoxValueLabel") {
        return BindMemberNode(m_pBoxValueLabel, node);
    }
    if (name == "m_pPlayCtrlBt") {
        return BindMemberNode(m_pPlayCtrlBt, node);
    }
    return false;
}

// The strings are the handler names used in the scene file, so renaming a method must leave its
// string alone. An unknown name or a foreign target gets an empty handler.
engine::ControlHandler CGameOverCBLayer::resolveControlHandler(engine::RefCounted* const target,
                                                               const std::string& name)
{
    if (target != this) {
        return {};
    }
    if (name == "_btGotoMenu") {
        return MakeControlHandler(this, &CGameOverCBLayer::_btGotoMenu);
    }
    if (name == "_btSelectBox") {
        return MakeControlHandler(this, &CGameOverCBLayer::_btSelectBox);
    }
    if (name == "_btBoast") {
        return MakeControlHandler(this, &CGameOverCBLayer::_btBoast);
    }
    return {};
}

// Expects the members to be bound already. It puts the screen in its waiting state, with panels
// hidden, buttons locked and offers transparent, which SetData and OpenBox later undo step by
// step.
void CGameOverCBLayer::nodeLoaded(engine::Node* /*node*/, engine::NodeLoader* /*loader*/)
{
    for (const int tag : {eTAG_NORMAL_PANEL, eTAG_BEST_PANEL, eTAG_BOX_PANEL, eTAG_REWARD_PANEL}) {
        if (engine::Node* const panel = Panel(tag)) {
            panel->setVisible(false);
        } else {
            GameLog("game-over layer: no panel of tag %d", tag);
        }
    }
    SetBoxesEnabled(false);
    if (auto* const boast = dynamic_cast<engine::ControlButton*>(childByTag(eTAG_BOAST))) {
        boast->setEnabled(false);
        boast->setTitleForState(Text(kBoastTextID), engine::ControlState::Normal);
        boast->needsLayout();
        // Zero opacity rather than hidden: OpenBox brings the offer in by fading, which works on
        // the opacity.
        boast->setOpacity(0);
    } else {
        GameLog("game-over layer: no boast button (tag %d)", eTAG_BOAST);
    }
    for (const int tag : {eTAG_BOAST_SPRITE, eTAG_BOAST_LABEL}) {
        if (engine::Node* const node = childByTag(tag)) {
            node->setOpacity(0);
        }
    }
    if (m_pBonusTitleLabel != nullptr) {
        m_pBonusTitleLabel->setString(Text(kBonusTitleTextID));
    }
    if (m_pBestComboTitleLabel != nullptr) {
        m_pBestComboTitleLabel->setString(Text(kBestComboTitleTextID));
    }
    if (m_pPlayCtrlBt != nullptr) {
        m_pPlayCtrlBt->setEnabled(false);
        m_pPlayCtrlBt->setOpacity(0);
        m_pPlayCtrlBt->setTitleForState(Text(kLeadOnTextID), engine::ControlState::Normal);
        m_pPlayCtrlBt->needsLayout();
    }
    if (m_pBoxValueLabel != nullptr) {
        m_pBoxValueLabel->setOpacity(0);
    }
    // The members have different types, so the list holds them as plain addresses, used only for
    // the null test. A missing one is logged and the screen goes on, because each use of a member
    // checks it first.
    for (const auto& [member, name] : {std::pair<const void*, const char*>{m_pScoreLabel, "m_pScoreLabel"},
                                       {m_pCoinLabel, "m_pCoinLabel"},
                                       {m_pBonusTitleLabel, "m_pBonusTitleLabel"},
                                       {m_pBonusScoreLabel, "m_pBonusScoreLabel"},
                                       {m_pBestComboTitleLabel, "m_pBestComboTitleLabel"},
                                       {m_pBestComboCountLabel, "m_pBestComboCountLabel"},
                                       {m_pBoxValueLabel, "m_pBoxValueLabel"},
                                       {m_pPlayCtrlBt, "m_pPlayCtrlBt"}}) {
        if (member == nullptr) {
            GameLog("game-over layer: the member %s is missing", name);
        }
    }
}

void CRequestReview_PopupDelegate::OK()
{
    CUserDataManager* const user = User();
    // Taken before WriteReview credits the coins, so the difference below is what was really
    // added: if only 300 of the reward fit, the bar counts 300.
    const int before = user->m_nCoin;
    GameOpenURL(CGameOverCBLayer::kStoreAddress);
    user->WriteReview();
    // The bar counts what the review really credited, so it ends on the stored
    // coins at the cap too.
    if (CTopInfoCBLayer* const topInfo = CTopInfoCBLayer::OfCurrentScene()) {
        topInfo->UpdateCoinLabel(before, user->m_nCoin - before);
    }
    CSingleton<CAnalyticsManager>::GetSingleton()->TrackEvent(CAnalyticsManager::eANALYTICS_CATEGORY_REVIEW,
                                                              CAnalyticsManager::eANALYTICS_ACTION_SELECT,
                                                              nullptr, 0);
}

void CBoast_SocialDelegate::SocialMessage(CSocialMessage* const message)
{
    if (message == nullptr) {
        return;
    }
    // Translates the hub's message types into CompleteBoast's codes. The owner is used unchecked,
    // which relies on the layer removing this listener in onExitImpl.
    switch (message->m_nType) {
        case eSOCIAL_MESSAGE_FEED:
            m_pOwner->CompleteBoast(1);
            break;
        case eSOCIAL_MESSAGE_CANCEL:
            m_pOwner->CompleteBoast(2);
            break;
        case eSOCIAL_MESSAGE_ERROR:
            m_pOwner->CompleteBoast(3);
            break;
        default:
            break;
    }
}

// Lists the same three types that SocialMessage acts on; a type added to one belongs in the other.
// Any other message does not count as the boast's answer.
bool CBoast_SocialDelegate::EndsWait(const int kind) const
{
    return kind == eSOCIAL_MESSAGE_FEED || kind == eSOCIAL_MESSAGE_ERROR || kind == eSOCIAL_MESSAGE_CANCEL;
}
