/*
 * Registers the Blitz layer's loader under its class name, then drops its own reference, leaving
 * the loader to the library.
 */
#include "Scenes/PlayScene/PlayBlitzScene/CPlayBlitzScene.h"

#include "Engine/scenefile/NodeLoaderLibrary.h"
#include "Scenes/PlayScene/PlayBlitzScene/CPlayBlitzCBLayer.h"

void CPlayBlitzScene::AddPlayLayerLoaders(engine::NodeLoaderLibrary* const library) const
{
    auto* const loader = new CPlayBlitzCBLayerLoader();
    library->registerLoader("CPlayBlitzCBLayer", loader);
    loader->release();
}
