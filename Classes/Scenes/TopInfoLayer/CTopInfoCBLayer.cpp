/*
 * Drives the coin, level and experience display from a per-frame step that nodeLoaded schedules.
 * The two setters that take a change only store start, remainder and end, and Update then moves
 * the shown values and writes the exact end value on the last step. The experience bar is not
 * drawn from the file's sprites directly: they are taken out of the tree at load and serve as
 * material for mask nodes, which Update builds once a flag says they are due. Every label and
 * sprite may be absent, so each use is guarded by a null check.
 */
#include "Scenes/TopInfoLayer/CTopInfoCBLayer.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "Engine/graphics/Sprite.h"
#include "Engine/text/BitmapFontLabel.h"
#include "Engine/widgets/ControlButton.h"
#include "Framework/CGameScene.h"
#include "Framework/CSceneManager.h"
#include "Framework/CSingleton.h"
#include "Framework/GameLog.h"
#include "Framework/UTIL.h"
#include "Scenes/PlayScene/CMaskNode.h"
#include "Services/CUserDataManager.h"

namespace {

constexpr int kTagTopInfo = 3;
constexpr int kViewCoinShop = 9;
constexpr int kZOrderLowerDecoration = 10;
constexpr int kZOrderUpperDecoration = 11;
constexpr int kZOrderLabels = 12;

CUserDataManager* UserData()
{
    return CSingleton<CUserDataManager>::GetSingleton();
}

}  // namespace

CTopInfoCBLayer::~CTopInfoCBLayer()
{
    // Gives back the references held on the bound nodes. The two mask nodes are not in this list
    // because only the child list holds them.
    ReleaseMemberNode(m_pCoinLabel);
    ReleaseMemberNode(m_pLevelLabel);
    ReleaseMemberNode(m_pExpRateLabel);
    ReleaseMemberNode(m_pExpBarBack);
    ReleaseMemberNode(m_pExpBar);
    ReleaseMemberNode(m_pExpMask);
}

CTopInfoCBLayer* CTopInfoCBLayer::OfCurrentScene()
{
    const CGameScene* const scene = CSingleton<CSceneManager>::GetSingleton()->m_pCurScene;
    if (scene == nullptr) {
        return nullptr;
    }
    // The cast turns both a missing layer and a layer of another type into null, so callers need
    // just one check.
    return dynamic_cast<CTopInfoCBLayer*>(scene->GetLayer(kTagTopInfo));
}

void CTopInfoCBLayer::UpdateCoinLabel(const int from, const int delta)
{
    if (delta == 0) {
        return;
    }
    // Held in the int range: a change handed in from outside must not overflow the count.
    const long long wide = delta;
    // A new count replaces one still running, starting at the caller's number and not at the one
    // on screen. With from 1000 and delta -300 the remainder is 300, the end 700 and the speed 600
    // coins per second.
    m_nShowCoin = from;
    m_nRemainCoin = static_cast<int>(std::min<long long>(wide < 0 ? -wide : wide, INT_MAX));
    m_bCoinUp = delta > 0;
    m_nFinalCoin = static_cast<int>(std::clamp<long long>(from + wide, INT_MIN, INT_MAX));
    // A count lasts half a second whatever its size.
    m_fCoinSpeed = 2.0f * static_cast<float>(m_nRemainCoin);
}

void CTopInfoCBLayer::UpdateExpBar(const int oldLevel, const int newLevel, const float fromRate,
                                   const float amount, const float toRate)
{
    // Returns before any field is written, so the values of an earlier call stay as they were.
    if (oldLevel == kMaxLevel) {
        return;
    }
    // Example: level 4 at 0.5, amount 0.75, ending in level 5 at 0.25. The shown value runs from
    // 0.5 to 1.25 on the scale of level 4, which takes 1.25 seconds at 0.6 levels per second.
    m_nStartLevel = oldLevel;
    m_nEndLevel = newLevel;
    m_fShowExp = fromRate;
    m_fRemainExp = amount;
    m_fTargetExp = toRate;
}

void CTopInfoCBLayer::UpdateExpBar()
{
    const CUserDataManager* const user = UserData();
    // Shown over the start level; with no animation running that is the player's level now, so a bar
    // rebuilt after a level-up does not fall back to the level before the game.
    if (m_fRemainExp <= 0.0f) {
        m_nStartLevel = user->m_MyInfo.nLevel;
        m_nEndLevel = user->m_MyInfo.nLevel;
    }
    if (user->m_MyInfo.nLevel != kMaxLevel) {
        SetExpBarAndLabel(user->GetExpRate());
        return;
    }
    // The order matters: a value of 1.0 writes "0%" and the start level plus one, and the next
    // call replaces both texts with 99 and "MAX".
    SetExpBarAndLabel(1.0f);
    SetLevelLable(kMaxLevel);
}

void CTopInfoCBLayer::CreateExpBar()
{
    if (m_pExpBarMaskNode != nullptr) {
        // The pointer is cleared at once because the child list held the node, and because
        // creation below may be skipped or fail. Other methods take null to mean that no mask
        // exists.
        removeChild(m_pExpBarMaskNode, false);
        m_pExpBarMaskNode = nullptr;
    }
    if (m_pExpBarBackMaskNode != nullptr) {
        removeChild(m_pExpBarBackMaskNode, false);
        m_pExpBarBackMaskNode = nullptr;
    }
    if (m_pExpBarBack != nullptr && m_pExpBar != nullptr && m_pExpMask != nullptr) {
        // The background is added before the bar so that the bar is drawn over it.
        m_pExpBarBackMaskNode = CMaskNode::createMaskForObject(m_pExpBarBack, m_pExpMask);
        if (m_pExpBarBackMaskNode != nullptr) {
            m_pExpBarBackMaskNode->mask();
            addChild(m_pExpBarBackMaskNode);
        }
        m_pExpBarMaskNode = CMaskNode::createMaskForObject(m_pExpBar, m_pExpMask);
        if (m_pExpBarMaskNode != nullptr) {
            m_pExpBarMaskNode->mask();
            addChild(m_pExpBarMaskNode);
        }
    }
    if (engine::Node* const lower = childByTag(eTAG_DECORATION_LOWER)) {
        reorderChild(lower, kZOrderLowerDecoration);
    }
    if (engine::Node* const upper = childByTag(eTAG_DECORATION_UPPER)) {
        reorderChild(upper, kZOrderUpperDecoration);
    }
    // The label may sit deeper in the file's tree, and reorderChild is meant for direct children
    // only.
    if (m_pLevelLabel != nullptr && m_pLevelLabel->parent() == this) {
        reorderChild(m_pLevelLabel, kZOrderLabels);
    }
    if (m_pExpRateLabel != nullptr && m_pExpRateLabel->parent() == this) {
        reorderChild(m_pExpRateLabel, kZOrderLabels);
    }
    UpdateExpBar();
}

void CTopInfoCBLayer::SetExpBarAndLabel(const float value)
{
    // Keeps the part within the current level: with start level 7, a value of 1.5 gives 150, then
    // 50 percent, and level 8 below. Exactly 1.0 gives 0 here, which is why the full bar is a
    // separate case.
    const int percent = static_cast<int>(value * 100.0f) % 100;
    if (m_pExpBar != nullptr) {
        if (value == 1.0f) {
            m_pExpBar->setScaleX(m_fExpBarFullScale);
        } else {
            m_pExpBar->setScaleX(static_cast<float>(percent) * 0.01f * m_fExpBarFullScale);
        }
    }
    if (m_pExpBarMaskNode != nullptr) {
        // What is on screen is the mask node, so it has to be updated after the sprite's scale
        // changes.
        m_pExpBarMaskNode->update();
    }
    char text[16] = {};
    std::snprintf(text, sizeof(text), "%d%%", percent);
    SetLabel(m_pExpRateLabel, text);
    SetLevelLable(static_cast<int>(static_cast<float>(m_nStartLevel) + value));
}

void CTopInfoCBLayer::SetLevelLable(const int level)
{
    SetLabel(m_pLevelLabel, UTIL::GetNumberString(level));
    if (level == kMaxLevel) {
        SetLabel(m_pExpRateLabel, "MAX");
    }
}

void CTopInfoCBLayer::SetCoinLabel(const int coins)
{
    SetLabel(m_pCoinLabel, UTIL::GetNumberStringByComma(coins));
}

void CTopInfoCBLayer::SetLabel(engine::BitmapFontLabel* const label, const char* const text)
{
    if (label != nullptr) {
        label->setString(text);
    }
}

void CTopInfoCBLayer::_btCoinCharge(engine::RefCounted* /*sender*/, engine::ControlEvent /*event*/)
{
    // The coin shop is a view of the menu scene only; in a play scene view 9 would switch every layer off.
    if (CSingleton<CSceneManager>::GetSingleton()->m_nCurSceneID != CSceneManager::eSCENE_ID_MENU) {
        return;
    }
    if (auto* const scene = dynamic_cast<CGameScene*>(parent())) {
        scene->ViewLayer(kViewCoinShop, true);
    }
}

void CTopInfoCBLayer::Update(const float dt)
{
    if (m_fRemainExp > 0.0f) {
        m_fRemainExp -= kExpBarLevelsPerSecond * dt;
        m_fShowExp += kExpBarLevelsPerSecond * dt;
        SetExpBarAndLabel(m_fShowExp);
        if (m_fRemainExp <= 0.0f) {
            // This call still counts from the start level, so for a run from level 4 to 5 ending
            // at 0.25 it writes level 4. The next line then puts in the end level and must stay
            // after it.
            SetExpBarAndLabel(m_fTargetExp);
            SetLevelLable(m_nEndLevel);
            // At level 99 the target rate does not decide the bar's length; it is set to full.
            if (m_nEndLevel == kMaxLevel) {
                if (m_pExpBar != nullptr) {
                    m_pExpBar->setScaleX(m_fExpBarFullScale);
                }
                if (m_pExpBarMaskNode != nullptr) {
                    m_pExpBarMaskNode->update();
                }
            }
        }
    }
    if (m_nRemainCoin > 0) {
        const float step = dt * m_fCoinSpeed;
        // Both conversions drop the fraction: 100 coins up from 1000 with a step of 3.3 leaves 96
        // to count while the label shows 1003. The two drift apart, so the last step takes the
        // stored final value.
        m_nRemainCoin = static_cast<int>(static_cast<float>(m_nRemainCoin) - step);
        const float shown =
            m_bCoinUp ? static_cast<float>(m_nShowCoin) + step : static_cast<float>(m_nShowCoin) - step;
        m_nShowCoin = static_cast<int>(shown);
        if (m_nRemainCoin <= 0) {
            m_nShowCoin = m_nFinalCoin;
        }
        SetCoinLabel(m_nShowCoin);
    }
    // The flag is set even when a sprite is lacking and no mask was made, so the build is not
    // tried again each frame.
    if (!m_bCreateExpBar) {
        CreateExpBar();
        m_bCreateExpBar = true;
    }
}

void CTopInfoCBLayer::SetBackground(const bool background)
{
    if (!background) {
        // The old mask nodes stay in place until Update calls CreateExpBar, which removes them
        // before building new ones.
        m_bCreateExpBar = false;
    }
}

void CTopInfoCBLayer::SetEnableImpl(const bool enable)
{
    if (auto* const button = dynamic_cast<engine::ControlButton*>(childByTag(eTAG_COIN_CHARGE))) {
        button->setEnabled(enable);
    }
}

std::span<const char* const> CTopInfoCBLayer::BoundMemberNames() const
{
    // Static storage, since the returned span only points at the array. The names must match those
    // compared in bindMember.
    static constexpr const char* kNames[] = {
        "m_pCoinLabel", "m_pLevelLabel", "m_pExpRateLabel", "m_pExpBarBack", "m_pExpBar", "m_pExpMask"
    };
    return kNames;
}

bool CTopInfoCBLayer::bindMember(engine::RefCounted* const target, const std::string& name,
                                 engine::Node* const node)
{
    if (target != this) {
        return false;
    }
    if (name == "m_pCoinLabel") {
        return BindMemberNode(m_pCoinLabel, node);
    }
    if (name == "m_pLevelLabel") {
        return BindMemberNode(m_pLevelLabel, node);
    }
    if (name == "m_pExpRateLabel") {
        return BindMemberNode(m_pExpRateLabel, node);
    }
    if (name == "m_pExpBarBack") {
        return BindMemberNode(m_pExpBarBack, node);
    }
    if (name == "m_pExpBar") {
        return BindMemberNode(m_pExpBar, node);
    }
    if (name == "m_pExpMask") {
        return BindMemberNode(m_pExpMask, node);
    }
    return false;
}

engine::ControlHandler CTopInfoCBLayer::resolveControlHandler(engine::RefCounted* const target,
                                                              const std::string& name)
{
    if (target == this && name == "_btCoinCharge") {
        return MakeControlHandler(this, &CTopInfoCBLayer::_btCoinCharge);
    }
    return {};
}

void CTopInfoCBLayer::nodeLoaded(engine::Node* /*node*/, engine::NodeLoader* /*loader*/)
{
    schedule("Update", [this](const float dt) { Update(dt); });
    const CUserDataManager* const user = UserData();
    // The number alone, without "MAX": the first frame's bar build completes the labels.
    SetLabel(m_pLevelLabel, UTIL::GetNumberString(user->m_MyInfo.nLevel));
    if (m_pExpBar != nullptr) {
        // Read before the first SetExpBarAndLabel, which overwrites the sprite's scale; every
        // later length is a fraction of this value.
        m_fExpBarFullScale = m_pExpBar->scaleX();
    }
    m_nStartLevel = user->m_MyInfo.nLevel;
    m_nEndLevel = user->m_MyInfo.nLevel;
    // The sprites outlive the removal through the references taken when they were bound, which the
    // destructor releases.
    for (engine::Sprite* const sprite : {m_pExpBarBack, m_pExpBar, m_pExpMask}) {
        if (sprite != nullptr) {
            sprite->removeFromParent(true);
        }
    }
    if (m_pExpBarBack == nullptr || m_pExpBar == nullptr || m_pExpMask == nullptr) {
        GameLog("top bar: the file lacks a bar sprite; the bar is left out");
    }
    if (m_pCoinLabel == nullptr || m_pLevelLabel == nullptr || m_pExpRateLabel == nullptr) {
        GameLog("top bar: the file lacks a label; what it shows is left out");
    }
    SetCoinLabel(user->m_nCoin);
}

engine::Node* CTopInfoCBLayerLoader::createNode(engine::Node* /*parent*/, engine::SceneFileReader& /*reader*/)
{
    return engine::createAutoreleased<CTopInfoCBLayer>();
}
