#pragma once

// A small player for tests: it finds removable groups the way the board does (CheckSameBlock with a
// visited map of its own; no random draws, no side effects) and drags a path of blocks, each next to the
// one before, through the real touch path.

#include <cstddef>
#include <vector>

#include "Board/CPlayBoard.h"

class CBlock;

namespace board_test {

class BoardWorld;

class TestPlayer
{
public:
    explicit TestPlayer(BoardWorld& world) : m_world(world) {}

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

private:
    bool Extend(std::vector<CBlock*>& path, const std::vector<CBlock*>& group, std::size_t length) const;

    BoardWorld& m_world;
};

}  // namespace board_test
