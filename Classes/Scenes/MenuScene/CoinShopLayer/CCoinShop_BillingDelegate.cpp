/*
 * Turns the result of a failed purchase into a popup with a single OK button, and stays silent on
 * success.
 */
#include "Scenes/MenuScene/CoinShopLayer/CCoinShop_BillingDelegate.h"

#include "Framework/CSceneManager.h"
#include "Framework/CSingleton.h"
#include "Framework/CTextManager.h"

namespace {

constexpr int kCancelledResult = 2;
constexpr int kCancelledText = 92;
constexpr int kFailedText = 91;

}  // namespace

void CCoinShop_BillingDelegate::ResponsePurchase(const int result)
{
    // Success must return first, because any result that gets past this test is shown as a
    // failure, even an unlisted number.
    if (result == CBillingManager::ePURCHASE_RESULT_OK) {
        return;
    }
    const int textId = result == kCancelledResult ? kCancelledText : kFailedText;
    CSingleton<CSceneManager>::GetSingleton()->ShowPopup(
        CSceneManager::ePOPUP_TYPE_OK, CSingleton<CTextManager>::GetSingleton()->GetText(textId));
}
