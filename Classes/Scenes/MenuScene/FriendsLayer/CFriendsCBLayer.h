#pragma once

#include "Engine/scenefile/NodeLoader.h"
#include "Framework/CGameLayer.h"

class CFriendsTableLayer;

// The friends screen of the menu (layer tag 8, view 7), from "Friends.ccbi": a title (10), Back (11,
// "_btBack") and the holder (12) of the list of friends who do not play yet, each with his invite button.
// The list lives while the layer is enabled and is rebuilt at every enabling, so friends fetched since and
// cool-downs that ran out show. The rows send every invitation; the layer only ends a request still waiting
// for its answer when it is disabled.
class CFriendsCBLayer : public CGameLayer
{
public:
    enum eTAG : int
    {
        eTAG_TITLE = 10,
        eTAG_BACK = 11,
        eTAG_LIST_HOLDER = 12,
    };

    CFriendsCBLayer() = default;
    ~CFriendsCBLayer() override;

    const char* kindName() const override { return "CFriendsCBLayer"; }

    // One list per enabling, in the list holder.
    void CreateTableLayer();
    void RemoveTableLayer();

    void _btBack(engine::RefCounted* sender, engine::ControlEvent event);

    // Back key and button follow the layer. Enabling builds the list and reports the screen to the
    // analytics; disabling removes the list and, unless a return from the background re-applies the view,
    // the invitation's listener.
    void SetEnableImpl(bool enable) override;
    void backKeyPressed() override;

    engine::ControlHandler resolveControlHandler(engine::RefCounted* target,
                                                 const std::string& name) override;
    void nodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;

    CFriendsTableLayer* GetTableLayer() const { return m_pTableLayer; }

private:
    void GoBack();

    CFriendsTableLayer* m_pTableLayer = nullptr;  // retained while the layer is enabled
};

// The friends layer's loader, registered under "CFriendsCBLayer".
class CFriendsCBLayerLoader : public engine::LayerLoader
{
public:
    engine::Node* createNode(engine::Node* parent, engine::SceneFileReader& reader) override;
};
