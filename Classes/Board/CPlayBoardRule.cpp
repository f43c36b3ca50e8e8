/*
 * Keeps the combo count and the score that rolls up on screen, and gives neutral answers to the
 * hooks a mode overrides. The board calls RemoveBlocks once the drop is set up, which extends the
 * combo and books the score. Update then spends the pending amount frame by frame and lets the
 * combo lapse.
 */
#include "Board/CPlayBoardRule.h"

#include <algorithm>

#include "Board/CPlayBoardRuleDelegate.h"

namespace {

constexpr float kComboSeconds = 1.8f;

}  // namespace

CPlayBoardRule::~CPlayBoardRule() = default;

void CPlayBoardRule::Init() {}

void CPlayBoardRule::Update(const float dt)
{
    // The combo ends in the frame its timer goes below 0, as the hint does.
    if (m_fComboTimer >= 0.0f) {
        m_fComboTimer -= dt;
    }
    // The timer stays below 0 afterwards, so the count test lets the reset run once per combo.
    if (m_fComboTimer < 0.0f && m_nCombo != 0) {
        m_nCombo = 0;
        ComboReset();
        if (m_pDelegate != nullptr) {
            m_pDelegate->ComboReset();
        }
    }

    if (m_fPendingScore > 0.0f) {
        const float step = dt * m_fRollSpeed;
        m_fPendingScore -= step;
        if (m_fPendingScore <= 0.0f) {
            // The roll always ends exactly on the total.
            m_fPendingScore = 0.0f;
            m_nShowScore = m_nTotalScore;
        } else {
            // With 500 pending the speed is 1,000 a second, so a 0.016 s frame adds about 16;
            // fractions cut here are recovered by the final jump to the total.
            m_nShowScore = static_cast<int>(static_cast<float>(m_nShowScore) + step);
        }
        if (m_pDelegate != nullptr) {
            m_pDelegate->UpdateScore(m_nShowScore);
        }
    }
}

void CPlayBoardRule::Start() {}

int CPlayBoardRule::GetFirstBlockType()
{
    return 0;
}

void CPlayBoardRule::RemoveBlocks()
{
    // A release of fewer than 3 blocks leaves the count at 0, so it neither scores nor prolongs
    // the combo.
    if (m_pPlayBoard == nullptr || m_pPlayBoard->m_nRemoveCount <= 2) {
        return;
    }
    UpdateCombo();
    // Asked after UpdateCombo, so an override sees a combo that already includes this removal.
    const int score = GetNowScore();
    m_fPendingScore += static_cast<float>(score);
    m_nTotalScore += score;
    // The pending amount shows within 0.5 s at the speed it has after this removal.
    m_fRollSpeed = 2.0f * m_fPendingScore;
}

void CPlayBoardRule::CheckBlockRemove(std::vector<CBlock*>& /*list*/, CPlayBoard::stConfig& /*config*/) {}

void CPlayBoardRule::BlockRemoveAndDownEnd() {}

int CPlayBoardRule::GetCreateBlockType(bool /*force*/)
{
    return 1;
}

int CPlayBoardRule::GetCreateBlockTypeCount()
{
    // With 0 the refill picks no column for a special block.
    return 0;
}

void CPlayBoardRule::SetPlayBoardImpl() {}

void CPlayBoardRule::SetPause(bool /*pause*/) {}

void CPlayBoardRule::NoMoves()
{
    if (m_pDelegate != nullptr) {
        m_pDelegate->NoMoves();
    }
}

void CPlayBoardRule::ComboReset() {}

int CPlayBoardRule::GetNowScore()
{
    return 0;
}

float CPlayBoardRule::GetBombTime() const
{
    return kDefaultBombTime;
}

bool CPlayBoardRule::IsBombPaused() const
{
    return false;
}

bool CPlayBoardRule::IsBoardLocked() const
{
    return false;
}

void CPlayBoardRule::UpdateCombo()
{
    m_fComboTimer = kComboSeconds;
    ++m_nCombo;
    m_nMaxCombo = std::max(m_nMaxCombo, m_nCombo);
    if (m_nCombo > 1 && m_pDelegate != nullptr) {
        m_pDelegate->UpdateComboCount(m_nCombo);
    }
}
