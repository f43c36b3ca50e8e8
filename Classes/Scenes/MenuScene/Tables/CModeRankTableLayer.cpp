/*
 * Builds the rows of a mode's ranking from the shared rank list, with m_nScoreColumn choosing
 * which week best is shown. An index without a user gives a hidden cell.
 */
#include "Scenes/MenuScene/Tables/CModeRankTableLayer.h"

#include "Framework/CSingleton.h"
#include "Scenes/MenuScene/Tables/CModeRankTableLayerCell.h"
#include "Services/CUserDataManager.h"

CModeRankTableLayer* CModeRankTableLayer::create()
{
    CModeRankTableLayer* const layer = new CModeRankTableLayer();
    layer->init();
    layer->autorelease();
    return layer;
}

engine::TableViewCell* CModeRankTableLayer::tableCellAtIndex(engine::TableView& table, const unsigned int index)
{
    auto* cell = static_cast<CModeRankTableLayerCell*>(table.dequeueCell());
    if (cell == nullptr) {
        cell = new CModeRankTableLayerCell(m_cellCenter);
        cell->autorelease();
    }
    cell->setVisible(false);
    const int i = static_cast<int>(index);
    if (CUserDataManager::stUserInfo* const user = CSingleton<CUserDataManager>::GetSingleton()->GetRankUserAtIndex(i)) {
        // The cell reads -1 as no score, so an unknown column shows the players without one
        // instead of borrowing another mode's.
        const int score = m_nScoreColumn == eSCORE_COLUMN_BLITZ  ? user->nItemWeekBestScore
                          : m_nScoreColumn == eSCORE_COLUMN_BOMB ? user->nBombWeekBestScore
                                                                 : -1;
        cell->setVisible(true);
        cell->SetData(i + 1, score, user);
    }
    // Set for hidden cells too, or a reused one would keep its former index.
    cell->setTag(i);
    return cell;
}
