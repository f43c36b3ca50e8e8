#pragma once

#include "Engine/scenefile/NodeLoader.h"

namespace engine {

// "ParticleSystem": property "file", the description's resource name, read
// when the node is made; a description that cannot be read makes no node.
// "autoRemove" (bool) switches self-removal on finishing.
class ParticleSystemLoader : public NodeLoader
{
public:
    Node* createNode(Node* parent, SceneFileReader& reader) override;

protected:
    bool applyProperty(Node* node, const std::string& key, const cJSON* value, SceneFileReader& reader) override;
};

}  // namespace engine
