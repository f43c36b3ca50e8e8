/*
 * Draws one row of the gift list with a fixed set of nodes that the constructor creates once.
 * SetData and SetCaptionRow switch between two looks, a caption alone or a sender with a gift, by
 * showing and hiding those nodes and changing their contents. Because a cell is reused for
 * different rows, each look has to undo the other. A node may be null, so it is checked before its
 * own methods are called.
 */
#include "Scenes/MenuScene/Tables/CMessageTableLayerCell.h"

#include "Engine/graphics/Sprite.h"
#include "Engine/text/SystemFontLabel.h"
#include "Framework/CSingleton.h"
#include "Framework/CSpriteManager.h"
#include "Framework/CTextManager.h"
#include "Framework/UTIL.h"
#include "Scenes/MenuScene/Tables/RankRowNodes.h"
#include "Services/CGiftManager.h"
#include "Services/CItemDataManager.h"

namespace {

constexpr int kSpritePhotoFrame = 36;
constexpr int kSpriteItemIcon = 44;
constexpr int kSpriteCoinGift = 58;
constexpr int kTextCoinGift = 26;
constexpr int kTextItemGift = 30;
constexpr int kTextHeader = 35;
constexpr int kTextNoGift = 36;
constexpr int kTextSender = 64;
constexpr int kZOrderFront = 10;
constexpr float kFontSize = 12.0f;
constexpr float kPhotoX = 45.0f;

constexpr const char* kSystemFont = "fonts/GodoM.ttf";
constexpr const char* kPhotoPlaceholder = "Icon-Small-50.png";

constexpr engine::Color3 kWhite{255, 255, 255};
constexpr engine::Color3 kNameBlue{0, 102, 204};
constexpr engine::Color3 kGiftPink{255, 0, 255};

const char* Text(const int id)
{
    return CSingleton<CTextManager>::GetSingleton()->GetText(id);
}

}  // namespace

CMessageTableLayerCell::CMessageTableLayerCell(const engine::Point& center) : CGameTableLayerCell(center)
{
    constexpr float cy = stRankRowNodes::kRowHeightCentre;
    const engine::Point left(0.0f, 0.5f);
    const engine::Point middle(0.5f, 0.5f);
    m_pBackground = AddRowBackground(*this);
    // Sender and gift text share x 80 and a left anchor, at cy + 8 and cy - 9, so they form two
    // lines that grow to the right whatever the length of the name.
    m_pSenderLabel = PlaceOnRow(*this, engine::SystemFontLabel::create("", kSystemFont, kFontSize),
                                {80.0f, cy + 8.0f}, left);
    if (m_pSenderLabel != nullptr) {
        m_pSenderLabel->setColor(kNameBlue);
    }
    m_pGiftLabel =
        PlaceOnRow(*this, engine::SystemFontLabel::create(Text(kTextItemGift), kSystemFont, kFontSize),
                   {80.0f, cy - 9.0f}, left);
    if (m_pGiftLabel != nullptr) {
        m_pGiftLabel->setColor(kGiftPink);
    }
    m_pCaptionLabel = PlaceOnRow(
        *this, engine::SystemFontLabel::create(Text(kTextHeader), kSystemFont, kFontSize), center, middle);
    // Photo and frame share one position, so the photo is given the front z-order while the frame
    // keeps the default of PlaceOnRow.
    m_pPhoto = PlaceOnRow(*this, engine::Sprite::createWithFile(kPhotoPlaceholder), {kPhotoX, cy}, middle,
                          kZOrderFront);
    if (m_pPhoto != nullptr) {
        m_pPhoto->setScale(stRankRowNodes::PhotoScale());
    }
    m_pGiftIcon = PlaceOnRow(*this, CreateRowSprite(kSpriteItemIcon), {240.0f, cy}, middle, kZOrderFront);
    if (m_pGiftIcon != nullptr) {
        m_pGiftIcon->setScale(0.6f);
    }
    m_pPhotoFrame = PlaceOnRow(*this, CreateRowSprite(kSpritePhotoFrame), {kPhotoX, cy}, middle);
}

CMessageTableLayerCell::~CMessageTableLayerCell() = default;

void CMessageTableLayerCell::SetCaptionRow(const int textId, const bool ownColour, const int row)
{
    // Hides the parts of a gift row that a reused cell may still show. The background is not in
    // the list, because both looks need it.
    for (engine::Node* const node :
         {static_cast<engine::Node*>(m_pSenderLabel), static_cast<engine::Node*>(m_pGiftLabel),
          static_cast<engine::Node*>(m_pPhoto), static_cast<engine::Node*>(m_pPhotoFrame),
          static_cast<engine::Node*>(m_pGiftIcon)}) {
        SetNodeVisible(node, false);
    }
    if (m_pCaptionLabel != nullptr) {
        m_pCaptionLabel->setString(Text(textId));
        m_pCaptionLabel->setColor(ownColour ? kWhite : kNameBlue);
        m_pCaptionLabel->setVisible(true);
    }
    // A temporary stRankRowNodes that carries just the background pointer lends this cell the row
    // colouring of the ranking rows.
    stRankRowNodes{.m_pBackground = m_pBackground}.SetRowColour(ownColour, row);
}

// Takes the same path as the header, but with ownColour false, so the text is blue instead of
// white.
void CMessageTableLayerCell::SetNoneMessage()
{
    SetCaptionRow(kTextNoGift, false, 1);  // the odd row's colour
}

void CMessageTableLayerCell::SetData(const int row, const std::string& name, const int giftId,
                                     engine::Texture* const photo)
{
    // The header ignores name, gift id and photo, so the table can pass an empty name, 0 and null
    // for it.
    if (row == 1) {
        SetCaptionRow(kTextHeader, true, row);
        return;
    }
    SetNodeVisible(m_pCaptionLabel, false);
    // The photo is not in this list, because ShowRowPhoto below decides whether it shows.
    for (engine::Node* const node :
         {static_cast<engine::Node*>(m_pSenderLabel), static_cast<engine::Node*>(m_pGiftLabel),
          static_cast<engine::Node*>(m_pPhotoFrame), static_cast<engine::Node*>(m_pGiftIcon)}) {
        SetNodeVisible(node, true);
    }
    const stRankRowNodes nodes{.m_pBackground = m_pBackground};
    nodes.SetRowColour(false, row);
    if (m_pSenderLabel != nullptr) {
        // The name is only ever the argument: a name holding '%' prints as it stands.
        m_pSenderLabel->setString(UTIL::FormatWithText(Text(kTextSender), name));
    }
    ShowRowPhoto(m_pPhoto, photo);
    // The gift counts as an item only if its id maps to one and that item has a record. Otherwise
    // item stays null, and the icon and the label both fall back to coins (sprite 58, text 26), so
    // the two agree.
    const int itemId = CGiftManager::GetItemID(giftId);
    const CItemDataManager::stItemInfo* const item =
        itemId != CGiftManager::eGIFT_ID_NONE
            ? CSingleton<CItemDataManager>::GetSingleton()->GetItemInfo(itemId)
            : nullptr;
    CSpriteManager* const sprites = CSingleton<CSpriteManager>::GetSingleton();
    engine::SpriteFrame* const icon =
        sprites->GetSpriteFrame(item != nullptr ? item->nIconSpriteID : kSpriteCoinGift);
    if (m_pGiftIcon != nullptr && icon != nullptr) {
        m_pGiftIcon->setDisplayFrame(icon);
    }
    if (m_pGiftLabel != nullptr) {
        // The text given in the constructor is only a start value; a reused cell can change from
        // an item to coins and back, so it is set for each gift.
        m_pGiftLabel->setString(Text(item != nullptr ? kTextItemGift : kTextCoinGift));
    }
}
