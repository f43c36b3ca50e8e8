/*
 * Turns one reusable row into a ranked player, the invite row or one of the two guest rows.
 * SetData picks the kind, and guest play takes precedence over the user it is given. The guest and
 * invite paths hide the nodes and then show what they need, while a ranked player is left to the
 * shared FillRankedEntry.
 */
#include "Scenes/MenuScene/Tables/CRankTableLayerCell.h"

#include <string>

#include "Engine/graphics/Sprite.h"
#include "Engine/text/BitmapFontLabel.h"
#include "Engine/text/SystemFontLabel.h"
#include "Framework/CSingleton.h"
#include "Framework/CTextManager.h"
#include "Framework/UTIL.h"
#include "Services/CSocialManager.h"

namespace {

constexpr int kTextInvite = 89;
constexpr int kTextGuestPrompt = 98;
constexpr engine::Color3 kWhite{255, 255, 255};
constexpr engine::Color3 kOwnRow{177, 95, 255};
constexpr engine::Color3 kInviteRow{255, 235, 87};
constexpr engine::Color3 kPromptRow{166, 219, 255};

const char* Text(const int id)
{
    return CSingleton<CTextManager>::GetSingleton()->GetText(id);
}

}  // namespace

CRankTableLayerCell::CRankTableLayerCell(const engine::Point& center) : CGameTableLayerCell(center)
{
    m_nodes.Build(*this, stRankRowNodes::eKIND_RANK);
}

CRankTableLayerCell::~CRankTableLayerCell() = default;

void CRankTableLayerCell::SetData(const int row, CUserDataManager::stUserInfo* const user)
{
    // Asked before the user is looked at, because a null user means the invite row only in
    // logged-in play.
    if (CSingleton<CSocialManager>::GetSingleton()->GetSocialType() == eSOCIAL_TYPE_GUEST) {
        // A reused cell must not keep a pointer to the record it showed before.
        m_pUserInfo = nullptr;
        SetGuestRow(row);
        return;
    }
    m_pUserInfo = user;
    if (user == nullptr) {
        SetInviteRow();
        return;
    }
    SetRankedRow(row, *user);
}

void CRankTableLayerCell::SetGuestRow(const int row)
{
    constexpr float cy = stRankRowNodes::kRowHeightCentre;
    // The branches below only show nodes and never hide one, so what a reused cell still shows has
    // to go first. A row number other than 1 or 2 adds nothing after this.
    m_nodes.SetAllVisible(false);
    if (row == 1) {
        const CUserDataManager* const user = CSingleton<CUserDataManager>::GetSingleton();
        if (engine::BitmapFontLabel* const level = m_nodes.m_pLevelLabel) {
            level->setScale(0.4f);
            level->setPosition({90.0f, cy});
            level->setAnchorPoint({0.0f, 0.5f});
            level->setString(std::string("Lv.") + UTIL::GetNumberString(user->m_MyInfo.nLevel));
            level->setVisible(true);
        }
        // A total of -1 means no score, and the no-score label then takes the number's place at x
        // 130. Any other total, 0 included, is printed as a number, so only one of the two labels
        // shows.
        if (user->m_MyInfo.nTotal == -1) {
            if (m_nodes.m_pNoScoreLabel != nullptr) {
                m_nodes.m_pNoScoreLabel->setPosition({130.0f, cy});
                m_nodes.m_pNoScoreLabel->setVisible(true);
            }
        } else if (engine::BitmapFontLabel* const score = m_nodes.m_pScoreLabel) {
            score->setString(UTIL::GetNumberStringByComma(user->m_MyInfo.nTotal));
            score->setPosition({130.0f, cy});
            score->setAnchorPoint({0.0f, 0.5f});
            score->setVisible(true);
        }
        if (m_nodes.m_pBackground != nullptr) {
            m_nodes.m_pBackground->setColor(kOwnRow);
        }
        SetNodeVisible(m_nodes.m_pPhotoFrame, true);
        m_nodes.SetPhoto(CSingleton<CSocialManager>::GetSingleton()->GetPhotoTexture(""), 50.0f);
    } else if (row == 2) {
        // One label serves both this prompt and the invite text, so anchor, position, text and
        // colour are set each time: centred on the cell here, starting at x 30 in SetInviteRow.
        if (engine::SystemFontLabel* const prompt = m_nodes.m_pInviteLabel) {
            prompt->setAnchorPoint({0.5f, 0.5f});
            prompt->setPosition(m_cellCenter);
            prompt->setString(Text(kTextGuestPrompt));
            prompt->setColor(kWhite);
            prompt->setVisible(true);
        }
        if (m_nodes.m_pBackground != nullptr) {
            m_nodes.m_pBackground->setColor(kPromptRow);
        }
    }
}

void CRankTableLayerCell::SetInviteRow()
{
    // Clears what is left of a ranked player, since this row needs just one label and a background
    // colour.
    m_nodes.SetAllVisible(false);
    if (engine::SystemFontLabel* const invite = m_nodes.m_pInviteLabel) {
        invite->setAnchorPoint({0.0f, 0.5f});
        invite->setPosition({30.0f, stRankRowNodes::kRowHeightCentre});
        invite->setString(Text(kTextInvite));
        invite->setColor(kWhite);
        invite->setVisible(true);
    }
    if (m_nodes.m_pBackground != nullptr) {
        m_nodes.m_pBackground->setColor(kInviteRow);
    }
}

void CRankTableLayerCell::SetRankedRow(const int row, const CUserDataManager::stUserInfo& user)
{
    // The score is passed apart from the record because the mode ranking uses the same method with
    // a mode's week best in its place.
    m_nodes.FillRankedEntry(row, user.nTotal, user);
}
