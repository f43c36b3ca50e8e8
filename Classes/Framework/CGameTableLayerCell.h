#pragma once

#include "Engine/base/Geometry.h"
#include "Engine/lists/TableViewCell.h"

// Base of the cells of the lists: an engine table cell that knows its own centre, around which the
// list's cells lay out their sprites and labels.
class CGameTableLayerCell : public engine::TableViewCell
{
public:
    explicit CGameTableLayerCell(const engine::Point& center);
    ~CGameTableLayerCell() override;

protected:
    engine::Point m_cellCenter;  // in the cell's own coordinates
};
