#pragma once

#include "Engine/scenefile/NodeLoader.h"
#include "Framework/CGameLayer.h"

namespace engine {
class ControlButton;
}

// The coin shop of the menu (layer tag 5, view 9), from "CoinShop.ccbi": rows 10 to 14 for the packs 1 to
// 5, each a node holding its buy button (10, "_btBuy"), its caption (11) and its price (12); Back (15),
// a caption (16) and the unused free-coins button (17), which the layer hides.
//
// A purchase is asked for in a popup and handed to the billing manager, which credits the coins and tells
// the player; the shop holds nothing of a purchase, so leaving it while one waits loses nothing.
class CCoinShopCBLayer : public CGameLayer
{
public:
    enum eTAG : int
    {
        eTAG_FIRST_ROW = 10,
        eTAG_LAST_ROW = 14,
        eTAG_BACK = 15,
        eTAG_CAPTION = 16,
        eTAG_FREE_CHARGE = 17,
    };
    // Inside a row.
    enum eROW_TAG : int
    {
        eROW_TAG_BUY = 10,
        eROW_TAG_CAPTION = 11,
        eROW_TAG_PRICE = 12,
    };

    CCoinShopCBLayer() = default;

    const char* kindName() const override { return "CCoinShopCBLayer"; }

    // Row tag 10 to 14 -> pack 1 to 5; any other tag -> 0.
    static int ConvertItemIDFromTag(int tag);

    // Asks whether to buy the pack of the pressed button's row, or tells that the coins would pass the
    // cap. A row of no pack is ignored with a log line.
    void _btBuy(engine::RefCounted* sender, engine::ControlEvent event);
    // Does nothing: the button is hidden.
    void _btFreeCharge(engine::RefCounted* sender, engine::ControlEvent event);
    void _btBack(engine::RefCounted* sender, engine::ControlEvent event);

    // Back key, the buy buttons and Back follow the layer; enabling starts the store's bridge (once) and
    // reports the screen to the analytics.
    void SetEnableImpl(bool enable) override;
    void backKeyPressed() override;

    engine::ControlHandler resolveControlHandler(engine::RefCounted* target,
                                                 const std::string& name) override;
    void nodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;

private:
    engine::ControlButton* BuyButton(int rowTag) const;
    void GoBack();
};

// The coin shop's loader, registered under "CCoinShopCBLayer".
class CCoinShopCBLayerLoader : public engine::LayerLoader
{
public:
    engine::Node* createNode(engine::Node* parent, engine::SceneFileReader& reader) override;
};
