#pragma once

// The Blitz scene the play benchmarks start from: entered through the scene manager from the menu, as
// after a game, with its challenge window up.

#include "Engine/scene/Node.h"
#include "Engine/widgets/ControlButton.h"
#include "Framework/CSceneManager.h"
#include "Framework/CSingleton.h"
#include "GameWorld.h"
#include "Scenes/PlayScene/CChallengeCBNode.h"
#include "Scenes/PlayScene/CPlayLayer.h"
#include "Scenes/PlayScene/CPlayScene.h"
#include "Scenes/PlayScene/PlayBlitzScene/CPlayBlitzCBLayer.h"

namespace bench_support {

// The Blitz scene on screen after its fade, `play` its play layer (or null); the challenge window's OK,
// or null.
inline engine::ControlButton* EnterBlitzAtChallenge(CPlayLayer*& play)
{
    CSceneManager* const scenes = CSingleton<CSceneManager>::GetSingleton();
    ChangeSceneAndWait(CSceneManager::eSCENE_ID_MENU);
    ChangeSceneAndWait(CSceneManager::eSCENE_ID_PLAY_BLITZ);
    StepFrames(60);  // the challenge timeline shows the window
    const auto* const scene = dynamic_cast<CPlayScene*>(scenes->m_pCurScene);
    play = scene != nullptr ? scene->GetPlayLayer() : nullptr;
    const auto* const blitz = dynamic_cast<CPlayBlitzCBLayer*>(play);
    engine::Node* const window = blitz != nullptr && blitz->m_pChallengeNode != nullptr
                                     ? blitz->m_pChallengeNode->childByTag(CChallengeCBNode::eTAG_WINDOW)
                                     : nullptr;
    return window != nullptr
               ? dynamic_cast<engine::ControlButton*>(window->childByTag(CChallengeCBNode::eTAG_WINDOW_OK))
               : nullptr;
}

}  // namespace bench_support
