/*
 * Builds the logo layer with a loader library made for it; the layer's own count-down does the
 * rest.
 */
#include "Scenes/LogoScene/CLogoScene.h"

#include "Engine/scenefile/NodeLoaderLibrary.h"
#include "Scenes/LogoScene/CLogoCBLayer.h"

void CLogoScene::onEnterImpl()
{
    engine::NodeLoaderLibrary* const library = engine::NodeLoaderLibrary::createWithDefaults();
    auto* const loader = new CLogoCBLayerLoader();
    library->registerLoader("CLogoCBLayer", loader);
    loader->release();
    CreateNode(library, "Logo.ccbi", 0, 0, false);
}
