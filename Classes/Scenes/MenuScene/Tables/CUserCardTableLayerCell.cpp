/*
 * Builds the card's nodes once in the constructor and refills them in SetData(), either as the own
 * card with only a caption or as a friend's card. A touch reaches IsSelectEnable(), which asks
 * m_coolDown whether the friend must still wait. If so, StartTimeCheck() schedules Update() for
 * each frame, and Update() steps the count until nothing is left and EndTimeCheck() stops it. The
 * labels, sprites and the schedule all belong to the cell itself.
 */
#include "Scenes/MenuScene/Tables/CUserCardTableLayerCell.h"

#include "Engine/graphics/Sprite.h"
#include "Engine/graphics/Texture.h"
#include "Engine/text/BitmapFontLabel.h"
#include "Engine/text/SystemFontLabel.h"
#include "Framework/CSingleton.h"
#include "Framework/CTextManager.h"
#include "Framework/GameLog.h"
#include "Framework/UTIL.h"
#include "Scenes/MenuScene/Tables/RankRowNodes.h"
#include "Services/CSocialManager.h"

namespace {

constexpr int kSpritePhotoFrame = 36;
constexpr int kTextOwnCard = 72;
constexpr int kZOrderPhoto = 10;
constexpr float kPhotoX = 55.0f;

constexpr const char* kBitmapFont = "Font_Godo.fnt";
constexpr const char* kSystemFont = "fonts/GodoM.ttf";
constexpr const char* kPhotoPlaceholder = "Icon-Small-50.png";
constexpr const char* kUpdateKey = "Update";

constexpr engine::Color3 kBlack{0, 0, 0};
constexpr engine::Color3 kNameBlue{0, 102, 204};
constexpr engine::Color3 kSelected{0, 255, 0};

}  // namespace

CUserCardTableLayerCell::CUserCardTableLayerCell(const engine::Point& center) : CGameTableLayerCell(center)
{
    constexpr float cy = stRankRowNodes::kRowHeightCentre;
    const engine::Point left(0.0f, 0.5f);
    const engine::Point middle(0.5f, 0.5f);
    m_pBackground = AddRowBackground(*this);
    m_pNameLabel =
        PlaceOnRow(*this, engine::SystemFontLabel::create("", kSystemFont, 14.0f), {130.0f, cy}, left);
    if (m_pNameLabel != nullptr) {
        m_pNameLabel->setColor(kNameBlue);
    }
    m_pLevelLabel = PlaceOnRow(*this, engine::BitmapFontLabel::create("", kBitmapFont), {85.0f, cy}, left);
    if (m_pLevelLabel != nullptr) {
        m_pLevelLabel->setScale(0.4f);
    }
    m_pTimeLabel = PlaceOnRow(*this, engine::BitmapFontLabel::create("", kBitmapFont), {250.0f, cy}, middle);
    if (m_pTimeLabel != nullptr) {
        m_pTimeLabel->setScale(0.4f);
        m_pTimeLabel->setColor(kBlack);
    }
    // The placeholder only gives the sprite a first texture; SetData() replaces it or hides the
    // sprite. The z-order of 10 keeps the photo above its frame, which is added later at 0.
    m_pPhoto = PlaceOnRow(*this, engine::Sprite::createWithFile(kPhotoPlaceholder), {kPhotoX, cy}, middle,
                          kZOrderPhoto);
    if (m_pPhoto != nullptr) {
        m_pPhoto->setScale(stRankRowNodes::PhotoScale());
    }
    m_pPhotoFrame = PlaceOnRow(*this, CreateRowSprite(kSpritePhotoFrame), {kPhotoX, cy}, middle);
    // The caption's text is fixed here; SetData() only switches its visibility.
    m_pCaptionLabel =
        PlaceOnRow(*this,
                   engine::SystemFontLabel::create(
                       CSingleton<CTextManager>::GetSingleton()->GetText(kTextOwnCard), kSystemFont, 12.0f),
                   center, middle);
}

CUserCardTableLayerCell::~CUserCardTableLayerCell() = default;

void CUserCardTableLayerCell::SetData(const int row, const CUserDataManager::stUserInfo* const user,
                                      const bool selected)
{
    m_bFriend = user != nullptr;
    m_strSocialID = user != nullptr ? user->strFBID : std::string();
    m_strServerID = user != nullptr ? user->strDBID : std::string();
    if (user == nullptr) {
        for (engine::Node* const node :
             {static_cast<engine::Node*>(m_pNameLabel), static_cast<engine::Node*>(m_pTimeLabel),
              static_cast<engine::Node*>(m_pPhoto), static_cast<engine::Node*>(m_pPhotoFrame),
              static_cast<engine::Node*>(m_pLevelLabel)}) {
            SetNodeVisible(node, false);
        }
        SetNodeVisible(m_pCaptionLabel, true);
        // SetRowColour() touches nothing but the background, so a temporary with that one pointer
        // is enough and its other pointers stay null. With own set, the row number does not affect
        // the colour.
        stRankRowNodes{.m_pBackground = m_pBackground}.SetRowColour(true, row);
        return;
    }
    SetNodeVisible(m_pCaptionLabel, false);
    // A reused cell may have been the own card, so its nodes are shown again. The photo is left
    // out because ShowRowPhoto() decides on it below.
    for (engine::Node* const node :
         {static_cast<engine::Node*>(m_pNameLabel), static_cast<engine::Node*>(m_pTimeLabel),
          static_cast<engine::Node*>(m_pPhotoFrame), static_cast<engine::Node*>(m_pLevelLabel)}) {
        SetNodeVisible(node, true);
    }
    if (m_pNameLabel != nullptr) {
        m_pNameLabel->setString(user->strName);
    }
    if (m_pLevelLabel != nullptr) {
        m_pLevelLabel->setString(std::string("Lv.") + UTIL::GetNumberString(user->nLevel));
    }
    engine::Texture* const photo = CSingleton<CSocialManager>::GetSingleton()->GetPhotoTexture(user->strFBID);
    const stRankRowNodes nodes{.m_pBackground = m_pBackground};
    // Green replaces the odd and even row colours. The other branch must set a colour too, or a
    // reused card would stay green.
    if (selected && m_pBackground != nullptr) {
        m_pBackground->setColor(kSelected);
    } else {
        nodes.SetRowColour(false, row);
    }
    ShowRowPhoto(m_pPhoto, photo);
    // The loop above has shown this label with the others. A newly filled card has no countdown,
    // so it is hidden and the time of an earlier friend is cleared.
    if (m_pTimeLabel != nullptr) {
        m_pTimeLabel->setVisible(false);
        m_pTimeLabel->setString("");
    }
    // Stops a countdown still running for the friend this cell showed before.
    unscheduleAllCallbacks();
}

bool CUserCardTableLayerCell::IsSelectEnable()
{
    if (!m_bFriend) {
        return false;
    }
    CUserDataManager* const user = CSingleton<CUserDataManager>::GetSingleton();
    // The friend may have left the records since the card was filled, so he is looked up again by
    // the stored id.
    if (user->GetPlayFriendInfoAtFBID(m_strSocialID) == nullptr) {
        GameLog("user card: the friend of this card is gone from the records");
        return false;
    }
    // Start() returns true while the wait lasts: a gift 600 seconds ago leaves 3000 seconds, so
    // the countdown starts and the friend cannot be chosen.
    if (m_coolDown.Start(user->GetFirendGiftRequestCheckTime(m_strSocialID))) {
        StartTimeCheck();
        return false;
    }
    return true;
}

void CUserCardTableLayerCell::StartTimeCheck()
{
    SetNodeVisible(m_pTimeLabel, true);
    // The callback captures this, so it must not outlive the card.
    schedule(kUpdateKey, [this](const float dt) { Update(dt); });
}

void CUserCardTableLayerCell::EndTimeCheck()
{
    SetNodeVisible(m_pTimeLabel, false);
    unscheduleAllCallbacks();
}

void CUserCardTableLayerCell::Update(const float dt)
{
    // Step() returns false on the frame after the count reaches zero, so "0:00" stands for one
    // frame before the label disappears.
    if (!m_coolDown.Step(dt, m_pTimeLabel)) {
        EndTimeCheck();
    }
}
