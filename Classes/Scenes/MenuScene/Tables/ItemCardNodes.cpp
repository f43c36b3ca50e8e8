/*
 * Builds the nodes of an item card once and then switches them between the owned, not-owned and
 * locked looks. Build() must come first, since the other methods work on the nodes and the centre
 * it stores. Each fill starts with SetIcon(), followed by SetUnlockedCard() with SetOwned() or
 * SetNotOwned(), or by SetLocked(). The nodes stay from one fill to the next, so each look also
 * has to undo what another one left behind.
 */
#include "Scenes/MenuScene/Tables/ItemCardNodes.h"

#include "Engine/graphics/Sprite.h"
#include "Engine/text/BitmapFontLabel.h"
#include "Framework/CSingleton.h"
#include "Framework/CSpriteManager.h"
#include "Framework/GameLog.h"
#include "Framework/UTIL.h"
#include "Scenes/MenuScene/Tables/RankRowNodes.h"

namespace {

constexpr int kSpriteCoin = 30;
constexpr int kSpriteCard = 38;
constexpr int kSpriteLockedCard = 41;
constexpr int kSpriteLockOverlay = 43;
constexpr int kSpriteFirstIcon = 44;
constexpr int kSpriteOwnedMark = 57;
constexpr std::uint8_t kLockOpacity = 200;

constexpr engine::Color3 kCountBlue{80, 146, 216};
constexpr engine::Color3 kWhite{255, 255, 255};

CSpriteManager* Sprites()
{
    return CSingleton<CSpriteManager>::GetSingleton();
}

// The cell owns the sprite once it is added, and the returned pointer is borrowed. A sprite that
// is not loaded gives null, which callers must check before they use it.
engine::Sprite* CardSprite(engine::Node& cell, const int spriteId, const engine::Point& position, const int zOrder)
{
    engine::Sprite* const sprite = Sprites()->CreateSprite(spriteId);
    if (sprite == nullptr) {
        GameLog("item card: sprite %d is not loaded", spriteId);
        return nullptr;
    }
    sprite->setPosition(position);
    cell.addChild(sprite, zOrder);
    return sprite;
}

void SetFrame(engine::Sprite* const sprite, const int spriteId)
{
    if (sprite == nullptr) {
        return;
    }
    // When the frame is missing the sprite keeps the picture it had.
    if (engine::SpriteFrame* const frame = Sprites()->GetSpriteFrame(spriteId)) {
        sprite->setDisplayFrame(frame);
    } else {
        GameLog("item card: sprite %d is not loaded", spriteId);
    }
}

}  // namespace

void stItemCardNodes::Build(engine::Node& cell, const engine::Point& center)
{
    // Kept because SetOwned() and SetNotOwned() move the label and the coin later, when no centre
    // is passed in.
    m_center = center;
    const auto at = [&center](const float x, const float y) { return engine::Point(center.x + x, center.y + y); };
    // The z-orders, not the order of these calls, decide what covers what: card 0, owned mark 1,
    // label 3, coin 5, icon 10, lock overlay 11.
    m_pCard = CardSprite(cell, kSpriteCard, at(0, 0), 0);
    m_pIcon = CardSprite(cell, kSpriteFirstIcon, at(0, 10), 10);
    m_pLock = CardSprite(cell, kSpriteLockOverlay, at(0, 10), 11);
    if (m_pLock != nullptr) {
        m_pLock->setOpacity(kLockOpacity);
    }
    m_pLabel = engine::BitmapFontLabel::create("", "Font_Godo.fnt");
    if (m_pLabel != nullptr) {
        m_pLabel->setPosition(at(5, -25));
        m_pLabel->setScale(0.4f);
        cell.addChild(m_pLabel, 3);
    }
    m_pCoin = CardSprite(cell, kSpriteCoin, at(-11, -24), 5);
    if (m_pCoin != nullptr) {
        m_pCoin->setScale(0.4f);
    }
    m_pOwnedMark = CardSprite(cell, kSpriteOwnedMark, at(0, -25), 1);
}

void stItemCardNodes::SetIcon(const int iconSpriteId) const
{
    // Clears what an earlier fill may have shown. SetLocked() has to run after this, or its
    // overlay would be hidden again.
    SetNodeVisible(m_pOwnedMark, false);
    SetNodeVisible(m_pLock, false);
    SetFrame(m_pIcon, iconSpriteId);
}

void stItemCardNodes::SetUnlockedCard() const
{
    SetNodeVisible(m_pLabel, true);
    SetFrame(m_pCard, kSpriteCard);
}

void stItemCardNodes::SetOwned(const int ownCount) const
{
    if (m_pLabel != nullptr) {
        m_pLabel->setString(UTIL::GetNumberString(ownCount));
        // With no coin beside it the count sits almost in the middle: for a centre of (35, 40) it
        // goes to (34.5, 14.5), while a price goes to (42, 15) with its coin at (24, 16).
        m_pLabel->setPosition({m_center.x - 0.5f, m_center.y - 25.5f});
        m_pLabel->setColor(kCountBlue);
        m_pLabel->setScale(0.35f);
    }
    SetNodeVisible(m_pCoin, false);
    SetNodeVisible(m_pOwnedMark, true);
}

void stItemCardNodes::SetNotOwned(const int price) const
{
    if (m_pLabel != nullptr) {
        m_pLabel->setString(UTIL::GetNumberString(price));
        m_pLabel->setPosition({m_center.x + 7.0f, m_center.y - 25.0f});
        m_pLabel->setColor(kWhite);
        m_pLabel->setScale(0.4f);
    }
    if (m_pCoin != nullptr) {
        m_pCoin->setPosition({m_center.x - 11.0f, m_center.y - 24.0f});
        m_pCoin->setVisible(true);
    }
    SetNodeVisible(m_pOwnedMark, false);
}

void stItemCardNodes::SetLocked() const
{
    // This frame and the hidden label stay until SetUnlockedCard() restores both.
    SetFrame(m_pCard, kSpriteLockedCard);
    SetNodeVisible(m_pIcon, true);
    SetNodeVisible(m_pLock, true);
    SetNodeVisible(m_pLabel, false);
    SetNodeVisible(m_pCoin, false);
    SetNodeVisible(m_pOwnedMark, false);
}
