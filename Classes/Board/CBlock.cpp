/*
 * Gives one tile its picture, its overlay, its count-down and its timed animations, and keeps a
 * small state that callers read back. Animations are action sequences on the tile sprite whose
 * callbacks (MoveDownEnd, ChangeBlockByIDCallFunc, RemoveEnd) change that state when the timing is
 * reached, so stopping a sequence also cancels its state change. A bomb adds a scheduled Update
 * that lowers its time and raises an exploded flag; acting on that flag is left to the caller. The
 * overlay is a child of the tile and moves with it, while the bomb label hangs on the board and
 * must be moved separately. Removed blocks are hidden and reused, so Reset and CreateBlockItem
 * have to clear what the last use left.
 */
#include "Board/CBlock.h"

#include <cstdint>

#include "Board/CPlayBoard.h"
#include "Board/CPlayBoardRule.h"
#include "Board/CShakeAction.h"
#include "Engine/actions/ActionManager.h"
#include "Engine/actions/ActionPool.h"
#include "Engine/actions/Actions.h"
#include "Engine/graphics/Sprite.h"
#include "Engine/runtime/Scheduler.h"
#include "Engine/text/BitmapFontLabel.h"
#include "Framework/CEffectManager.h"
#include "Framework/CSingleton.h"
#include "Framework/CSoundManager.h"
#include "Framework/CSpriteManager.h"
#include "Framework/UTIL.h"

using engine::CallFunc;
using engine::DelayTime;
using engine::FadeTo;
using engine::MoveBy;
using engine::MoveTo;
using engine::Point;
using engine::RepeatForever;
using engine::RotateBy;
using engine::ScaleTo;
using engine::Sequence;
using engine::Spawn;

namespace {

// Sprite ids of the tile and its overlays.
constexpr int kSpriteTransparent = 2;
constexpr int kSpritePlainBase = 2;      // + colour: 3 to 7
constexpr int kSpriteItemBase = 7;       // + colour: 8 to 12, the tile under an item overlay
constexpr int kSpriteSelectedBase = 12;  // + colour: 13 to 17
constexpr int kSpriteBomb = 18;
constexpr int kSpriteBombWarning = 19;
constexpr int kSpriteBombRemoving = 20;
constexpr int kSpriteGoldBomb = 21;
constexpr int kSpriteGoldBombWarning = 22;
constexpr int kSpriteGoldBombRemoving = 23;
constexpr int kSpriteBombFrozen = 24;

// The tile's resting scale. Squash, shake and flip all end on it, so a new tile animation should
// end there too or the tile stays a slightly different size.
constexpr float kIdleScale = 0.98f;
constexpr float kFallSeconds = 0.15f;
// Extra wait per drop index, which staggers the landings: index 10 starts 0.2 s after index 0.
constexpr float kDropIndexSeconds = 0.02f;
// Compared with the rounded number on the label, not with the exact time.
constexpr int kWarningSeconds = 10;

constexpr int kSoundLanding = 3;
constexpr int kSoundPaint = 16;
constexpr int kSoundPop = 24;
constexpr int kEffectPop = 20;
constexpr int kEffectBombBurst = 9;
constexpr float kPopEffectY = 25.0f;

constexpr int kLabelZOrder = 1000;
constexpr int kEffectZOrder = 1000;
constexpr int kBoomZOrder = 1000;
constexpr int kSelectedZOrder = 100;
constexpr int kFallZOrderBase = 10;

const engine::Color3 kWhite{255, 255, 255};
const engine::Color3 kRed{255, 0, 0};

struct stTypeInfo
{
    int nKind;
    int nOverlaySpriteId;  // 0: no overlay
};

// Indexed by block type 1 to 9.
constexpr stTypeInfo kTypeInfo[] = {
    {0, 0},
    {CBlock::eBLOCK_KIND_NORMAL, 0},
    {CBlock::eBLOCK_KIND_ITEM, 26},
    {CBlock::eBLOCK_KIND_ITEM, 27},
    {CBlock::eBLOCK_KIND_ITEM, 28},
    {CBlock::eBLOCK_KIND_ITEM, 25},
    {CBlock::eBLOCK_KIND_ITEM, 29},
    {CBlock::eBLOCK_KIND_ITEM, 24},
    {CBlock::eBLOCK_KIND_BOMB, kSpriteBomb},
    {CBlock::eBLOCK_KIND_BOMB, kSpriteGoldBomb},
};

// Guards the table lookups: types 1 to 9 pass. Entry 0 is a filler that lets the type be the
// index, so a new type needs its row at the matching position and a new upper bound here.
bool HasTypeInfo(const int type)
{
    return type >= CBlock::eBLOCK_TYPE_NORMAL && type <= CBlock::eBLOCK_TYPE_GOLD_BOMB;
}

CSpriteManager& Sprites()
{
    return *CSingleton<CSpriteManager>::GetSingleton();
}

// The number a bomb shows: its time rounded to whole seconds.
int ShownSeconds(const float seconds)
{
    // 10.5 gives 11 and 10.4 gives 10. The cast cuts towards zero, so a time just below zero such
    // as -0.4 still shows 0.
    return static_cast<int>(seconds + 0.5f);
}

}  // namespace

CBlock::~CBlock()
{
    // The scheduled callback captures this block, so it has to be gone before the members are torn
    // down.
    StopUpdate();
    // The callbacks of the block's animations live in its sprites' actions; none may outlive the block.
    if (m_pBlockSprite != nullptr) {
        m_pBlockSprite->stopAllActions();
        m_pBlockSprite->release();
    }
    if (m_pItemSprite != nullptr) {
        m_pItemSprite->stopAllActions();
        m_pItemSprite->release();
    }
    if (m_pSpareItemSprite != nullptr) {
        m_pSpareItemSprite->release();
    }
    if (m_pBombLabel != nullptr) {
        m_pBombLabel->stopAllActions();
        m_pBombLabel->release();
    }
}

void CBlock::Init() {}

// Counts in steps of about one second, not every frame. With 0.01 s left in the second and a frame
// of 0.03 s, m_fSecond becomes -0.02, and a bomb at 10 s goes to 10 - 1 - 0.02 = 8.98 s.
void CBlock::Update(const float dt)
{
    // A pause leaves m_fSecond as it is, so the count goes on from the same part of the second.
    // After the flag is raised the time stays put.
    if (m_bPause || m_bExplode) {
        return;
    }
    m_fSecond -= dt;
    if (m_fSecond >= 0.0f) {
        return;
    }
    // The overshoot below 0 is taken off the bomb time, so ticks do not drift.
    const float seconds = m_fBombTime - 1.0f + m_fSecond;
    // Reset only after the overshoot has been read into the new time above.
    m_fSecond = 1.0f;
    SetBombTime(seconds);
    // Tests the time SetBombTime has just stored. Exactly 0 does not explode: a bomb at 0.3 s
    // shows 0 for one more tick and goes off at the next.
    if (m_fBombTime < 0.0f) {
        m_bExplode = true;
    }
}

// ---------------------------------------------------------------- set-up and plumbing

void CBlock::SetPlayBoard(CPlayBoard* const board)
{
    // The board is stored before the label is made, so a missing font still leaves the block with
    // its board for effects and rules. Calling this again drops the old label and makes a new one,
    // hidden and without text.
    m_pPlayBoard = board;
    m_ptLabelOffset = Point(-1.0f, -11.0f);
    m_fLabelScale = 0.35f;
    if (m_pBombLabel != nullptr) {
        m_pBombLabel->removeFromParent();
        m_pBombLabel->release();
        m_pBombLabel = nullptr;
    }
    m_pBombLabel = engine::BitmapFontLabel::create("", "Font_Godo.fnt");
    if (m_pBombLabel == nullptr) {
        return;
    }
    m_pBombLabel->retain();
    m_pBombLabel->setVisible(false);
    if (board != nullptr) {
        board->addChild(m_pBombLabel, kLabelZOrder);
    }
}

// Takes a reference but does not add the sprite to any parent; that is up to the caller. The new
// sprite is retained before the old one is released, so passing the current sprite again cannot
// destroy it in between.
void CBlock::SetBlockSprite(engine::Sprite* const sprite)
{
    if (sprite != nullptr) {
        sprite->retain();
        sprite->reserveChildren(1);  // the item overlay, added during play
    }
    if (m_pBlockSprite != nullptr) {
        m_pBlockSprite->release();
    }
    m_pBlockSprite = sprite;
}

void CBlock::SetVisible(const bool visible)
{
    if (m_pBlockSprite != nullptr) {
        m_pBlockSprite->setVisible(visible);
    }
    // The label is touched for bombs alone; otherwise showing an ordinary block would bring up a
    // hidden label.
    if (IsBomb() && m_pBombLabel != nullptr) {
        m_pBombLabel->setVisible(visible);
    }
}

void CBlock::SetOpacity(const int opacity)
{
    // Clamped before the cast, because an 8-bit value would wrap: 300 would turn into 44, while
    // here it becomes 255.
    const auto value = static_cast<std::uint8_t>(opacity < 0 ? 0 : (opacity > 255 ? 255 : opacity));
    if (m_pBlockSprite != nullptr) {
        m_pBlockSprite->setOpacity(value);
    }
    if (m_pItemSprite != nullptr) {
        m_pItemSprite->setOpacity(value);
    }
    if (IsBomb() && m_pBombLabel != nullptr) {
        m_pBombLabel->setOpacity(value);
    }
}

// With the offset of (-1, -11), a tile at (100, 200) has its label at (99, 189). A block that is
// not a bomb skips the label; ShowBombLabel places it when a bomb is made.
void CBlock::SetPosition(const Point& position)
{
    if (m_pBlockSprite != nullptr) {
        m_pBlockSprite->setPosition(position);
    }
    if (IsBomb() && m_pBombLabel != nullptr) {
        m_pBombLabel->setPosition(position + m_ptLabelOffset);
    }
}

void CBlock::RunAction(engine::Action* const action)
{
    if (m_pBlockSprite != nullptr && action != nullptr) {
        m_pBlockSprite->runAction(action);
    }
}

// Cancels a running fall, flip or removal together with its callback, so m_nState keeps its value
// until another method sets it. The overlay's own actions go on.
void CBlock::StopAction()
{
    if (m_pBlockSprite != nullptr) {
        m_pBlockSprite->stopAllActions();
    }
    if (m_pBombLabel != nullptr) {
        m_pBombLabel->stopAllActions();
    }
}

// The schedule stays registered and Update just returns early. Making or changing a bomb
// overwrites this flag with the rule's answer.
void CBlock::SetPause(const bool pause)
{
    m_bPause = pause;
}

void CBlock::StartUpdate()
{
    engine::Scheduler::shared().schedule(this, "Update", [this](const float dt) { Update(dt); });
}

void CBlock::StopUpdate()
{
    engine::Scheduler::shared().unscheduleAll(this);
}

// Changes the picture and nothing else; m_nColor stays. When the frame is missing the old picture
// remains.
void CBlock::ChangeBlock(const int spriteId)
{
    if (m_pBlockSprite == nullptr) {
        return;
    }
    if (engine::SpriteFrame* const frame = Sprites().GetSpriteFrame(spriteId)) {
        m_pBlockSprite->setDisplayFrame(frame);
    }
}

// Uses the plain picture whatever the block carries: colour 3 gives sprite 5. ChangeBlockOrigin is
// the one that takes the item type into account.
void CBlock::ChangeBlockByID(const int colour)
{
    m_nColor = colour;
    ChangeBlock(colour + kSpritePlainBase);
}

void CBlock::ChangeBlockOrigin()
{
    // Colour 0 would otherwise lead to sprite 2, the transparent one. Colour 3 gives sprite 5 on a
    // plain block and sprite 10 under an item.
    if (m_nColor <= 0) {
        return;
    }
    ChangeBlock(m_nColor + (m_nItemType == eBLOCK_TYPE_NORMAL ? kSpritePlainBase : kSpriteItemBase));
}

// ---------------------------------------------------------------- look changes

void CBlock::Selected()
{
    if (m_pBlockSprite != nullptr && m_pBlockSprite->parent() != nullptr) {
        m_pBlockSprite->parent()->reorderChild(m_pBlockSprite, m_nZOrder + kSelectedZOrder);
    }
    if (m_nItemType == eBLOCK_TYPE_NORMAL) {
        ChangeBlock(m_nColor + kSpriteSelectedBase);
    }
}

void CBlock::Reset()
{
    // Comes first because RemoveBlockItem sets the type back to normal, and ChangeBlockOrigin
    // below picks the picture by that type. A bomb's tile is transparent until then.
    if (IsBomb()) {
        RemoveBlockItem();
    }
    if (m_pBlockSprite != nullptr) {
        // This also cancels a fall or flip whose callback would have set the state, which is why
        // the state is set to idle by hand at the end.
        m_pBlockSprite->stopAllActions();
        m_pBlockSprite->setVisible(true);
        m_pBlockSprite->setScale(kIdleScale);
        if (m_pBlockSprite->parent() != nullptr) {
            m_pBlockSprite->parent()->reorderChild(m_pBlockSprite, m_nZOrder);
        }
        // A bomb's removal leaves its tile shrunk, turned and hidden; scale, visibility and
        // rotation are all put back here for the next use.
        m_pBlockSprite->setRotation(0.0f);
    }
    HideBombLabel();
    ChangeBlockOrigin();
    m_nKind = eBLOCK_KIND_NORMAL;
    m_bBombMark = false;
    m_nState = eBLOCK_STATE_IDLE;
}

// With an amount of 0.1 the tile goes to 1.078 by 0.882, then to 0.882 by 1.078, then back to
// 0.98, and repeats until stopped. A call during a running shake is ignored, even with another
// amount.
void CBlock::Shake(const float amount)
{
    if (m_pBlockSprite == nullptr || m_pBlockSprite->actionByTag(kShakeTag) != nullptr) {
        return;
    }
    // Clears whatever else is scaling the tile, but also a fall along with its MoveDownEnd.
    m_pBlockSprite->stopAllActions();
    auto* const shake = RepeatForever::create(
        Sequence::create({ScaleTo::create(0.1f, (1.0f + amount) * kIdleScale, (1.0f - amount) * kIdleScale),
                          ScaleTo::create(0.1f, (1.0f - amount) * kIdleScale, (1.0f + amount) * kIdleScale),
                          ScaleTo::create(0.1f, kIdleScale, kIdleScale)}));
    shake->setTag(kShakeTag);
    m_pBlockSprite->runAction(shake);
}

void CBlock::StopShake()
{
    if (m_pBlockSprite == nullptr || m_pBlockSprite->actionByTag(kShakeTag) == nullptr) {
        return;
    }
    m_pBlockSprite->stopActionByTag(kShakeTag);
    // The shake can end at any point of its cycle, so the scale is put back by hand. The check
    // above keeps this from upsetting the scale when some other animation is running.
    m_pBlockSprite->setScale(kIdleScale);
}

// ---------------------------------------------------------------- items and bombs

void CBlock::CreateBlockItem(const int type)
{
    if (type == eBLOCK_TYPE_NORMAL) {
        return;
    }
    m_nItemType = eBLOCK_TYPE_NORMAL;
    m_nKind = eBLOCK_KIND_NORMAL;
    m_bBombMark = false;
    if (m_pItemSprite != nullptr) {
        return;
    }
    m_nItemType = type;
    // A type outside the table is remembered as the item type, but the kind stays normal and no
    // overlay is made.
    if (!HasTypeInfo(type)) {
        return;
    }
    CreateItemSprite(type);
    m_nKind = kTypeInfo[type].nKind;
    if (m_nKind == eBLOCK_KIND_ITEM) {
        ChangeBlock(m_nColor + kSpriteItemBase);
        return;
    }
    if (m_nKind != eBLOCK_KIND_BOMB) {
        return;
    }
    // The tile itself turns invisible and the overlay, its child, is what the player sees. The
    // tile still carries position and movement.
    ChangeBlock(kSpriteTransparent);
    m_bBombMark = true;
    ShowBombLabel();
    // Must come before SetBombTime. From the frozen state ChangeBombState would do nothing, and
    // from a leftover warning state it would see no change. With a rule time of 8 s, the label
    // that ShowBombLabel has just made white is then turned red.
    m_nBombState = eBOMB_STATE_NORMAL;
    // A reused block must never come back as an already exploded or unpausable bomb.
    m_bExplode = false;
    m_bPause = RuleBombPaused();
    SetBombTime(RuleBombTime());
    StartUpdate();
}

// Asking for the type the bomb already has does nothing, so a running count is not restarted. A
// gold bomb turned back into an ordinary one gets a fresh time from the rule.
void CBlock::ChangeBombItem(const int type)
{
    if ((type != eBLOCK_TYPE_BOMB && type != eBLOCK_TYPE_GOLD_BOMB) || type == m_nItemType) {
        return;
    }
    // A bomb that turns gold is the same bomb: it keeps its time and its exploded flag.
    const bool turnsGold = m_nItemType == eBLOCK_TYPE_BOMB && type == eBLOCK_TYPE_GOLD_BOMB;
    // Both values are taken before RemoveBlockItem, which sets the item type back to normal and
    // would make turnsGold false.
    const float keptTime = m_fBombTime;
    RemoveBlockItem();
    m_nKind = eBLOCK_KIND_BOMB;
    m_nItemType = type;
    CreateItemSprite(type);
    ChangeBlock(kSpriteTransparent);
    m_bBombMark = true;
    ShowBombLabel();
    m_nBombState = eBOMB_STATE_NORMAL;
    if (!turnsGold) {
        m_bExplode = false;
    }
    m_bPause = RuleBombPaused();
    SetBombTime(turnsGold ? keptTime : RuleBombTime());
    StartUpdate();
}

// Swaps the bomb at once and then unfolds the new overlay from zero width, over three steps of the
// given length. The tag lets ChangeBombState cut the unfolding short when the warning pulse
// starts.
void CBlock::ChangeBombType(const int type, const float step)
{
    ChangeBombItem(type);
    if (m_pItemSprite == nullptr) {
        return;
    }
    m_pItemSprite->setScaleX(0.0f);
    auto* const flip = Sequence::create({ScaleTo::create(step, 1.2f, 1.0f), ScaleTo::create(step, 0.8f, 1.0f),
                                         ScaleTo::create(step, 1.0f, 1.0f)});
    flip->setTag(kFlipTag);
    m_pItemSprite->runAction(flip);
}

// Leaves the tile's picture alone, so after a bomb it stays transparent until the caller sets
// another one. Bomb time, stage and exploded flag are kept too, and ChangeBombItem relies on that
// for a bomb turning gold.
void CBlock::RemoveBlockItem()
{
    if (m_pItemSprite != nullptr) {
        m_pItemSprite->removeFromParent();
        // Kept for the block's next item, which then needs no new sprite.
        if (m_pSpareItemSprite == nullptr) {
            // The reference moves over with the pointer, so there is no retain or release on this
            // path.
            m_pSpareItemSprite = m_pItemSprite;
        } else {
            m_pItemSprite->release();
        }
        m_pItemSprite = nullptr;
    }
    // Has to be tested before the kind is set to normal below, or the count-down would keep
    // running.
    if (IsBomb()) {
        StopUpdate();
        m_bBombMark = false;
        HideBombLabel();
    }
    m_nItemType = eBLOCK_TYPE_NORMAL;
    m_nKind = eBLOCK_KIND_NORMAL;
}

// The single way the time changes, which keeps time, label and stage in step. At 10.5 s the label
// shows 11 and the bomb stays normal; at 10.4 s it shows 10 and the warning begins.
void CBlock::SetBombTime(const float seconds)
{
    m_fBombTime = seconds;
    const int shown = ShownSeconds(seconds);
    if (m_pBombLabel != nullptr) {
        m_pBombLabel->setString(UTIL::GetNumberString(shown));
    }
    // The stage follows the number shown, so the colour turns red with the label's "10".
    ChangeBombState(shown);
}

int CBlock::GetShownBombSeconds() const
{
    return ShownSeconds(m_fBombTime);
}

void CBlock::ChangeBombState(const int seconds)
{
    // A defused bomb keeps its frozen look whatever its time.
    if (m_nBombState == eBOMB_STATE_FROZEN) {
        return;
    }
    const int stage = seconds > kWarningSeconds ? eBOMB_STATE_NORMAL : eBOMB_STATE_WARNING;
    // Frame, colour and pulse are set just once per change of stage: going from 11 to 10 passes
    // here, going from 10 to 9 does not.
    if (stage == m_nBombState) {
        return;
    }
    m_nBombState = stage;
    const bool gold = m_nItemType == eBLOCK_TYPE_GOLD_BOMB;
    if (stage == eBOMB_STATE_NORMAL) {
        const int spriteId = gold ? kSpriteGoldBomb : kSpriteBomb;
        SetItemSpriteFrame(spriteId);
        // The label takes the new colour only if the matching picture exists, so the two never
        // disagree about the stage.
        if (Sprites().GetSpriteFrame(spriteId) != nullptr && m_pBombLabel != nullptr) {
            m_pBombLabel->setColor(kWhite);
        }
        return;
    }
    if (m_pItemSprite != nullptr) {
        // The flip and the pulse both drive the overlay's scale, so the flip is dropped and the
        // scale set to full size before the pulse starts.
        if (m_pItemSprite->actionByTag(kFlipTag) != nullptr) {
            m_pItemSprite->stopActionByTag(kFlipTag);
            m_pItemSprite->setScale(1.0f);
        }
        // One pulse at a time, also when the bomb goes back and forth across 10 s.
        if (m_pItemSprite->actionByTag(kPulseTag) == nullptr) {
            auto* const pulse = RepeatForever::create(
                Sequence::create({ScaleTo::create(0.5f, 1.07f), ScaleTo::create(0.5f, 0.93f)}));
            pulse->setTag(kPulseTag);
            m_pItemSprite->runAction(pulse);
        }
    }
    const int spriteId = gold ? kSpriteGoldBombWarning : kSpriteBombWarning;
    SetItemSpriteFrame(spriteId);
    if (Sprites().GetSpriteFrame(spriteId) != nullptr && m_pBombLabel != nullptr) {
        m_pBombLabel->setColor(kRed);
    }
}

void CBlock::AddBombTime(const float seconds)
{
    // Done first so that the stage is right before the bounce: 8 s plus 5 s shows 13 and turns the
    // label white again.
    SetBombTime(m_fBombTime + seconds);
    if (m_pItemSprite != nullptr) {
        m_pItemSprite->runAction(
            Sequence::create({ScaleTo::create(0.08f, 1.127f, 0.833f), ScaleTo::create(0.08f, 0.833f, 1.127f),
                              ScaleTo::create(0.08f, kIdleScale, kIdleScale)}));
    }
    if (m_pBombLabel != nullptr) {
        // Stopping and resetting the scale keeps quick repeated calls from starting at a
        // half-grown label. The peak is 1.3 * 0.35 = 0.455.
        m_pBombLabel->stopAllActions();
        m_pBombLabel->setScale(m_fLabelScale);
        m_pBombLabel->runAction(
            Sequence::create({ScaleTo::create(0.1f, 1.3f * m_fLabelScale), DelayTime::create(0.2f),
                              ScaleTo::create(0.1f, m_fLabelScale)}));
    }
}

// Defuses the bomb without removing it: it is still of the bomb kind and keeps its time, but
// nothing counts it down any more.
void CBlock::RemoveBombTime(const float step)
{
    if (m_pItemSprite != nullptr) {
        m_pItemSprite->stopAllActions();
    }
    HideBombLabel();
    StopUpdate();
    SetItemSpriteFrame(kSpriteBombFrozen);
    // From here ChangeBombState returns at once, so later time changes cannot replace the frozen
    // picture, and Removing leaves that picture on as well.
    m_nBombState = eBOMB_STATE_FROZEN;
    if (m_pItemSprite != nullptr) {
        m_pItemSprite->setScale(0.0f);
        m_pItemSprite->runAction(
            Sequence::create({ScaleTo::create(step, 1.15f, 0.85f), ScaleTo::create(step, 0.85f, 1.15f),
                              ScaleTo::create(step, 1.0f, 1.0f)}));
    }
}

// ---------------------------------------------------------------- pools

void CBlock::ReserveActions(const std::size_t blocks)
{
    // The most actions of each kind one block (its sprite, its overlay and its bomb label) runs at once,
    // counted from the animations below: a bomb that falls again before it lands (two MoveDown: a fall,
    // and the fades of the sprite, the overlay and the label, twice) then lands (MoveDownEnd), or a bomb
    // removed or set off while its fades run (Removing, Boom), or a flip, a shake and a pulse.
    // The screen around the board (labels, bars, windows, the chain's markers) runs up to
    // kScreenActions of any kind besides.
    constexpr std::size_t kScreenActions = 64;
    // Each action class has its own pool, so the table pairs that pool's reserve function with the
    // need of one block.
    struct Room
    {
        void (*reserve)(std::size_t);
        std::size_t perBlock;
    };
    // With 50 blocks, Sequence gets 10 * 50 + 64 = 564 places, and a row with 0 gets the 64 for
    // the screen. An animation that runs more actions at once than counted here needs its row
    // raised.
    constexpr Room kRoom[] = {
        {&engine::ActionPool<Sequence>::reserve, 10},
        {&engine::ActionPool<DelayTime>::reserve, 10},
        {&engine::ActionPool<MoveTo>::reserve, 6},
        {&engine::ActionPool<FadeTo>::reserve, 6},
        {&engine::ActionPool<CallFunc>::reserve, 6},
        {&engine::ActionPool<Spawn>::reserve, 2},
        {&engine::ActionPool<ScaleTo>::reserve, 8},
        {&engine::ActionPool<MoveBy>::reserve, 2},
        {&engine::ActionPool<RotateBy>::reserve, 2},
        {&engine::ActionPool<RepeatForever>::reserve, 2},
        {&engine::ActionPool<CShakeAction>::reserve, 2},
        {&engine::ActionPool<engine::Repeat>::reserve, 0},
        {&engine::ActionPool<engine::JumpBy>::reserve, 0},
        {&engine::ActionPool<engine::JumpTo>::reserve, 0},
        {&engine::ActionPool<engine::ScaleBy>::reserve, 0},
        {&engine::ActionPool<engine::RotateTo>::reserve, 0},
        {&engine::ActionPool<engine::FadeIn>::reserve, 0},
        {&engine::ActionPool<engine::FadeOut>::reserve, 0},
        {&engine::ActionPool<engine::TintTo>::reserve, 0},
        {&engine::ActionPool<engine::Show>::reserve, 0},
        {&engine::ActionPool<engine::Hide>::reserve, 0},
        {&engine::ActionPool<engine::ProgressTo>::reserve, 0},
        {&engine::ActionPool<engine::ProgressFromTo>::reserve, 0},
    };
    std::size_t actions = 0;
    for (const Room& room : kRoom) {
        room.reserve(room.perBlock * blocks + kScreenActions);
        actions += room.perBlock * blocks + kScreenActions;
    }
    // Three nodes per block and the screen's; a node whose actions ended keeps its place until the
    // frame's sweep, so twice that.
    constexpr std::size_t kActionsPerNode = 8;
    // For 50 blocks this is 2 * (150 + 64) = 428 nodes.
    engine::ActionManager::shared().reserve(2 * (3 * blocks + kScreenActions), kActionsPerNode);
    // Every action made in one frame waits in the autorelease pool until the frame ends.
    engine::AutoreleasePool::shared().reserve(actions);
}

// ---------------------------------------------------------------- timed animations

void CBlock::MoveDown(const float delay, const int index, const int row, const float targetY, const int order,
                      bool /*fall*/)
{
    m_nRow = row;
    m_nState = eBLOCK_STATE_DOWN;
    // A delay of 0.1 s and index 5 start the fall at 0.2 s, and it lands at 0.35 s.
    const float start = delay + static_cast<float>(index) * kDropIndexSeconds;
    m_nZOrder = order + kFallZOrderBase;
    if (m_pBlockSprite == nullptr) {
        return;
    }
    // A block still falling from an earlier drop gives up that fall, so it lands once, at its new cell.
    m_pBlockSprite->stopActionByTag(kFallTag);
    auto* const fall = Sequence::create(
        {DelayTime::create(start), MoveTo::create(kFallSeconds, Point(m_pBlockSprite->position().x, targetY)),
         CallFunc::create([this, index] { MoveDownEnd(index); })});
    fall->setTag(kFallTag);
    m_pBlockSprite->runAction(fall);
    // A tile that is not fully opaque fades in during its fall, with the same start and length.
    // The overlay needs a fade of its own.
    if (m_pBlockSprite->opacity() != 255) {
        m_pBlockSprite->runAction(
            Sequence::create({DelayTime::create(start), FadeTo::create(kFallSeconds, 255)}));
        if (m_pItemSprite != nullptr) {
            // An item's overlay drops its old actions, while a bomb's overlay keeps them so that
            // the warning pulse goes on through the fall.
            if (!IsBomb()) {
                m_pItemSprite->stopAllActions();
            }
            m_pItemSprite->runAction(
                Sequence::create({DelayTime::create(start), FadeTo::create(kFallSeconds, 255)}));
        }
    }
    if (m_pBlockSprite->parent() != nullptr) {
        m_pBlockSprite->parent()->reorderChild(m_pBlockSprite, m_nZOrder);
    }
    if (IsBomb() && m_pBombLabel != nullptr) {
        // The label is not a child of the tile, so it gets its own move with the same wait and
        // duration and arrives together with the tile.
        m_pBombLabel->stopAllActions();
        const Point target(m_pBlockSprite->position().x + m_ptLabelOffset.x, targetY + m_ptLabelOffset.y);
        m_pBombLabel->runAction(Sequence::create(
            {DelayTime::create(start),
             Spawn::create({MoveTo::create(kFallSeconds, target), FadeTo::create(kFallSeconds, 255)})}));
    }
}

void CBlock::MoveDownEnd(const int index)
{
    m_nState = eBLOCK_STATE_IDLE;
    if (m_pBlockSprite != nullptr) {
        m_pBlockSprite->setOpacity(255);
        m_pBlockSprite->runAction(
            Sequence::create({ScaleTo::create(0.08f, 1.127f, 0.931f), ScaleTo::create(0.08f, 0.931f, 1.127f),
                              ScaleTo::create(0.08f, kIdleScale, kIdleScale)}));
    }
    // One landing in four makes a sound: of the indexes 0 to 7, just 0 and 4.
    if (index % 4 == 0) {
        PlaySound(kSoundLanding);
    }
}

// The sound and effect arguments count for plain and item blocks only; a bomb uses its own fixed
// ones. A block that is still falling is stopped where it is.
void CBlock::Removing(const float delay, const float duration, const int sound, const int effect)
{
    m_nState = eBLOCK_STATE_REMOVING;
    if (m_pBlockSprite != nullptr) {
        m_pBlockSprite->stopAllActions();
    }
    if (!IsBomb()) {
        if (m_pBlockSprite == nullptr) {
            return;
        }
        // RemoveEnd hides the tile but does not move it, so the effect that follows still finds
        // the right position.
        m_pBlockSprite->runAction(
            Sequence::create({DelayTime::create(delay), CallFunc::create([this] { RemoveEnd(); }),
                              CallFunc::create([this, sound] { PlaySound(sound); }),
                              CallFunc::create([this, effect] { PlayEffect(effect); })}));
        return;
    }

    if (m_pItemSprite != nullptr) {
        m_pItemSprite->stopAllActions();
        m_pItemSprite->setScale(1.0f);
    }
    if (m_nBombState != eBOMB_STATE_FROZEN) {
        SetItemSpriteFrame(m_nItemType == eBLOCK_TYPE_GOLD_BOMB ? kSpriteGoldBombRemoving
                                                                : kSpriteBombRemoving);
    }
    // Four draws in this order, whether or not the block has a sprite.
    const int a = UTIL::GetRand100();
    const int b = UTIL::GetRand100();
    const int c = UTIL::GetRand100();
    const int d = UTIL::GetRand100();
    if (m_pBlockSprite != nullptr) {
        const float x = m_pBlockSprite->position().x;
        // The bomb drops, pops, drifts for 0.5 s and bursts; RemoveEnd comes last, at delay +
        // duration + 0.5 s.
        m_pBlockSprite->runAction(Sequence::create(
            {DelayTime::create(delay), MoveTo::create(duration, Point(x, 5.0f + static_cast<float>(a % 10))),
             CallFunc::create([this] { PlaySound(kSoundPop); }),
             CallFunc::create([this] { PlayEffect(kEffectPop); }),
             MoveBy::create(0.5f, Point(static_cast<float>(b % 14 - 7), static_cast<float>(c % 14 - 7))),
             CallFunc::create([this] { PlayEffect(kEffectBombBurst); }),
             CallFunc::create([this] { RemoveEnd(); })}));
        // Runs beside the sequence above. Its turn takes 1 s and is still going when RemoveEnd
        // hides the tile.
        m_pBlockSprite->runAction(
            Sequence::create({DelayTime::create(delay), ScaleTo::create(duration, 0.45f),
                              RotateBy::create(1.0f, static_cast<float>(d % 40 - 20))}));
    }
    HideBombLabel();
    // Stopped now rather than after the delay, so the bomb cannot run out of time while it is
    // being removed.
    StopUpdate();
}

// Sets off a bomb and does nothing for other blocks. The overlay swells and shakes, while the tile
// carries the timing, so the block is removed even if it has no overlay.
void CBlock::Boom(const float delay, const float duration, const float scale, const int sound,
                  const int effect)
{
    if (!IsBomb()) {
        return;
    }
    if (m_pBlockSprite != nullptr && m_pBlockSprite->parent() != nullptr) {
        m_pBlockSprite->parent()->reorderChild(m_pBlockSprite, kBoomZOrder);
    }
    if (m_pItemSprite != nullptr) {
        m_pItemSprite->stopAllActions();
        m_pItemSprite->runAction(Sequence::create({DelayTime::create(delay), ScaleTo::create(duration, scale),
                                                   CShakeAction::create(duration, 1.0f)}));
    }
    HideBombLabel();
    if (m_pBlockSprite != nullptr) {
        // The wait covers the swelling and the shaking, each one duration long: a delay of 0.5 s
        // and a duration of 0.3 s end at 1.1 s.
        m_pBlockSprite->runAction(Sequence::create(
            {DelayTime::create(delay + 2.0f * duration), CallFunc::create([this] { RemoveEnd(); }),
             CallFunc::create([this, sound] { PlaySound(sound); }),
             CallFunc::create([this, effect] { PlayEffect(effect); })}));
    }
}

// GetColor gives the new colour at once, but the picture changes when the tile is at zero width.
// With delay and duration both 0.1 s, that is at 0.2 s, and the last scaling ends at 0.5 s.
void CBlock::ChangeBlockByIDAndFlip(const int colour, const float delay, const float duration)
{
    m_nColor = colour;
    m_nState = eBLOCK_STATE_FLIP;
    if (m_pBlockSprite == nullptr) {
        return;
    }
    m_pBlockSprite->runAction(Sequence::create(
        {DelayTime::create(delay), ScaleTo::create(duration, 0.0f, kIdleScale),
         CallFunc::create([this, colour] { ChangeBlockByIDCallFunc(colour); }),
         ScaleTo::create(duration, 1.176f, kIdleScale), ScaleTo::create(duration, 0.784f, kIdleScale),
         ScaleTo::create(duration, kIdleScale, kIdleScale)}));
}

void CBlock::ChangeBlockByIDCallFunc(const int colour)
{
    // The state is idle from the moment the picture changes, while the tile is still widening and
    // settling.
    m_nState = eBLOCK_STATE_IDLE;
    ChangeBlockByID(colour);
    PlaySound(kSoundPaint);
}

void CBlock::RemoveEnd()
{
    // Count-down, mark and label are dealt with here because the kind is already normal when
    // RemoveBlockItem runs, so its own bomb branch is skipped.
    StopUpdate();
    m_nKind = eBLOCK_KIND_NORMAL;
    m_bBombMark = false;
    HideBombLabel();
    m_nState = eBLOCK_STATE_REMOVED;
    m_nColor = 0;
    m_nRow = -1;
    m_nColumn = -1;
    if (m_pBlockSprite != nullptr) {
        // The tile sprite is hidden but kept, along with its place in its parent, ready for the
        // next use; Reset shows it again.
        m_pBlockSprite->setVisible(false);
    }
    RemoveBlockItem();
}

void CBlock::PlaySound(const int soundId)
{
    // Id 0 means silence, so callers can pass it to Removing or Boom when no sound is wanted.
    if (soundId == 0) {
        return;
    }
    CSingleton<CSoundManager>::GetSingleton()->PlayEffect(soundId);
}

void CBlock::PlayEffect(const int effectId)
{
    if (m_pPlayBoard == nullptr) {
        return;
    }
    Point position = GetPosition();
    if (effectId == kEffectPop) {
        // The pop shows at the bottom of the screen, whatever the block's height.
        position.y = kPopEffectY;
    }
    CSingleton<CEffectManager>::GetSingleton()->CreateParticleEffect(m_pPlayBoard, effectId, position,
                                                                     kEffectZOrder, 0.0f);
}

Point CBlock::GetPosition() const
{
    return m_pBlockSprite != nullptr ? m_pBlockSprite->position() : Point();
}

// ---------------------------------------------------------------- helpers

void CBlock::CreateItemSprite(const int type)
{
    // The overlay needs the tile as its parent; without one the block carries its type with no
    // overlay.
    if (m_pBlockSprite == nullptr || !HasTypeInfo(type) || kTypeInfo[type].nOverlaySpriteId == 0) {
        return;
    }
    const int spriteId = kTypeInfo[type].nOverlaySpriteId;
    engine::Sprite* overlay = nullptr;
    // If the spare cannot take the new frame it stays where it is and a new sprite is made
    // instead.
    if (m_pSpareItemSprite != nullptr && m_pSpareItemSprite->resetWithFrame(Sprites().GetSpriteFrame(spriteId))) {
        overlay = m_pSpareItemSprite;  // keeps the spare's reference
        m_pSpareItemSprite = nullptr;
    } else {
        overlay = Sprites().CreateSprite(spriteId);
        if (overlay == nullptr) {
            return;
        }
        overlay->retain();
    }
    const engine::Size& size = m_pBlockSprite->contentSize();
    overlay->setPosition(size.width * 0.5f, size.height * 0.5f);
    m_pBlockSprite->addChild(overlay);
    // Overwrites the pointer without releasing anything, so an earlier overlay must have been
    // taken off already.
    m_pItemSprite = overlay;
}

void CBlock::SetItemSpriteFrame(const int spriteId)
{
    if (m_pItemSprite == nullptr) {
        return;
    }
    if (engine::SpriteFrame* const frame = Sprites().GetSpriteFrame(spriteId)) {
        m_pItemSprite->setDisplayFrame(frame);
    }
}

// Sets position, scale and colour anew, as the label may still carry the red or the half-finished
// bounce of an earlier bomb.
void CBlock::ShowBombLabel()
{
    if (m_pBombLabel == nullptr) {
        return;
    }
    m_pBombLabel->setPosition(GetPosition() + m_ptLabelOffset);
    m_pBombLabel->setVisible(true);
    m_pBombLabel->setScale(m_fLabelScale);
    m_pBombLabel->setColor(kWhite);
}

void CBlock::HideBombLabel()
{
    if (m_pBombLabel == nullptr) {
        return;
    }
    // Ends a move, fade or bounce that would otherwise still be running when the label is shown
    // for the next bomb.
    m_pBombLabel->stopAllActions();
    m_pBombLabel->setVisible(false);
}

// Asked when a bomb is made or changes type, so a different rule time does not touch bombs already
// counting.
float CBlock::RuleBombTime() const
{
    if (m_pPlayBoard == nullptr || m_pPlayBoard->m_pRule == nullptr) {
        return CPlayBoardRule::kDefaultBombTime;
    }
    return m_pPlayBoard->m_pRule->GetBombTime();
}

bool CBlock::RuleBombPaused() const
{
    if (m_pPlayBoard == nullptr || m_pPlayBoard->m_pRule == nullptr) {
        return false;
    }
    return m_pPlayBoard->m_pRule->IsBombPaused();
}
