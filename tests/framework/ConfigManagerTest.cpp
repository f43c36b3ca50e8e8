/*
 * Runs CConfigManager against a real "set" file in temporary storage and checks which values it
 * holds, what it writes back and when it reaches the sound manager. Tests put scrambled JSON in
 * place or let Save write it, call Load, then compare the whole value list. ProbeSound shows the
 * effect on audio through the calls the audio engine recorded. A null CSoundManager instance
 * serves as proof that nothing was passed on, so a test checks for it without calling ProbeSound
 * first, which creates that instance.
 */
#include <gtest/gtest.h>

#include <cjson/cJSON.h>

#include <string>
#include <vector>

#include "Engine/platform/AudioEngine.h"
#include "Framework/CConfigManager.h"
#include "Framework/CGameFile.h"
#include "Framework/CSingleton.h"
#include "Framework/CSoundManager.h"
#include "TempStorageFolders.h"

namespace {

constexpr int kScrambledRead = 1;

// What the sound manager lets through once its sounds are loaded: an effect and the menu music.
struct stSoundState
{
    bool bEffectsOn;
    bool bMusicOn;
};

// Asks for one effect and one piece of music, then sees which requests reached the audio engine; a
// muted one leaves no event. The sound manager is created here if it did not exist yet.
stSoundState ProbeSound()
{
    CSoundManager* const sound = CSingleton<CSoundManager>::GetSingleton();
    sound->Load();
    // Drops whatever was recorded earlier, loading included, so that only the two requests below
    // are counted.
    engine::AudioEngine::shared().clearRecord();
    sound->PlayEffect(1);
    sound->PlayBackgroundMusic(2);
    stSoundState state{false, false};
    for (const engine::AudioEngine::Event& event : engine::AudioEngine::shared().record()) {
        state.bEffectsOn |= event.call == engine::AudioEngine::Call::PlayEffect;
        state.bMusicOn |= event.call == engine::AudioEngine::Call::PlayMusic;
    }
    return state;
}

// Values in index order, so one comparison covers each setting, including those a test did not
// mean to change.
std::vector<int> AllValues(const CConfigManager& config)
{
    std::vector<int> values;
    for (int index = 0; index < CConfigManager::eCONFIG_INDEX_MAX; ++index) {
        values.push_back(config.GetValue(index));
    }
    return values;
}

// The defaults: unused 1, version 202, sound on, music on, leaderboard flag 0.
const std::vector<int> kDefaults{1, 202, 1, 1, 0};

class ConfigManagerTest : public TempStorageFolders
{
protected:
    // Writes "set" as the game's scrambled files hold it.
    void PutSettingsText(const std::string& text)
    {
        std::string bytes = text;
        for (char& byte : bytes) {
            // XOR with one constant undoes itself, so the same operation scrambles and
            // unscrambles.
            byte = static_cast<char>(static_cast<unsigned char>(byte) ^ kStorageScrambleByte);
        }
        WriteBytes(SavePath("set"), bytes);
    }

    // The root members of "set" in file order, each as its integer.
    static std::vector<std::pair<std::string, int>> StoredMembers()
    {
        const CGameFile file("set", kScrambledRead, true);
        std::vector<std::pair<std::string, int>> members;
        const cJSON* const root = file.GetJsonObj("root");
        if (root == nullptr) {
            return members;
        }
        for (const cJSON* member = root->child; member != nullptr; member = member->next) {
            members.emplace_back(member->string, JsonNumberToInt(member));
        }
        return members;
    }
};

}  // namespace

TEST_F(ConfigManagerTest, FirstRunWithoutAFileKeepsTheDefaultsAndTellsTheSoundManagerNothing)
{
    CConfigManager* const config = CSingleton<CConfigManager>::GetSingleton();
    EXPECT_EQ(AllValues(*config), kDefaults);
    config->Load();
    EXPECT_EQ(AllValues(*config), kDefaults);
    EXPECT_EQ(CSingleton<CSoundManager>::m_pInstance, nullptr);
}

TEST_F(ConfigManagerTest, SavedSettingsLoadBackAndSwitchTheSound)
{
    {
        CConfigManager config;
        config.SetValue(CConfigManager::eCONFIG_INDEX_SOUND, 0);
        config.SetValue(CConfigManager::eCONFIG_INDEX_GAMECENTER, 1);
        config.Save();
    }
    EXPECT_EQ(StoredMembers(), (std::vector<std::pair<std::string, int>>{
                                   {"version", 202}, {"sound", 0}, {"bgm", 1}, {"gamecenter", 1}}));
    // Switch the sound back on so that only the file can turn it off again.
    CSingleton<CSoundManager>::GetSingleton()->SetEffectMute(false);

    CConfigManager loaded;
    loaded.Load();
    // Index 0 has no member in the file, so its 1 is the default; the sound value 0 and the last 1
    // come from the file.
    EXPECT_EQ(AllValues(loaded), (std::vector<int>{1, 202, 0, 1, 1}));
    const stSoundState sound = ProbeSound();
    EXPECT_FALSE(sound.bEffectsOn);
    EXPECT_TRUE(sound.bMusicOn);
}

TEST_F(ConfigManagerTest, FileWithoutARootObjectCountsAsMissing)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        bool scramble;
    };
    // The settings in these texts are 0 while the defaults for sound and music are 1, so a file
    // that was accepted by mistake would show up in the values.
    const Case cases[] = {
        {"text that is not JSON", "{\"sound\": 0, \"bgm\"", true},
        {"plain text where scrambled is expected", "{\"sound\": 0, \"bgm\": 0}", false},
        {"a top value that is not an object", "[0, 0, 0]", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.scramble) {
            PutSettingsText(c.bytes);
        } else {
            WriteBytes(SavePath("set"), c.bytes);
        }
        CConfigManager config;
        config.Load();
        EXPECT_EQ(AllValues(config), kDefaults);
        EXPECT_EQ(CSingleton<CSoundManager>::m_pInstance, nullptr);
    }
}

TEST_F(ConfigManagerTest, EmptyFileKeepsTheDefaults)
{
    WriteBytes(SavePath("set"), "");
    CConfigManager config;
    config.Load();
    EXPECT_EQ(AllValues(config), kDefaults);
    EXPECT_EQ(CSingleton<CSoundManager>::m_pInstance, nullptr);
}

TEST_F(ConfigManagerTest, ParsedFileReadsEachMissingMemberAsZero)
{
    PutSettingsText("{\"sound\": 1}");
    CConfigManager config;
    config.Load();
    // Unlike a missing file, a parsed one replaces the defaults: "bgm" is absent, so music goes
    // from 1 to 0 and is switched off below. The version stays 202.
    EXPECT_EQ(AllValues(config), (std::vector<int>{1, 202, 1, 0, 0}));
    const stSoundState sound = ProbeSound();
    EXPECT_TRUE(sound.bEffectsOn);
    EXPECT_FALSE(sound.bMusicOn);
}

TEST_F(ConfigManagerTest, MembersAreReadIgnoringCaseAndTruncatedTowardZero)
{
    struct Case
    {
        const char* text;
        std::vector<int> values;
    };
    // Truncation takes 0.9 to 0, 1.99 to 1 and -1.5 to -1, where rounding down would give -2. In
    // the last case the string "1" and the boolean true are not numbers, so both read as 0.
    const Case cases[] = {
        // The version is the build's: a stored one is never read back.
        {"{\"version\": 150, \"sound\": 2, \"bgm\": 1, \"gamecenter\": 1}", {1, 202, 2, 1, 1}},
        {"{\"SOUND\": 0, \"Bgm\": 1, \"GameCenter\": 1}", {1, 202, 0, 1, 1}},
        {"{\"sound\": 0.9, \"bgm\": -1.5, \"gamecenter\": 1.99}", {1, 202, 0, -1, 1}},
        {"{\"sound\": \"1\", \"bgm\": true, \"gamecenter\": 1}", {1, 202, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        PutSettingsText(c.text);
        CConfigManager config;
        config.Load();
        EXPECT_EQ(AllValues(config), c.values);
    }
}

// The 2 is not reduced to 1 on the way: it switches effects on and is written back as 2, while the
// stored version 150 is replaced by 202.
TEST_F(ConfigManagerTest, StoredTwoCountsAsOnAndSavesWithTheBuildsVersion)
{
    PutSettingsText("{\"version\": 150, \"sound\": 2, \"bgm\": 1, \"gamecenter\": 0}");
    CConfigManager config;
    config.Load();
    EXPECT_TRUE(ProbeSound().bEffectsOn);
    config.Save();
    EXPECT_EQ(StoredMembers(), (std::vector<std::pair<std::string, int>>{
                                   {"version", 202}, {"sound", 2}, {"bgm", 1}, {"gamecenter", 0}}));
}

TEST_F(ConfigManagerTest, SetValueSwitchesTheSoundAtOnceButSavesNothing)
{
    CConfigManager config;
    // Puts the defaults on disk first, so the last check can show that the file still holds 1 and
    // 1 after both settings were changed to 0 in memory.
    config.Save();
    config.SetValue(CConfigManager::eCONFIG_INDEX_SOUND, 0);
    config.SetValue(CConfigManager::eCONFIG_INDEX_BGM, 0);
    const stSoundState sound = ProbeSound();
    EXPECT_FALSE(sound.bEffectsOn);
    EXPECT_FALSE(sound.bMusicOn);
    EXPECT_EQ(StoredMembers(), (std::vector<std::pair<std::string, int>>{
                                   {"version", 202}, {"sound", 1}, {"bgm", 1}, {"gamecenter", 0}}));
}

TEST_F(ConfigManagerTest, IndexesOutsideTheListAreIgnored)
{
    CConfigManager config;
    // 5 is the first index past the five settings.
    for (const int index : {5, -1, 100}) {
        SCOPED_TRACE(index);
        config.SetValue(index, 7);
        // -1 is the answer for an index outside the list, but a setting can hold it too, as a
        // stored -1.5 does, so it does not prove a bad index by itself.
        EXPECT_EQ(config.GetValue(index), -1);
    }
    EXPECT_EQ(AllValues(config), kDefaults);
    EXPECT_EQ(CSingleton<CSoundManager>::m_pInstance, nullptr);
}

TEST_F(ConfigManagerTest, OtherIndexesReachNothingButTheList)
{
    CConfigManager config;
    config.SetValue(CConfigManager::eCONFIG_INDEX_NONE, 0);
    config.SetValue(CConfigManager::eCONFIG_INDEX_VERSION, 300);
    config.SetValue(CConfigManager::eCONFIG_INDEX_GAMECENTER, 1);
    // The new values are held in memory, even the version, yet none of these three indexes creates
    // the sound manager; only the sound and music settings concern it.
    EXPECT_EQ(AllValues(config), (std::vector<int>{0, 300, 1, 1, 1}));
    EXPECT_EQ(CSingleton<CSoundManager>::m_pInstance, nullptr);
}
