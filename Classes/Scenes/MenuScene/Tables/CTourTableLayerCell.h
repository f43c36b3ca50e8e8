#pragma once

#include <string>

#include "Framework/CGameTableLayerCell.h"
#include "Scenes/MenuScene/Tables/RankRowNodes.h"

namespace engine {
class Texture;
}

// One row of last week's tournament result: name, photo, rank and total.
class CTourTableLayerCell : public CGameTableLayerCell
{
public:
    explicit CTourTableLayerCell(const engine::Point& center);
    ~CTourTableLayerCell() override;

    // Row numbers start at 1; a total of -1 is none. A null or empty photo hides the photo.
    void SetData(int row, const std::string& name, engine::Texture* photo, int rank, int total, bool own);

    const stRankRowNodes& Nodes() const { return m_nodes; }

private:
    stRankRowNodes m_nodes;
};
