/*
 * Converts the row tag kept since the button press into a pack number only when OK is pressed,
 * then starts the purchase: row 13 buys pack 4.
 */
#include "Scenes/MenuScene/CoinShopLayer/CCoinShop_PopupDelegate.h"

#include "Framework/CSingleton.h"
#include "Scenes/MenuScene/CoinShopLayer/CCoinShopCBLayer.h"
#include "Scenes/MenuScene/CoinShopLayer/CCoinShop_BillingDelegate.h"
#include "Services/CBillingManager.h"

void CCoinShop_PopupDelegate::OK()
{
    CSingleton<CBillingManager>::GetSingleton()->PurchaseItem(CCoinShopCBLayer::ConvertItemIDFromTag(m_nTag),
                                                              new CCoinShop_BillingDelegate());
}
