/*
 * Maps the class names used in scene files to the loaders that build them. The library holds one
 * reference per registered name and gives it back when the name is replaced or the library is
 * destroyed. createWithDefaults() fills an empty library with the engine's own loaders; further
 * names can be added or existing ones overridden through registerLoader().
 */
#include "Engine/scenefile/NodeLoaderLibrary.h"

#include "Engine/scenefile/LabelLoaders.h"
#include "Engine/scenefile/ListLoaders.h"
#include "Engine/scenefile/NodeLoader.h"
#include "Engine/scenefile/ParticleSystemLoader.h"
#include "Engine/scenefile/SpriteLoaders.h"
#include "Engine/scenefile/WidgetLoaders.h"

namespace engine {

namespace {
// The library takes its own reference during registration, so the one from `new` is released
// afterwards, leaving the library as the owner. Releasing first would destroy the loader before it
// was registered.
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
    registerNew<SpriteLoader>(*library, "Sprite");
    registerNew<SpriteBatchNodeLoader>(*library, "SpriteBatchNode");
    registerNew<ProgressTimerLoader>(*library, "ProgressTimer");
    registerNew<ControlButtonLoader>(*library, "ControlButton");
    registerNew<MenuLoader>(*library, "Menu");
    registerNew<MenuItemImageLoader>(*library, "MenuItemImage");
    registerNew<ScrollViewLoader>(*library, "ScrollView");
    // Timelines of files read with this library switch sprite frames.
    scenefile::installDisplayFrameSetter();
    return library;
}

// The result is autoreleased: a caller that wants to keep the library must retain it.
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

// Registering a name again replaces its loader. A null loader is ignored and does not remove an
// earlier registration. The same loader may serve several names, with one reference for each.
void NodeLoaderLibrary::registerLoader(const std::string& className, NodeLoader* loader)
{
    if (loader == nullptr) {
        return;
    }
    // Retain before releasing the old entry, as both may be the same loader. With the library as
    // sole owner the count goes 1, 2, 1; the other order would reach 0 and destroy the loader
    // about to be stored.
    loader->retain();
    const auto it = m_loaders.find(className);
    if (it != m_loaders.end()) {
        it->second->release();
        it->second = loader;
    } else {
        m_loaders.emplace(className, loader);
    }
}

// Gives null for an unregistered name. The pointer is borrowed: it is not retained for the caller,
// and replacing the name may destroy the loader.
NodeLoader* NodeLoaderLibrary::loaderFor(const std::string& className) const
{
    const auto it = m_loaders.find(className);
    return it == m_loaders.end() ? nullptr : it->second;
}

}  // namespace engine
