#pragma once

#include "Engine/scenefile/NodeLoader.h"
#include "Framework/CGameLayer.h"
#include "Scenes/MenuScene/PendingItemPayment.h"
#include "Scenes/MenuScene/Tables/CItemTableLayer.h"

namespace engine {
class ControlButton;
class Sprite;
class SystemFontLabel;
}  // namespace engine

// The item set-up before a game (menu scene layer 2, view 6): up to three items of the mode's strip go
// into the equip slots. An owned item leaves the stock when the game starts; an unowned one is paid for
// when it is equipped and refunded when it is taken off (slot button, or leaving: the disable takes all
// three off). The coins paid for equipped items are the user data's pending spend, which every save adds
// back, until the start uses the items.
//
// Start locks the screen: the Back key, all five buttons and the strip stay off from then on, and a later
// enable or disable changes nothing (no take-off, no refund); the play scene of the mode follows on the
// next frame, once.
//
// "ItemSet.ccbi": sprites 10 to 12 the slot icons, buttons 13 to 15 ("_btSlot001" to "_btSlot003"), 16 the
// tip (a system-font label), 17 a label, members "m_pStartCtrlBt" ("_btStartBlitz") and "m_pBackCtrlBt"
// ("_btBack").
class CItemSetCBLayer : public CGameLayer, public CItemTableOwner
{
public:
    CItemSetCBLayer() = default;
    ~CItemSetCBLayer() override;

    const char* kindName() const override { return "CItemSetCBLayer"; }

    void SetEnableImpl(bool enable) override;
    // The play scene of the mode, once, on the frame after the start.
    void Update(float dt) override;
    void backKeyPressed() override;

    // CItemTableOwner
    int GetItemOwnCount(int itemId) override;
    void SetEquipItem(int itemId) override;

    // Takes the item of a slot (0 to 2) off, refunding an unowned one.
    void SetUnequipItem(int slot);
    // Applies an equip or a take-off to the coins (unowned item) or to the shown stock (owned item).
    void UpdateUserItemInfo(int itemId, bool equip);
    // The slot icons and the dimming of the equipped items' cards.
    void UpdateSlot();
    // The item's description in the tip label.
    void SetItemContent(int itemId);
    // A random tip of the mode.
    void SetTip();

    void _btStartBlitz(engine::RefCounted* sender, engine::ControlEvent event);
    void _btBack(engine::RefCounted* sender, engine::ControlEvent event);
    void _btSlot001(engine::RefCounted* sender, engine::ControlEvent event);
    void _btSlot002(engine::RefCounted* sender, engine::ControlEvent event);
    void _btSlot003(engine::RefCounted* sender, engine::ControlEvent event);

    bool bindMember(engine::RefCounted* target, const std::string& name, engine::Node* node) override;

    std::span<const char* const> BoundMemberNames() const override;
    engine::ControlHandler resolveControlHandler(engine::RefCounted* target, const std::string& name) override;
    void nodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;

    CItemTableLayer* GetItemTable() const { return m_pItemTableLayer; }
    bool IsStarted() const { return m_bStarted; }

    engine::ControlButton* m_pStartCtrlBt = nullptr;  // retained
    engine::ControlButton* m_pBackCtrlBt = nullptr;   // retained

private:
    void CreateItemTable();
    void RemoveItemTable();
    // Back key, start, back and the three slot buttons on or off.
    void SetControlsEnabled(bool enable);
    engine::SystemFontLabel* TipLabel() const;

    CItemTableLayer* m_pItemTableLayer = nullptr;  // borrowed: our child while it exists
    bool m_bStarted = false;
    CShownItemStock m_ShownStock;
    bool m_bSceneChange = false;
};

// The item set-up's loader, registered under "CItemSetCBLayer".
class CItemSetCBLayerLoader : public engine::LayerLoader
{
public:
    engine::Node* createNode(engine::Node* parent, engine::SceneFileReader& reader) override;
};
