#include "Scenes/PlayScene/CPlayLayer.h"

CPlayLayer::CPlayLayer()
{
    Init();
}

CPlayLayer::~CPlayLayer() = default;

void CPlayLayer::GameOver()
{
    m_bGameOver = true;
    m_bInputEnable = false;
}
