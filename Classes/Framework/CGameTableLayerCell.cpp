/*
 * Stores the centre passed in by whoever creates the cell.
 */
#include "Framework/CGameTableLayerCell.h"

CGameTableLayerCell::CGameTableLayerCell(const engine::Point& center) : m_cellCenter(center) {}

CGameTableLayerCell::~CGameTableLayerCell() = default;
