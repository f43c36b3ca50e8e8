/*
 * Tests the loaded layers of three end screens against the nodes and pictures they need, and
 * answers with fault texts; an empty list means the layer fits. The three public functions start
 * with CheckPaths, which walks tag paths in the live node tree. Timeline tracks are judged from
 * the JSON text of the file instead, by a helper that the rank and game-over checks call last. The
 * helpers append to one shared vector, so a single run reports several faults together.
 */
#include "content/EndScreenContracts.h"

#include <cjson/cJSON.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <set>

#include "Engine/scene/Node.h"
#include "Engine/widgets/ControlButton.h"
#include "Framework/CGameLayer.h"
#include "Framework/CSingleton.h"
#include "Framework/CSpriteManager.h"
#include "Scenes/PlayScene/GameOverLayer/CGameOverCBLayer.h"
#include "content/TagPaths.h"

namespace content_test {

namespace {

// The ids of the root children whose tag is in `tags` or whose member name is in `members`, then every
// track of the file's timelines on "visible" or "opacity" of such a node.
void CheckFadedNodesHaveNoTracks(const char* const file, const std::set<int>& tags,
                                 const std::set<std::string>& members, std::vector<std::string>& faults)
{
    // Binary mode keeps the bytes as stored. A file that cannot be opened yields an empty text,
    // which the parser rejects, so a missing file is also reported as "not JSON".
    std::ifstream in(std::string(QVX_SOURCE_DIR) + "/Resources/ccb/" + file, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    cJSON* const json = cJSON_Parse(text.c_str());
    if (json == nullptr) {
        faults.emplace_back("not JSON");
        return;
    }
    std::set<std::string> ids;
    // A std::function, because the lambda calls itself for the children. Absent keys are harmless:
    // the cJSON lookups and type tests accept null and answer null or false.
    const std::function<void(const cJSON*, bool)> walk = [&](const cJSON* const node, const bool rootChild) {
        const cJSON* const id = cJSON_GetObjectItemCaseSensitive(node, "id");
        const cJSON* const properties = cJSON_GetObjectItemCaseSensitive(node, "properties");
        const cJSON* const tag = cJSON_GetObjectItemCaseSensitive(properties, "tag");
        const cJSON* const member = cJSON_GetObjectItemCaseSensitive(node, "member");
        const cJSON* const memberName = cJSON_GetObjectItemCaseSensitive(member, "name");
        // Tags count for direct children of the root alone, since numbers repeat deeper down: in
        // RankUpdate, 14 is a button under the root and also a node inside rows 10 and 11. Member
        // names are matched at any depth.
        const bool faded = (rootChild && cJSON_IsNumber(tag) && tags.count(tag->valueint) != 0) ||
                           (cJSON_IsString(memberName) && members.count(memberName->valuestring) != 0);
        // Tracks refer to nodes by id, so a node without a string id has nothing to look up later.
        if (faded && cJSON_IsString(id)) {
            ids.insert(id->valuestring);
        }
        const cJSON* child = nullptr;
        cJSON_ArrayForEach(child, cJSON_GetObjectItemCaseSensitive(node, "children"))
        {
            walk(child, false);
        }
    };
    const cJSON* const root = cJSON_GetObjectItemCaseSensitive(json, "root");
    const cJSON* child = nullptr;
    cJSON_ArrayForEach(child, cJSON_GetObjectItemCaseSensitive(root, "children"))
    {
        walk(child, true);
    }
    // The second pass needs the complete id set, so it must follow the walk over the whole tree.
    const cJSON* sequence = nullptr;
    cJSON_ArrayForEach(sequence, cJSON_GetObjectItemCaseSensitive(json, "sequences"))
    {
        const cJSON* track = nullptr;
        cJSON_ArrayForEach(track, cJSON_GetObjectItemCaseSensitive(sequence, "tracks"))
        {
            const cJSON* const node = cJSON_GetObjectItemCaseSensitive(track, "node");
            const cJSON* const property = cJSON_GetObjectItemCaseSensitive(track, "property");
            // A track that lacks a node or property string, or that moves some other node, is of
            // no concern here.
            if (!cJSON_IsString(node) || !cJSON_IsString(property) || ids.count(node->valuestring) == 0) {
                continue;
            }
            const std::string name = property->valuestring;
            if (name == "visible" || name == "opacity") {
                faults.push_back(std::string("a timeline track on the ") + name + " of \"" +
                                 node->valuestring + "\", which the code fades");
            }
        }
    }
    // The ids and fault texts are copies, so nothing points into the tree once it is freed.
    cJSON_Delete(json);
}

}  // namespace

std::vector<std::string> LevelUpFaults(CGameLayer* const layer)
{
    std::vector<std::string> faults;
    // A path lists tags from the layer downwards; here each has one step.
    CheckPaths(layer,
               {{{10}, Kind::BitmapLabel},
                {{11}, Kind::Label},
                {{12}, Kind::BitmapLabel},
                {{13}, Kind::Button},
                {{14}, Kind::Node}},
               faults);
    return faults;
}

std::vector<std::string> RankUpdateFaults(CGameLayer* const layer)
{
    std::vector<TagPath> expected = {{{12}, Kind::Label},  {{13}, Kind::Button},      {{14}, Kind::Button},
                                     {{15}, Kind::Sprite}, {{16}, Kind::BitmapLabel}, {{17}, Kind::Node}};
    // Both rows have the same layout: row 10 adds {10,10} to {10,13} as labels and {10,14} as a
    // node. Five paths for each of two rows, on top of the six above, make 16.
    for (const int row : {10, 11}) {
        for (const int label : {10, 11, 12, 13}) {
            expected.push_back({{row, label}, Kind::Label});
        }
        expected.push_back({{row, 14}, Kind::Node});
    }
    std::vector<std::string> faults;
    CheckPaths(layer, expected, faults);
    CheckFadedNodesHaveNoTracks("RankUpdate.ccbi", {14, 15, 16}, {}, faults);
    return faults;
}

std::vector<std::string> GameOverFaults(CGameLayer* const layer)
{
    // A two-step path such as {10, 18} means the child tagged 18 of the child tagged 10.
    std::vector<TagPath> expected = {
        {{10}, Kind::Node},        {{10, 18}, Kind::Node},   {{11}, Kind::Node},
        {{11, 19}, Kind::Node},    {{12}, Kind::Node},       {{12, 10}, Kind::Button},
        {{12, 11}, Kind::Button},  {{12, 12}, Kind::Button}, {{13}, Kind::Node},
        {{13, 10}, Kind::Node},    {{15}, Kind::Button},     {{16}, Kind::Sprite},
        {{17}, Kind::BitmapLabel}, {{20}, Kind::Button}};
    std::vector<std::string> faults;
    CheckPaths(layer, expected, faults);
    auto* const gameOver = dynamic_cast<CGameOverCBLayer*>(layer);
    // Without the cast the members below cannot be read, so the check stops here and keeps the
    // path faults found so far.
    if (gameOver == nullptr) {
        faults.emplace_back("not a game-over layer");
        return faults;
    }
    // Pointers to different widget classes share this table as const void*; the name serves the
    // message.
    const std::pair<const char*, const void*> members[] = {
        {"m_pScoreLabel", gameOver->m_pScoreLabel},
        {"m_pCoinLabel", gameOver->m_pCoinLabel},
        {"m_pBonusTitleLabel", gameOver->m_pBonusTitleLabel},
        {"m_pBonusScoreLabel", gameOver->m_pBonusScoreLabel},
        {"m_pBestComboTitleLabel", gameOver->m_pBestComboTitleLabel},
        {"m_pBestComboCountLabel", gameOver->m_pBestComboCountLabel},
        {"m_pBoxValueLabel", gameOver->m_pBoxValueLabel},
        {"m_pPlayCtrlBt", gameOver->m_pPlayCtrlBt}};
    for (const auto& [name, member] : members) {
        if (member == nullptr) {
            faults.push_back(std::string(name) + " left empty");
        }
    }
    // The lead-on button is one node: the member and tag 20.
    if (gameOver->m_pPlayCtrlBt != nullptr && gameOver->m_pPlayCtrlBt != layer->childByTag(20)) {
        faults.emplace_back("m_pPlayCtrlBt is not tag 20");
    }
    // The rewards' icons, from the sheets the play scene loads.
    for (int sprite = 44; sprite <= 56; ++sprite) {
        if (CSingleton<CSpriteManager>::GetSingleton()->GetSpriteFrame(sprite) == nullptr) {
            faults.push_back("no frame for sprite " + std::to_string(sprite));
        }
    }
    // The box panel sits at the origin unscaled, so a box's move to the reward panel is in one frame.
    if (engine::Node* const boxes = layer->childByTag(12)) {
        if (boxes->position() != engine::Point(0, 0) || boxes->scaleX() != 1.0f || boxes->scaleY() != 1.0f) {
            faults.emplace_back("the box panel away from the origin or scaled");
        }
    }
    // The box value label is found by its member name, as no tag is known for it here. The lead-on
    // button matches by tag and by name, but its id is stored once.
    CheckFadedNodesHaveNoTracks("GameOver.ccbi", {15, 16, 17, 20}, {"m_pPlayCtrlBt", "m_pBoxValueLabel"},
                                faults);
    return faults;
}

}  // namespace content_test
