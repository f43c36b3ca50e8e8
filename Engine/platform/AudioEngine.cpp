/*
 * Models a sound player as state plus a record: play, pause, resume, stop and volume calls update
 * the state, then append an event through note(), while preload and unload calls only append.
 * Looping effects sit in a list with a pause flag each; a one-shot effect takes an id but never
 * enters the list, so later calls on its id find nothing to change. The state is updated whether
 * or not recording is on, so the queries answer the same either way.
 */
#include "Engine/platform/AudioEngine.h"

#include <algorithm>

namespace engine {

namespace {

// The test is negated because comparisons with NaN are false. So -0.5 and NaN give 0, 0.4 stays
// 0.4, and 1.7 gives 1.
float clampVolume(const float volume)
{
    // NaN would stick; it reads as silence.
    if (!(volume >= 0.0f)) {
        return 0.0f;
    }
    return std::min(volume, 1.0f);
}

}  // namespace

AudioEngine& AudioEngine::shared()
{
    static AudioEngine* audio = new AudioEngine();
    return *audio;
}

AudioEngine::AudioEngine()
{
    m_record.reserve(1024);
    m_loopingEffects.reserve(32);
}

void AudioEngine::note(const Call call, const std::string& path, const unsigned id, const bool loop,
                       const float volume)
{
    if (m_recording) {
        m_record.push_back({call, path, id, loop, volume});
    }
}

// The pointer leads into m_loopingEffects, so a later playEffect() or stopEffect() can invalidate
// it; use it at once and do not keep it.
AudioEngine::LoopingEffect* AudioEngine::findLooping(const unsigned id)
{
    const auto it = std::find_if(m_loopingEffects.begin(), m_loopingEffects.end(),
                                 [id](const LoopingEffect& e) { return e.id == id; });
    return it != m_loopingEffects.end() ? &*it : nullptr;
}

void AudioEngine::preloadEffect(const std::string& path)
{
    note(Call::PreloadEffect, path);
}

void AudioEngine::unloadEffect(const std::string& path)
{
    note(Call::UnloadEffect, path);
}

unsigned AudioEngine::playEffect(const std::string& path, const bool loop)
{
    // One-shot effects use up ids too: a one-shot followed by a looping effect get 1 and 2, and
    // only 2 enters the list.
    const unsigned id = ++m_lastEffectId;
    if (loop) {
        m_loopingEffects.push_back({id, false});
    }
    note(Call::PlayEffect, path, id, loop);
    return id;
}

void AudioEngine::stopEffect(const unsigned id)
{
    std::erase_if(m_loopingEffects, [id](const LoopingEffect& e) { return e.id == id; });
    note(Call::StopEffect, {}, id);
}

void AudioEngine::pauseEffect(const unsigned id)
{
    if (LoopingEffect* const effect = findLooping(id)) {
        effect->paused = true;
    }
    note(Call::PauseEffect, {}, id);
}

void AudioEngine::resumeEffect(const unsigned id)
{
    if (LoopingEffect* const effect = findLooping(id)) {
        effect->paused = false;
    }
    note(Call::ResumeEffect, {}, id);
}

void AudioEngine::pauseAllEffects()
{
    // Pauses just the effects in the list now; a looping effect started afterwards plays.
    for (LoopingEffect& effect : m_loopingEffects) {
        effect.paused = true;
    }
    note(Call::PauseAllEffects);
}

void AudioEngine::resumeAllEffects()
{
    for (LoopingEffect& effect : m_loopingEffects) {
        effect.paused = false;
    }
    note(Call::ResumeAllEffects);
}

void AudioEngine::stopAllEffects()
{
    m_loopingEffects.clear();
    note(Call::StopAllEffects);
}

bool AudioEngine::isEffectPlaying(const unsigned id) const
{
    return std::any_of(m_loopingEffects.begin(), m_loopingEffects.end(),
                       [id](const LoopingEffect& e) { return e.id == id && !e.paused; });
}

void AudioEngine::preloadBackgroundMusic(const std::string& path)
{
    note(Call::PreloadMusic, path);
}

void AudioEngine::playBackgroundMusic(const std::string& path, const bool loop)
{
    m_musicState = MusicState::Playing;
    m_musicPath = path;
    m_musicLoops = loop;
    note(Call::PlayMusic, path, 0, loop);
}

void AudioEngine::stopBackgroundMusic()
{
    // The path and loop flag stay, so backgroundMusicPath() still names the last track after a
    // stop.
    m_musicState = MusicState::Stopped;
    note(Call::StopMusic);
}

void AudioEngine::pauseBackgroundMusic()
{
    // Without this check, a pause after a stop would let resumeBackgroundMusic() bring the stopped
    // track back.
    if (m_musicState == MusicState::Playing) {
        m_musicState = MusicState::Paused;
    }
    note(Call::PauseMusic);
}

void AudioEngine::resumeBackgroundMusic()
{
    if (m_musicState == MusicState::Paused) {
        m_musicState = MusicState::Playing;
    }
    note(Call::ResumeMusic);
}

bool AudioEngine::isBackgroundMusicPlaying() const
{
    return m_musicState == MusicState::Playing;
}

void AudioEngine::setBackgroundMusicVolume(const float volume)
{
    m_musicVolume = clampVolume(volume);
    note(Call::SetMusicVolume, {}, 0, false, m_musicVolume);
}

void AudioEngine::setEffectsVolume(const float volume)
{
    m_effectsVolume = clampVolume(volume);
    note(Call::SetEffectsVolume, {}, 0, false, m_effectsVolume);
}

}  // namespace engine
