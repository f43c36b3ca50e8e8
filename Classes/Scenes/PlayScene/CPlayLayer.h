#pragma once

#include "Framework/CGameLayer.h"

// The base of the two play layers, the heads-up displays over the board. For now it holds the part that
// the board's rules rely on: the input flag that gates the touches to the board and the game's end.
//
// The Bomb rule reaches this layer through the board's owner pointer: it clears the input flag when its
// explosion chain begins and calls GameOver() once the chain has finished.
class CPlayLayer : public CGameLayer
{
public:
    CPlayLayer();
    ~CPlayLayer() override;

    const char* kindName() const override { return "CPlayLayer"; }

    // The game has ended: no further touch reaches the board. The mode layers extend it.
    virtual void GameOver();

    // Touches reach the board only while this is true.
    bool m_bInputEnable = true;
    // Set once the game has ended.
    bool m_bGameOver = false;
};
