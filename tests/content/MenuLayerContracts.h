#pragma once

// What the menus, mode select and item set-up need of their scene files beyond the members and handlers
// of the contract table: the nodes they reach by tag path, each of the kind the code casts it to, the
// members that are the tagged buttons, what starts hidden, and the frames their lists draw.

#include <string>
#include <vector>

class CGameLayer;

namespace content_test {

// Each gives the faults found in a layer built from its file: empty when the file holds what the code
// uses.
std::vector<std::string> MenuFaults(CGameLayer* layer);
std::vector<std::string> GuestMenuFaults(CGameLayer* layer);
std::vector<std::string> GameSelectFaults(CGameLayer* layer);
std::vector<std::string> ItemSetFaults(CGameLayer* layer);

}  // namespace content_test
