#pragma once

#include <map>
#include <string>

#include "Engine/base/RefCounted.h"

namespace engine {

class NodeLoader;

// Loaders by class name, for one read. A fresh library holds the default
// loaders of the engine's node kinds; the game registers its own classes'
// loaders under the class names the files give.
class NodeLoaderLibrary : public RefCounted
{
public:
    // Autoreleased, with the default loaders registered.
    static NodeLoaderLibrary* createWithDefaults();
    // Autoreleased and empty.
    static NodeLoaderLibrary* createEmpty();
    ~NodeLoaderLibrary() override;

    // Retains the loader; a name registered again takes the new loader.
    void registerLoader(const std::string& className, NodeLoader* loader);
    NodeLoader* loaderFor(const std::string& className) const;

private:
    NodeLoaderLibrary() = default;
    std::map<std::string, NodeLoader*> m_loaders;  // retained
};

}  // namespace engine
