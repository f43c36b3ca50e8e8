/*
 * Finds connected groups on the live board, looks for a drag path through them and plays it as
 * touches. AnyPath takes its candidates from Groups, then Path and Extend search each one depth
 * first for a route of an exact length. Drag turns the chosen blocks into world points for the
 * touch callbacks. A path holds plain block pointers, so it must be used before the board moves
 * on.
 */
#include "board/support/TestPlayer.h"

#include <algorithm>
#include <utility>

#include "Board/CBlock.h"

namespace board_test {

namespace {

bool Touchable(const CBlock* const block)
{
    return block->GetState() == CBlock::eBLOCK_STATE_IDLE && !block->IsBombMark();
}

bool Adjacent(const CBlock* const a, const CBlock* const b)
{
    const int rows = a->GetRow() - b->GetRow();
    const int columns = a->GetColumn() - b->GetColumn();
    return (rows == 0 && (columns == 1 || columns == -1)) || (columns == 0 && (rows == 1 || rows == -1));
}

}  // namespace

TestPlayer::TestPlayer(std::function<CPlayBoard*()> board, Touches touches)
    : m_fnBoard(std::move(board)), m_touches(std::move(touches))
{
}

engine::Point TestPlayer::CellInWorld(const int row, const int column) const
{
    const CPlayBoard& board = Board();
    return board.convertToWorldSpace({board.GetColumnX(column), board.GetRowHeight(row)});
}

std::vector<std::vector<CBlock*>> TestPlayer::Groups(const std::size_t minSize) const
{
    CPlayBoard& board = Board();
    // Shared by all searches in this call, so a cell marked while one group grows does not start
    // another.
    CPlayBoard::VisitedMap visited(
        static_cast<std::size_t>(board.GetRowCount()),
        std::vector<bool>(static_cast<std::size_t>(board.GetColumnCount()), false));
    std::vector<std::vector<CBlock*>> groups;
    for (CBlock* const block : board.GetAllBlocks()) {
        if (block->GetState() != CBlock::eBLOCK_STATE_IDLE || block->IsBomb() ||
            board.GetBlock(block->GetRow(), block->GetColumn()) != block) {
            continue;
        }
        const auto row = static_cast<std::size_t>(block->GetRow());
        const auto column = static_cast<std::size_t>(block->GetColumn());
        if (visited[row][column]) {
            continue;
        }
        visited[row][column] = true;
        std::vector<CBlock*> group{block};
        board.CheckSameBlock(block, group, visited);
        if (group.size() >= minSize) {
            groups.push_back(std::move(group));
        }
    }
    return groups;
}

// Returns the first route found, or an empty one. A path begins with its start block, so length
// must be at least 1; 0 is never matched.
std::vector<CBlock*> TestPlayer::Path(const std::vector<CBlock*>& group, const std::size_t length) const
{
    for (CBlock* const start : group) {
        if (!Touchable(start)) {
            continue;
        }
        std::vector<CBlock*> path{start};
        if (Extend(path, group, length)) {
            return path;
        }
    }
    return {};
}

std::vector<CBlock*> TestPlayer::AnyPath(const std::size_t minLength, const std::size_t maxLength) const
{
    std::vector<CBlock*> best;
    for (const std::vector<CBlock*>& group : Groups(minLength)) {
        const std::size_t longest = std::min(group.size(), maxLength);
        // Tries the longest length first. A plus of five blocks fails at 5 and 4 and yields 3; a
        // later straight group of four then replaces it, but another path of three would not. The
        // comparison with best.size() also stops the unsigned counter at 0 when minLength is 0.
        for (std::size_t length = longest; length >= minLength && length > best.size(); --length) {
            std::vector<CBlock*> path = Path(group, length);
            if (!path.empty()) {
                best = std::move(path);
                break;
            }
        }
    }
    return best;
}

// Backtracks in place: a block that leads nowhere is popped again, so on false the path is what it
// was on entry.
bool TestPlayer::Extend(std::vector<CBlock*>& path, const std::vector<CBlock*>& group,
                        const std::size_t length) const
{
    if (path.size() == length) {
        return true;
    }
    for (CBlock* const next : group) {
        if (!Touchable(next) || !Adjacent(path.back(), next) ||
            std::find(path.begin(), path.end(), next) != path.end()) {
            continue;
        }
        path.push_back(next);
        if (Extend(path, group, length)) {
            return true;
        }
        path.pop_back();
    }
    return false;
}

void TestPlayer::Drag(const std::vector<CBlock*>& path)
{
    // AnyPath returns an empty path when nothing fits; points.front() below needs at least one
    // point.
    if (path.empty()) {
        return;
    }
    // Points are taken before the touch: the blocks' cells do not change during a drag.
    std::vector<engine::Point> points;
    for (const CBlock* const block : path) {
        points.push_back(CellInWorld(block->GetRow(), block->GetColumn()));
    }
    m_touches.began(points.front());
    for (std::size_t i = 1; i < points.size(); ++i) {
        m_touches.moved(points[i]);
    }
    m_touches.ended(points.back());
}

}  // namespace board_test
