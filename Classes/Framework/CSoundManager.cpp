/*
 * Plays effects and music by id on top of the engine's audio. Load fills the two maps from id to
 * path, and the play calls look ids up there, so an id that was not registered is ignored.
 * PlayEffect notes each served id in m_vecPlayedEffect; the scheduler calls CSoundManagerUpdate
 * once per frame, which passes on to CSoundManager::Update to clear that list. Music follows a
 * single number, m_nCurBgm, which decides whether a request starts something and whether pause and
 * resume apply.
 */
#include "Framework/CSoundManager.h"

#include <algorithm>
#include <iterator>

#include "Engine/platform/AudioEngine.h"
#include "Engine/platform/FileUtils.h"
#include "Engine/runtime/Scheduler.h"

namespace {

constexpr float kEffectsVolume = 0.4f;
constexpr float kMusicVolume = 0.3f;

struct stSoundFile
{
    int nID;
    const char* szName;  // without extension, at the root of the resources
};

// An effect sounds only if it has a row here, because Load registers nothing else. The row count
// also sets the first reservation of the played list.
constexpr stSoundFile kEffects[] = {
    {CSoundManager::eSOUND_ID_BROKEN01, "SE_Broken01"},
    {CSoundManager::eSOUND_ID_BROKEN02, "SE_Broken02"},
    {CSoundManager::eSOUND_ID_DOWN, "SE_Down"},
    {CSoundManager::eSOUND_ID_BOMB_LAST_BOOM, "SE_BombLastBoom"},
    {CSoundManager::eSOUND_ID_BOMB_MULTIPLE, "SE_BombMultiple"},
    {CSoundManager::eSOUND_ID_GO, "SE_Go"},
    {CSoundManager::eSOUND_ID_READY, "SE_Ready"},
    {CSoundManager::eSOUND_ID_TIME_UP, "SE_TimeUp"},
    {CSoundManager::eSOUND_ID_FEVER, "SE_Fever"},
    {CSoundManager::eSOUND_ID_GAME_OVER, "SE_GameOver"},
    {CSoundManager::eSOUND_ID_GOOD, "SE_Good"},
    {CSoundManager::eSOUND_ID_ITEM_BLACK_HOLE, "SE_ItemBlackHole"},
    {CSoundManager::eSOUND_ID_ITEM_LASER, "SE_ItemLaser"},
    {CSoundManager::eSOUND_ID_ITEM_METEOR, "SE_ItemMeteor"},
    {CSoundManager::eSOUND_ID_ITEM_NUCLEAR, "SE_ItemNuclear"},
    {CSoundManager::eSOUND_ID_ITEM_PAINT, "SE_ItemPaint"},
    {CSoundManager::eSOUND_ID_BEST_SCORE, "SE_BestScore"},
    {CSoundManager::eSOUND_ID_LEVEL_UP, "SE_LevelUp"},
    {CSoundManager::eSOUND_ID_RANK_UP, "SE_RankUp"},
    {CSoundManager::eSOUND_ID_OPEN_CHEST, "SE_OpenChest"},
    {CSoundManager::eSOUND_ID_GET_STAR, "SE_GetStar"},
    {CSoundManager::eSOUND_ID_GET_COIN, "SE_GetCoin"},
    {CSoundManager::eSOUND_ID_POP, "SE_Pop"},
    {CSoundManager::eSOUND_ID_FREEZE, "SE_Freeze"},
};

constexpr stSoundFile kMusic[] = {
    {CSoundManager::eBGM_ID_PLAY, "BGM_Play001"},
    {CSoundManager::eBGM_ID_MENU, "BGM_Menu001"},
};

}  // namespace

CSoundManagerUpdate::CSoundManagerUpdate(CSoundManager& owner) : m_owner(owner)
{
    // Registered under this object's address, which the destructor uses to unschedule; the
    // callback captures the same address, so the object must not move.
    engine::Scheduler::shared().schedule(this, "Update", [this](const float dt) { Update(dt); });
}

CSoundManagerUpdate::~CSoundManagerUpdate()
{
    engine::Scheduler::shared().unscheduleAll(this);
}

void CSoundManagerUpdate::Update(const float dt)
{
    m_owner.Update(dt);
}

CSoundManager::CSoundManager() : m_pUpdate(std::make_unique<CSoundManagerUpdate>(*this))
{
    m_vecPlayedEffect.reserve(std::size(kEffects));
}

// Members are destroyed in reverse order of declaration, so the tick is unscheduled before the
// list it clears goes away.
CSoundManager::~CSoundManager() = default;

void CSoundManager::Load()
{
    if (m_bLoaded) {
        return;
    }
    m_bLoaded = true;

    engine::AudioEngine& audio = engine::AudioEngine::shared();
    audio.setEffectsVolume(kEffectsVolume);
    audio.setBackgroundMusicVolume(kMusicVolume);
    for (const stSoundFile& effect : kEffects) {
        PreloadEffect(effect.nID, effect.szName);
    }
    for (const stSoundFile& music : kMusic) {
        PreloadBackgroundMusic(music.nID, music.szName);
    }
}

void CSoundManager::PreloadEffect(const int id, const std::string& name)
{
    const std::string path = engine::FileUtils::shared().fullPathFor(name + m_strEffectExt);
    // A repeated id keeps its first path.
    m_mapEffect.emplace(id, path);
    // An id is listed at most once between ticks, so room for every registered id is enough to
    // avoid growth in PlayEffect.
    m_vecPlayedEffect.reserve(m_mapEffect.size());
    engine::AudioEngine::shared().preloadEffect(path);
}

void CSoundManager::PreloadBackgroundMusic(const int id, const std::string& name)
{
    const std::string path = engine::FileUtils::shared().fullPathFor(name + m_strBgmExt);
    m_mapBgm.emplace(id, path);
    engine::AudioEngine::shared().preloadBackgroundMusic(path);
}

void CSoundManager::PlayEffect(const int id)
{
    // Returns before the id is marked, so an effect refused while muted can still sound in the
    // same frame once effects are on again.
    if (m_bEffectMute) {
        return;
    }
    const auto effect = m_mapEffect.find(id);
    if (effect == m_mapEffect.end()) {
        return;
    }
    // Three requests for id 1 in one frame give one sound: the first adds 1 to the list, the other
    // two find it and return.
    if (std::find(m_vecPlayedEffect.begin(), m_vecPlayedEffect.end(), id) != m_vecPlayedEffect.end()) {
        return;
    }
    // Marked even when the volume is 0: the request for this frame has been served.
    m_vecPlayedEffect.push_back(id);
    engine::AudioEngine& audio = engine::AudioEngine::shared();
    if (audio.effectsVolume() > 0.0f) {
        audio.playEffect(effect->second, false);
    }
}

void CSoundManager::PlayBackgroundMusic(const int id)
{
    if (m_bBgmMute || id == m_nCurBgm) {
        return;
    }
    const auto music = m_mapBgm.find(id);
    if (music == m_mapBgm.end()) {
        return;
    }
    engine::AudioEngine& audio = engine::AudioEngine::shared();
    // Tested before anything is stopped, so a refused request leaves the current music alone. The
    // negated form also refuses a NaN volume.
    if (!(audio.backgroundMusicVolume() > 0.0f)) {
        return;
    }
    // Must come before the assignment below, because stopping resets m_nCurBgm to 0.
    StopBackgroundMusic();
    m_nCurBgm = id;
    audio.playBackgroundMusic(music->second, true);
}

void CSoundManager::StopBackgroundMusic()
{
    // 0 can stand for no music because the music ids start at 1.
    m_nCurBgm = 0;
    engine::AudioEngine::shared().stopBackgroundMusic();
}

void CSoundManager::PauseBackgroundMusic()
{
    // Pausing leaves m_nCurBgm as it is, which is how ResumeBackgroundMusic knows there is
    // something to resume.
    if (!m_bBgmMute && m_nCurBgm != 0) {
        engine::AudioEngine::shared().pauseBackgroundMusic();
    }
}

void CSoundManager::ResumeBackgroundMusic()
{
    if (!m_bBgmMute && m_nCurBgm != 0) {
        engine::AudioEngine::shared().resumeBackgroundMusic();
    }
}

void CSoundManager::PauseEffectSound()
{
    if (!m_bEffectMute) {
        engine::AudioEngine::shared().pauseAllEffects();
    }
}

void CSoundManager::ResumeEffectSound()
{
    if (!m_bEffectMute) {
        engine::AudioEngine::shared().resumeAllEffects();
    }
}

bool CSoundManager::IsBackgroundMusicPlaying() const
{
    return engine::AudioEngine::shared().isBackgroundMusicPlaying();
}

void CSoundManager::SetEffectMute(const bool mute)
{
    m_bEffectMute = mute;
}

void CSoundManager::SetBackgroundMute(const bool mute)
{
    m_bBgmMute = mute;
    if (mute) {
        // This also forgets the current id. If music 2 was playing, a request for 2 after
        // switching back on is therefore not taken for a repeat and starts it anew.
        StopBackgroundMusic();
    }
}

void CSoundManager::Update(float /*dt*/)
{
    // clear() keeps the vector's capacity, so the reservation outlasts the frame.
    m_vecPlayedEffect.clear();
}
