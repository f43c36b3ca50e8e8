/*
 * Decides what each row of the menu ranking stands for and opens the log-in question. Guest play
 * has two fixed rows; otherwise the rows follow m_listRank, with the invite row after its last
 * entry. The cell's tag holds the index from 0, which the touch handler compares with that of the
 * log-in row.
 */
#include "Scenes/MenuScene/Tables/CRankTableLayer.h"

#include "Framework/CSceneManager.h"
#include "Framework/CSingleton.h"
#include "Framework/CTextManager.h"
#include "Scenes/MenuScene/CRequestFacebook_PopupDelegate.h"
#include "Scenes/MenuScene/Tables/CRankTableLayerCell.h"
#include "Services/CSocialManager.h"
#include "Services/CUserDataManager.h"

namespace {

constexpr int kTextAskLogIn = 94;
constexpr int kGuestRowCount = 2;
constexpr int kTagLogInRow = 1;

bool IsGuestPlay()
{
    return CSingleton<CSocialManager>::GetSingleton()->GetSocialType() == eSOCIAL_TYPE_GUEST;
}

}  // namespace

CRankTableLayer* CRankTableLayer::create()
{
    CRankTableLayer* const layer = new CRankTableLayer();
    layer->init();
    layer->autorelease();
    return layer;
}

engine::TableViewCell* CRankTableLayer::tableCellAtIndex(engine::TableView& table, const unsigned int index)
{
    auto* cell = static_cast<CRankTableLayerCell*>(table.dequeueCell());
    if (cell == nullptr) {
        cell = new CRankTableLayerCell(m_cellCenter);
        cell->autorelease();
    }
    cell->setVisible(false);
    const int i = static_cast<int>(index);
    if (IsGuestPlay()) {
        if (i < kGuestRowCount) {
            cell->setVisible(true);
            // The cell tests for guest play itself and goes by the row number, so null does not
            // mean the invite row here.
            cell->SetData(i + 1, nullptr);
        }
    } else {
        CUserDataManager* const user = CSingleton<CUserDataManager>::GetSingleton();
        // With 5 entries, index 5 is the invite row. A null entry inside the list leaves its row
        // hidden instead.
        if (index < user->m_listRank.size()) {
            if (CUserDataManager::stUserInfo* const entry = user->GetRankUserAtIndex(i)) {
                cell->setVisible(true);
                cell->SetData(i + 1, entry);
            }
        } else {
            cell->setVisible(true);
            cell->SetData(i + 1, nullptr);
        }
    }
    cell->setTag(i);
    return cell;
}

void CRankTableLayer::tableCellTouched(engine::TableView& /*table*/, engine::TableViewCell& cell)
{
    // Tag 1 also occurs in logged-in play, where it is just the second row, so the guest test is
    // needed beside it.
    if (!cell.isVisible() || !IsGuestPlay() || cell.tag() != kTagLogInRow) {
        return;
    }
    CSingleton<CSceneManager>::GetSingleton()->ShowPopup(
        CSceneManager::ePOPUP_TYPE_OK_CANCEL,
        CSingleton<CTextManager>::GetSingleton()->GetText(kTextAskLogIn),
        new CRequestFacebook_PopupDelegate());
}
