/*
 * Drives the sound manager and reads back what reached the audio engine, which records calls with
 * their kind and path. A test usually clears the record, makes its requests and compares the calls
 * that follow; ticking the shared scheduler starts a new frame and lets an effect sound again.
 * Manager, engine and scheduler are shared objects that outlive a test, so volume, mute and
 * current music carry over within one process.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/platform/AudioEngine.h"
#include "Engine/platform/FileUtils.h"
#include "Engine/runtime/Scheduler.h"
#include "Framework/CSingleton.h"
#include "Framework/CSoundManager.h"
#include "TempStorageFolders.h"

namespace {

using Call = engine::AudioEngine::Call;

constexpr float kFrameSeconds = 1.0f / 60.0f;

class SoundManagerTest : public TempStorageFolders
{
protected:
    void SetUp() override
    {
        TempStorageFolders::SetUp();
        sound.Load();
        // Clearing after Load keeps the preload calls out of the records the tests compare.
        audio.clearRecord();
    }

    // Where a sound file of the resources is looked for; the files need not exist.
    static std::string PathOf(const std::string& file)
    {
        return engine::FileUtils::shared().resourceRoot() + file;
    }

    // The files of the recorded calls of one kind, oldest first.
    std::vector<std::string> Recorded(const Call call) const
    {
        std::vector<std::string> paths;
        for (const engine::AudioEngine::Event& event : audio.record()) {
            if (event.call == call) {
                paths.push_back(event.path);
            }
        }
        return paths;
    }

    // Keeps calls of all kinds in order, so a comparison also fails on a call that nobody
    // expected, which Recorded would filter out.
    std::vector<Call> Calls() const
    {
        std::vector<Call> calls;
        for (const engine::AudioEngine::Event& event : audio.record()) {
            calls.push_back(event.call);
        }
        return calls;
    }

    // The manager's own tick is registered with this scheduler, so one tick is what reopens the
    // effects played in the frame before.
    static void NextFrame() { engine::Scheduler::shared().tick(kFrameSeconds); }

    engine::AudioEngine& audio = engine::AudioEngine::shared();
    CSoundManager& sound = *CSingleton<CSoundManager>::GetSingleton();
};

using Paths = std::vector<std::string>;

// A plain TEST, because the fixture would already have called Load; it also needs a process in
// which the manager has not been loaded yet.
TEST(SoundManagerLoad, SetsTheVolumesAndPreloadsTheWholeTableOnce)
{
    engine::AudioEngine& audio = engine::AudioEngine::shared();
    CSoundManager& sound = *CSingleton<CSoundManager>::GetSingleton();
    sound.PlayEffect(1);
    sound.PlayBackgroundMusic(1);
    EXPECT_TRUE(audio.record().empty()) << "nothing is known before Load";

    sound.Load();
    const std::string root = engine::FileUtils::shared().resourceRoot();
    std::vector<std::string> effects;
    std::vector<std::string> music;
    for (const engine::AudioEngine::Event& event : audio.record()) {
        if (event.call == Call::PreloadEffect) {
            effects.push_back(event.path.substr(root.size()));
        } else if (event.call == Call::PreloadMusic) {
            music.push_back(event.path.substr(root.size()));
        }
    }
    // Order and number count too. The position is not always the id: SE_Pop.ogg stands 23rd but is
    // played by id 24, because id 23 has no file.
    EXPECT_EQ(effects,
              (Paths{"SE_Broken01.ogg",     "SE_Broken02.ogg",   "SE_Down.ogg",        "SE_BombLastBoom.ogg",
                     "SE_BombMultiple.ogg", "SE_Go.ogg",         "SE_Ready.ogg",       "SE_TimeUp.ogg",
                     "SE_Fever.ogg",        "SE_GameOver.ogg",   "SE_Good.ogg",        "SE_ItemBlackHole.ogg",
                     "SE_ItemLaser.ogg",    "SE_ItemMeteor.ogg", "SE_ItemNuclear.ogg", "SE_ItemPaint.ogg",
                     "SE_BestScore.ogg",    "SE_LevelUp.ogg",    "SE_RankUp.ogg",      "SE_OpenChest.ogg",
                     "SE_GetStar.ogg",      "SE_GetCoin.ogg",    "SE_Pop.ogg",         "SE_Freeze.ogg"}));
    EXPECT_EQ(music, (Paths{"BGM_Play001.ogg", "BGM_Menu001.ogg"}));
    EXPECT_FLOAT_EQ(audio.effectsVolume(), 0.4f);
    EXPECT_FLOAT_EQ(audio.backgroundMusicVolume(), 0.3f);

    const std::size_t recorded = audio.record().size();
    sound.Load();
    EXPECT_EQ(audio.record().size(), recorded) << "a second Load changes nothing";
}

struct stEffectCase
{
    int nID;
    const char* szFile;  // null: silent
};

TEST_F(SoundManagerTest, EffectIdsNameTheirFilesAndUnknownIdsAreSilent)
{
    // Covers both ends of the table (1 and 25), the gap at 23, and ids just outside (0, -1 and
    // 26).
    const stEffectCase cases[] = {
        {1, "SE_Broken01.ogg"}, {4, "SE_BombLastBoom.ogg"}, {22, "SE_GetCoin.ogg"}, {23, nullptr},
        {24, "SE_Pop.ogg"},     {25, "SE_Freeze.ogg"},      {0, nullptr},           {-1, nullptr},
        {26, nullptr},
    };
    for (const stEffectCase& c : cases) {
        audio.clearRecord();
        sound.PlayEffect(c.nID);
        EXPECT_EQ(Recorded(Call::PlayEffect), c.szFile ? Paths{PathOf(c.szFile)} : Paths{}) << "id " << c.nID;
        // back() needs a non-empty record, and a silent id should leave it empty.
        if (!audio.record().empty()) {
            EXPECT_FALSE(audio.record().back().loop) << "id " << c.nID;
        }
    }
}

TEST_F(SoundManagerTest, AnEffectSoundsOncePerFrameAndAgainInTheNextFrame)
{
    // The limit holds per id: the requests 1, 1, 2, 1 give two sounds, and the last 1 is dropped
    // although 2 came between.
    sound.PlayEffect(1);
    sound.PlayEffect(1);
    sound.PlayEffect(2);
    sound.PlayEffect(1);
    EXPECT_EQ(Recorded(Call::PlayEffect), (Paths{PathOf("SE_Broken01.ogg"), PathOf("SE_Broken02.ogg")}));

    NextFrame();
    audio.clearRecord();
    sound.PlayEffect(1);
    sound.PlayEffect(1);
    EXPECT_EQ(Recorded(Call::PlayEffect), Paths{PathOf("SE_Broken01.ogg")});
}

TEST_F(SoundManagerTest, MutedEffectsNeitherSoundNorUseUpTheFrame)
{
    // No frame passes between the muted and the unmuted request, so id 1 can only sound below if
    // the muted one was not counted.
    sound.SetEffectMute(true);
    sound.PlayEffect(1);
    sound.PauseEffectSound();
    sound.ResumeEffectSound();
    EXPECT_TRUE(audio.record().empty());

    sound.SetEffectMute(false);
    sound.PlayEffect(1);
    sound.PauseEffectSound();
    sound.ResumeEffectSound();
    EXPECT_EQ(Calls(), (std::vector<Call>{Call::PlayEffect, Call::PauseAllEffects, Call::ResumeAllEffects}));
}

TEST_F(SoundManagerTest, AnEffectAskedForAtVolumeZeroStaysSilentForTheRestOfTheFrame)
{
    // Unlike mute, volume zero uses up the id: the request at 0.4 in the same frame is dropped
    // too.
    audio.setEffectsVolume(0.0f);
    sound.PlayEffect(3);
    audio.setEffectsVolume(0.4f);
    sound.PlayEffect(3);
    EXPECT_TRUE(Recorded(Call::PlayEffect).empty());

    NextFrame();
    sound.PlayEffect(3);
    EXPECT_EQ(Recorded(Call::PlayEffect), Paths{PathOf("SE_Down.ogg")});
}

TEST_F(SoundManagerTest, TheCurrentMusicIsNotRestartedAndOtherMusicStartsFromItsBeginning)
{
    sound.PlayBackgroundMusic(2);
    EXPECT_EQ(Calls(), std::vector<Call>({Call::StopMusic, Call::PlayMusic}));
    EXPECT_EQ(audio.backgroundMusicPath(), PathOf("BGM_Menu001.ogg"));
    EXPECT_TRUE(audio.backgroundMusicLoops());

    audio.clearRecord();
    sound.PlayBackgroundMusic(2);
    EXPECT_TRUE(audio.record().empty());

    sound.PlayBackgroundMusic(1);
    EXPECT_EQ(Calls(), std::vector<Call>({Call::StopMusic, Call::PlayMusic}));
    EXPECT_EQ(audio.backgroundMusicPath(), PathOf("BGM_Play001.ogg"));
    EXPECT_TRUE(audio.backgroundMusicLoops());
    EXPECT_TRUE(sound.IsBackgroundMusicPlaying());

    audio.clearRecord();
    // Only ids 1 and 2 have music; for 3 not even StopMusic may be sent, or the current piece
    // would end.
    sound.PlayBackgroundMusic(3);
    EXPECT_TRUE(audio.record().empty()) << "an unknown music id leaves the current one playing";
}

TEST_F(SoundManagerTest, SwitchingMusicOffStopsItAndOnAgainWaitsForTheNextRequest)
{
    sound.PlayBackgroundMusic(2);
    audio.clearRecord();

    sound.SetBackgroundMute(true);
    EXPECT_EQ(Calls(), std::vector<Call>{Call::StopMusic});
    EXPECT_FALSE(sound.IsBackgroundMusicPlaying());
    // While muted, a request is dropped, not kept for later, and pause and resume are not passed
    // on, so the record still holds the single StopMusic after unmuting.
    sound.PlayBackgroundMusic(2);
    sound.PauseBackgroundMusic();
    sound.ResumeBackgroundMusic();
    sound.SetBackgroundMute(false);
    EXPECT_EQ(Calls(), std::vector<Call>{Call::StopMusic}) << "nothing while off, nothing on switching on";

    audio.clearRecord();
    sound.PlayBackgroundMusic(2);
    EXPECT_EQ(Calls(), std::vector<Call>({Call::StopMusic, Call::PlayMusic}))
        << "no music was current any more, so music 2 starts again";
}

TEST_F(SoundManagerTest, PauseAndResumeActOnlyOnCurrentMusic)
{
    sound.PauseBackgroundMusic();
    sound.ResumeBackgroundMusic();
    EXPECT_TRUE(audio.record().empty());

    sound.PlayBackgroundMusic(1);
    audio.clearRecord();
    sound.PauseBackgroundMusic();
    sound.ResumeBackgroundMusic();
    EXPECT_EQ(Calls(), std::vector<Call>({Call::PauseMusic, Call::ResumeMusic}));

    // Stopping forgets the current music, so the pause after it has nothing to act on.
    sound.StopBackgroundMusic();
    audio.clearRecord();
    sound.PauseBackgroundMusic();
    EXPECT_TRUE(audio.record().empty());
}

TEST_F(SoundManagerTest, AtMusicVolumeZeroTheCurrentMusicPlaysOn)
{
    sound.PlayBackgroundMusic(2);
    audio.setBackgroundMusicVolume(0.0f);
    audio.clearRecord();

    // At volume zero the request is dropped whole: music 2 is not stopped and 1 is not remembered.
    sound.PlayBackgroundMusic(1);
    EXPECT_TRUE(audio.record().empty());
    EXPECT_EQ(audio.backgroundMusicPath(), PathOf("BGM_Menu001.ogg"));

    audio.setBackgroundMusicVolume(0.3f);
    // Had the dropped request made 1 current, asking for 2 would now start it again and record a
    // PlayMusic.
    sound.PlayBackgroundMusic(2);
    EXPECT_EQ(Recorded(Call::PlayMusic), Paths{}) << "music 2 is still the current one";
}

TEST(SoundManagerTick, EachManagerRegistersOneTickAndRemovesItWhenDestroyed)
{
    engine::Scheduler& scheduler = engine::Scheduler::shared();
    // The singleton must not exist yet, as the count has to rise by one when it is created.
    const std::size_t before = scheduler.callbackCount();
    CSingleton<CSoundManager>::GetSingleton();
    CSingleton<CSoundManager>::GetSingleton();
    EXPECT_EQ(scheduler.callbackCount(), before + 1);
    {
        const CSoundManager other;
        EXPECT_EQ(scheduler.callbackCount(), before + 2);
    }
    EXPECT_EQ(scheduler.callbackCount(), before + 1);
    // Ticks once more after the second manager is gone, which would call into a dead object had
    // its callback stayed.
    scheduler.tick(kFrameSeconds);
}

}  // namespace
