#pragma once

// The nodes a screen reaches by tag path from its layer, each of the kind the code casts it to.

#include <string>
#include <vector>

class CGameLayer;

namespace content_test {

enum class Kind
{
    Node,
    Label,  // a label of any kind
    SystemLabel,
    BitmapLabel,
    Sprite,
    Button,
};

struct TagPath
{
    std::vector<int> path;  // from the root's children down
    Kind kind;
};

// Adds a fault for each path that is missing or of another kind.
void CheckPaths(CGameLayer* layer, const std::vector<TagPath>& paths, std::vector<std::string>& faults);

}  // namespace content_test
