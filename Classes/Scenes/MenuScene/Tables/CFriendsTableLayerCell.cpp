/*
 * Builds a row once with the nodes for both the caption and a friend, and lets SetData show those
 * that fit, because the table hands the same cell to different rows while scrolling. A press goes
 * to _btInvite, which either asks the invitation question or starts the countdown; Update then
 * steps it, and EndTimeCheck gives the button back when it is over. The countdown belongs to the
 * friend shown, so SetData has to stop it when the cell changes hands.
 */
#include "Scenes/MenuScene/Tables/CFriendsTableLayerCell.h"

#include "Engine/graphics/Sprite.h"
#include "Engine/graphics/Texture.h"
#include "Engine/text/BitmapFontLabel.h"
#include "Engine/text/SystemFontLabel.h"
#include "Engine/widgets/Menu.h"
#include "Engine/widgets/MenuItemImage.h"
#include "Framework/CSceneManager.h"
#include "Framework/CSingleton.h"
#include "Framework/CSpriteManager.h"
#include "Framework/CTextManager.h"
#include "Framework/GameLog.h"
#include "Scenes/MenuScene/Tables/CFriendInvite_PopupDelegate.h"
#include "Scenes/MenuScene/Tables/RankRowNodes.h"
#include "Services/CUserDataManager.h"

namespace {

constexpr int kSpriteRowFrame = 32;
constexpr int kSpritePhotoFrame = 36;
constexpr int kSpriteInviteButton = 42;
constexpr int kTextCaption = 22;
constexpr int kTextAskInvite = 60;
constexpr int kZOrderPhoto = 10;
constexpr std::uint8_t kBackgroundOpacity = 220;
constexpr float kPhotoX = 45.0f;
constexpr float kButtonX = 250.0f;
constexpr float kNameX = 80.0f;

constexpr const char* kBitmapFont = "Font_Godo.fnt";
constexpr const char* kSystemFont = "fonts/GodoM.ttf";
constexpr const char* kPhotoPlaceholder = "Icon-Small-50.png";
constexpr const char* kUpdateKey = "Update";

constexpr engine::Color3 kBlack{0, 0, 0};
constexpr engine::Color3 kNameBlue{0, 102, 204};
constexpr engine::Color3 kPressedTint{200, 200, 200};
constexpr engine::Color3 kCaptionRow{177, 95, 255};
constexpr engine::Color3 kOddRow{217, 241, 255};
constexpr engine::Color3 kEvenRow{166, 219, 255};

const char* Text(const int id)
{
    return CSingleton<CTextManager>::GetSingleton()->GetText(id);
}

}  // namespace

// Which nodes are shown is left to SetData, so a new cell needs that call before it is seen. A
// node that could not be made stays null and the row goes on without it, so the pointers are
// checked wherever they are used.
CFriendsTableLayerCell::CFriendsTableLayerCell(const engine::Point& center) : CGameTableLayerCell(center)
{
    constexpr float cy = stRankRowNodes::kRowHeightCentre;
    const engine::Point left(0.0f, 0.5f);
    const engine::Point centre(0.5f, 0.5f);

    m_pBackground = PlaceOnRow(*this, CreateRowSprite(kSpriteRowFrame), {0.0f, 0.0f}, {0.0f, 0.0f});
    if (m_pBackground != nullptr) {
        m_pBackground->setOpacity(kBackgroundOpacity);
    }
    m_pNameLabel =
        PlaceOnRow(*this, engine::SystemFontLabel::create("", kSystemFont, 14.0f), {kNameX, cy}, left);
    if (m_pNameLabel != nullptr) {
        m_pNameLabel->setColor(kNameBlue);
    }
    m_pCaptionLabel = PlaceOnRow(
        *this, engine::SystemFontLabel::create(Text(kTextCaption), kSystemFont, 12.0f), m_cellCenter, centre);
    m_pPhoto = PlaceOnRow(*this, engine::Sprite::createWithFile(kPhotoPlaceholder), {kPhotoX, cy}, centre,
                          kZOrderPhoto);
    if (m_pPhoto != nullptr) {
        m_pPhoto->setScale(stRankRowNodes::PhotoScale());
    }
    m_pPhotoFrame = PlaceOnRow(*this, CreateRowSprite(kSpritePhotoFrame), {kPhotoX, cy}, centre);
    m_pTimeLabel =
        PlaceOnRow(*this, engine::BitmapFontLabel::create("", kBitmapFont), {kButtonX, cy}, centre);
    if (m_pTimeLabel != nullptr) {
        m_pTimeLabel->setScale(0.4f);
        m_pTimeLabel->setColor(kBlack);
    }

    // Each button state has a sprite of its own, since a node can have only one parent. The
    // disabled one is fully transparent: the button vanishes while disabled, and the time label,
    // centred on the same spot (x 250), can be read in its place.
    engine::Sprite* const normal = CreateRowSprite(kSpriteInviteButton);
    engine::Sprite* const pressed = CreateRowSprite(kSpriteInviteButton);
    engine::Sprite* const disabled = CreateRowSprite(kSpriteInviteButton);
    if (pressed != nullptr) {
        pressed->setColor(kPressedTint);
    }
    if (disabled != nullptr) {
        disabled->setOpacity(0);
    }
    // The cell is the handler's target: the item keeps it alive while the handler runs.
    m_pInviteButton = normal != nullptr
                          ? engine::MenuItemImage::create(
                                normal, pressed, disabled,
                                {this, [this](engine::RefCounted* const sender) { _btInvite(sender); }})
                          : nullptr;
    if (m_pInviteButton != nullptr) {
        engine::Menu* const menu = engine::Menu::create({m_pInviteButton});
        if (menu != nullptr) {
            // The menu carries the position; the item stays at the menu's own origin.
            menu->setPosition({kButtonX, cy});
            addChild(menu);
        }
    }
}

CFriendsTableLayerCell::~CFriendsTableLayerCell() = default;

void CFriendsTableLayerCell::SetData(const int row, const std::string& socialId, const std::string& name,
                                     engine::Texture* const photo)
{
    // Set for both kinds of row: the caption row's empty id is what makes _btInvite do nothing
    // there, and it also clears the id of a friend shown before.
    m_strSocialID = socialId;
    if (row == 1) {
        SetNodeVisible(m_pCaptionLabel, true);
        SetNodeVisible(m_pPhoto, false);
        SetNodeVisible(m_pPhotoFrame, false);
        SetNodeVisible(m_pNameLabel, false);
        if (m_pInviteButton != nullptr) {
            m_pInviteButton->setVisible(false);
            m_pInviteButton->setEnabled(false);
        }
        if (m_pBackground != nullptr) {
            m_pBackground->setColor(kCaptionRow);
        }
    } else {
        if (m_pBackground != nullptr) {
            // Friend rows take turns by number: row 2, the first friend, is even and gets {166,
            // 219, 255}; row 3 gets {217, 241, 255}.
            m_pBackground->setColor(row % 2 != 0 ? kOddRow : kEvenRow);
        }
        SetNodeVisible(m_pCaptionLabel, false);
        SetNodeVisible(m_pPhotoFrame, true);
        SetNodeVisible(m_pNameLabel, true);
        if (m_pInviteButton != nullptr) {
            m_pInviteButton->setVisible(true);
            // Needed on a reused cell: both the caption row and a running countdown leave the
            // button disabled.
            m_pInviteButton->setEnabled(true);
        }
        if (m_pNameLabel != nullptr) {
            m_pNameLabel->setString(name);
        }
        ShowRowPhoto(m_pPhoto, photo);
    }
    // Time left from the friend shown before must not appear beside the new one. A countdown is
    // not resumed here; it shows again when the row is pressed.
    if (m_pTimeLabel != nullptr) {
        m_pTimeLabel->setVisible(false);
        m_pTimeLabel->setString("");
    }
    // Without this, Update would go on writing the earlier friend's time into a row that now shows
    // someone else.
    unscheduleAllCallbacks();
}

void CFriendsTableLayerCell::_btInvite(engine::RefCounted* /*sender*/)
{
    if (m_strSocialID.empty()) {
        return;
    }
    // The stamp is looked up at each press, so an invitation sent since the row was filled counts
    // too. Start gives true while time is left, and the countdown then replaces the question.
    if (m_coolDown.Start(
            CSingleton<CUserDataManager>::GetSingleton()->GetInviteFriendCheckTime(m_strSocialID))) {
        StartTimeCheck();
        return;
    }
    // The name is only joined to the question, never read as a format.
    std::string question = m_pNameLabel != nullptr ? m_pNameLabel->string() : std::string();
    // The cell stores the id but not the name, so the name is read back from the label; without a
    // label the question stands alone.
    question += Text(kTextAskInvite);
    CSingleton<CSceneManager>::GetSingleton()->ShowPopup(CSceneManager::ePOPUP_TYPE_OK_CANCEL, question,
                                                         new CFriendInvite_PopupDelegate(m_strSocialID));
}

// Disabling the button hides it and uncovers the time label. The row itself can still be touched
// meanwhile, which leads through _btInvite and starts the count from the stamp again.
void CFriendsTableLayerCell::StartTimeCheck()
{
    SetNodeVisible(m_pTimeLabel, true);
    if (m_pInviteButton != nullptr) {
        m_pInviteButton->setEnabled(false);
    }
    schedule(kUpdateKey, [this](const float dt) { Update(dt); });
}

void CFriendsTableLayerCell::Update(const float dt)
{
    // Step takes the frame time and the label to write to, and gives false once the count is over,
    // which ends the countdown.
    if (!m_coolDown.Step(dt, m_pTimeLabel)) {
        EndTimeCheck();
    }
}

// Undoes StartTimeCheck: label hidden, button back, callback stopped. The next press checks the
// stamp again and, with no time left, reaches the question.
void CFriendsTableLayerCell::EndTimeCheck()
{
    SetNodeVisible(m_pTimeLabel, false);
    if (m_pInviteButton != nullptr) {
        m_pInviteButton->setEnabled(true);
    }
    unscheduleAllCallbacks();
}
