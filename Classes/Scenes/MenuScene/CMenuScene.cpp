#include "Scenes/MenuScene/CMenuScene.h"

#include <array>

#include "Engine/scenefile/NodeLoaderLibrary.h"
#include "Framework/CGameLayer.h"
#include "Framework/CSingleton.h"
#include "Framework/CSpriteManager.h"
#include "Scenes/TopInfoLayer/CTopInfoCBLayer.h"
#include "Services/CSocialManager.h"
#include "Services/CUserDataManager.h"

namespace {

struct LayerFile
{
    int tag;
    int zOrder;
    const char* file;
};

// In the order the layers are built.
constexpr std::array<LayerFile, 13> kLayers{{
    {CMenuScene::eLAYER_TAG_MENUBACK, 0, "MenuBack.ccbi"},
    {CMenuScene::eLAYER_TAG_GUESTMENU, 10, "GuestMenu.ccbi"},
    {CMenuScene::eLAYER_TAG_MENU, 10, "Menu.ccbi"},
    {CMenuScene::eLAYER_TAG_ITEMSET, 10, "ItemSet.ccbi"},
    {CMenuScene::eLAYER_TAG_TOPINFO, 20, "TopInfo.ccbi"},
    {CMenuScene::eLAYER_TAG_SETTING, 15, "Setting.ccbi"},
    {CMenuScene::eLAYER_TAG_COINSHOP, 15, "CoinShop.ccbi"},
    {CMenuScene::eLAYER_TAG_FRIENDS, 15, "Friends.ccbi"},
    {CMenuScene::eLAYER_TAG_TOUREND, 16, "TourEnd.ccbi"},
    {CMenuScene::eLAYER_TAG_MESSAGEBOX, 16, "MessageBox.ccbi"},
    {CMenuScene::eLAYER_TAG_GIFTSHOP, 16, "GiftShop.ccbi"},
    {CMenuScene::eLAYER_TAG_NEWS, 20, "News.ccbi"},
    {CMenuScene::eLAYER_TAG_GAMESELECT, 0, "GameSelect.ccbi"},
}};

// The order in which a view switch disables the layers.
constexpr std::array<int, 13> kDisableOrder{
    CMenuScene::eLAYER_TAG_TOPINFO,    CMenuScene::eLAYER_TAG_MENUBACK, CMenuScene::eLAYER_TAG_GUESTMENU,
    CMenuScene::eLAYER_TAG_MENU,       CMenuScene::eLAYER_TAG_ITEMSET,  CMenuScene::eLAYER_TAG_SETTING,
    CMenuScene::eLAYER_TAG_COINSHOP,   CMenuScene::eLAYER_TAG_FRIENDS,  CMenuScene::eLAYER_TAG_TOUREND,
    CMenuScene::eLAYER_TAG_MESSAGEBOX, CMenuScene::eLAYER_TAG_GIFTSHOP, CMenuScene::eLAYER_TAG_NEWS,
    CMenuScene::eLAYER_TAG_GAMESELECT,
};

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

int SocialType()
{
    return CSingleton<CSocialManager>::GetSingleton()->GetSocialType();
}

}  // namespace

void CMenuScene::onEnterImpl()
{
    CSingleton<CUserDataManager>::GetSingleton()->m_arrEquipSlot.fill(0);

    CSpriteManager* const sprites = CSingleton<CSpriteManager>::GetSingleton();
    sprites->CreateSpriteFrames("Menu", false);
    sprites->CreateSpriteFrames("ItemIcon", false);
    sprites->CreateSpriteFrames("TopInfo", false);

    // Each layer's loader joins its library with the layer's class; until then its file yields nothing.
    for (const LayerFile& layer : kLayers) {
        engine::NodeLoaderLibrary* const library = engine::NodeLoaderLibrary::createWithDefaults();
        if (layer.tag == eLAYER_TAG_TOPINFO) {
            auto* const loader = new CTopInfoCBLayerLoader();
            library->registerLoader("CTopInfoCBLayer", loader);
            loader->release();
        }
        CreateNode(library, layer.file, layer.zOrder, layer.tag, false);
    }
    ViewLayer(SocialType() == kSocialTypeGuest ? eVIEW_ID_GUEST_MENU : eVIEW_ID_MENU, true);
}

void CMenuScene::ViewLayerImpl(const int viewId)
{
    // The news popup opens over the view shown.
    if (viewId == eVIEW_ID_NEWS) {
        SetLayerEnable(eLAYER_TAG_NEWS, true);
        return;
    }
    for (const int tag : kDisableOrder) {
        SetLayerEnable(tag, false);
    }
    if (viewId == eVIEW_ID_COIN_SHOP) {
        SetLayerEnable(eLAYER_TAG_COINSHOP, true);
        // Shown for the coins, but takes no touches.
        if (CGameLayer* const topInfo = GetLayer(eLAYER_TAG_TOPINFO)) {
            topInfo->setVisible(true);
        }
        return;
    }
    for (const ViewLayers& view : kViews) {
        if (view.viewId != viewId) {
            continue;
        }
        for (const int tag : view.tags) {
            if (tag != 0) {
                SetLayerEnable(tag, true);
            }
        }
        return;
    }
}

void CMenuScene::SetScenePause(const bool pause)
{
    if (!pause) {
        ViewLayerImpl(m_nCurViewID);
    }
}

void CMenuScene::SetBackground(const bool background)
{
    if (CGameLayer* const topInfo = GetLayer(eLAYER_TAG_TOPINFO)) {
        topInfo->SetBackground(background);
    }
    const int socialType = SocialType();
    const int mainMenu = socialType == kSocialTypeNetwork ? eLAYER_TAG_MENU
                         : socialType == kSocialTypeGuest ? eLAYER_TAG_GUESTMENU
                                                          : 0;
    if (mainMenu != 0) {
        if (CGameLayer* const layer = GetLayer(mainMenu)) {
            layer->SetBackground(background);
        }
    }
}
