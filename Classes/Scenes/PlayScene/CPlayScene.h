#pragma once

#include "Framework/CGameScene.h"

// What the two play scenes share: six layers, one view at a time (play, game over, level up, rank up), and
// the game's pause. Each mode gives the scene file of its play layer.
class CPlayScene : public CGameScene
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

    // Loads the play sheets, builds the six layers, saves the player record, shows the play view and starts
    // the game's music.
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

protected:
    // "PlayBlitz.ccbi" or "PlayBomb.ccbi"; not owned (a literal).
    explicit CPlayScene(const char* playLayerFile) : m_szPlayLayerFile(playLayerFile) {}

private:
    const char* m_szPlayLayerFile;
};
