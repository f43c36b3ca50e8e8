#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

class CSoundManager;

// The sound manager's per-frame tick: registered with the engine's scheduler for as long as it lives.
class CSoundManagerUpdate
{
public:
    explicit CSoundManagerUpdate(CSoundManager& owner);
    ~CSoundManagerUpdate();
    CSoundManagerUpdate(const CSoundManagerUpdate&) = delete;
    CSoundManagerUpdate& operator=(const CSoundManagerUpdate&) = delete;

    // Forwards the frame to the sound manager.
    void Update(float dt);

private:
    CSoundManager& m_owner;  // borrowed: the manager owns this object
};

// Sound effects and background music by number. Each effect sounds at most once per frame however often
// it is asked for (the blocks of one removal each ask for theirs); asking for the music that is already
// playing lets it play on. Two switches silence effects and music. Game thread only.
class CSoundManager
{
public:
    // Effect ids; there is no effect 23.
    enum eSOUND_ID
    {
        eSOUND_ID_BROKEN01 = 1,
        eSOUND_ID_BROKEN02 = 2,
        eSOUND_ID_DOWN = 3,
        eSOUND_ID_BOMB_LAST_BOOM = 4,
        eSOUND_ID_BOMB_MULTIPLE = 5,
        eSOUND_ID_GO = 6,
        eSOUND_ID_READY = 7,
        eSOUND_ID_TIME_UP = 8,
        eSOUND_ID_FEVER = 9,
        eSOUND_ID_GAME_OVER = 10,
        eSOUND_ID_GOOD = 11,
        eSOUND_ID_ITEM_BLACK_HOLE = 12,
        eSOUND_ID_ITEM_LASER = 13,
        eSOUND_ID_ITEM_METEOR = 14,
        eSOUND_ID_ITEM_NUCLEAR = 15,
        eSOUND_ID_ITEM_PAINT = 16,
        eSOUND_ID_BEST_SCORE = 17,
        eSOUND_ID_LEVEL_UP = 18,
        eSOUND_ID_RANK_UP = 19,
        eSOUND_ID_OPEN_CHEST = 20,
        eSOUND_ID_GET_STAR = 21,
        eSOUND_ID_GET_COIN = 22,
        eSOUND_ID_POP = 24,
        eSOUND_ID_FREEZE = 25,
    };

    // Music ids, in their own number space.
    enum eBGM_ID
    {
        eBGM_ID_PLAY = 1,
        eBGM_ID_MENU = 2,
    };

    // Creates the tick, so the once-per-frame rule holds from the first frame on.
    CSoundManager();
    virtual ~CSoundManager();
    CSoundManager(const CSoundManager&) = delete;
    CSoundManager& operator=(const CSoundManager&) = delete;

    // Sets the volumes and registers and preloads every effect and both pieces of music; a second call
    // does nothing. Before it, every id is unknown and nothing sounds.
    void Load();

    // Once, unless effects are switched off, the id is unknown, the effect was already started since the
    // last tick, or the effects volume is 0.
    void PlayEffect(int id);
    // Makes the music current, looping from its beginning, unless music is switched off, it already is
    // current, the id is unknown or the music volume is 0 (then the current music plays on).
    void PlayBackgroundMusic(int id);
    // Stops the music (keeping it loaded) and forgets which is current, switched off or not.
    void StopBackgroundMusic();
    // Only while music is on and one is current.
    void PauseBackgroundMusic();
    void ResumeBackgroundMusic();
    // Only while effects are on.
    void PauseEffectSound();
    void ResumeEffectSound();
    bool IsBackgroundMusicPlaying() const;

    // Switching effects off lets sounding effects end on their own.
    void SetEffectMute(bool mute);
    // Switching music off also stops it; switching it on starts nothing until music is asked for.
    void SetBackgroundMute(bool mute);

    // The per-frame tick: from now on every effect may sound again.
    void Update(float dt);

private:
    void PreloadEffect(int id, const std::string& name);
    void PreloadBackgroundMusic(int id, const std::string& name);

    std::map<int, std::string> m_mapEffect;  // effect id to the full path of its file
    std::map<int, std::string> m_mapBgm;     // music id to the full path of its file
    const std::string m_strEffectExt = ".ogg";
    const std::string m_strBgmExt = ".ogg";
    bool m_bEffectMute = false;
    bool m_bBgmMute = false;
    int m_nCurBgm = 0;  // the music started last and not stopped since; 0 for none
    // The effects started since the last tick. A vector reserved for every registered effect, so that
    // marking one never allocates during play.
    std::vector<int> m_vecPlayedEffect;
    std::unique_ptr<CSoundManagerUpdate> m_pUpdate;  // owned
    bool m_bLoaded = false;
};
