#pragma once

#include "Engine/scenefile/NodeLoader.h"
#include "Framework/CGameLayer.h"

// The logo, shown for a fixed time before the log-in scene: 1.5 s, or 3.0 s with Korean texts, which also
// show the file's node with tag 10. No buttons, no touches; the Back key is never switched on.
//
// Built from "Logo.ccbi" as the logo scene's only layer (tag 0).
class CLogoCBLayer : public CGameLayer
{
public:
    enum eTAG : int
    {
        eTAG_KOREAN_ONLY = 10,
    };

    static constexpr float kShowSeconds = 1.5f;
    static constexpr float kShowSecondsKorean = 3.0f;

    CLogoCBLayer() = default;
    ~CLogoCBLayer() override = default;

    const char* kindName() const override { return "CLogoCBLayer"; }

    // Counts the time down; the frame that reaches 0 or less asks for the log-in scene, once.
    void Update(float dt) override;

    // Starts the count-down and shows or hides node 10 by the language.
    void nodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;

    float GetRemainTime() const { return m_fRemainTime; }

private:
    float m_fRemainTime = 0.0f;  // 0 until the file has loaded
};

// The logo layer's loader, registered under "CLogoCBLayer".
class CLogoCBLayerLoader : public engine::LayerLoader
{
public:
    engine::Node* createNode(engine::Node* parent, engine::SceneFileReader& reader) override;
};
