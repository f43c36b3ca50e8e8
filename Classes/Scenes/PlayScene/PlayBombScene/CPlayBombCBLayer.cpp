#include "Scenes/PlayScene/PlayBombScene/CPlayBombCBLayer.h"

#include "Board/CPlayBoard.h"

const CPlayLayer::stModeInfo CPlayBombCBLayer::kModeInfo = {
    .fBoardOriginY = 62.0f,
    .bPauseBoardDuringStart = true,  // the board stands still until the start animation has ended
    .bPauseBoardAtEnd = true,        // and again from the game's end
    .nHintEnable = 0,                // no hints
    .bHintPending = false,
    .bClearHintOnTouch = false,  // touches only go to the board
    .nEndSoundID = 10,
    .fEndSoundDelay = 0.14f,
    .nTutorialID = 13,
    .szNoMovesTimeline = CPlayBombCBLayer::kTimelineNoMoves,  // no moves ends the game
};

void CPlayBombLayerAnimationDelegate::animationSequenceEnded(const std::string& sequenceName)
{
    if (sequenceName == CPlayLayer::kTimelineStart) {
        m_owner.GameStart();
    } else if (sequenceName == CPlayLayer::kTimelineGameOver ||
               sequenceName == CPlayBombCBLayer::kTimelineNoMoves) {
        m_owner.ShowGameOverInfo();
    }
}

CPlayBombCBLayer::CPlayBombCBLayer() : CPlayLayer(kModeInfo) {}

CPlayBombCBLayer::~CPlayBombCBLayer() = default;

void CPlayBombCBLayer::nodeLoaded(engine::Node* const node, engine::NodeLoader* const loader)
{
    CPlayLayer::nodeLoaded(node, loader);
    m_bInputEnable = false;
    if (CPlayBoard* const board = GetPlayBoard()) {
        board->m_stTemplateConfig = {0.25f, 0.0f, 0.1f, true, false, true, kColorCount, true};
        board->m_pOwner = this;
    }
}

void CPlayBombCBLayer::SetAnimationManagerImpl(engine::AnimationManager* const manager)
{
    m_pAnimationDelegate.reset();
    if (manager == nullptr) {
        return;
    }
    m_pAnimationDelegate = std::make_unique<CPlayBombLayerAnimationDelegate>(*this);
    manager->setDelegate(m_pAnimationDelegate.get());
}

void CPlayBombCBLayer::onExitImpl()
{
    m_pAnimationDelegate.reset();
}

engine::Node* CPlayBombCBLayerLoader::createNode(engine::Node* /*parent*/,
                                                 engine::SceneFileReader& /*reader*/)
{
    return engine::createAutoreleased<CPlayBombCBLayer>();
}
