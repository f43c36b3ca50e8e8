#pragma once

#include "Engine/scenefile/NodeLoader.h"
#include "Framework/CGameLayer.h"

namespace engine {
class ControlButton;
class SystemFontLabel;
}  // namespace engine

// The settings screen of the menu (layer tag 4, view 8), from "Setting.ccbi": the sound-effect and music
// switches (buttons 10 and 11, opaque when on), the support mail (12), the maker's page (13), Back (14) and
// the social log-out, or the way to the social log-in in guest play (16); labels 15, 17 and 18 and the
// system-font label "m_pVersionLabel" with the data version.
//
// Each switch is written to "set" at once, so the file always holds what the buttons show.
class CSettingCBLayer : public CGameLayer
{
public:
    enum eTAG : int
    {
        eTAG_SOUND = 10,
        eTAG_BGM = 11,
        eTAG_MAIL = 12,
        eTAG_INFO = 13,
        eTAG_BACK = 14,
        eTAG_VERSION_CAPTION = 15,
        eTAG_LOGOUT = 16,
        eTAG_SOUND_CAPTION = 17,
        eTAG_BGM_CAPTION = 18,
    };
    static constexpr int kOnOpacity = 255;
    static constexpr int kOffOpacity = 100;

    CSettingCBLayer() = default;
    ~CSettingCBLayer() override;

    const char* kindName() const override { return "CSettingCBLayer"; }

    // The button with the tag: opaque when the setting is on, faded when it is off.
    void SetConfigEnalbe(int configIndex, int buttonTag);

    void _btSoundEnable(engine::RefCounted* sender, engine::ControlEvent event);
    // Switching the music on starts the menu music (music 2).
    void _btBgmEnable(engine::RefCounted* sender, engine::ControlEvent event);
    void _btMailSend(engine::RefCounted* sender, engine::ControlEvent event);
    void _btInfo(engine::RefCounted* sender, engine::ControlEvent event);
    // Guest play: the question whether to log in with the social network (text 94); otherwise the
    // question whether to log out (text 95).
    void _btFacebookLogout(engine::RefCounted* sender, engine::ControlEvent event);
    void _btBack(engine::RefCounted* sender, engine::ControlEvent event);

    // Back key and the six buttons follow the layer; enabling reports the screen to the analytics.
    void SetEnableImpl(bool enable) override;
    void backKeyPressed() override;

    bool bindMember(engine::RefCounted* target, const std::string& name, engine::Node* node) override;

    std::span<const char* const> BoundMemberNames() const override;
    engine::ControlHandler resolveControlHandler(engine::RefCounted* target,
                                                 const std::string& name) override;
    void nodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;

    engine::SystemFontLabel* m_pVersionLabel = nullptr;  // retained

private:
    engine::ControlButton* Button(int tag) const;
    void Toggle(int configIndex, int buttonTag);
    void GoBack();
};

// The settings layer's loader, registered under "CSettingCBLayer".
class CSettingCBLayerLoader : public engine::LayerLoader
{
public:
    engine::Node* createNode(engine::Node* parent, engine::SceneFileReader& reader) override;
};
