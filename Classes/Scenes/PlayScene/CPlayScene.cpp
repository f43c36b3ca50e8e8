/*
 * Builds the layers of a running game and steers the player from the board through the end screens
 * to the menu. Entering the scene reads each layer with a loader library chosen by its tag, then
 * opens the play view. When a game ends, SetGameOverInfo stores the old week best and the level-up
 * flag, and CheckRankUp later turns the friends' ranking into a rank-up flag and record. Next
 * reads both flags and the current view to choose the following screen. SetGameOverInfo has to
 * come before CheckRankUp, which builds the player's old total from the stored best.
 */
#include "Scenes/PlayScene/CPlayScene.h"

#include <array>
#include <climits>

#include "Engine/scenefile/NodeLoaderLibrary.h"
#include "Framework/CGameLayer.h"
#include "Framework/CSceneManager.h"
#include "Framework/CSingleton.h"
#include "Framework/CSoundManager.h"
#include "Framework/CSpriteManager.h"
#include "Framework/GameLog.h"
#include "Scenes/PlayScene/CChallengeCBNode.h"
#include "Scenes/PlayScene/CPlayLayer.h"
#include "Scenes/PlayScene/GameOverLayer/CGameOverBlitzCBLayer.h"
#include "Scenes/PlayScene/GameOverLayer/CGameOverBombCBLayer.h"
#include "Scenes/PlayScene/LevelUpLayer/CLevelUpCBLayer.h"
#include "Scenes/PlayScene/PauseLayer/CPauseCBLayer.h"
#include "Scenes/PlayScene/RankUpdateLayer/CRankUpdateCBLayer.h"
#include "Scenes/TopInfoLayer/CTopInfoCBLayer.h"
#include "Services/CSocialManager.h"
#include "Services/CUserDataManager.h"

namespace {

// The play row carries a null file: onEnterImpl puts the path from the constructor in its place,
// choosing by the tag and not by the null.
struct LayerFile
{
    int tag;
    int zOrder;
    const char* file;
    // Handed on to CreateNode unchanged; the game-over row has it set, and that layer later runs
    // its timeline through GetAnimationManager.
    bool keepAnimationManager;
};

// In the order the layers are built.
constexpr std::array<LayerFile, 6> kLayers{{
    {CPlayScene::eLAYER_TAG_PLAY, 0, nullptr, true},  // the mode's own play layer
    {CPlayScene::eLAYER_TAG_GAMEOVER, 10, "GameOver.ccbi", true},
    {CPlayScene::eLAYER_TAG_TOPINFO, 20, "TopInfo.ccbi", false},
    {CPlayScene::eLAYER_TAG_PAUSE, 30, "Pause.ccbi", false},
    {CPlayScene::eLAYER_TAG_LEVELUP, 30, "LevelUp.ccbi", true},
    {CPlayScene::eLAYER_TAG_RANKUP, 30, "RankUpdate.ccbi", true},
}};

// Has to equal the Blitz value given to the constructor; the comparisons below treat any other
// mode as Bomb.
constexpr int kPlayModeBlitz = 2;

// The reference that `new` brought is given back after registering, so from then on the loader
// lives by what the library holds.
template <class Loader>
void Register(engine::NodeLoaderLibrary* const library, const char* const className)
{
    auto* const loader = new Loader();
    library->registerLoader(className, loader);
    loader->release();
}

// A week total as the friends' totals are made: each mode's best counted as 0 when negative, -1 when
// both are.
int WeekTotal(const int first, const int second)
{
    // Only two negatives give -1: (-1, 500) makes 500 and (0, -1) makes 0.
    if (first < 0 && second < 0) {
        return -1;
    }
    // Added in 64 bits because two int scores can pass INT_MAX: 2000000000 and 500000000 make
    // 2500000000, which is cut to 2147483647.
    const long long total = static_cast<long long>(first < 0 ? 0 : first) + (second < 0 ? 0 : second);
    return total > INT_MAX ? INT_MAX : static_cast<int>(total);
}

}  // namespace

// Each known tag gets the default loaders plus the classes its own file uses. The registered
// strings have to match the class names in the files, so they stay fixed even where the C++ class
// differs.
engine::NodeLoaderLibrary* CPlayScene::LoaderLibraryFor(const int tag) const
{
    engine::NodeLoaderLibrary* library = nullptr;
    switch (tag) {
        case eLAYER_TAG_PLAY:
            library = engine::NodeLoaderLibrary::createWithDefaults();
            // The concrete scene adds its own play layer here; the two nodes registered next are
            // the same for both modes.
            AddPlayLayerLoaders(library);
            Register<CPlayCBNodeLoader>(library, "CPlayCBNode");
            Register<CChallengeCBNodeLoader>(library, "CChallengeCBNode");
            break;
        case eLAYER_TAG_GAMEOVER:
            // One file for both modes: the name in it gives the mode's own class.
            library = engine::NodeLoaderLibrary::createWithDefaults();
            if (m_nPlayMode == kPlayModeBlitz) {
                Register<CGameOverBlitzCBLayerLoader>(library, "CGameOverCBLayer");
            } else {
                Register<CGameOverBombCBLayerLoader>(library, "CGameOverCBLayer");
            }
            break;
        case eLAYER_TAG_TOPINFO:
            library = engine::NodeLoaderLibrary::createWithDefaults();
            Register<CTopInfoCBLayerLoader>(library, "CTopInfoCBLayer");
            break;
        case eLAYER_TAG_PAUSE:
            library = engine::NodeLoaderLibrary::createWithDefaults();
            Register<CPauseCBLayerLoader>(library, "CPauseCBLayer");
            break;
        case eLAYER_TAG_LEVELUP:
            library = engine::NodeLoaderLibrary::createWithDefaults();
            Register<CLevelUpCBLayerLoader>(library, "CLevelUpCBLayer");
            break;
        case eLAYER_TAG_RANKUP:
            library = engine::NodeLoaderLibrary::createWithDefaults();
            Register<CRankUpdateCBLayerLoader>(library, "CRankUpdateCBLayer");
            break;
        default:
            break;
    }
    return library;
}

void CPlayScene::onEnterImpl()
{
    CSpriteManager* const sprites = CSingleton<CSpriteManager>::GetSingleton();
    // The sheets come before the layers, whose files and code may ask for these frames while they
    // are being built.
    sprites->CreateSpriteFrames("Play", false);
    sprites->CreateSpriteFrames("ItemIcon", false);
    sprites->CreateSpriteFrames("PlayUI", false);
    sprites->CreateSpriteFrames("PlayLayer", false);
    CSingleton<CSceneManager>::GetSingleton()->HideLoading();

    for (const LayerFile& layer : kLayers) {
        const char* const file = layer.tag == eLAYER_TAG_PLAY ? m_szPlayLayerFile : layer.file;
        engine::NodeLoaderLibrary* const library = LoaderLibraryFor(layer.tag);
        if (library == nullptr) {
            GameLog("play scene: no layer class for tag %d yet; \"%s\" is not read", layer.tag, file);
            continue;
        }
        // A failed layer does not stop the loop, so later code has to expect null from GetLayer
        // for its tag.
        if (CreateNode(library, file, layer.zOrder, layer.tag, layer.keepAnimationManager) == nullptr) {
            GameLog("play scene: \"%s\" yields no layer; tag %d stays empty", file, layer.tag);
        }
    }
    CSingleton<CUserDataManager>::GetSingleton()->SaveUserData();
    // Comes after the loop because the view switch reaches the layers by tag; a layer added later
    // would miss the disabling that starts every switch.
    ViewLayer(eVIEW_ID_PLAY, true);
    CSingleton<CSoundManager>::GetSingleton()->PlayBackgroundMusic(1);
}

void CPlayScene::ViewLayerImpl(const int viewId)
{
    // Each switch starts with all six layers disabled, so a view names only what it turns on, and
    // an unknown id leaves everything off.
    for (const int tag : {eLAYER_TAG_GAMEOVER, eLAYER_TAG_TOPINFO, eLAYER_TAG_PAUSE, eLAYER_TAG_LEVELUP,
                          eLAYER_TAG_PLAY, eLAYER_TAG_RANKUP}) {
        SetLayerEnable(tag, false);
    }
    // Changes visibility alone: over the game-over layer the top bar can be seen but stays
    // disabled by the loop above.
    const auto showTopInfo = [this](const bool visible) {
        if (CGameLayer* const topInfo = GetLayer(eLAYER_TAG_TOPINFO)) {
            topInfo->setVisible(visible);
        }
    };
    switch (viewId) {
        case eVIEW_ID_PLAY:
            SetLayerEnable(eLAYER_TAG_PLAY, true);
            break;
        case eVIEW_ID_GAMEOVER:
            showTopInfo(true);
            SetLayerEnable(eLAYER_TAG_GAMEOVER, true);
            break;
        case eVIEW_ID_LEVELUP:
            showTopInfo(false);
            SetLayerEnable(eLAYER_TAG_LEVELUP, true);
            break;
        case eVIEW_ID_RANKUP:
            showTopInfo(false);
            SetLayerEnable(eLAYER_TAG_RANKUP, true);
            break;
        default:
            break;
    }
}

void CPlayScene::SetScenePause(const bool pause)
{
    if (pause) {
        SetGamePause(true);
    }
}

void CPlayScene::SetBackground(const bool background)
{
    for (const int tag : {eLAYER_TAG_PLAY, eLAYER_TAG_TOPINFO}) {
        if (CGameLayer* const layer = GetLayer(tag)) {
            layer->SetBackground(background);
        }
    }
}

// Null both for a missing layer and for one that is not a CPlayLayer, so callers test the result.
CPlayLayer* CPlayScene::GetPlayLayer() const
{
    return dynamic_cast<CPlayLayer*>(GetLayer(eLAYER_TAG_PLAY));
}

void CPlayScene::SetGamePause(const bool pause)
{
    CPlayLayer* const play = GetPlayLayer();
    // Keeps the pause layer from opening over the end screens, for instance when the application
    // goes to the background there.
    if (play != nullptr && play->m_bGameOver) {
        return;
    }
    SetLayerEnable(eLAYER_TAG_PAUSE, pause);
    const bool started = play != nullptr && play->m_bStarted;
    // A pause passes in any case; a resume passes only with m_bStarted set. With pause and
    // m_bStarted both false, the play layer keeps its paused state.
    if (pause || started) {
        if (CGameLayer* const layer = GetLayer(eLAYER_TAG_PLAY)) {
            layer->SetPause(pause);
        }
    }
}

void CPlayScene::PlayGame()
{
    if (CPlayLayer* const play = GetPlayLayer()) {
        play->PlayChallengeAnimation();
    }
}

// The pause layer is built with the scene and stays, so its enabled flag is tested; a tutorial
// counts by merely being there.
bool CPlayScene::IsGameHeld() const
{
    const CGameLayer* const pause = GetLayer(eLAYER_TAG_PAUSE);
    return (pause != nullptr && pause->m_bEnable) || GetLayer(eLAYER_TAG_TUTORIAL) != nullptr;
}

// The old best is handed in because the player's record may already hold the new score by the time
// the ranking is checked.
void CPlayScene::SetGameOverInfo(const int previousWeekBest, const bool levelUp)
{
    m_nPreviousWeekBest = previousWeekBest;
    m_bLevelUp = levelUp;
}

// Works out the place the old total would have in the updated list and compares it with the
// present rank. Example: friends with 1000, 700 and 400 at ranks 1, 3 and 4, the player now at
// rank 2 with an old total of 500. The first friend not above 500 has rank 4, so the old place is
// 3; 3 > 2 is a climb, and the friend at rank 3 is the one overtaken. The walk relies on the list
// running from high to low totals.
void CPlayScene::CheckRankUp()
{
    CUserDataManager* const user = CSingleton<CUserDataManager>::GetSingleton();
    // Comes first so that the list and the player's rank read below belong to the new scores.
    user->UpdateRank(CUserDataManager::eRANK_SORT_TOTAL);
    const CUserDataManager::stUserInfo& me = user->m_MyInfo;

    // The ranking is by week totals, so the player's total before the game is compared, made from the
    // mode's week best before the game and the other mode's week best (which the game did not change).
    const int otherModeBest = m_nPlayMode == kPlayModeBlitz ? me.nBombWeekBestScore : me.nItemWeekBestScore;
    const int previousTotal = WeekTotal(m_nPreviousWeekBest, otherModeBest);

    const std::vector<CUserDataManager::stUserInfo*>& list = user->m_listRank;
    const int myRank = me.nRank;
    // Used as it stands when every friend is above the old total: the player then counts as having
    // been last. An empty list gives 0.
    int passedRank = list.empty() ? 0 : list.back()->nRank;
    const CUserDataManager::stUserInfo* found = nullptr;
    for (const CUserDataManager::stUserInfo* const entry : list) {
        // The player's own entry already carries the new total and must not be measured against
        // the old one.
        if (entry == &me || entry->strFBID == me.strFBID) {
            continue;
        }
        if (entry->nTotal > previousTotal) {
            continue;
        }
        passedRank = entry->nRank - 1;
        // Remembers a friend who had the same total before the game. Two totals of -1 are no tie.
        if (entry->nTotal == previousTotal && previousTotal >= 0) {
            found = entry;
        }
        break;
    }

    bool rankUp = passedRank > myRank;
    if (rankUp) {
        found = nullptr;
        for (const CUserDataManager::stUserInfo* const entry : list) {
            // The overtaken friend is the one directly below the new rank. If that entry's total
            // is negative, nobody is found and no rank-up is reported.
            if (entry->nRank == myRank + 1 && entry->nTotal >= 0) {
                found = entry;
                break;
            }
        }
    } else {
        // Covers the former tie: with an old total of 500 and a friend at 500 now on rank 2,
        // passedRank is 1. A new rank of 1 is then no climb by the comparison above, and the
        // remembered friend decides.
        rankUp = found != nullptr && myRank == passedRank;
    }
    // The record keeps its former content here, so it is meaningful only while m_bRankUp is true.
    if (!rankUp || found == nullptr) {
        m_bRankUp = false;
        return;
    }
    m_bRankUp = true;
    m_stRankUpInfo.nMyBeforeRank = passedRank;
    m_stRankUpInfo.nMyRank = myRank;
    m_stRankUpInfo.nMyTotal = me.nTotal;
    m_stRankUpInfo.strMyName = me.strName;
    m_stRankUpInfo.strMyFBID = me.strFBID;
    // The player moving past pushes the friend down one place: rank 3 now means rank 2 before.
    m_stRankUpInfo.nFriendBeforeRank = found->nRank - 1;
    m_stRankUpInfo.nFriendRank = found->nRank;
    m_stRankUpInfo.nFriendTotal = found->nTotal;
    m_stRankUpInfo.strFriendName = found->strName;
    m_stRankUpInfo.strFriendFBID = found->strFBID;
}

void CPlayScene::Next()
{
    // In the play and rank-up views a call has no effect.
    if (m_nCurViewID != eVIEW_ID_GAMEOVER && m_nCurViewID != eVIEW_ID_LEVELUP) {
        return;
    }
    // Every player who is not logged in to the social network is routed as a guest: no rank-up screen.
    const bool social = CSingleton<CSocialManager>::GetSingleton()->GetSocialType() == eSOCIAL_TYPE_FACEBOOK;
    // Tested only from the game-over view; otherwise the level-up screen, which also goes on
    // through here, would open itself again.
    if (m_nCurViewID == eVIEW_ID_GAMEOVER && m_bLevelUp) {
        if (GetLayer(eLAYER_TAG_LEVELUP) != nullptr) {
            ViewLayer(eVIEW_ID_LEVELUP, true);
            return;
        }
        GameLog("play scene: no level-up layer; going on without it");
    }
    // Reached from both end views, so a rank-up follows the level-up screen, or the game-over
    // screen directly when no level was gained.
    if (social && m_bRankUp) {
        if (GetLayer(eLAYER_TAG_RANKUP) != nullptr) {
            ViewLayer(eVIEW_ID_RANKUP, true);
            return;
        }
        GameLog("play scene: no rank-up layer; going to the menu");
    }
    // The last stop for guests, for games without a rank-up and for missing layers. A guest who
    // gained a level sees game over, level up, then the menu.
    CSingleton<CSceneManager>::GetSingleton()->ChangeScene(CSceneManager::eSCENE_ID_MENU);
}
