#pragma once

#include "Framework/CGameScene.h"

// Scene 3, the hub of the front end: builds its thirteen layers when it enters and then shows one view at a
// time. Every view but the news popup first disables all thirteen layers and then enables its own, in the
// order of its table (each enable runs the layer's SetEnableImpl).
class CMenuScene : public CGameScene
{
public:
    enum eLAYER_TAG : int
    {
        eLAYER_TAG_MENUBACK = 1,
        eLAYER_TAG_ITEMSET = 2,
        eLAYER_TAG_TOPINFO = 3,
        eLAYER_TAG_SETTING = 4,
        eLAYER_TAG_COINSHOP = 5,
        eLAYER_TAG_MENU = 6,
        eLAYER_TAG_GUESTMENU = 7,
        eLAYER_TAG_FRIENDS = 8,
        eLAYER_TAG_TOUREND = 9,
        eLAYER_TAG_MESSAGEBOX = 10,
        eLAYER_TAG_GIFTSHOP = 11,
        eLAYER_TAG_NEWS = 12,
        eLAYER_TAG_GAMESELECT = 13,
    };
    enum eVIEW_ID : int
    {
        eVIEW_ID_GUEST_MENU = 3,
        eVIEW_ID_MENU = 4,
        eVIEW_ID_GAME_SELECT = 5,
        eVIEW_ID_ITEM_SET = 6,
        eVIEW_ID_FRIENDS = 7,
        eVIEW_ID_SETTING = 8,
        eVIEW_ID_COIN_SHOP = 9,
        eVIEW_ID_TOUR_END = 14,
        eVIEW_ID_MESSAGE_BOX = 15,
        eVIEW_ID_GIFT_SHOP = 16,
        eVIEW_ID_NEWS = 17,
    };

    const char* kindName() const override { return "CMenuScene"; }
    void onEnterImpl() override;
    void ViewLayerImpl(int viewId) override;
    // Back from the background re-applies the current view, so its layers run their switch hooks again.
    void SetScenePause(bool pause) override;
    // The top bar, then the main menu of the player's kind.
    void SetBackground(bool background) override;
};
