#include "Scenes/LogoScene/CLogoScene.h"

#include "Engine/scenefile/NodeLoaderLibrary.h"

void CLogoScene::onEnterImpl()
{
    // The logo layer's loader joins this library with the logo layer; until then the file yields nothing.
    CreateNode(engine::NodeLoaderLibrary::createWithDefaults(), "Logo.ccbi", 0, 0, false);
}
