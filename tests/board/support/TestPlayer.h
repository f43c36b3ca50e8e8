#pragma once

// A small player for tests: it finds removable groups the way the board does (CheckSameBlock with a
// visited map of its own; no random draws, no side effects) and drags a path of blocks, each next to the
// one before, through the real touch path. It plays any board: the one of a board test world, or the
// board of a running play layer, touched in world coordinates through the engine's dispatch.

#include <cstddef>
#include <functional>
#include <vector>

#include "Board/CPlayBoard.h"
#include "Engine/base/Geometry.h"

class CBlock;

namespace board_test {

class BoardWorld;

class TestPlayer
{
public:
    // How a drag reaches the board: touches in world coordinates.
    struct Touches
    {
        std::function<void(const engine::Point&)> began;
        std::function<void(const engine::Point&)> moved;
        std::function<void(const engine::Point&)> ended;
    };

    // Plays the board that `board` gives at each use (it may be made after the player).
    TestPlayer(std::function<CPlayBoard*()> board, Touches touches);
    // Plays the world's board through the world's touches (defined with the world).
    explicit TestPlayer(BoardWorld& world);

    // Every 4-connected one-colour area (bombs left out) of at least minSize blocks that starts from an
    // idle grid block, in the board's scan order.
    std::vector<std::vector<CBlock*>> Groups(std::size_t minSize = 3) const;
    // A path of `length` idle, touchable blocks of the group, each a neighbour of the one before; empty
    // when the group has none that long.
    std::vector<CBlock*> Path(const std::vector<CBlock*>& group, std::size_t length) const;
    // The longest such path found in any group, at least minLength long; empty when there is none.
    std::vector<CBlock*> AnyPath(std::size_t minLength = 3, std::size_t maxLength = 8) const;

    // Began on the first block, a move onto each next one, ended on the last.
    void Drag(const std::vector<CBlock*>& path);
    // The centre of a cell in world coordinates.
    engine::Point CellInWorld(int row, int column) const;

private:
    bool Extend(std::vector<CBlock*>& path, const std::vector<CBlock*>& group, std::size_t length) const;
    CPlayBoard& Board() const { return *m_fnBoard(); }

    std::function<CPlayBoard*()> m_fnBoard;
    Touches m_touches;
};

}  // namespace board_test
