/*
 * Builds particle system nodes: the description named by "file" is consumed at construction, so
 * the later property pass merely accepts that key, handles "autoRemove" itself and leaves other
 * keys to the base loader.
 */
#include "Engine/scenefile/ParticleSystemLoader.h"

#include <cjson/cJSON.h>

#include "Engine/particles/ParticleSystem.h"
#include "Engine/platform/FileUtils.h"
#include "Engine/scenefile/SceneFileReader.h"
#include "Engine/scenefile/SceneFileValues.h"

namespace engine {

using namespace scenefile;

Node* ParticleSystemLoader::createNode(Node* /*parent*/, SceneFileReader& reader)
{
    // Without a "properties" object the lookup gives null, readString gives none, and the node is
    // refused.
    const auto file = readString(cJSON_GetObjectItemCaseSensitive(reader.currentProperties(), "file"));
    if (!file) {
        logProblem("a particle system in \"" + reader.fileName() + "\" names no \"file\"");
        return nullptr;
    }
    return ParticleSystem::createFromFile(FileUtils::shared().fullPathFor(*file));
}

bool ParticleSystemLoader::applyProperty(Node* node, const std::string& key, const cJSON* value,
                                         SceneFileReader& reader)
{
    if (key == "file") {
        return true;  // used when the node was made
    }
    // A value that is not a bool leaves the system unchanged and is answered with false.
    if (key == "autoRemove") {
        const auto on = readBool(value);
        if (on) {
            static_cast<ParticleSystem*>(node)->setAutoRemoveOnFinish(*on);
        }
        return on.has_value();
    }
    return NodeLoader::applyProperty(node, key, value, reader);
}

}  // namespace engine
