/*
 * Builds the menu's layers from a fixed table and switches between them by tag, so that a view is
 * no more than a set of enabled layers. Three tables carry the design: how each layer is built, in
 * which order layers are switched off, and which ones a view switches on. Entering registers the
 * social listener, loads the sprite sheets, reads the layers and opens the first view, in that
 * order. Later changes come through the view switch, the return from a pause, or a social result
 * handed to the listener. Leaving for another scene disables the layers first, while the scene can
 * still tell them that it is a departure.
 */
#include "Scenes/MenuScene/CMenuScene.h"

#include <array>

#include "Engine/scenefile/NodeLoaderLibrary.h"
#include "Framework/CGameLayer.h"
#include "Framework/CSceneManager.h"
#include "Framework/CSingleton.h"
#include "Framework/CSpriteManager.h"
#include "Framework/GameLog.h"
#include "Scenes/MenuScene/CoinShopLayer/CCoinShopCBLayer.h"
#include "Scenes/MenuScene/FriendsLayer/CFriendsCBLayer.h"
#include "Scenes/MenuScene/GameSelectLayer/CGameSelectCBLayer.h"
#include "Scenes/MenuScene/GiftShopLayer/CGiftShopCBLayer.h"
#include "Scenes/MenuScene/GuestMenuLayer/CGuestMenuCBLayer.h"
#include "Scenes/MenuScene/ItemSetLayer/CItemSetCBLayer.h"
#include "Scenes/MenuScene/MenuBackLayer/CMenuBackCBLayer.h"
#include "Scenes/MenuScene/MenuLayer/CMenuCBLayer.h"
#include "Scenes/MenuScene/MessageBoxLayer/CMessageBoxCBLayer.h"
#include "Scenes/MenuScene/NewsLayer/CNewsCBLayer.h"
#include "Scenes/MenuScene/SettingLayer/CSettingCBLayer.h"
#include "Scenes/MenuScene/TourEndLayer/CTourEndCBLayer.h"
#include "Scenes/TopInfoLayer/CTopInfoCBLayer.h"
#include "Services/CSocialManager.h"
#include "Services/CSocialMessage.h"
#include "Services/CUserDataManager.h"

namespace {

// Each instantiation is a plain function with the signature of LayerFile::newLoader, which lets
// the constexpr table hold one per class.
template <class Loader>
engine::NodeLoader* NewLoader()
{
    return new Loader();
}

struct LayerFile
{
    // The key by which GetLayer and SetLayerEnable find the layer again after it is built.
    int tag;
    int zOrder;
    const char* file;
    // The name the loader is registered under in the library that reads the file.
    const char* className;
    // A new loader of the class (one reference for the caller), or null while the class does not exist.
    engine::NodeLoader* (*newLoader)();
};

// In the order the layers are built. The later menu screens fill in their loaders.
constexpr std::array<LayerFile, 13> kLayers{{
    {CMenuScene::eLAYER_TAG_MENUBACK, 0, "MenuBack.ccbi", "CMenuBackCBLayer",
     NewLoader<CMenuBackCBLayerLoader>},
    {CMenuScene::eLAYER_TAG_GUESTMENU, 10, "GuestMenu.ccbi", "CGuestMenuCBLayer",
     NewLoader<CGuestMenuCBLayerLoader>},
    {CMenuScene::eLAYER_TAG_MENU, 10, "Menu.ccbi", "CMenuCBLayer", NewLoader<CMenuCBLayerLoader>},
    {CMenuScene::eLAYER_TAG_ITEMSET, 10, "ItemSet.ccbi", "CItemSetCBLayer", NewLoader<CItemSetCBLayerLoader>},
    {CMenuScene::eLAYER_TAG_TOPINFO, 20, "TopInfo.ccbi", "CTopInfoCBLayer", NewLoader<CTopInfoCBLayerLoader>},
    {CMenuScene::eLAYER_TAG_SETTING, 15, "Setting.ccbi", "CSettingCBLayer", NewLoader<CSettingCBLayerLoader>},
    {CMenuScene::eLAYER_TAG_COINSHOP, 15, "CoinShop.ccbi", "CCoinShopCBLayer",
     NewLoader<CCoinShopCBLayerLoader>},
    {CMenuScene::eLAYER_TAG_FRIENDS, 15, "Friends.ccbi", "CFriendsCBLayer", NewLoader<CFriendsCBLayerLoader>},
    {CMenuScene::eLAYER_TAG_TOUREND, 16, "TourEnd.ccbi", "CTourEndCBLayer", NewLoader<CTourEndCBLayerLoader>},
    {CMenuScene::eLAYER_TAG_MESSAGEBOX, 16, "MessageBox.ccbi", "CMessageBoxCBLayer",
     NewLoader<CMessageBoxCBLayerLoader>},
    {CMenuScene::eLAYER_TAG_GIFTSHOP, 16, "GiftShop.ccbi", "CGiftShopCBLayer",
     NewLoader<CGiftShopCBLayerLoader>},
    {CMenuScene::eLAYER_TAG_NEWS, 20, "News.ccbi", "CNewsCBLayer", NewLoader<CNewsCBLayerLoader>},
    {CMenuScene::eLAYER_TAG_GAMESELECT, 0, "GameSelect.ccbi", "CGameSelectCBLayer",
     NewLoader<CGameSelectCBLayerLoader>},
}};

// The order in which a view switch disables the layers.
constexpr std::array<int, 13> kDisableOrder{
    CMenuScene::eLAYER_TAG_TOPINFO,    CMenuScene::eLAYER_TAG_MENUBACK, CMenuScene::eLAYER_TAG_GUESTMENU,
    CMenuScene::eLAYER_TAG_MENU,       CMenuScene::eLAYER_TAG_ITEMSET,  CMenuScene::eLAYER_TAG_SETTING,
    CMenuScene::eLAYER_TAG_COINSHOP,   CMenuScene::eLAYER_TAG_FRIENDS,  CMenuScene::eLAYER_TAG_TOUREND,
    CMenuScene::eLAYER_TAG_MESSAGEBOX, CMenuScene::eLAYER_TAG_GIFTSHOP, CMenuScene::eLAYER_TAG_NEWS,
    CMenuScene::eLAYER_TAG_GAMESELECT,
};

// One row per view that can be described purely as layers to enable. The coin shop and the news
// need other steps and are handled in ViewLayerImpl, so they have no row here.
struct ViewLayers
{
    int viewId;
    std::array<int, 3> tags;  // enabled in this order; 0 ends the list
};

constexpr std::array<ViewLayers, 9> kViews{{
    {CMenuScene::eVIEW_ID_GUEST_MENU,
     {CMenuScene::eLAYER_TAG_TOPINFO, CMenuScene::eLAYER_TAG_MENUBACK, CMenuScene::eLAYER_TAG_GUESTMENU}},
    {CMenuScene::eVIEW_ID_MENU,
     {CMenuScene::eLAYER_TAG_TOPINFO, CMenuScene::eLAYER_TAG_MENUBACK, CMenuScene::eLAYER_TAG_MENU}},
    {CMenuScene::eVIEW_ID_GAME_SELECT,
     {CMenuScene::eLAYER_TAG_TOPINFO, CMenuScene::eLAYER_TAG_MENUBACK, CMenuScene::eLAYER_TAG_GAMESELECT}},
    {CMenuScene::eVIEW_ID_ITEM_SET,
     {CMenuScene::eLAYER_TAG_TOPINFO, CMenuScene::eLAYER_TAG_MENUBACK, CMenuScene::eLAYER_TAG_ITEMSET}},
    {CMenuScene::eVIEW_ID_FRIENDS, {CMenuScene::eLAYER_TAG_FRIENDS, CMenuScene::eLAYER_TAG_TOPINFO, 0}},
    {CMenuScene::eVIEW_ID_SETTING, {CMenuScene::eLAYER_TAG_SETTING, CMenuScene::eLAYER_TAG_TOPINFO, 0}},
    {CMenuScene::eVIEW_ID_TOUR_END, {CMenuScene::eLAYER_TAG_TOUREND, 0, 0}},
    {CMenuScene::eVIEW_ID_MESSAGE_BOX, {CMenuScene::eLAYER_TAG_MESSAGEBOX, 0, 0}},
    {CMenuScene::eVIEW_ID_GIFT_SHOP, {CMenuScene::eLAYER_TAG_TOPINFO, CMenuScene::eLAYER_TAG_GIFTSHOP, 0}},
}};

constexpr int kSocialTypeNetwork = eSOCIAL_TYPE_FACEBOOK;
constexpr int kSocialTypeGuest = eSOCIAL_TYPE_GUEST;

// Asked of the hub on each call and not cached, so the answer follows the current log-in.
int SocialType()
{
    return CSingleton<CSocialManager>::GetSingleton()->GetSocialType();
}

}  // namespace

void CMenuScene_SocialDelegate::SocialMessage(CSocialMessage* const message)
{
    if (message == nullptr || m_pOwner == nullptr) {
        return;
    }
    switch (message->m_nType) {
        case eSOCIAL_MESSAGE_LOGOUT:
            // Cleared before the scene is left, so the log-out no longer counts as waiting while
            // the layers are being disabled.
            m_pOwner->m_bLogOutPending = false;
            m_pOwner->HideLoading();
            m_pOwner->LeaveTo(CSceneManager::eSCENE_ID_LOGIN);
            break;
        case eSOCIAL_MESSAGE_FRINED_NOT_PLAYING:
            // The view is switched before the overlay is hidden, so the overlay is still up while
            // the layers change.
            m_pOwner->ViewLayer(CMenuScene::eVIEW_ID_FRIENDS, true);
            m_pOwner->HideLoading();
            break;
        case eSOCIAL_MESSAGE_ERROR:
        case eSOCIAL_MESSAGE_CANCEL:
            // The log-out is answered only with its own result: an error or cancel now ends another
            // request, and the overlay stays up for the log-out.
            if (m_pOwner->m_bLogOutPending) {
                GameLog("menu scene: social result %d ignored while the log-out waits", message->m_nType);
                break;
            }
            m_pOwner->HideLoading();
            break;
        default:
            break;
    }
}

// The order matters: the sheets are loaded before the layer files are read, and the first view
// comes last because it enables layers by tags that must already exist.
void CMenuScene::onEnterImpl()
{
    CSocialManager* const hub = CSingleton<CSocialManager>::GetSingleton();
    // The first invitation after each entry fetches the friends who do not play again.
    hub->m_bFriendsRequested = false;
    auto* const delegate = new CMenuScene_SocialDelegate(this);
    if (hub->AddSocialDelegate(eSOCIAL_DELEGATE_KEY_MENUSCENE, delegate)) {
        // Set only when the hub accepted the listener. A scene that was refused the key keeps null
        // here and so removes nothing on leaving.
        m_pSocialDelegate = delegate;
    } else {
        GameLog("menu scene: social listener key %d is taken; this scene hears no social results",
                static_cast<int>(eSOCIAL_DELEGATE_KEY_MENUSCENE));
    }
    // Done before the layers are built, since the player data is a singleton and may still hold
    // the slots of an earlier stay.
    CSingleton<CUserDataManager>::GetSingleton()->m_arrEquipSlot.fill(0);

    CSpriteManager* const sprites = CSingleton<CSpriteManager>::GetSingleton();
    sprites->CreateSpriteFrames("Menu", false);
    sprites->CreateSpriteFrames("ItemIcon", false);
    sprites->CreateSpriteFrames("TopInfo", false);

    for (const LayerFile& layer : kLayers) {
        if (layer.newLoader == nullptr) {
            GameLog("menu scene: no layer class %s yet; \"%s\" is not read", layer.className, layer.file);
            continue;
        }
        engine::NodeLoaderLibrary* const library = engine::NodeLoaderLibrary::createWithDefaults();
        engine::NodeLoader* const loader = layer.newLoader();
        library->registerLoader(layer.className, loader);
        // Drops the reference newLoader gave to this loop, leaving the library's own. It has to
        // follow registerLoader, because releasing the only reference first would destroy the
        // loader.
        loader->release();
        CreateNode(library, layer.file, layer.zOrder, layer.tag, false);
    }
    ViewLayer(SocialType() == kSocialTypeGuest ? eVIEW_ID_GUEST_MENU : eVIEW_ID_MENU, true);
}

void CMenuScene::onExitImpl()
{
    // Read directly and tested for null, because the hub may not exist when the scene exits.
    CSocialManager* const hub = CSingleton<CSocialManager>::m_pInstance;
    // The registered listener is compared with this scene's own, so a listener that another scene
    // holds under the same key is left alone.
    if (m_pSocialDelegate != nullptr && hub != nullptr &&
        hub->GetSocialDelegate(eSOCIAL_DELEGATE_KEY_MENUSCENE) == m_pSocialDelegate) {
        hub->RemoveSocialDelegate(eSOCIAL_DELEGATE_KEY_MENUSCENE);
    }
    // Cleared in every case: the hub owns the listener, and the pointer must not be used after the
    // removal.
    m_pSocialDelegate = nullptr;
}

void CMenuScene::LeaveTo(const int sceneId)
{
    // Set before the loop, so that the disable hooks it runs already see IsLeaving() as true.
    // Nothing here sets it back.
    m_bLeaving = true;
    for (const int tag : kDisableOrder) {
        SetLayerEnable(tag, false);
    }
    CSingleton<CSceneManager>::GetSingleton()->ChangeScene(sceneId);
}

void CMenuScene::ViewLayerImpl(const int viewId)
{
    // The news popup opens over the view shown. Key dispatch reaches every key-enabled layer, so the
    // layers beneath lose their Back key until the next view; the overlays keep theirs.
    if (viewId == eVIEW_ID_NEWS) {
        CGameLayer* const news = GetLayer(eLAYER_TAG_NEWS);
        // Returns before any Back key is switched off, so a missing news layer leaves the view
        // shown fully usable.
        if (news == nullptr) {
            GameLog("menu scene: no news layer to show");
            return;
        }
        for (const int tag : kDisableOrder) {
            if (tag == eLAYER_TAG_NEWS) {
                continue;
            }
            if (CGameLayer* const layer = GetLayer(tag)) {
                // Only the key is switched off. SetEnable(false) would run the layer's disable
                // hook, although its view is still the one beneath the popup.
                layer->setKeypadEnabled(false);
            }
        }
        news->SetEnable(true);
        return;
    }
    // Layers that the new view shares with the old one are also switched off and on again. Going
    // from the main menu to view 6 disables all thirteen, then enables tags 3, 1 and 2, so the top
    // bar runs both of its hooks.
    for (const int tag : kDisableOrder) {
        SetLayerEnable(tag, false);
    }
    // Kept out of kViews because the top bar must become visible without being enabled, which a
    // list of tags to enable cannot express.
    if (viewId == eVIEW_ID_COIN_SHOP) {
        SetLayerEnable(eLAYER_TAG_COINSHOP, true);
        // Shown for the coins, but takes no touches.
        if (CGameLayer* const topInfo = GetLayer(eLAYER_TAG_TOPINFO)) {
            topInfo->setVisible(true);
        }
        return;
    }
    // An id without a row matches nothing, and every layer then stays disabled.
    for (const ViewLayers& view : kViews) {
        if (view.viewId != viewId) {
            continue;
        }
        for (const int tag : view.tags) {
            // 0 is free to mean an unused place because layer tags start at 1. The tournament-end
            // row {9, 0, 0} therefore enables a single layer.
            if (tag != 0) {
                SetLayerEnable(tag, true);
            }
        }
        return;
    }
}

// Pausing itself changes nothing; the work is done on the return. It calls ViewLayerImpl directly,
// since the view id stays the same and only the layers need to run again.
void CMenuScene::SetScenePause(const bool pause)
{
    if (!pause) {
        // Raised just around the call, so both the disable and the enable hooks inside it see the
        // flag, while an ordinary view switch finds it false.
        m_bReapplyingView = true;
        ViewLayerImpl(m_nCurViewID);
        m_bReapplyingView = false;
    }
}

void CMenuScene::SetBackground(const bool background)
{
    if (CGameLayer* const topInfo = GetLayer(eLAYER_TAG_TOPINFO)) {
        topInfo->SetBackground(background);
    }
    const int socialType = SocialType();
    // Only the menu that matches the log-in type is told. Any type other than these two gives 0,
    // and then the top bar alone is changed.
    const int mainMenu = socialType == kSocialTypeNetwork ? eLAYER_TAG_MENU
                         : socialType == kSocialTypeGuest ? eLAYER_TAG_GUESTMENU
                                                          : 0;
    if (mainMenu != 0) {
        if (CGameLayer* const layer = GetLayer(mainMenu)) {
            layer->SetBackground(background);
        }
    }
}
