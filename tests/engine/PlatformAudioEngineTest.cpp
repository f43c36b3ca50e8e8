/*
 * Drives the shared audio engine and checks two things it keeps: a record of the calls made and
 * the playing state of music and effects. Because the engine is a single shared object, the
 * expectations hold only if a test starts with an empty record, recording on and no music playing.
 * Effects are followed by the id that playEffect returns, while music has one current track with
 * its own path and loop flag.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Engine/platform/AudioEngine.h"

using namespace engine;
using Call = AudioEngine::Call;

namespace {

// Reduces the record to its call kinds, so that the order can be compared in one step without
// paths, ids or volumes.
std::vector<Call> callsOf(const AudioEngine& audio)
{
    std::vector<Call> calls;
    for (const AudioEngine::Event& e : audio.record()) {
        calls.push_back(e.call);
    }
    return calls;
}

}  // namespace

TEST(PlatformAudioEngine, EveryCallIsRecordedInOrderWithItsDetails)
{
    AudioEngine& audio = AudioEngine::shared();
    audio.preloadEffect("Sound/pop.ogg");
    const unsigned first = audio.playEffect("Sound/pop.ogg");
    const unsigned second = audio.playEffect("Sound/fever.ogg", true);
    audio.playBackgroundMusic("Sound/bgm.ogg", true);
    audio.pauseAllEffects();
    audio.stopEffect(second);

    // The extra parentheses keep the preprocessor from splitting the braced list into several
    // macro arguments at its commas.
    EXPECT_EQ(callsOf(audio), (std::vector<Call>{Call::PreloadEffect, Call::PlayEffect, Call::PlayEffect,
                                                 Call::PlayMusic, Call::PauseAllEffects, Call::StopEffect}));
    EXPECT_NE(first, 0u);
    EXPECT_NE(first, second);
    const std::vector<AudioEngine::Event>& record = audio.record();
    // Index 0 is the preload, so the two plays sit at 1 and 2, the music at 3 and the stop at 5.
    EXPECT_EQ(record[1].path, "Sound/pop.ogg");
    EXPECT_EQ(record[1].id, first);
    EXPECT_FALSE(record[1].loop);
    EXPECT_EQ(record[2].id, second);
    EXPECT_TRUE(record[2].loop);
    EXPECT_EQ(record[3].path, "Sound/bgm.ogg");
    EXPECT_TRUE(record[3].loop);
    EXPECT_EQ(record[5].id, second);
}

TEST(PlatformAudioEngine, MusicPlaysUntilStoppedAndResumesOnlyFromPause)
{
    AudioEngine& audio = AudioEngine::shared();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    // Resuming with nothing paused must not start music.
    audio.resumeBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());

    audio.playBackgroundMusic("Sound/menu.ogg", false);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_FALSE(audio.backgroundMusicLoops());
    audio.pauseBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());

    audio.stopBackgroundMusic();
    // Stopping discards the paused or playing state, so a resume afterwards has nothing to bring
    // back.
    audio.resumeBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());

    // The loop argument is left out here, and the check below shows that music then loops.
    audio.playBackgroundMusic("Sound/play.ogg");
    EXPECT_EQ(audio.backgroundMusicPath(), "Sound/play.ogg");
    EXPECT_TRUE(audio.backgroundMusicLoops());
}

TEST(PlatformAudioEngine, PausingAllEffectsHoldsLoopsUntilResumed)
{
    AudioEngine& audio = AudioEngine::shared();
    const unsigned loop = audio.playEffect("Sound/alarm.ogg", true);
    const unsigned once = audio.playEffect("Sound/pop.ogg");
    EXPECT_TRUE(audio.isEffectPlaying(loop));
    // An effect played without looping does not count as playing, even directly after the call;
    // only the looped one does.
    EXPECT_FALSE(audio.isEffectPlaying(once));

    audio.pauseAllEffects();
    EXPECT_FALSE(audio.isEffectPlaying(loop));
    audio.resumeAllEffects();
    EXPECT_TRUE(audio.isEffectPlaying(loop));
    audio.pauseEffect(loop);
    EXPECT_FALSE(audio.isEffectPlaying(loop));
    audio.resumeEffect(loop);
    audio.stopEffect(loop);
    EXPECT_FALSE(audio.isEffectPlaying(loop));
    // A stopped effect is gone for good: resuming all effects must not revive its id.
    audio.resumeAllEffects();
    EXPECT_FALSE(audio.isEffectPlaying(loop));
}

TEST(PlatformAudioEngine, VolumesAreClampedToZeroToOne)
{
    AudioEngine& audio = AudioEngine::shared();
    struct Case
    {
        float given;
        float expected;
    };
    for (const Case c : {Case{0.25f, 0.25f}, Case{1.5f, 1.0f}, Case{-0.5f, 0.0f}}) {
        audio.setBackgroundMusicVolume(c.given);
        audio.setEffectsVolume(c.given);
        EXPECT_EQ(audio.backgroundMusicVolume(), c.expected);
        EXPECT_EQ(audio.effectsVolume(), c.expected);
        // The last event comes from setEffectsVolume and carries the clamped value, so a given 1.5
        // is recorded as 1.0 and -0.5 as 0.0.
        EXPECT_EQ(audio.record().back().volume, c.expected);
    }
}

TEST(PlatformAudioEngine, NothingIsRecordedWhileRecordingIsOff)
{
    AudioEngine& audio = AudioEngine::shared();
    audio.setRecording(false);
    audio.playEffect("Sound/pop.ogg");
    audio.playBackgroundMusic("Sound/bgm.ogg");
    EXPECT_TRUE(audio.record().empty());
    // Switching the record off does not switch off the state: the music still counts as playing.
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
}
