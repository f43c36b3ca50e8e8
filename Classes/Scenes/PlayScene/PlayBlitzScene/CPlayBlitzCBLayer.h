#pragma once

#include <memory>
#include <string>

#include "Engine/scenefile/AnimationManager.h"
#include "Engine/scenefile/NodeLoader.h"
#include "Scenes/PlayScene/CPlayLayer.h"

class CPlayBlitzCBLayer;

// Tells the Blitz layer the ends of its timelines: "GameStart" starts the game, "GameOver" leads to the
// result; any other name is ignored.
class CPlayBlitzLayerAnimationDelegate : public engine::AnimationDelegate
{
public:
    explicit CPlayBlitzLayerAnimationDelegate(CPlayBlitzCBLayer& owner) : m_owner(owner) {}
    void animationSequenceEnded(const std::string& sequenceName) override;

private:
    CPlayBlitzCBLayer& m_owner;  // the layer owns this delegate
};

// The play layer of the Blitz scene (tag 1 of scene 5, from "PlayBlitz.ccbi"): the common play protocol
// with the Blitz row of the mode table. The board gets its template (three colours to begin with) and its
// owner when the file has loaded; the clock, the fever gauges and the result step plug into the seams of
// CPlayLayer.
class CPlayBlitzCBLayer : public CPlayLayer
{
public:
    static const stModeInfo kModeInfo;
    static constexpr int kStartColorCount = 3;

    CPlayBlitzCBLayer();
    ~CPlayBlitzCBLayer() override;

    const char* kindName() const override { return "CPlayBlitzCBLayer"; }

    void nodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;
    // Makes the animation delegate and hands it to the manager.
    void SetAnimationManagerImpl(engine::AnimationManager* manager) override;
    // Deletes the animation delegate (the manager was let go before).
    void onExitImpl() override;

    int m_nColorCount = kStartColorCount;

private:
    std::unique_ptr<CPlayBlitzLayerAnimationDelegate> m_pAnimationDelegate;  // owned
};

// The Blitz layer's loader, registered under "CPlayBlitzCBLayer".
class CPlayBlitzCBLayerLoader : public engine::LayerLoader
{
public:
    engine::Node* createNode(engine::Node* parent, engine::SceneFileReader& reader) override;
};
