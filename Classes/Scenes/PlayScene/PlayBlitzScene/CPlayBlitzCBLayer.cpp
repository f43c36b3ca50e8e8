#include "Scenes/PlayScene/PlayBlitzScene/CPlayBlitzCBLayer.h"

#include "Board/CPlayBoard.h"
#include "Framework/GameLog.h"

const CPlayLayer::stModeInfo CPlayBlitzCBLayer::kModeInfo = {
    .fBoardOriginY = 68.0f,
    .bPauseBoardDuringStart = false,  // the board moves during the start animation
    .bPauseBoardAtEnd = false,
    .nHintEnable = 1,  // hints from the start
    .bHintPending = true,
    .bClearHintOnTouch = true,  // every touch first disarms the hint
    .nEndSoundID = 8,
    .fEndSoundDelay = 0.11f,
    .nTutorialID = 12,
    .szNoMovesTimeline = nullptr,  // no moves does not end a Blitz game
};

void CPlayBlitzLayerAnimationDelegate::animationSequenceEnded(const std::string& sequenceName)
{
    if (sequenceName == CPlayLayer::kTimelineStart) {
        m_owner.GameStart();
    } else if (sequenceName == CPlayLayer::kTimelineGameOver) {
        m_owner.ShowGameOverInfo();
    }
}

CPlayBlitzCBLayer::CPlayBlitzCBLayer() : CPlayLayer(kModeInfo) {}

CPlayBlitzCBLayer::~CPlayBlitzCBLayer() = default;

void CPlayBlitzCBLayer::nodeLoaded(engine::Node* const node, engine::NodeLoader* const loader)
{
    CPlayLayer::nodeLoaded(node, loader);
    if (m_pRemixCtrlBt == nullptr) {
        GameLog("Blitz layer: no remix button");
    }
    m_bInputEnable = false;
    if (CPlayBoard* const board = GetPlayBoard()) {
        board->m_stTemplateConfig = {0.25f, 0.0f, 0.1f, true, false, true, m_nColorCount, true};
        board->m_pOwner = this;
    }
}

void CPlayBlitzCBLayer::SetAnimationManagerImpl(engine::AnimationManager* const manager)
{
    m_pAnimationDelegate.reset();
    if (manager == nullptr) {
        return;
    }
    m_pAnimationDelegate = std::make_unique<CPlayBlitzLayerAnimationDelegate>(*this);
    manager->setDelegate(m_pAnimationDelegate.get());
}

void CPlayBlitzCBLayer::onExitImpl()
{
    m_pAnimationDelegate.reset();
}

engine::Node* CPlayBlitzCBLayerLoader::createNode(engine::Node* /*parent*/,
                                                  engine::SceneFileReader& /*reader*/)
{
    return engine::createAutoreleased<CPlayBlitzCBLayer>();
}
