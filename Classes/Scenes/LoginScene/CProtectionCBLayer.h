#pragma once

#include "Engine/scenefile/NodeLoader.h"
#include "Framework/CGameLayer.h"

// View 2 of the log-in scene: the privacy-consent page a Korean player sees until he agrees. The mark must
// be set before OK stores the consent (the "user" file's consent byte) and moves on to the log-in view;
// OK without it only flashes the warning.
//
// Built from "info_protection.ccbi" as tag 2: node 10 the OK button ("_btOK"), 11 the scroll view with the
// consent text, 12 the check mark, 13 the warning; two more buttons carry "_btCheck" (the mark) and
// "_btDetail" (the maker's privacy page).
class CProtectionCBLayer : public CGameLayer
{
public:
    enum eTAG : int
    {
        eTAG_OK = 10,
        eTAG_TEXT = 11,
        eTAG_MARK = 12,
        eTAG_WARNING = 13,
    };

    static constexpr float kWarningInSeconds = 0.3f;
    static constexpr float kWarningHoldSeconds = 1.0f;
    static constexpr float kWarningOutSeconds = 0.3f;
    // Beside the maker's page.
    static constexpr const char* kPrivacyPage = "privacy.html";

    CProtectionCBLayer() = default;
    ~CProtectionCBLayer() override = default;

    const char* kindName() const override { return "CProtectionCBLayer"; }

    void _btOK(engine::RefCounted* sender, engine::ControlEvent event);
    void _btCheck(engine::RefCounted* sender, engine::ControlEvent event);
    void _btDetail(engine::RefCounted* sender, engine::ControlEvent event);

    // The Back key ends the application.
    void backKeyPressed() override;
    // The Back key and the OK button follow the layer; the mark is cleared both ways.
    void SetEnableImpl(bool enable) override;

    engine::ControlHandler resolveControlHandler(engine::RefCounted* target,
                                                 const std::string& name) override;
    // The text from its top, the mark hidden, the warning transparent, the Back key on.
    void nodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;

private:
    engine::Node* FindNode(int tag) const;
};

// The consent page's loader, registered under "CProtectionCBLayer".
class CProtectionCBLayerLoader : public engine::LayerLoader
{
public:
    engine::Node* createNode(engine::Node* parent, engine::SceneFileReader& reader) override;
};
