#pragma once

#include <limits>

#include "Engine/scene/Node.h"

namespace engine {

// A row (or column) of a table view. It carries the index it shows, which
// the table sets when the data source hands it out and clears when the cell
// leaves the view, and the node's tag, which is the game's own (the table
// never touches it). A cell is a plain node: it may schedule per-frame
// callbacks, which pause while it waits outside the view for reuse.
class TableViewCell : public Node
{
public:
    static constexpr unsigned int kNoIndex = std::numeric_limits<unsigned int>::max();

    static TableViewCell* create();  // autoreleased, or null

    const char* kindName() const override { return "TableViewCell"; }

    unsigned int idx() const { return m_idx; }
    void setIdx(const unsigned int index) { m_idx = index; }
    void reset() { m_idx = kNoIndex; }

private:
    unsigned int m_idx = kNoIndex;
};

}  // namespace engine
