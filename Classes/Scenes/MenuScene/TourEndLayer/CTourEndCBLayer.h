#pragma once

#include "Engine/scenefile/NodeLoader.h"
#include "Framework/CGameLayer.h"

class CTourTableLayer;

// Last week's tournament standings, shown once after a tournament has ended (layer tag 9, view 14), from
// "TourEnd.ccbi": OK (10, "_btOK"), the list holder (11), a caption (12), the medal notice (13) with its
// place text (14) and the two rank-1 decorations (15, 16). The player ranked 1 to 3 with a score gets the
// medal and a sound. The screen has no Back: only OK leaves it.
class CTourEndCBLayer : public CGameLayer
{
public:
    enum eTAG : int
    {
        eTAG_OK = 10,
        eTAG_LIST_HOLDER = 11,
        eTAG_CAPTION = 12,
        eTAG_MEDAL = 13,
        eTAG_PLACE = 14,
        eTAG_FIRST_DECORATION = 15,
        eTAG_SECOND_DECORATION = 16,
    };

    CTourEndCBLayer() = default;
    ~CTourEndCBLayer() override;

    const char* kindName() const override { return "CTourEndCBLayer"; }

    // The standings of the tournament manager's list, one row per entry, in the list holder.
    void CreateTableLayer();
    void RemoveTableLayer();

    // To the guest menu (view 3) in guest play, else to the main menu (view 4), remembering this view.
    void _btOK(engine::RefCounted* sender, engine::ControlEvent event);

    // Enabling clears the tournament's ended flag, builds the standings and shows the medal when it is due.
    void SetEnableImpl(bool enable) override;

    engine::ControlHandler resolveControlHandler(engine::RefCounted* target,
                                                 const std::string& name) override;
    void nodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;

    CTourTableLayer* GetTableLayer() const { return m_pTableLayer; }

private:
    void ShowMedal();
    void SetNodeVisible(int tag, bool visible) const;

    CTourTableLayer* m_pTableLayer = nullptr;  // retained while the layer is enabled
};

// The tournament-end layer's loader, registered under "CTourEndCBLayer".
class CTourEndCBLayerLoader : public engine::LayerLoader
{
public:
    engine::Node* createNode(engine::Node* parent, engine::SceneFileReader& reader) override;
};
