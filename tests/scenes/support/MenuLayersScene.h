#pragma once

#include <vector>

#include "Framework/CGameScene.h"

namespace screens_test {

// The menu scene's layers of the menus, mode select, item set-up and the top bar, read from their files,
// each enabled in its view as the menu scene does (3 guest menu, 4 main menu, 5 mode select, 6 item
// set-up, the top bar in all of them). Made the scene manager's current scene by Enter().
class MenuLayersScene : public CGameScene
{
public:
    enum eTAG
    {
        eTAG_ITEMSET = 2,
        eTAG_TOPINFO = 3,
        eTAG_MENU = 6,
        eTAG_GUESTMENU = 7,
        eTAG_GAMESELECT = 13,
    };

    // Runs a new scene of this kind as the current menu scene and applies the view.
    static MenuLayersScene* Enter(int viewId);

    void onEnterImpl() override;
    void ViewLayerImpl(int viewId) override;

    std::vector<int> views;  // every view applied, in order
};

}  // namespace screens_test
