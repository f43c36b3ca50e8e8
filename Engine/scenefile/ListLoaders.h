#pragma once

#include "Engine/scenefile/NodeLoader.h"

namespace engine {

// "ScrollView": as a layer (touch input is on unless "touchEnabled" says
// otherwise), plus "viewSize" [w, h] (default: the window), "direction"
// ("horizontal" | "vertical" | "both"), "scrollContentSize" [w, h],
// "contentOffset" [x, y] and "enabled". The file's children of a scroll
// view go into its container.
class ScrollViewLoader : public LayerLoader
{
public:
    Node* createNode(Node* parent, SceneFileReader& reader) override;
    void addChildFromFile(Node* node, Node* child, int zOrder) override;

protected:
    bool applyProperty(Node* node, const std::string& key, const cJSON* value,
                       SceneFileReader& reader) override;
};

}  // namespace engine
