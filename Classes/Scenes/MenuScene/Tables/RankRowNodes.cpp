/*
 * Builds and fills the nodes that the ranking rows share, and gives other list rows the helpers to
 * build their own. Build() creates the nodes a kind needs and leaves the pointers of the rest
 * null, so the setters test each pointer before use. FillRankedEntry() first shows the whole row,
 * then hides what does not apply and hands colour, medal and photo to SetRowColour(), SetMedal()
 * and SetPhoto(). The cells are refilled for other players, so a fill must set again whatever an
 * earlier one may have changed.
 */
#include "Scenes/MenuScene/Tables/RankRowNodes.h"

#include "Engine/graphics/Sprite.h"
#include "Engine/graphics/Texture.h"
#include "Engine/platform/Application.h"
#include "Engine/runtime/Director.h"
#include "Engine/text/BitmapFontLabel.h"
#include "Engine/text/SystemFontLabel.h"
#include "Framework/CSingleton.h"
#include "Framework/CSpriteManager.h"
#include "Framework/CTextManager.h"
#include "Framework/GameLog.h"
#include "Framework/UTIL.h"
#include "Services/CSocialManager.h"

namespace {

constexpr int kSpriteRowFrame = 32;
constexpr int kSpriteFirstMedal = 33;
constexpr int kSpritePhotoFrame = 36;
constexpr int kTextNoScore = 25;
constexpr int kTextInvite = 89;
constexpr int kZOrderFront = 10;
constexpr std::uint8_t kBackgroundOpacity = 220;

constexpr const char* kBitmapFont = "Font_Godo.fnt";
constexpr const char* kSystemFont = "fonts/GodoM.ttf";
constexpr const char* kPhotoPlaceholder = "Icon-Small-50.png";

constexpr engine::Color3 kBlack{0, 0, 0};
constexpr engine::Color3 kWhite{255, 255, 255};
constexpr engine::Color3 kNameBlue{0, 102, 204};
constexpr engine::Color3 kOwnRow{177, 95, 255};
constexpr engine::Color3 kOddRow{217, 241, 255};
constexpr engine::Color3 kEvenRow{166, 219, 255};

engine::SystemFontLabel* SystemLabel(const std::string& text, const float size)
{
    return engine::SystemFontLabel::create(text, kSystemFont, size);
}

const char* Text(const int id)
{
    return CSingleton<CTextManager>::GetSingleton()->GetText(id);
}

}  // namespace

void SetNodeVisible(engine::Node* const node, const bool visible)
{
    if (node != nullptr) {
        node->setVisible(visible);
    }
}

engine::Sprite* CreateRowSprite(const int spriteId)
{
    engine::Sprite* const sprite = CSingleton<CSpriteManager>::GetSingleton()->CreateSprite(spriteId);
    if (sprite == nullptr) {
        GameLog("list row: sprite %d is not loaded", spriteId);
    }
    return sprite;
}

// Null passes straight through, so a create call can be nested in the arguments and the caller
// tests only the result. The template in the header calls this one and returns the node in its own
// type.
engine::Node* PlaceOnRow(engine::Node& row, engine::Node* const node, const engine::Point& position,
                         const engine::Point& anchor, const int zOrder)
{
    if (node != nullptr) {
        node->setPosition(position);
        node->setAnchorPoint(anchor);
        row.addChild(node, zOrder);
    }
    return node;
}

engine::Sprite* AddRowBackground(engine::Node& row)
{
    engine::Sprite* const background = PlaceOnRow(row, CreateRowSprite(kSpriteRowFrame), {0.0f, 0.0f}, {0.0f, 0.0f});
    if (background != nullptr) {
        background->setOpacity(kBackgroundOpacity);
    }
    return background;
}

void ShowRowPhoto(engine::Sprite* const photo, engine::Texture* const texture)
{
    if (photo == nullptr) {
        return;
    }
    // The sprite is hidden rather than left alone, because it may still carry the photo of the
    // player shown before.
    if (texture == nullptr || texture->isEmpty()) {
        photo->setVisible(false);
        return;
    }
    photo->setTexture(texture);
    photo->setVisible(true);
}

void stRankRowNodes::Build(engine::Node& cell, const eKIND kind)
{
    constexpr float cy = kRowHeightCentre;
    const engine::Point left(0.0f, 0.5f);
    const engine::Point centre(0.5f, 0.5f);
    // In a tournament row the name and the total both start at 130. In the other kinds the level
    // label takes 120 on the upper line and pushes the name to 145, while the score below starts
    // at 120.
    const float columnX = kind == eKIND_TOUR ? 130.0f : 120.0f;

    m_pBackground = AddRowBackground(cell);
    // The z-order of 10 draws the rank number over the medal, which stands in the same place at
    // z-order 0.
    m_pRankLabel = PlaceOnRow(cell, engine::BitmapFontLabel::create("", kBitmapFont), {21.0f, cy - 2.0f},
                              left, kZOrderFront);
    if (m_pRankLabel != nullptr) {
        m_pRankLabel->setScale(0.5f);
        m_pRankLabel->setColor(kBlack);
    }
    m_pMedal = PlaceOnRow(cell, CreateRowSprite(kSpriteFirstMedal), {30.0f, cy}, centre);
    const float nameX = kind == eKIND_TOUR ? 130.0f : 145.0f;
    m_pNameLabel = PlaceOnRow(cell, SystemLabel("", 12.0f), {nameX, cy + 10.0f}, left);
    if (m_pNameLabel != nullptr) {
        m_pNameLabel->setColor(kNameBlue);
    }
    // The pointer stays null in a tournament row, and the setters then skip it.
    if (kind != eKIND_TOUR) {
        m_pLevelLabel =
            PlaceOnRow(cell, engine::BitmapFontLabel::create("", kBitmapFont), {120.0f, cy + 10.0f}, left);
        if (m_pLevelLabel != nullptr) {
            m_pLevelLabel->setScale(0.25f);
        }
    }
    m_pScoreLabel =
        PlaceOnRow(cell, engine::BitmapFontLabel::create("", kBitmapFont), {columnX, cy - 11.0f}, left);
    if (m_pScoreLabel != nullptr) {
        m_pScoreLabel->setScale(kind == eKIND_TOUR ? 0.65f : 0.6f);
        m_pScoreLabel->setColor(kBlack);
    }
    // Shares its place with the score label, so a filled row must hide one of the two.
    m_pNoScoreLabel = PlaceOnRow(cell, SystemLabel(Text(kTextNoScore), 14.0f), {columnX, cy - 11.0f}, left);
    if (m_pNoScoreLabel != nullptr) {
        m_pNoScoreLabel->setColor(kBlack);
    }
    m_pPhoto = PlaceOnRow(cell, engine::Sprite::createWithFile(kPhotoPlaceholder), {85.0f, cy}, centre,
                          kZOrderFront);
    if (m_pPhoto != nullptr) {
        m_pPhoto->setScale(PhotoScale());
    }
    m_pPhotoFrame = PlaceOnRow(cell, CreateRowSprite(kSpritePhotoFrame), {85.0f, cy}, centre);
    if (kind == eKIND_RANK) {
        m_pInviteLabel = PlaceOnRow(cell, SystemLabel(Text(kTextInvite), 12.0f), {30.0f, cy}, left);
        if (m_pInviteLabel != nullptr) {
            m_pInviteLabel->setColor(kNameBlue);
        }
    }
}

void stRankRowNodes::SetRowColour(const bool own, const int row) const
{
    if (m_pBackground != nullptr) {
        // The own row wins over the stripes; otherwise row 1 takes the odd colour and row 2 the
        // even one.
        m_pBackground->setColor(own ? kOwnRow : (row % 2 != 0 ? kOddRow : kEvenRow));
    }
}

void stRankRowNodes::SetMedal(const int rank, const int score) const
{
    if (m_pMedal == nullptr) {
        return;
    }
    // Ranks 1, 2 and 3 map to sprites 33, 34 and 35. Without the upper limit rank 4 would ask for
    // 36, the photo frame. A score of -1 gets no medal whatever its rank.
    engine::SpriteFrame* const frame =
        rank >= 1 && rank <= 3 && score >= 0
            ? CSingleton<CSpriteManager>::GetSingleton()->GetSpriteFrame(kSpriteFirstMedal - 1 + rank)
            : nullptr;
    if (frame == nullptr) {
        m_pMedal->setVisible(false);
        return;
    }
    m_pMedal->setDisplayFrame(frame);
    m_pMedal->setVisible(true);
}

void stRankRowNodes::SetPhoto(engine::Texture* const texture, const float x) const
{
    constexpr float cy = kRowHeightCentre;
    // The frame is moved before the photo is tested, so it is placed even when the photo sprite is
    // missing.
    if (m_pPhotoFrame != nullptr) {
        m_pPhotoFrame->setPosition({x, cy});
    }
    if (m_pPhoto == nullptr) {
        return;
    }
    m_pPhoto->setPosition({x, cy});
    ShowRowPhoto(m_pPhoto, texture);
}

void stRankRowNodes::FillRankedEntry(const int row, const int score, const CUserDataManager::stUserInfo& user) const
{
    constexpr float cy = kRowHeightCentre;
    // This has to come first: it brings back nodes that an earlier fill hid, and the steps below
    // then hide the ones this player does not need.
    SetAllVisible(true);
    SetNodeVisible(m_pInviteLabel, false);
    if (m_pLevelLabel != nullptr) {
        // Scale, position and anchor repeat the values from Build(), so a change made to the label
        // in between does not last.
        m_pLevelLabel->setScale(0.25f);
        m_pLevelLabel->setPosition({120.0f, cy + 10.0f});
        m_pLevelLabel->setAnchorPoint({0.0f, 0.5f});
        m_pLevelLabel->setString(std::string("Lv.") + UTIL::GetNumberString(user.nLevel));
    }
    // Decides both the background colour and the name colour below.
    const bool own = user.strFBID == CSingleton<CUserDataManager>::GetSingleton()->m_MyInfo.strFBID;
    engine::Texture* const photo = CSingleton<CSocialManager>::GetSingleton()->GetPhotoTexture(user.strFBID);
    SetRowColour(own, row);
    // Only -1 means no score. A score of 0 is shown as a number and can still earn a medal.
    if (score == -1) {
        SetNodeVisible(m_pScoreLabel, false);
        if (m_pNoScoreLabel != nullptr) {
            m_pNoScoreLabel->setPosition({120.0f, cy - 11.0f});
        }
        if (m_pRankLabel != nullptr) {
            // A player without a score gets a dash, so a rank number from an earlier fill does not
            // remain.
            m_pRankLabel->setString(" -");
        }
    } else {
        if (m_pScoreLabel != nullptr) {
            m_pScoreLabel->setString(UTIL::GetNumberStringByComma(score));
            m_pScoreLabel->setAnchorPoint({0.0f, 0.5f});
            m_pScoreLabel->setPosition({120.0f, cy - 11.0f});
        }
        SetNodeVisible(m_pNoScoreLabel, false);
        if (m_pRankLabel != nullptr) {
            // The rank comes from the record, while the score is passed in, so the caller must see
            // that both belong to the same ranking.
            m_pRankLabel->setString(UTIL::GetNumberStringBySpace(2, user.nRank));
        }
    }
    if (m_pNameLabel != nullptr) {
        m_pNameLabel->setString(user.strName);
        // The other colour is set as well, since a reused row may still have the white name of the
        // own row.
        m_pNameLabel->setColor(own ? kWhite : kNameBlue);
    }
    // Comes after SetAllVisible(), which has shown the medal for every rank; here it is hidden
    // again for ranks outside 1 to 3.
    SetMedal(user.nRank, score);
    SetPhoto(photo, 85.0f);
}

void stRankRowNodes::SetAllVisible(const bool visible) const
{
    // The background is left out, so a row keeps its frame while its contents are hidden.
    SetNodeVisible(m_pRankLabel, visible);
    SetNodeVisible(m_pMedal, visible);
    SetNodeVisible(m_pNameLabel, visible);
    SetNodeVisible(m_pLevelLabel, visible);
    SetNodeVisible(m_pScoreLabel, visible);
    SetNodeVisible(m_pNoScoreLabel, visible);
    SetNodeVisible(m_pPhoto, visible);
    SetNodeVisible(m_pPhotoFrame, visible);
    SetNodeVisible(m_pInviteLabel, visible);
}

float stRankRowNodes::PhotoScale()
{
    const engine::Application* const application = engine::Application::shared();
    const bool tablet = application != nullptr
                            ? application->targetPlatform() == engine::TargetPlatform::Tablet
                            : false;
    // The || binds before the ?:, so either condition alone gives 1.5. The comparison is exact: a
    // factor of 3 on a device that is not a tablet gives 0.75. Without an application object only
    // the factor counts.
    return tablet || engine::Director::shared().contentScaleFactor() == 2.0f ? 1.5f : 0.75f;
}
