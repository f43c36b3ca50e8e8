#pragma once

#include "Framework/CGameScene.h"
#include "Services/CSocialDelegate.h"

class CMenuScene;

// The menu scene's listener under key 2: a log-out leads to the log-in scene, the end of the list of
// friends who do not play opens the friends view, errors and cancels only hide the loading overlay.
class CMenuScene_SocialDelegate : public CSocialDelegate
{
public:
    explicit CMenuScene_SocialDelegate(CMenuScene* owner) : m_pOwner(owner) {}

    void SocialMessage(CSocialMessage* message) override;

private:
    CMenuScene* m_pOwner;  // borrowed: the scene removes this listener when it leaves
};

// Scene 3, the hub of the front end: builds its thirteen layers when it enters and then shows one view at a
// time. Every view but the news popup first disables all thirteen layers and then enables its own, in the
// order of its table (each enable runs the layer's SetEnableImpl).
//
// Each layer is read with a fresh loader library holding its class's loader, from one table of class
// name to loader; a layer whose class has no loader yet is skipped without reading its file (one log
// line), its tag stays empty and view switches pass it over.
//
// The social listener (key 2) lives from entering to leaving, not from construction: the next scene is
// built while this one still runs its fade out, and a log-in that ends inside that fade builds another
// menu scene while this one still holds the key.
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
    // Clears the friends-requested flag, registers the social listener, empties the equip slots, loads
    // the sheets, builds the layers and shows the main menu of the player's kind.
    void onEnterImpl() override;
    // Removes the social listener, when it is this scene's.
    void onExitImpl() override;
    // View 17 (the news) opens over the view shown and first switches off the Back key of every other
    // menu layer, so Back reaches only the news (and the overlays); the next view switches them on again.
    void ViewLayerImpl(int viewId) override;
    // Back from the background re-applies the current view, so its layers run their switch hooks again.
    void SetScenePause(bool pause) override;
    // The top bar, then the main menu of the player's kind.
    void SetBackground(bool background) override;

    // The way out of the menu to another scene: marks the scene as leaving, disables all thirteen layers
    // (their disable hooks run now, refunds included, before the next scene can load another record),
    // then changes the scene.
    void LeaveTo(int sceneId);
    // Set by LeaveTo: a layer's disable can tell a departure from a view switch.
    bool IsLeaving() const { return m_bLeaving; }
    // True while a return from the background applies the current view again: a layer's disable can tell
    // this re-apply, whose enable follows at once, from a real leave (another view or another scene).
    bool IsReapplyingView() const { return m_bReapplyingView; }

    // Set by the log-out question's OK until the log-out result arrives; meanwhile the social listener
    // ignores errors and cancels, which belong to other requests, so the loading overlay stays up.
    bool m_bLogOutPending = false;

private:
    CMenuScene_SocialDelegate* m_pSocialDelegate = nullptr;  // owned by the social hub while registered
    bool m_bLeaving = false;
    bool m_bReapplyingView = false;
};
