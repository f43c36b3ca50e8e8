#pragma once

#include <string>

#include "Framework/CGameScene.h"

namespace engine {
class NodeLoaderLibrary;
}

class CPlayLayer;

// What the two play scenes share: six layers, one view at a time (play, game over, level up, rank up), the
// game's pause, and at the end of a game the level-up and rank-up results that decide which end screens
// follow before the menu.
//
// Each layer is read with the loader library that LoaderLibraryFor gives for its tag; a tag without one is
// skipped without reading its file (one log line).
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

    // The player overtaken in the friends' week ranking, for the rank-up screen. Filled by CheckRankUp.
    struct stRankUpInfo
    {
        int nMyBeforeRank = 0;
        int nMyRank = 0;
        int nMyTotal = 0;
        std::string strMyName;
        std::string strMyFBID;
        int nFriendBeforeRank = 0;
        int nFriendRank = 0;
        int nFriendTotal = 0;
        std::string strFriendName;
        std::string strFriendFBID;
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
    // Nothing once the game is over. Otherwise opens or closes the pause layer, and pauses the play layer,
    // or resumes it once its game has started (before that a resume only closes the pause layer).
    void SetGamePause(bool pause) override;
    // The play tutorial was closed: the play layer's challenge, or straight its start.
    void PlayGame() override;
    // Moves on from the end screen shown: level up, rank up (social players only) or the menu. A view
    // whose layer is missing is passed over.
    virtual void Next();

    // The mode's week best before the game and whether the game raised the level; the play layer's result
    // step calls it.
    void SetGameOverInfo(int previousWeekBest, bool levelUp);
    // Decides the rank-up flag and fills the rank-up record from the friends' week ranking; the game-over
    // layers call it when the last friends' scores have arrived.
    void CheckRankUp();

    // The pause layer or a tutorial is up over the board: a game that starts now must wait for the
    // player.
    bool IsGameHeld() const;
    CPlayLayer* GetPlayLayer() const;

    bool m_bLevelUp = false;
    bool m_bRankUp = false;
    stRankUpInfo m_stRankUpInfo;
    int m_nPreviousWeekBest = 0;

protected:
    // `playLayerFile` is a literal, not owned; `playMode` is 2 (Blitz) or 4 (Bomb).
    CPlayScene(const char* playLayerFile, int playMode)
        : m_szPlayLayerFile(playLayerFile), m_nPlayMode(playMode)
    {
    }

    // A fresh library (autoreleased) with the loaders the file of a layer tag needs, or none when the
    // layer's class does not exist yet.
    virtual engine::NodeLoaderLibrary* LoaderLibraryFor(int tag) const;
    // The mode's play layer loader and the classes of its file, added to a library of the defaults.
    virtual void AddPlayLayerLoaders(engine::NodeLoaderLibrary* library) const = 0;

private:
    const char* m_szPlayLayerFile;
    int m_nPlayMode;
};
