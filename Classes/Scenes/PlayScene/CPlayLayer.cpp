/*
 * Runs a play screen from entering it to its result. SetEnableImpl pauses the layer and goes to
 * the tutorial or to PlayChallengeAnimation, which waits for the challenge's OK or goes straight
 * to PlayStartAnimation, where the blocks are made. GameStart then opens the input, EndGame closes
 * it and ApplyGameResult credits the outcome. m_bStartAnimation, m_bStarted and m_bGameOver mark
 * this one-way course, and the guards on them keep a repeated call from running a step twice.
 * Board, buttons and challenge node may be absent, so they are tested before use.
 */
#include "Scenes/PlayScene/CPlayLayer.h"

#include <algorithm>
#include <cstdint>

#include "Board/CPlayBoard.h"
#include "Board/CPlayBoardRule.h"
#include "Engine/actions/ColorActions.h"
#include "Engine/actions/TimingActions.h"
#include "Engine/actions/TransformActions.h"
#include "Engine/platform/DebugLog.h"
#include "Engine/scenefile/AnimationManager.h"
#include "Engine/text/BitmapFontLabel.h"
#include "Engine/widgets/ControlButton.h"
#include "Framework/CGameScene.h"
#include "Framework/CSingleton.h"
#include "Framework/CSoundManager.h"
#include "Framework/GameLog.h"
#include "Framework/UTIL.h"
#include "Scenes/PlayScene/CChallengeCBNode.h"
#include "Scenes/PlayScene/CPlayScene.h"
#include "Scenes/PlayScene/GameOverLayer/CGameOverCBLayer.h"
#include "Scenes/TopInfoLayer/CTopInfoCBLayer.h"
#include "Services/CContentManager.h"
#include "Services/CGameCenterManager.h"
#include "Services/CServerManager.h"
#include "Services/CServerMessage.h"
#include "Services/CSocialManager.h"
#include "Services/CTutorialManager.h"
#include "Services/CUserDataManager.h"

namespace {

constexpr int kBoardRows = 8;
constexpr int kBoardColumns = 7;

}  // namespace

// ---------------------------------------------------------------- CPlayCBNode

CPlayCBNode* CPlayCBNode::create()
{
    return engine::createAutoreleased<CPlayCBNode>();
}

void CPlayCBNode::nodeLoaded(engine::Node* /*node*/, engine::NodeLoader* /*loader*/)
{
    auto* board = new CPlayBoard();
    if (!board->init()) {
        // A board whose init failed has not been handed to anyone, so it is deleted directly;
        // GetPlayBoard then gives null and the layer runs without it.
        delete board;
        board = nullptr;
        // A play screen without its board cannot be played: an error, not a debug line.
        engine::DebugLog::print(engine::LogPriority::Error, kGameLogTag,
                                "play node: the board could not be made for play mode %d (its block sheet "
                                "\"Play\" did not load, or the mode has no rule)",
                                CSingleton<CContentManager>::GetSingleton()->m_nPlayMode);
    }
    m_pPlayBoard = board;
    if (board != nullptr) {
        board->ReservePools(kBoardRows, kBoardColumns);
        addChild(board);
        // Gives up the reference from new; from here on the child link keeps the board alive for
        // m_pPlayBoard.
        board->release();
    }
}

engine::Node* CPlayCBNodeLoader::createNode(engine::Node* /*parent*/, engine::SceneFileReader& /*reader*/)
{
    return CPlayCBNode::create();
}

// ---------------------------------------------------------------- CPlayLayer

CPlayLayer::CPlayLayer() : CPlayLayer(stModeInfo{}) {}

CPlayLayer::CPlayLayer(const stModeInfo& mode) : m_stMode(mode)
{
    // Reserved before any timeline runs, so that RunTimeline can copy names up to this length
    // without allocating.
    m_strTimeline.reserve(kTimelineNameRoom);
    Init();
}

// Counterpart of bindMember: the same six members, so one added there needs its line here.
CPlayLayer::~CPlayLayer()
{
    ReleaseMemberNode(m_pPlayCBNode);
    ReleaseMemberNode(m_pScoreLabel);
    ReleaseMemberNode(m_pComboLabel);
    ReleaseMemberNode(m_pRemixCtrlBt);
    ReleaseMemberNode(m_pPauseCtrlBt);
    ReleaseMemberNode(m_pChallengeNode);
}

void CPlayLayer::backKeyPressed()
{
    // The pause button's state stands for "the game can be paused": while it is off, as in the
    // start animation or after the end, the key does nothing.
    if (m_pPauseCtrlBt != nullptr && m_pPauseCtrlBt->isEnabled()) {
        if (auto* const scene = dynamic_cast<CGameScene*>(parent())) {
            scene->SetGamePause(true);
        }
    }
}

void CPlayLayer::menuKeyPressed()
{
    backKeyPressed();
}

engine::ControlHandler CPlayLayer::resolveControlHandler(engine::RefCounted* const target,
                                                         const std::string& name)
{
    if (target != this) {
        return {};
    }
    if (name == "_btPause") {
        return MakeControlHandler(this, &CPlayLayer::_btPause);
    }
    if (name == "_btRemix") {
        return MakeControlHandler(this, &CPlayLayer::_btRemix);
    }
    if (name == "_btChallengeOK") {
        return MakeControlHandler(this, &CPlayLayer::_btChallengeOK);
    }
    return {};
}

bool CPlayLayer::bindMember(engine::RefCounted* const target, const std::string& name,
                            engine::Node* const node)
{
    if (target != this) {
        return false;
    }
    if (name == "m_pPlayCBNode") {
        return BindMemberNode(m_pPlayCBNode, node);
    }
    if (name == "m_pScoreLabel") {
        return BindMemberNode(m_pScoreLabel, node);
    }
    if (name == "m_pComboLabel") {
        return BindMemberNode(m_pComboLabel, node);
    }
    if (name == "m_pRemixCtrlBt") {
        return BindMemberNode(m_pRemixCtrlBt, node);
    }
    if (name == "m_pPauseCtrlBt") {
        return BindMemberNode(m_pPauseCtrlBt, node);
    }
    if (name == "m_pChallengeNode") {
        return BindMemberNode(m_pChallengeNode, node);
    }
    return false;
}

void CPlayLayer::nodeLoaded(engine::Node* /*node*/, engine::NodeLoader* /*loader*/)
{
    schedule("Update", [this](const float dt) { Update(dt); });
    setTouchEnabled(true);
    if (m_pScoreLabel != nullptr) {
        m_pScoreLabel->setString("0");
    }
    if (m_pComboLabel != nullptr) {
        // Transparent, not hidden: UpdateComboLabel brings the label up through its opacity, and
        // the fade there ends at 0 again.
        m_pComboLabel->setOpacity(0);
        if (m_pComboLabel->parent() == this) {
            reorderChild(m_pComboLabel, kComboLabelZOrder);
        }
    }
    // Missing parts are only logged, since their users test for null; the remix button and the
    // challenge node may be absent without a message.
    const struct
    {
        const void* member;
        const char* text;
    } required[] = {
        {m_pPlayCBNode, "no play node; the game runs without a board"},
        {m_pScoreLabel, "no score label; the score is not shown"},
        {m_pComboLabel, "no combo label; combos are not shown"},
        {m_pPauseCtrlBt, "no pause button; only the app's leaving pauses the game"},
    };
    for (const auto& r : required) {
        if (r.member == nullptr) {
            GameLog("play layer: %s", r.text);
        }
    }
}

void CPlayLayer::GameStart()
{
    if (m_bStarted || m_bGameOver) {
        return;
    }
    // Set before the pause test: SetPauseImpl takes a game without this flag as still starting and
    // would leave input, buttons and keypad off in the resume below.
    m_bStarted = true;
    // The timer has counted the start sounds; from 0 it runs again only after the end, for the end
    // sound's delay.
    m_fTimer = 0.0f;
    if (CPlayBoard* const board = GetPlayBoard()) {
        board->m_nHintEnable = m_stMode.nHintEnable;
        board->m_bHintPending = m_stMode.bHintPending;
    }
    if (m_bPause) {
        // The app went to the background during the start: under the pause layer (or a tutorial) the game
        // is only armed and the player's Continue resumes it; if the player already went on, the game
        // resumes here, and the resume switches input, buttons, keypad and the board on.
        if (!IsGameHeld()) {
            SetPause(false);
        }
        return;
    }
    m_bInputEnable = true;
    SetEnableButtons(true);
    setKeypadEnabled(true);
    if (CPlayBoard* const board = GetPlayBoard()) {
        board->SetPause(false);
    }
}

void CPlayLayer::GameOver()
{
    EndGame(kTimelineGameOver);
}

void CPlayLayer::NoMoves()
{
    if (m_stMode.szNoMovesTimeline != nullptr) {
        EndGame(m_stMode.szNoMovesTimeline);
    }
}

void CPlayLayer::EndGame(const char* const timeline)
{
    // The first ending wins: running out of moves after the game is over neither runs a second
    // timeline nor touches the board.
    if (m_bGameOver) {
        return;
    }
    if (m_stMode.bPauseBoardAtEnd) {
        if (CPlayBoard* const board = GetPlayBoard()) {
            board->SetPause(true);
        }
    }
    m_bGameOver = true;
    m_bInputEnable = false;
    SetEnableButtons(false);
    RunTimeline(timeline);
}

void CPlayLayer::SetEnableButtons(const bool enable)
{
    for (engine::ControlButton* const button : {m_pPauseCtrlBt, m_pRemixCtrlBt}) {
        if (button != nullptr) {
            button->setEnabled(enable);
        }
    }
}

void CPlayLayer::PlayChallengeAnimation()
{
    // The start happens once: a later call (the play tutorial closed after Help) must not start it again.
    if (m_bStartAnimation || m_bStarted) {
        return;
    }
    if (!HasChallengeTarget()) {
        SetPause(false);
        PlayStartAnimation();
        return;
    }
    // The layer waits in this state until _btChallengeOK resumes it and goes on to
    // PlayStartAnimation.
    SetPause(true);
    SetEnableButtons(false);
    m_bInputEnable = false;
    RunTimeline(kTimelineChallenge);
}

void CPlayLayer::PlayStartAnimation()
{
    if (m_bStartAnimation || m_bStarted) {
        return;
    }
    CPlayBoard* const board = GetPlayBoard();
    if (board != nullptr) {
        board->CreateBlocks(kBoardRows, kBoardColumns, m_stMode.fBoardOriginY);
    }
    m_bStartAnimation = true;
    RunTimeline(kTimelineStart);
    // A resume just before the start animation switches buttons and input on, because
    // m_bStartAnimation is still false then; they go off again here and stay off until GameStart.
    SetEnableButtons(false);
    m_bInputEnable = false;
    if (m_stMode.bPauseBoardDuringStart && board != nullptr) {
        board->SetPause(true);
    }
}

void CPlayLayer::ShowGameOverInfo()
{
    // Refused before the end and after the first call, so ShowGameOverInfoImpl runs once for a
    // game.
    if (!m_bGameOver || m_bGameOverInfoShown) {
        return;
    }
    m_bGameOverInfoShown = true;
    ShowGameOverInfoImpl();
}

void CPlayLayer::UpdateComboLabel(const int count)
{
    if (count < 2 || m_pComboLabel == nullptr) {
        return;
    }
    if (const CPlayBoard* const board = GetPlayBoard()) {
        // The board keeps the spot of the last removal in its own coordinates and the label may
        // hang under another parent, so the point goes through world space.
        const engine::Point world = board->convertToWorldSpace(board->m_ptLastRemove);
        m_pComboLabel->setPosition(
            m_pComboLabel->parent() != nullptr ? m_pComboLabel->parent()->convertToNodeSpace(world) : world);
    }
    // A former combo may still be fading: the opacity is restored and the old actions are stopped
    // before new ones start, or they would go on dimming and moving the label.
    m_pComboLabel->setOpacity(255);
    m_pComboLabel->stopAllActions();
    m_pComboLabel->setString(UTIL::GetNumberString(count));
    // The size grows with the combo up to a cap: 10 gives 0.5, and from 80 on it stays at 1.2. The
    // label starts at half of this and reaches it in 0.3 seconds.
    const float scale = std::min(0.4f + 0.01f * static_cast<float>(count), 1.2f);
    m_pComboLabel->setScale(scale * 0.5f);
    m_pComboLabel->runAction(engine::ScaleTo::create(0.3f, scale));
    m_pComboLabel->runAction(engine::JumpBy::create(0.3f, engine::Point(0.0f, 40.0f), 50.0f, 1));
    m_pComboLabel->runAction(
        engine::Sequence::create({engine::DelayTime::create(0.6f), engine::FadeOut::create(0.4f)}));
}

void CPlayLayer::UpdateScoreLabel(const int score)
{
    if (m_pScoreLabel != nullptr) {
        m_pScoreLabel->setString(UTIL::GetNumberStringByComma(score));
    }
    // Outside the test, so the challenge bar follows the score even without a score label.
    OnScore(score);
}

void CPlayLayer::PlaySound(engine::Node* /*node*/, void* const data)
{
    // The pointer is not an address and must not be dereferenced: it carries the sound number
    // itself, and 0 stands for no sound.
    const int sound = static_cast<int>(reinterpret_cast<std::intptr_t>(data));
    if (sound != 0) {
        CSingleton<CSoundManager>::GetSingleton()->PlayEffect(sound);
    }
}

CPlayBoard* CPlayLayer::GetPlayBoard() const
{
    return m_pPlayCBNode != nullptr ? m_pPlayCBNode->GetPlayBoard() : nullptr;
}

void CPlayLayer::RunTimeline(const char* const name)
{
    if (engine::AnimationManager* const manager = GetAnimationManager()) {
        // Through a kept string with room: a timeline run in play (the challenge bar's) makes no copy.
        m_strTimeline.assign(name);
        manager->runAnimations(m_strTimeline);
    }
}

void CPlayLayer::_btPause(engine::RefCounted* /*sender*/, engine::ControlEvent /*event*/)
{
    if (auto* const scene = dynamic_cast<CGameScene*>(parent())) {
        scene->SetGamePause(true);
    }
}

void CPlayLayer::_btRemix(engine::RefCounted* /*sender*/, engine::ControlEvent /*event*/)
{
    if (m_pRemixCtrlBt != nullptr) {
        m_pRemixCtrlBt->stopAllActions();
        m_pRemixCtrlBt->setScale(1.0f);
    }
    RemixBlocks();
}

void CPlayLayer::_btChallengeOK(engine::RefCounted* /*sender*/, engine::ControlEvent /*event*/)
{
    if (CChallengeCBNode::IsPausePopupUp(this)) {
        return;
    }
    if (m_pChallengeNode != nullptr) {
        m_pChallengeNode->SetVisibleChallengeWindow(false);
    }
    // PlayStartAnimation does not resume the layer, and Update does nothing while paused, so
    // without this the board and the start sounds would stand still.
    SetPause(false);
    PlayStartAnimation();
}

bool CPlayLayer::HasChallengeTarget() const
{
    return m_pChallengeNode != nullptr && m_pChallengeNode->IsActive();
}

void CPlayLayer::OnScore(const int score)
{
    if (m_pChallengeNode != nullptr) {
        m_pChallengeNode->UpdateScoreGageAndLabel(score);
    }
}

void CPlayLayer::Update(const float dt)
{
    // Tested before the pause, so the end sound's delay runs on even when paused, while the board
    // and the mode are no longer updated.
    if (m_bGameOver) {
        m_fTimer += dt;
        if (!m_bEndSoundPlayed && m_fTimer > m_stMode.fEndSoundDelay) {
            m_bEndSoundPlayed = true;
            CSingleton<CSoundManager>::GetSingleton()->PlayEffect(m_stMode.nEndSoundID);
        }
        return;
    }
    if (m_bPause) {
        return;
    }
    if (CPlayBoard* const board = GetPlayBoard()) {
        board->Update(dt);
    }
    StartSounds(dt);
    ModeUpdate(dt);
}

void CPlayLayer::StartSounds(const float dt)
{
    if (!m_bStartAnimation || m_bStarted) {
        return;
    }
    // This time runs only between the start animation's beginning and GameStart, and it stands
    // still in a pause because Update returns earlier then. With a long dt both sounds can fall
    // into the same frame.
    m_fTimer += dt;
    if (!m_bReadySoundPlayed && m_fTimer > kStartSoundReadySeconds) {
        m_bReadySoundPlayed = true;
        CSingleton<CSoundManager>::GetSingleton()->PlayEffect(kStartSoundReady);
    }
    if (!m_bGoSoundPlayed && m_fTimer > kStartSoundGoSeconds) {
        m_bGoSoundPlayed = true;
        CSingleton<CSoundManager>::GetSingleton()->PlayEffect(kStartSoundGo);
    }
}

void CPlayLayer::TouchBegan(const engine::Point& location)
{
    CPlayBoard* const board = GetPlayBoard();
    if (board == nullptr) {
        return;
    }
    // Done before the input test, so a touch that the board does not get clears the pending hint
    // too.
    if (m_stMode.bClearHintOnTouch) {
        board->m_bHintPending = false;
    }
    if (m_bInputEnable) {
        board->TouchBegan(location);
    }
}

void CPlayLayer::TouchMoved(const engine::Point& location)
{
    CPlayBoard* const board = GetPlayBoard();
    if (board != nullptr && m_bInputEnable) {
        board->TouchMoved(location);
    }
}

void CPlayLayer::TouchEnded(const engine::Point& location)
{
    CPlayBoard* const board = GetPlayBoard();
    if (board != nullptr && m_bInputEnable) {
        board->TouchEnded(location);
    }
}

void CPlayLayer::SetEnableImpl(const bool enable)
{
    SetEnableButtons(enable);
    if (!enable) {
        return;
    }
    setKeypadEnabled(false);
    // Entering holds the layer, because the tutorial or the challenge comes first; the game is
    // resumed from there.
    SetPause(true);
    if (CSingleton<CTutorialManager>::GetSingleton()->IsCompleteTutorial(m_stMode.nTutorialID)) {
        PlayChallengeAnimation();
    } else {
        // Closing it resumes through the scene's SetGamePause(false) and PlayGame().
        CSingleton<CTutorialManager>::GetSingleton()->ShowTutorial(m_stMode.nTutorialID, true);
    }
}

void CPlayLayer::SetPauseImpl(const bool pause)
{
    // Until the start animation has ended a resume switches nothing on: the game begins with GameStart().
    const bool starting = m_bStartAnimation && !m_bStarted;
    // A resume during the start animation gives false here: buttons and input stay off, while the
    // board may already move unless the mode keeps it still.
    const bool play = !pause && !starting;
    SetEnableButtons(play);
    if (CPlayBoard* const board = GetPlayBoard()) {
        // In Bomb the board stays still until the start animation has ended.
        board->SetPause(pause || (starting && m_stMode.bPauseBoardDuringStart));
    }
    m_bInputEnable = play;
    // The keypad comes on only for a started game, so the resume that leads from the challenge
    // window to the start animation leaves it as it is.
    if (play && m_bStarted) {
        setKeypadEnabled(true);
    }
}

bool CPlayLayer::IsGameHeld() const
{
    const auto* const scene = dynamic_cast<const CPlayScene*>(parent());
    return scene != nullptr && scene->IsGameHeld();
}

// Old level and rate are read first, then score, experience and coins are credited, and the save
// comes after all three. A missing scene or layer drops only what it would show; without a board
// or rule, score and combo count as 0 and the rest still runs.
void CPlayLayer::ApplyGameResult(const int previousWeekBest)
{
    auto* const scene = dynamic_cast<CPlayScene*>(parent());
    CSingleton<CSoundManager>::GetSingleton()->PlayBackgroundMusic(2);
    if (scene != nullptr) {
        scene->ViewLayer(CPlayScene::eVIEW_ID_GAMEOVER, true);
    }

    const CPlayBoard* const board = GetPlayBoard();
    const CPlayBoardRule* const rule = board != nullptr ? board->m_pRule.get() : nullptr;
    const int score = rule != nullptr ? rule->m_nTotalScore : 0;
    const int maxCombo = rule != nullptr ? rule->m_nMaxCombo : 0;

    CUserDataManager* const users = CSingleton<CUserDataManager>::GetSingleton();
    // Must be read before AddExpAndLevelUp, as the experience bar starts from the old rate and
    // level.
    const float rate0 = users->GetExpRate();
    const float bonus = users->GetCurrentLevelBonusRate();
    const int level0 = users->m_MyInfo.nLevel;

    const bool newBest =
        users->SetMyScoreAndBestCheck(score, CSingleton<CContentManager>::GetSingleton()->m_nPlayMode);
    // Cut down to whole points: a score of 12,345 gives 61.725 and so 61, and a score below 200
    // gives none.
    const int exp = static_cast<int>(static_cast<float>(score) * 0.005f);
    const bool levelUp = users->AddExpAndLevelUp(exp);
    float delta = 0.0f;
    if (levelUp) {
        // Each level gained counts as one full bar: from level 4 at 0.8 to level 5 at 0.1 the bar
        // runs 0.1 + 1 - 0.8 = 0.3. Without a level-up the difference of the rates is enough.
        delta = users->GetExpRate() + static_cast<float>(users->m_MyInfo.nLevel - level0) - rate0;
        CSingleton<CServerManager>::GetSingleton()->SendMessage(new CServerMessage(eMESSAGE_POST_LEVEL));
        users->AddCoin(kLevelUpCoins);
    } else {
        delta = users->GetExpRate() - rate0;
    }
    const double fromScore = static_cast<double>(static_cast<float>(score) * 0.00012f);
    // Both parts are added before the fraction is cut: 62,500 points give 7.5 and a combo of 3
    // gives 0.6, together 8.1 and so 8 coins; cut one by one they would give 7.
    const int coins = static_cast<int>(fromScore + static_cast<double>(maxCombo) * 0.2);

    CTopInfoCBLayer* const topInfo =
        scene != nullptr ? dynamic_cast<CTopInfoCBLayer*>(scene->GetLayer(CPlayScene::eLAYER_TAG_TOPINFO))
                         : nullptr;
    if (topInfo != nullptr) {
        topInfo->UpdateExpBar(level0, users->m_MyInfo.nLevel, rate0, delta, users->GetExpRate());
    }
    // The bar counts what was really credited, so it ends on the stored coins even at the cap.
    const int coinsBefore = users->m_nCoin;
    const int added = users->AddCoin(coins);
    if (topInfo != nullptr) {
        // With no game coins to count, the level's 100 would otherwise never reach the bar.
        if (added == 0) {
            topInfo->SetCoinLabel(coinsBefore);
        }
        topInfo->UpdateCoinLabel(coinsBefore, added);
    }

    auto* const gameOver =
        scene != nullptr ? dynamic_cast<CGameOverCBLayer*>(scene->GetLayer(CPlayScene::eLAYER_TAG_GAMEOVER))
                         : nullptr;
    if (gameOver != nullptr) {
        gameOver->SetData(score, maxCombo, coins, exp, bonus, newBest, levelUp);
    }
    // Placed after the score, the experience and both coin credits, so that one save covers them
    // all.
    users->SaveUserData();
    if (scene != nullptr) {
        scene->SetGameOverInfo(previousWeekBest, levelUp);
    }
    if (newBest && CSingleton<CSocialManager>::GetSingleton()->GetSocialType() != eSOCIAL_TYPE_GUEST) {
        CServerManager* const server = CSingleton<CServerManager>::GetSingleton();
        server->SendMessage(new CServerMessage(eMESSAGE_ITEM_BEST_SCORE));
        server->SendMessage(new CServerMessage(eMESSAGE_FRIEND_BOMB_BEST_SCORE_AUTO));
        server->SendMessage(new CServerMessage(eMESSAGE_FRIEND_ITEM_BEST_SCORE_AUTO));
    }
    CSingleton<CGameCenterManager>::GetSingleton()->ReportScore(users->m_MyInfo.nTotal);

    // Without the layer there is no game-over display to leave, so the scene is moved on from
    // here; this comes last, when everything has been credited and saved.
    if (gameOver == nullptr && scene != nullptr) {
        GameLog("play layer: no game-over layer; the result is applied and the scene moves on");
        scene->Next();
    }
}
