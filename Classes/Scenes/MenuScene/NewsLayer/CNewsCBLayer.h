#pragma once

#include <string>

#include "Engine/scenefile/NodeLoader.h"
#include "Framework/CGameLayer.h"

namespace engine {
class ControlButton;
class Sprite;
}  // namespace engine

// The news popup over the menu (layer tag 12, view 17), from "News.ccbi": the picture holder (10), OK (11,
// "_btOK") and the notice that there is no picture (12). It covers the screen and swallows every touch;
// its OK button is served before its own touch handler. A tap on the picture opens the maker's news page.
//
// It opens by the frame's news button, or by the menu on its own after new news; an automatic opening
// that finds no picture closes again from inside its own enabling, before the player can see it.
class CNewsCBLayer : public CGameLayer
{
public:
    enum eTAG : int
    {
        eTAG_HOLDER = 10,
        eTAG_OK = 11,
        eTAG_NO_NEWS = 12,
    };
    static constexpr int kTouchPriority = -1000;
    static constexpr int kButtonTouchPriority = -1100;

    CNewsCBLayer() = default;
    ~CNewsCBLayer() override;

    const char* kindName() const override { return "CNewsCBLayer"; }

    // The news page: the maker's page + "url.php?type=" + 1 for an odd local version (the picture shown)
    // else 0, + "&lng=" + 0 on a Korean device else 1.
    static std::string NewsLink();

    void _btOK(engine::RefCounted* sender, engine::ControlEvent event);

    // Touches, Back key and OK follow the layer. Enabling fetches the picture afresh; disabling lets it go.
    void SetEnableImpl(bool enable) override;
    // A release inside the picture opens the news page.
    void TouchEnded(const engine::Point& location) override;
    void backKeyPressed() override;

    engine::ControlHandler resolveControlHandler(engine::RefCounted* target,
                                                 const std::string& name) override;
    void nodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;

    // The picture on show, or none.
    engine::Sprite* GetNewsSprite() const { return m_pNewsSprite; }

    // Opened by the frame's news button (true) or by the menu on its own after new news (false).
    bool m_bOpenByButton = false;

private:
    void Open();
    void DropPicture();
    static void CloseView();

    engine::Sprite* m_pNewsSprite = nullptr;  // retained while shown
};

// The news layer's loader, registered under "CNewsCBLayer".
class CNewsCBLayerLoader : public engine::LayerLoader
{
public:
    engine::Node* createNode(engine::Node* parent, engine::SceneFileReader& reader) override;
};
