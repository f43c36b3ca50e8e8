/*
 * Runs the Blitz mode's play screen on top of CPlayLayer: it counts the time down, shows the fever
 * and ends the game at zero. Loading binds the scene-file members, takes the gauge and mask
 * sprites out of the tree, shows them through CMaskNode children and, once these exist, hooks the
 * rule delegate to the board's rule. From then on two paths feed the display: the rule's reports,
 * passed straight on by CBlitzPlayRuleDelegate, and the frame update, where ModeUpdate moves the
 * clock and the fever sounds. Gauge values are stored beside the sprites, so masks can be rebuilt
 * from them after a stay in the background.
 */
#include "Scenes/PlayScene/PlayBlitzScene/CPlayBlitzCBLayer.h"

#include <algorithm>
#include <cstdint>

#include "Board/CPlayBoard.h"
#include "Board/CPlayBoardBlitzRule.h"
#include "Engine/actions/ColorActions.h"
#include "Engine/actions/InstantActions.h"
#include "Engine/actions/TimingActions.h"
#include "Engine/actions/TransformActions.h"
#include "Engine/graphics/Sprite.h"
#include "Engine/particles/ParticleSystem.h"
#include "Engine/scene/Layer.h"
#include "Engine/text/BitmapFontLabel.h"
#include "Engine/widgets/ControlButton.h"
#include "Framework/CEffectManager.h"
#include "Framework/CSingleton.h"
#include "Framework/CSoundManager.h"
#include "Framework/GameLog.h"
#include "Framework/UTIL.h"
#include "Scenes/PlayScene/CChallengeCBNode.h"
#include "Scenes/PlayScene/CMaskNode.h"
#include "Services/CUserDataManager.h"

namespace {

// Must keep 10 to 15, the edge effects of kFeverEffects, if they are to be loaded before the first
// fever level is reached.
constexpr int kPreloadedEffects[] = {1, 2, 3, 4, 5, 6, 7, 17, 16, 18, 19, 10, 11, 12, 13, 14, 15};
constexpr int kChallengeMode = 2;
// Four edge effects for each of three levels make 12, so 16 holds them even if none of the older
// ones has died out yet.
constexpr std::size_t kFeverParticleRoom = 16;
constexpr int kFeverSound = 9;
constexpr float kFeverSoundInterval = 0.3f;
constexpr int kParticleZOrder = 1000;
constexpr float kDesignWidth = 320.0f;
constexpr float kDesignHeight = 480.0f;
// The fever's edge effects per level 1 to 3: the one along the bottom and top, the one along the sides.
constexpr int kFeverEffects[3][2] = {{10, 13}, {11, 14}, {12, 15}};

// Packs a sound number into the pointer-sized data argument that PlaySound takes. The result is
// not an address and must not be dereferenced.
void* SoundData(const int sound)
{
    return reinterpret_cast<void*>(static_cast<std::intptr_t>(sound));
}

}  // namespace

const CPlayLayer::stModeInfo CPlayBlitzCBLayer::kModeInfo = {
    .fBoardOriginY = 68.0f,
    .bPauseBoardDuringStart = false,  // the board moves during the start animation
    .bPauseBoardAtEnd = false,
    .nHintEnable = 1,  // hints from the start
    .bHintPending = true,
    .bClearHintOnTouch = true,  // every touch first disarms the hint
    .nEndSoundID = 8,
    .fEndSoundDelay = 0.11f,
    .nTutorialID = 12,
    .szNoMovesTimeline = nullptr,  // no moves does not end a Blitz game
};

void CPlayBlitzLayerAnimationDelegate::animationSequenceEnded(const std::string& sequenceName)
{
    if (sequenceName == CPlayLayer::kTimelineStart) {
        m_owner.GameStart();
    } else if (sequenceName == CPlayLayer::kTimelineGameOver) {
        m_owner.ShowGameOverInfo();
    }
}

// ---------------------------------------------------------------- CBlitzPlayRuleDelegate

void CBlitzPlayRuleDelegate::ComboReset()
{
    // A reset takes the same path as a count, with 0 as the combo.
    m_owner.UpdateComboLabel(0);
}

void CBlitzPlayRuleDelegate::UpdateComboCount(const int combo)
{
    m_owner.UpdateComboLabel(combo);
}

void CBlitzPlayRuleDelegate::UpdateScore(const int shownScore)
{
    m_owner.UpdateScoreLabel(shownScore);
}

void CBlitzPlayRuleDelegate::NoMoves()
{
    m_owner.NoMoves();
}

void CBlitzPlayRuleDelegate::UpgradeFever(const int level)
{
    m_owner.UpgradeFever(level);
}

void CBlitzPlayRuleDelegate::UpdateFeverGage(const int level, const int gauge, const int step)
{
    m_owner.UpdateFeverGage(level, gauge, step);
}

void CBlitzPlayRuleDelegate::MaxFever(const int level)
{
    m_owner.MaxFever(level);
}

void CBlitzPlayRuleDelegate::ResetFeverMode()
{
    m_owner.ResetFeverMode();
}

void CBlitzPlayRuleDelegate::StartFever(const int step)
{
    m_owner.StartFever(step);
}

void CBlitzPlayRuleDelegate::MaxFeverCountdown(const float fraction)
{
    m_owner.MaxFeverCountdown(fraction);
}

// ---------------------------------------------------------------- CPlayBlitzCBLayer

CPlayBlitzCBLayer::CPlayBlitzCBLayer() : CPlayLayer(kModeInfo)
{
    CEffectManager* const effects = CSingleton<CEffectManager>::GetSingleton();
    for (const int id : kPreloadedEffects) {
        effects->PreLoad(id);
    }
    m_pRuleDelegate = std::make_unique<CBlitzPlayRuleDelegate>(*this);
}

CPlayBlitzCBLayer::~CPlayBlitzCBLayer()
{
    // The rule holds a plain pointer to the delegate this layer owns, and the board may outlive
    // the layer. The pointer is cleared before the delegate dies, but only if it is still ours, so
    // a delegate set by someone else stays in place.
    if (CPlayBoard* const board = GetPlayBoard()) {
        if (board->m_pRule != nullptr && board->m_pRule->m_pDelegate == m_pRuleDelegate.get()) {
            board->m_pRule->m_pDelegate = nullptr;
        }
    }
    // Stops the emitters and gives back the references SetFeverLook took.
    ForgetParticles();
    ReleaseMemberNode(m_pTimeBar);
    ReleaseMemberNode(m_pTimeLabel);
    ReleaseMemberNode(m_pMenuCtrlBt);
    ReleaseMemberNode(m_pRedLayer);
    ReleaseMemberNode(m_pFeverEffect);
    for (engine::Sprite*& gauge : m_arrFeverGauge) {
        ReleaseMemberNode(gauge);
    }
    ReleaseMemberNode(m_pFeverMaskSprite);
    ReleaseMemberNode(m_pTimeMaskSprite);
}

std::span<const char* const> CPlayBlitzCBLayer::BoundMemberNames() const
{
    // Lists the base layer's members along with the five bound here. A name added to bindMember
    // belongs in this list too.
    static constexpr const char* kNames[] = {
        "m_pPlayCBNode", "m_pScoreLabel", "m_pComboLabel", "m_pPauseCtrlBt", "m_pRemixCtrlBt",
        "m_pMenuCtrlBt", "m_pRedLayer", "m_pFeverEffect", "m_pTimeBar", "m_pTimeLabel", "m_pChallengeNode"
    };
    return kNames;
}

bool CPlayBlitzCBLayer::bindMember(engine::RefCounted* const target, const std::string& name,
                                   engine::Node* const node)
{
    // Members are bound only when this layer is the target. Names not handled below, such as
    // "m_pRemixCtrlBt", go on to CPlayLayer.
    if (target != this) {
        return false;
    }
    if (name == "m_pTimeBar") {
        return BindMemberNode(m_pTimeBar, node);
    }
    if (name == "m_pTimeLabel") {
        return BindMemberNode(m_pTimeLabel, node);
    }
    if (name == "m_pMenuCtrlBt") {
        return BindMemberNode(m_pMenuCtrlBt, node);
    }
    if (name == "m_pRedLayer") {
        return BindMemberNode(m_pRedLayer, node);
    }
    if (name == "m_pFeverEffect") {
        return BindMemberNode(m_pFeverEffect, node);
    }
    return CPlayLayer::bindMember(target, name, node);
}

// A node of another type counts as missing, just like no node at all. The caller owns one
// reference to the result, which the destructor gives back; the users of these sprites accept
// null.
engine::Sprite* CPlayBlitzCBLayer::TakeOutSprite(const int tag)
{
    auto* const sprite = dynamic_cast<engine::Sprite*>(childByTag(tag));
    if (sprite == nullptr) {
        GameLog("\"PlayBlitz.ccbi\": no sprite tagged %d; what it shows is left out", tag);
        return nullptr;
    }
    // Retained before it leaves the tree, because the parent's reference may be the last one.
    sprite->retain();
    sprite->removeFromParent();
    return sprite;
}

void CPlayBlitzCBLayer::nodeLoaded(engine::Node* const node, engine::NodeLoader* const loader)
{
    // 1.
    CPlayLayer::nodeLoaded(node, loader);
    // The fever's four effects and those of the levels before, still dying out.
    if (engine::Node* const carrier = childByTag(eTAG_PARTICLES)) {
        carrier->reserveChildren(kFeverParticleRoom);
    }
    // Untyped pointers let one loop check members of different classes. A missing member is only
    // logged, so the code that uses these members has to test for null.
    const struct
    {
        const void* member;
        const char* name;
    } members[] = {
        {m_pRemixCtrlBt, "m_pRemixCtrlBt"}, {m_pTimeBar, "m_pTimeBar"},
        {m_pTimeLabel, "m_pTimeLabel"},     {m_pRedLayer, "m_pRedLayer"},
        {m_pFeverEffect, "m_pFeverEffect"}, {m_pChallengeNode, "m_pChallengeNode"},
    };
    for (const auto& m : members) {
        if (m.member == nullptr) {
            GameLog("\"PlayBlitz.ccbi\": no member %s; what needs it is left out", m.name);
        }
    }
    if (m_pChallengeNode != nullptr) {
        m_pChallengeNode->m_pOwner = this;
    }

    // 2. The clock.
    CPlayBoard* const board = GetPlayBoard();
    // The play time comes from the rule when the board has a Blitz rule; otherwise the clock falls
    // back to 60 seconds. It is a divisor below and in RunClock, so it must not be 0.
    const auto* const rule =
        board != nullptr ? dynamic_cast<const CPlayBoardBlitzRule*>(board->m_pRule.get()) : nullptr;
    m_fTotalTime = rule != nullptr ? rule->m_fPlayTime : 60.0f;
    m_fRemainTime = m_fTotalTime;
    if (m_pTimeBar != nullptr) {
        // The scale set in the scene file stands for a full bar and is kept as the factor for
        // later. With a file scale of 2 and 30 of 60 seconds left, the bar gets 1.
        m_fFullBarScale = m_pTimeBar->scaleX();
        m_pTimeBar->setScaleX(m_fFullBarScale * m_fRemainTime / m_fTotalTime);
    }
    if (m_pTimeLabel != nullptr) {
        m_pTimeLabel->setString(UTIL::GetNumberString(static_cast<int>(m_fRemainTime)));
    }

    // 3. The board.
    m_bInputEnable = false;
    if (board != nullptr) {
        // Filled by position, so the values must follow the field order of the config. RunClock
        // later changes only nColorCount.
        board->m_stTemplateConfig = {0.25f, 0.0f, 0.1f, true, false, true, m_nColorCount, true};
        board->m_pOwner = this;
    }

    // 4., 5. The kept nodes and the masks.
    m_pFeverMaskSprite = TakeOutSprite(eTAG_FEVER_MASK);
    // The gauge tags are not consecutive (10, 18, 19), hence the table instead of adding the index
    // to the first tag.
    constexpr int kGaugeTags[kFeverGaugeCount] = {eTAG_FEVER_GAUGE_0, eTAG_FEVER_GAUGE_1, eTAG_FEVER_GAUGE_2};
    for (int i = 0; i < kFeverGaugeCount; ++i) {
        m_arrFeverGauge[static_cast<std::size_t>(i)] = TakeOutSprite(kGaugeTags[i]);
    }
    BuildFeverMasks();
    // Comes after the masks are built, since SetFeverGauge also redraws the mask of its gauge.
    for (int i = 0; i < kFeverGaugeCount; ++i) {
        SetFeverGauge(i, 0.0f);
    }
    engine::Node* const bar = childByTag(eTAG_TIME_BAR);
    if (bar != nullptr && bar != m_pTimeBar) {
        GameLog("\"PlayBlitz.ccbi\": node 14 is not the time bar member");
    }
    if (bar != nullptr) {
        // The bar is shown through its mask from here on, so the node itself leaves the tree. No
        // extra reference is needed: binding already retained the member.
        bar->removeFromParent();
    }
    m_pTimeMaskSprite = TakeOutSprite(eTAG_TIME_MASK);
    BuildTimeMask();

    // 6.
    if (m_pTimeLabel != nullptr && m_pTimeLabel->parent() == this) {
        // The z-orders set while loading rise in steps: 10 for the gauge and time fronts, 11 for
        // this label and the fever figure, 80 to 82 for the front nodes, 100 for the flash and 200
        // for the red layer over them.
        reorderChild(m_pTimeLabel, 11);
    }
    if (m_pRedLayer != nullptr) {
        m_pRedLayer->setVisible(false);
    }
    if (engine::Node* const figure = childByTag(eTAG_FEVER_FIGURE)) {
        // The resting place is read before any motion runs; SetFeverLook and ResetFeverMode put
        // the figure back here.
        m_ptFeverHome = figure->position();
        // Tag 10 is looked up under the figure. Under the layer itself the same number means the
        // first gauge.
        if (engine::Node* const light = figure->childByTag(eTAG_FIGURE_LIGHT)) {
            light->setVisible(false);
        }
    } else {
        GameLog("\"PlayBlitz.ccbi\": no fever figure (node 13)");
    }
    if (m_pFeverEffect != nullptr && m_pFeverEffect->parent() == this) {
        reorderChild(m_pFeverEffect, 100);
    }
    if (m_pRedLayer != nullptr && m_pRedLayer->parent() == this) {
        reorderChild(m_pRedLayer, 200);
    }

    // 7.
    if (m_pChallengeNode != nullptr) {
        m_pChallengeNode->UpdateNode(kChallengeMode);
        m_pChallengeNode->SetVisibleChallengeWindow(true);
    }

    // 8.
    if (board != nullptr && board->m_pRule != nullptr) {
        // Hooked up only now, so a report from the rule finds gauges, masks and the figure's home
        // ready.
        board->m_pRule->m_pDelegate = m_pRuleDelegate.get();
    }
    ReorderChildByTag(eTAG_FRONT_0, 80);
    ReorderChildByTag(eTAG_FRONT_1, 81);
    ReorderChildByTag(eTAG_FRONT_2, 82);
}

void CPlayBlitzCBLayer::ReorderChildByTag(const int tag, const int zOrder)
{
    if (engine::Node* const child = childByTag(tag)) {
        reorderChild(child, zOrder);
    } else {
        GameLog("\"PlayBlitz.ccbi\": no node tagged %d", tag);
    }
}

// Also serves as the rebuild, so it first removes the old masks. They are borrowed children:
// removing them from the tree may free them, which is why the pointers are cleared at once. A
// missing gauge leaves its entry null.
void CPlayBlitzCBLayer::BuildFeverMasks()
{
    for (CMaskNode*& mask : m_arrFeverMask) {
        if (mask != nullptr) {
            mask->removeFromParent();
            mask = nullptr;
        }
    }
    if (m_pFeverMaskSprite == nullptr) {
        return;
    }
    for (int i = 0; i < kFeverGaugeCount; ++i) {
        engine::Sprite* const gauge = m_arrFeverGauge[static_cast<std::size_t>(i)];
        if (gauge == nullptr) {
            continue;
        }
        CMaskNode* const mask = CMaskNode::createMaskForObject(gauge, m_pFeverMaskSprite);
        if (mask != nullptr) {
            mask->mask();
            addChild(mask);
        }
        m_arrFeverMask[static_cast<std::size_t>(i)] = mask;
    }
    if (engine::Node* const front = childByTag(eTAG_FEVER_FRONT)) {
        reorderChild(front, 10);
    }
    if (engine::Node* const figure = childByTag(eTAG_FEVER_FIGURE)) {
        reorderChild(figure, 11);
    }
}

// Follows the same pattern as BuildFeverMasks: the old mask goes first, and without the bar or the
// mask sprite there is none.
void CPlayBlitzCBLayer::BuildTimeMask()
{
    if (m_pTimeMask != nullptr) {
        m_pTimeMask->removeFromParent();
        m_pTimeMask = nullptr;
    }
    if (m_pTimeBar == nullptr || m_pTimeMaskSprite == nullptr) {
        return;
    }
    m_pTimeMask = CMaskNode::createMaskForObject(m_pTimeBar, m_pTimeMaskSprite);
    if (m_pTimeMask != nullptr) {
        m_pTimeMask->mask();
        addChild(m_pTimeMask);
    }
    if (engine::Node* const front = childByTag(eTAG_TIME_FRONT)) {
        reorderChild(front, 10);
    }
}

// The value is stored even if the sprite is missing, so GetFeverGauge and a later rebuild still
// agree with the rule. Callers rely on bad indices being ignored: UpdateFeverGage may pass the
// index after the last gauge.
void CPlayBlitzCBLayer::SetFeverGauge(const int index, const float value)
{
    if (index < 0 || index >= kFeverGaugeCount) {
        return;
    }
    const auto i = static_cast<std::size_t>(index);
    m_arrFeverValue[i] = value;
    if (m_arrFeverGauge[i] != nullptr) {
        m_arrFeverGauge[i]->setScaleX(value);
    }
    if (m_arrFeverMask[i] != nullptr) {
        // Must follow the scaling, as the mask draws the gauge sprite in its current state.
        m_arrFeverMask[i]->update();
    }
}

float CPlayBlitzCBLayer::GetFeverGauge(const int index) const
{
    return index >= 0 && index < kFeverGaugeCount ? m_arrFeverValue[static_cast<std::size_t>(index)] : 0.0f;
}

// The mask is borrowed and a rebuild replaces it, so the pointer should not be kept across frames.
CMaskNode* CPlayBlitzCBLayer::GetFeverMask(const int index) const
{
    return index >= 0 && index < kFeverGaugeCount ? m_arrFeverMask[static_cast<std::size_t>(index)] : nullptr;
}

// Index 0 is the bottom edge, 1 the top, 2 the left and 3 the right. Null while no fever effect is
// shown.
engine::ParticleSystem* CPlayBlitzCBLayer::GetFeverParticle(const int index) const
{
    return index >= 0 && index < 4 ? m_arrFeverParticle[static_cast<std::size_t>(index)] : nullptr;
}

void CPlayBlitzCBLayer::SetAnimationManagerImpl(engine::AnimationManager* const manager)
{
    m_pAnimationDelegate.reset();
    if (manager == nullptr) {
        return;
    }
    m_pAnimationDelegate = std::make_unique<CPlayBlitzLayerAnimationDelegate>(*this);
    manager->setDelegate(m_pAnimationDelegate.get());
}

void CPlayBlitzCBLayer::onExitImpl()
{
    m_pAnimationDelegate.reset();
}

void CPlayBlitzCBLayer::PlayEffectAction(const int sound)
{
    if (m_pFeverEffect != nullptr) {
        // A flash may arrive while the last one still runs. Stopping it and resetting opacity and
        // scale makes each start from the same state.
        m_pFeverEffect->stopAllActions();
        m_pFeverEffect->setOpacity(0);
        m_pFeverEffect->setScale(1.0f);
        // The two actions run side by side: after 0.3 s the sprite is at opacity 240 and scale 2.1
        // together, then it fades out within 0.1 s.
        m_pFeverEffect->runAction(
            engine::Sequence::create({engine::FadeTo::create(0.3f, 240), engine::FadeTo::create(0.1f, 0)}));
        m_pFeverEffect->runAction(engine::ScaleTo::create(0.3f, 2.1f));
    }
    PlaySound(nullptr, SoundData(sound));
}

void CPlayBlitzCBLayer::RemixBlocks()
{
    if (CPlayBoard* const board = GetPlayBoard()) {
        board->m_bHintPending = false;
        board->RemixBlocks();
    }
}

void CPlayBlitzCBLayer::GameOver()
{
    // Tested before the base call, so a second call changes nothing.
    if (m_bGameOver) {
        return;
    }
    CPlayLayer::GameOver();
    if (m_pRedLayer != nullptr) {
        // The blink repeats forever and would go on over the result, so it is stopped as well as
        // hidden.
        m_pRedLayer->stopAllActions();
        m_pRedLayer->setVisible(false);
    }
}

void CPlayBlitzCBLayer::ShowGameOverInfoImpl()
{
    ApplyGameResult(CSingleton<CUserDataManager>::GetSingleton()->m_MyInfo.nItemWeekBestScore);
}

void CPlayBlitzCBLayer::NoMoves()
{
    if (m_bGameOver || m_pRemixCtrlBt == nullptr) {
        return;
    }
    // Only the tagged pulse is stopped; other actions on the button keep running. The scale is
    // reset because the old pulse may have been cut off while the button was stretched.
    m_pRemixCtrlBt->stopActionByTag(kRemixPulseTag);
    m_pRemixCtrlBt->setScale(1.0f);
    engine::Action* const pulse = engine::RepeatForever::create(engine::Sequence::create(
        {engine::ScaleTo::create(0.1f, 1.2f, 0.8f), engine::ScaleTo::create(0.1f, 0.8f, 1.2f),
         engine::ScaleTo::create(0.1f, 1.0f, 1.0f)}));
    pulse->setTag(kRemixPulseTag);
    m_pRemixCtrlBt->runAction(pulse);
}

void CPlayBlitzCBLayer::Update(const float dt)
{
    if (m_pChallengeNode != nullptr) {
        m_pChallengeNode->Update(dt);
    }
    // Done before CPlayLayer::Update, so the frame works with fresh masks. Setting each gauge to
    // its own stored value redraws the new mask with the old level. Several returns from the
    // background before one frame cost a single rebuild.
    if (!m_bMasksReady) {
        BuildFeverMasks();
        for (int i = 0; i < kFeverGaugeCount; ++i) {
            SetFeverGauge(i, m_arrFeverValue[static_cast<std::size_t>(i)]);
        }
        BuildTimeMask();
        m_bMasksReady = true;
    }
    CPlayLayer::Update(dt);
}

void CPlayBlitzCBLayer::ModeUpdate(const float dt)
{
    if (m_bStarted && !m_bGameOver) {
        RunClock(dt);
    }
    // Runs outside the clock's condition, so sounds still due are played out after the game has
    // ended. UpgradeFever sets the timer to 0, which makes the first sound play on the next frame
    // with a positive dt; for level 3 they come at about 0, 0.3 and 0.6 s.
    if (m_nFeverSoundsLeft > 0) {
        m_fFeverSoundTimer -= dt;
        if (m_fFeverSoundTimer < 0.0f) {
            CSingleton<CSoundManager>::GetSingleton()->PlayEffect(kFeverSound);
            m_fFeverSoundTimer = kFeverSoundInterval;
            --m_nFeverSoundsLeft;
        }
    }
}

void CPlayBlitzCBLayer::RunClock(const float dt)
{
    m_fRemainTime -= dt;
    if (m_pTimeBar != nullptr) {
        // With 15 of 60 seconds left the bar has a quarter of its full scale. The mask is updated
        // afterwards to show it.
        m_pTimeBar->setScaleX(m_fRemainTime / m_fTotalTime * m_fFullBarScale);
    }
    if (m_pTimeMask != nullptr) {
        m_pTimeMask->update();
    }

    m_fSecondTimer += dt;
    if (m_fSecondTimer >= 1.0f) {
        // Subtracting 1 instead of setting 0 keeps the overshoot, so the label does not drift
        // behind the clock.
        m_fSecondTimer -= 1.0f;
        const int whole = static_cast<int>(m_fRemainTime);
        if (m_pTimeLabel != nullptr) {
            // A second has just passed, so the time left is a little under a whole number: 58.99
            // is cut to 58 and shown as 59. For the same reason the blink starts when the whole
            // part is 4, the moment the label changes to 5.
            m_pTimeLabel->setString(UTIL::GetNumberString(whole + 1));
        }
        if (whole <= kWarningSeconds && !m_bWarningStarted) {
            m_bWarningStarted = true;
            if (m_pRedLayer != nullptr) {
                m_pRedLayer->setVisible(true);
                m_pRedLayer->runAction(engine::RepeatForever::create(engine::Sequence::create(
                    {engine::FadeTo::create(0.5f, 40), engine::FadeTo::create(0.5f, 0)})));
            }
        }
    }

    // The last step usually takes the time below 0. The bar is set to exactly 0, since a negative
    // scale would mirror it, and the label is overwritten because the code above may just have
    // shown 1. GameOver comes after the blink check, so a blink begun in this same frame is
    // stopped too.
    if (m_fRemainTime <= 0.0f) {
        if (m_pTimeBar != nullptr) {
            m_pTimeBar->setScaleX(0.0f);
        }
        if (m_pTimeMask != nullptr) {
            m_pTimeMask->update();
        }
        if (m_pTimeLabel != nullptr) {
            m_pTimeLabel->setString("0");
        }
        GameOver();
    }

    // The later threshold is tested first, so a long frame that passes both goes straight from 3
    // colours to 5. The count never falls, and the board's config is written only when it changes.
    int colours = m_nColorCount;
    if (m_fRemainTime <= 15.0f && m_nColorCount <= 4) {
        colours = 5;
    } else if (m_fRemainTime <= 40.0f && m_nColorCount <= 3) {
        colours = 4;
    }
    if (colours != m_nColorCount) {
        m_nColorCount = colours;
        if (CPlayBoard* const board = GetPlayBoard()) {
            board->m_stTemplateConfig.nColorCount = std::min(m_nColorCount, kMaxColorCount);
        }
    }
}

void CPlayBlitzCBLayer::SetBackground(const bool background)
{
    if (background) {
        return;
    }
    // Only marks the masks as stale; the next Update rebuilds them.
    m_bMasksReady = false;
    if (m_pChallengeNode != nullptr) {
        m_pChallengeNode->m_bPhotoRefresh = true;
    }
}

// ---------------------------------------------------------------- fever

void CPlayBlitzCBLayer::ForgetParticles()
{
    // Stops the emission and drops this layer's reference. The particles already in the air stay
    // with the carrier node and die out there.
    for (engine::ParticleSystem*& particle : m_arrFeverParticle) {
        if (particle != nullptr) {
            particle->stopSystem();
            particle->release();
            particle = nullptr;
        }
    }
}

// Clears the old edge effects first, so a level outside 1 to kTopFeverLevel just leaves the edges
// bare. That constant must not exceed 3, the number of rows in kFeverEffects and of timelines in
// UpgradeFever.
void CPlayBlitzCBLayer::SetFeverLook(const int level)
{
    ForgetParticles();
    if (level < 1 || level > CPlayBoardBlitzRule::kTopFeverLevel) {
        return;
    }
    engine::Node* const carrier = childByTag(eTAG_PARTICLES);
    if (carrier != nullptr) {
        CEffectManager* const effects = CSingleton<CEffectManager>::GetSingleton();
        // Level 2, for example, picks the row {11, 14}: 11 for the bottom and top, 14 for the
        // sides.
        const int* const pair = kFeverEffects[level - 1];
        struct Place
        {
            int effect;
            engine::Point position;
            float rotation;
        };
        // Each effect is used twice, the second time turned by 180 degrees so that it points
        // inwards from the opposite edge.
        const Place places[4] = {
            {pair[0], {0.0f, 0.0f}, 0.0f},
            {pair[0], {0.0f, kDesignHeight}, 180.0f},
            {pair[1], {0.0f, 0.0f}, 0.0f},
            {pair[1], {kDesignWidth, 0.0f}, 180.0f},
        };
        for (std::size_t i = 0; i < 4; ++i) {
            engine::ParticleSystem* const particle = effects->CreateParticleEffect(
                carrier, places[i].effect, places[i].position, kParticleZOrder, 0.0f);
            if (particle != nullptr) {
                particle->setRotation(places[i].rotation);
                // The reference keeps the pointer valid for ForgetParticles, whatever happens to
                // the carrier's child in the meantime.
                particle->retain();
            }
            m_arrFeverParticle[i] = particle;
        }
    }
    engine::Node* const figure = childByTag(eTAG_FEVER_FIGURE);
    // The figure changes its motion only on entering level 1 from a non-fever look. Levels 2 and 3
    // renew the particles and let the running motion go on.
    if (level != 1 || m_nFeverLook == 2 || figure == nullptr) {
        return;
    }
    if (engine::Node* const light = figure->childByTag(eTAG_FIGURE_LIGHT)) {
        light->setVisible(true);
        light->stopAllActions();
        light->runAction(engine::RepeatForever::create(
            engine::Sequence::create({engine::FadeIn::create(0.3f), engine::FadeOut::create(0.3f)})));
    }
    // A stopped jump leaves the figure in mid-air, and the new one starts from where it stands.
    // Without going home first, the figure would creep away with each change.
    figure->setPosition(m_ptFeverHome);
    figure->stopAllActions();
    // 200 jumps in 120 s without displacement give a hop every 0.6 s; the idle motion, with 100
    // jumps, takes 1.2 s a hop.
    figure->runAction(
        engine::RepeatForever::create(engine::JumpBy::create(120.0f, engine::Point(), 5.0f, 200)));
    m_nFeverLook = 2;
}

void CPlayBlitzCBLayer::UpgradeFever(const int level)
{
    // The flash is silent here; ModeUpdate plays the fever sound instead, as many times as the
    // level.
    PlayEffectAction(0);
    const bool known = level >= 1 && level <= CPlayBoardBlitzRule::kTopFeverLevel;
    SetFeverLook(level);
    m_nFeverSoundsLeft = known ? level : 0;
    m_fFeverSoundTimer = 0.0f;
    if (known) {
        static constexpr const char* kTimelines[] = {"Fever1", "Fever2", "Fever3"};
        RunTimeline(kTimelines[level - 1]);
    }
}

void CPlayBlitzCBLayer::ResetFeverMode()
{
    ForgetParticles();
    for (int i = 0; i < kFeverGaugeCount; ++i) {
        SetFeverGauge(i, 0.0f);
    }
    // Already idle, so the running motion is not restarted. At the first call the look is 0, and
    // the code below starts the idle motion.
    if (m_nFeverLook == 1) {
        return;
    }
    engine::Node* const figure = childByTag(eTAG_FEVER_FIGURE);
    if (figure == nullptr) {
        return;
    }
    if (engine::Node* const light = figure->childByTag(eTAG_FIGURE_LIGHT)) {
        light->setVisible(false);
        light->stopAllActions();
    }
    figure->setPosition(m_ptFeverHome);
    figure->stopAllActions();
    figure->runAction(
        engine::RepeatForever::create(engine::JumpBy::create(120.0f, engine::Point(), 5.0f, 100)));
    m_nFeverLook = 1;
}

// The gauge counts on across the levels, and its remainder by step is the progress within the
// current one. With step 5, level 1 and gauge 7, the remainder 2 sets the second gauge to 0.4. At
// gauge 10 and level 2 the remainder is 0: the second gauge is filled and the third emptied.
void CPlayBlitzCBLayer::UpdateFeverGage(const int level, const int gauge, const int step)
{
    // Guards the remainder and the division below against a zero step.
    if (step <= 0) {
        return;
    }
    const int rest = gauge % step;
    if (rest == 0) {
        if (level >= 1) {
            SetFeverGauge(level - 1, 1.0f);
        }
        SetFeverGauge(level, 0.0f);
    } else {
        SetFeverGauge(level, static_cast<float>(rest) / static_cast<float>(step));
    }
}

void CPlayBlitzCBLayer::MaxFever(const int level)
{
    SetFeverGauge(level, 1.0f);
}

void CPlayBlitzCBLayer::StartFever(const int step)
{
    if (step <= 0) {
        return;
    }
    // The fever starts with one step already done: with step 5 the first gauge shows 0.2.
    SetFeverGauge(0, 1.0f / static_cast<float>(step));
}

// Only the third gauge shows the countdown, with the other two emptied; a fraction of 0.25 leaves
// it a quarter full.
void CPlayBlitzCBLayer::MaxFeverCountdown(const float fraction)
{
    SetFeverGauge(0, 0.0f);
    SetFeverGauge(1, 0.0f);
    SetFeverGauge(2, fraction);
}

engine::Node* CPlayBlitzCBLayerLoader::createNode(engine::Node* /*parent*/,
                                                  engine::SceneFileReader& /*reader*/)
{
    // The new layer is autoreleased, so it lives on only if the caller or the tree retains it.
    return engine::createAutoreleased<CPlayBlitzCBLayer>();
}
