#pragma once

#include "Framework/CGameScene.h"

// Scene 6, the Bomb game: six layers, one view at a time (play, game over, level up, rank up), and the
// game's pause.
class CPlayBombScene : public CGameScene
{
public:
    enum eLAYER_TAG : int
    {
        eLAYER_TAG_PLAY = 1,
        eLAYER_TAG_GAMEOVER = 2,
        eLAYER_TAG_TOPINFO = 3,
        eLAYER_TAG_PAUSE = 4,
        eLAYER_TAG_LEVELUP = 5,
        eLAYER_TAG_RANKUP = 6,
    };
    enum eVIEW_ID : int
    {
        eVIEW_ID_PLAY = 10,
        eVIEW_ID_GAMEOVER = 11,
        eVIEW_ID_LEVELUP = 12,
        eVIEW_ID_RANKUP = 13,
    };

    const char* kindName() const override { return "CPlayBombScene"; }
    void onEnterImpl() override;
    // Disables layers 2, 3, 4, 5, then 1, then 6, and enables the view's layer; the top bar shows only over
    // the game-over layer.
    void ViewLayerImpl(int viewId) override;
    // Going to the background pauses the game; coming back leaves it paused under the pause layer.
    void SetScenePause(bool pause) override;
    // The play layer, then the top bar.
    void SetBackground(bool background) override;
    // Opens or closes the pause layer and pauses the play layer.
    void SetGamePause(bool pause) override;
    void PlayGame() override;
    // Moves on from the end screen shown.
    virtual void Next();
};
