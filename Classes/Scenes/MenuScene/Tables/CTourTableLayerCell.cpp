/*
 * Fills one tournament result row from plain values, so the cell keeps no link to a user record.
 * The own flag drives both the row colour and the name colour.
 */
#include "Scenes/MenuScene/Tables/CTourTableLayerCell.h"

#include "Engine/graphics/Sprite.h"
#include "Engine/text/BitmapFontLabel.h"
#include "Engine/text/SystemFontLabel.h"
#include "Framework/UTIL.h"

namespace {

constexpr engine::Color3 kWhite{255, 255, 255};
constexpr engine::Color3 kNameBlue{0, 102, 204};

}  // namespace

CTourTableLayerCell::CTourTableLayerCell(const engine::Point& center) : CGameTableLayerCell(center)
{
    m_nodes.Build(*this, stRankRowNodes::eKIND_TOUR);
}

CTourTableLayerCell::~CTourTableLayerCell() = default;

void CTourTableLayerCell::SetData(const int row, const std::string& name, engine::Texture* const photo, const int rank,
                                  const int total, const bool own)
{
    // Has to come first, because it would show again the score label that the lines below hide.
    m_nodes.SetAllVisible(true);
    m_nodes.SetRowColour(own, row);
    m_nodes.SetMedal(rank, total);
    // With a total of -1 the no-score label replaces the number and the rank text is emptied; a
    // total of 0 is a score and keeps both.
    const bool none = total == -1;
    SetNodeVisible(m_nodes.m_pScoreLabel, !none);
    SetNodeVisible(m_nodes.m_pNoScoreLabel, none);
    if (m_nodes.m_pScoreLabel != nullptr && !none) {
        m_nodes.m_pScoreLabel->setString(UTIL::GetNumberStringByComma(total));
    }
    if (m_nodes.m_pRankLabel != nullptr) {
        m_nodes.m_pRankLabel->setString(none ? "" : UTIL::GetNumberStringBySpace(2, rank));
    }
    if (m_nodes.m_pNameLabel != nullptr) {
        m_nodes.m_pNameLabel->setString(name);
        m_nodes.m_pNameLabel->setColor(own ? kWhite : kNameBlue);
    }
    m_nodes.SetPhoto(photo, 85.0f);
}
