#pragma once

#include "Engine/base/Geometry.h"
#include "Engine/lists/ScrollView.h"
#include "Engine/lists/TableView.h"
#include "Engine/scene/Layer.h"

// Base of the scrolling lists: a plain engine layer holding one table view, made once by CreateTableView.
// It answers the table view's count and cell size and keeps the cell centre that the cells lay out
// around. Which cell stands at an index (tableCellAtIndex) and what a touched cell does
// (tableCellTouched) belong to each list.
//
// A list supplies its cell at an index like this: take table.dequeueCell(); when there is none, create a
// cell of its own class with m_cellCenter, autoreleased; fill it with the data of the index; return it.
class CGameTableLayer : public engine::Layer,
                        public engine::TableViewDataSource,
                        public engine::TableViewDelegate
{
public:
    CGameTableLayer() = default;
    ~CGameTableLayer() override;

    // Builds the list once; later calls are ignored whatever their arguments. The position (lower-left
    // corner of the visible area) and the view size are in this layer's coordinates. A vertical list
    // shows cell 0 at the top, a horizontal one at the left. Switches cell touches on.
    void CreateTableView(unsigned int count, const engine::Point& position, const engine::Size& viewSize,
                         const engine::Size& cellSize, engine::ScrollDirection direction);
    // Asks the table view again for the cell count, the size and every visible cell; nothing before
    // CreateTableView. The count stays the one CreateTableView was given.
    void Reload();

    // --- answers to the table view
    void scrollViewScrolled(engine::ScrollView& /*view*/) override {}
    void scrollViewZoomed(engine::ScrollView& /*view*/) override {}
    void tableCellTouched(engine::TableView& /*table*/, engine::TableViewCell& /*cell*/) override {}
    engine::Size cellSize(engine::TableView& table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView& table, unsigned int index) override = 0;
    unsigned int cellCount(engine::TableView& table) override;

    // The lists that look at it act on a touched cell only while it is set; an owner may clear it for a
    // while (the gift shop does while a gift is being sent).
    bool m_bCellTouchEnable = false;

protected:
    unsigned int m_nCellCount = 1;
    engine::TableView* m_pTableView = nullptr;  // borrowed: kept alive as our child
    engine::Size m_cellSize;
    engine::Point m_cellCenter;  // half the cell size, handed to every new cell
};
