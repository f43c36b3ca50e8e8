/*
 * Walks each tag path down from a layer, tests the node at its end by dynamic_cast, and appends
 * one text to the caller's list for each path that fails.
 */
#include "content/TagPaths.h"

#include "Engine/graphics/Sprite.h"
#include "Engine/scene/Node.h"
#include "Engine/text/BitmapFontLabel.h"
#include "Engine/text/SystemFontLabel.h"
#include "Engine/text/TextLabel.h"
#include "Engine/widgets/ControlButton.h"
#include "Framework/CGameLayer.h"

namespace content_test {

namespace {

// Null fails for every kind, since dynamic_cast of null gives null. A derived class passes as its
// base.
bool IsOfKind(engine::Node* const node, const Kind kind)
{
    switch (kind) {
        case Kind::Node:
            return node != nullptr;
        case Kind::Label:
            return dynamic_cast<engine::TextLabel*>(node) != nullptr;
        case Kind::SystemLabel:
            return dynamic_cast<engine::SystemFontLabel*>(node) != nullptr;
        case Kind::BitmapLabel:
            return dynamic_cast<engine::BitmapFontLabel*>(node) != nullptr;
        case Kind::Sprite:
            return dynamic_cast<engine::Sprite*>(node) != nullptr;
        case Kind::Button:
            return dynamic_cast<engine::ControlButton*>(node) != nullptr;
    }
    return false;
}

// {3, 12} gives "tag 3 12"; an empty path gives "tag".
std::string Name(const std::vector<int>& path)
{
    std::string name = "tag";
    for (const int tag : path) {
        name += " " + std::to_string(tag);
    }
    return name;
}

}  // namespace

void CheckPaths(CGameLayer* const layer, const std::vector<TagPath>& paths, std::vector<std::string>& faults)
{
    for (const TagPath& p : paths) {
        engine::Node* node = layer;
        for (const int tag : p.path) {
            // Once a step finds no child, node stays null for the remaining tags, so a gap
            // anywhere on the path counts as missing.
            node = node != nullptr ? node->childByTag(tag) : nullptr;
        }
        if (!IsOfKind(node, p.kind)) {
            faults.push_back(Name(p.path) + (node == nullptr ? " missing" : " of another kind"));
        }
    }
}

}  // namespace content_test
