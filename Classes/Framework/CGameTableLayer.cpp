#include "Framework/CGameTableLayer.h"

#include <algorithm>

CGameTableLayer::~CGameTableLayer()
{
    // The table borrows this layer as its data source and delegate. Should anything still hold it once we
    // are gone, it must not ask us again; it is only dereferenced while it is still our child.
    if (m_pTableView != nullptr &&
        std::find(children().begin(), children().end(), m_pTableView) != children().end()) {
        m_pTableView->setDataSource(nullptr);
        m_pTableView->setDelegate(nullptr);
    }
}

void CGameTableLayer::CreateTableView(const unsigned int count, const engine::Point& position,
                                      const engine::Size& viewSize, const engine::Size& cellSize,
                                      const engine::ScrollDirection direction)
{
    if (m_pTableView != nullptr) {
        return;
    }
    m_nCellCount = count;
    m_cellSize = cellSize;
    m_cellCenter = engine::Point(cellSize.width * 0.5f, cellSize.height * 0.5f);

    engine::TableView* const table = engine::TableView::create(this, viewSize);
    if (table == nullptr) {
        return;
    }
    m_pTableView = table;
    table->setDirection(direction);
    table->setPosition(position);
    table->setDelegate(this);
    if (direction == engine::ScrollDirection::Vertical) {
        table->setVerticalFillOrder(engine::VerticalFillOrder::TopDown);
    }
    addChild(table);
    table->reloadData();
    m_bCellTouchEnable = true;
}

void CGameTableLayer::Reload()
{
    if (m_pTableView != nullptr) {
        m_pTableView->reloadData();
    }
}

engine::Size CGameTableLayer::cellSize(engine::TableView& /*table*/)
{
    return m_cellSize;
}

unsigned int CGameTableLayer::cellCount(engine::TableView& /*table*/)
{
    return m_nCellCount;
}
