#pragma once

#include <string>
#include <vector>

namespace engine {

// Stands in for the phone's sound player: nothing sounds, every call is
// recorded (what would sound, in order) and the playing state is kept, so
// tests can check what the game plays.
//
// Effects: playEffect gives a new id (from 1). A looping effect plays until
// it is stopped; a one-shot effect counts as finished at once, so pausing,
// resuming or stopping its id is recorded and changes nothing. Music: one
// track at a time; playing a new one replaces the old; a track plays (also
// a one-shot one, which never ends here) until it is stopped or paused.
// Volumes are clamped to 0..1. Game thread only.
class AudioEngine
{
public:
    enum class Call
    {
        PreloadEffect,
        UnloadEffect,
        PlayEffect,
        StopEffect,
        PauseEffect,
        ResumeEffect,
        PauseAllEffects,
        ResumeAllEffects,
        StopAllEffects,
        PreloadMusic,
        PlayMusic,
        StopMusic,
        PauseMusic,
        ResumeMusic,
        SetMusicVolume,
        SetEffectsVolume,
    };
    struct Event
    {
        Call call = Call::PlayEffect;
        std::string path;     // the file, for the calls that name one
        unsigned id = 0;      // the effect, for the calls on one effect
        bool loop = false;    // for PlayEffect and PlayMusic
        float volume = 0.0f;  // for the volume calls, after clamping
    };

    static AudioEngine& shared();

    void preloadEffect(const std::string& path);
    void unloadEffect(const std::string& path);
    unsigned playEffect(const std::string& path, bool loop = false);
    void stopEffect(unsigned id);
    void pauseEffect(unsigned id);
    void resumeEffect(unsigned id);
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();
    // Whether an effect is sounding now: a looping one not stopped or paused.
    bool isEffectPlaying(unsigned id) const;

    void preloadBackgroundMusic(const std::string& path);
    void playBackgroundMusic(const std::string& path, bool loop = true);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    const std::string& backgroundMusicPath() const { return m_musicPath; }
    bool backgroundMusicLoops() const { return m_musicLoops; }

    float backgroundMusicVolume() const { return m_musicVolume; }
    void setBackgroundMusicVolume(float volume);
    float effectsVolume() const { return m_effectsVolume; }
    void setEffectsVolume(float volume);

    // Every call so far, oldest first. The host switches recording off so
    // that a long session does not grow the record.
    const std::vector<Event>& record() const { return m_record; }
    void clearRecord() { m_record.clear(); }
    void setRecording(bool on) { m_recording = on; }

private:
    enum class MusicState
    {
        Stopped,
        Playing,
        Paused
    };
    struct LoopingEffect
    {
        unsigned id = 0;
        bool paused = false;
    };

    AudioEngine();
    void note(Call call, const std::string& path = {}, unsigned id = 0, bool loop = false,
              float volume = 0.0f);
    LoopingEffect* findLooping(unsigned id);

    std::vector<Event> m_record;
    bool m_recording = true;
    unsigned m_lastEffectId = 0;
    std::vector<LoopingEffect> m_loopingEffects;
    MusicState m_musicState = MusicState::Stopped;
    std::string m_musicPath;
    bool m_musicLoops = false;
    float m_musicVolume = 1.0f;
    float m_effectsVolume = 1.0f;
};

}  // namespace engine
