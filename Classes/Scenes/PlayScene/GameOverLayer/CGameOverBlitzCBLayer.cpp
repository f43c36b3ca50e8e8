/*
 * Creates the Blitz game-over layer as an autoreleased node, using neither parent nor reader.
 */
#include "Scenes/PlayScene/GameOverLayer/CGameOverBlitzCBLayer.h"

engine::Node* CGameOverBlitzCBLayerLoader::createNode(engine::Node* /*parent*/,
                                                      engine::SceneFileReader& /*reader*/)
{
    return engine::createAutoreleased<CGameOverBlitzCBLayer>();
}
