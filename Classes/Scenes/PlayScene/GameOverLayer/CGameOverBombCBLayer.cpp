/*
 * Creates the Bomb game-over layer as an autoreleased node, using neither parent nor reader.
 */
#include "Scenes/PlayScene/GameOverLayer/CGameOverBombCBLayer.h"

engine::Node* CGameOverBombCBLayerLoader::createNode(engine::Node* /*parent*/,
                                                     engine::SceneFileReader& /*reader*/)
{
    return engine::createAutoreleased<CGameOverBombCBLayer>();
}
