#include "Engine/scenefile/NodeLoaderLibrary.h"

#include "Engine/scenefile/LabelLoaders.h"
#include "Engine/scenefile/NodeLoader.h"
#include "Engine/scenefile/ParticleSystemLoader.h"

namespace engine {

namespace {
template <typename T>
void registerNew(NodeLoaderLibrary& library, const char* name)
{
    T* loader = new T();
    library.registerLoader(name, loader);
    loader->release();
}
}  // namespace

NodeLoaderLibrary* NodeLoaderLibrary::createWithDefaults()
{
    NodeLoaderLibrary* library = createEmpty();
    registerNew<NodeLoader>(*library, "Node");
    registerNew<LayerLoader>(*library, "Layer");
    registerNew<ColorLayerLoader>(*library, "ColorLayer");
    registerNew<BitmapFontLabelLoader>(*library, "BitmapFontLabel");
    registerNew<SystemFontLabelLoader>(*library, "SystemFontLabel");
    registerNew<ParticleSystemLoader>(*library, "ParticleSystem");
    return library;
}

NodeLoaderLibrary* NodeLoaderLibrary::createEmpty()
{
    auto* library = new NodeLoaderLibrary();
    library->autorelease();
    return library;
}

NodeLoaderLibrary::~NodeLoaderLibrary()
{
    for (auto& [name, loader] : m_loaders) {
        loader->release();
    }
}

void NodeLoaderLibrary::registerLoader(const std::string& className, NodeLoader* loader)
{
    if (loader == nullptr) {
        return;
    }
    loader->retain();
    const auto it = m_loaders.find(className);
    if (it != m_loaders.end()) {
        it->second->release();
        it->second = loader;
    } else {
        m_loaders.emplace(className, loader);
    }
}

NodeLoader* NodeLoaderLibrary::loaderFor(const std::string& className) const
{
    const auto it = m_loaders.find(className);
    return it == m_loaders.end() ? nullptr : it->second;
}

}  // namespace engine
