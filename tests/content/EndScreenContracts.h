#pragma once

// What the end screens of a game (game over, level up, rank up) need of their scene files beyond the
// members and handlers of the contract table: the nodes they reach by tag path, each of the kind the code
// casts it to, and no timeline track on the visibility or opacity of a node the code fades itself.

#include <string>
#include <vector>

class CGameLayer;

namespace content_test {

// Each gives the faults found in a layer built from its file: empty when the file holds what the code
// uses.
std::vector<std::string> LevelUpFaults(CGameLayer* layer);
std::vector<std::string> RankUpdateFaults(CGameLayer* layer);
std::vector<std::string> GameOverFaults(CGameLayer* layer);

}  // namespace content_test
