/*
 * Registers the Bomb layer's loader under its class name, then gives up the reference that `new`
 * created.
 */
#include "Scenes/PlayScene/PlayBombScene/CPlayBombScene.h"

#include "Engine/scenefile/NodeLoaderLibrary.h"
#include "Scenes/PlayScene/PlayBombScene/CPlayBombCBLayer.h"

void CPlayBombScene::AddPlayLayerLoaders(engine::NodeLoaderLibrary* const library) const
{
    auto* const loader = new CPlayBombCBLayerLoader();
    library->registerLoader("CPlayBombCBLayer", loader);
    loader->release();
}
