/*
 * Chooses between the log-in layer and the consent page on entry, then switches between them by
 * view id. The log-in layer is built at once and the consent page on demand, both through a loader
 * library made for that one file. Switching turns both layers off before one goes on, and the
 * consent page's OK button comes back through the same switch.
 */
#include "Scenes/LoginScene/CLoginScene.h"

#include "Engine/scenefile/NodeLoaderLibrary.h"
#include "Framework/CSingleton.h"
#include "Framework/CTextManager.h"
#include "Scenes/LoginScene/CLoginCBLayer.h"
#include "Scenes/LoginScene/CProtectionCBLayer.h"
#include "Services/CUserDataManager.h"

namespace {

// A fresh library of the defaults with one layer loader under its class name; autoreleased.
template <class Loader>
engine::NodeLoaderLibrary* LibraryWith(const char* const className)
{
    engine::NodeLoaderLibrary* const library = engine::NodeLoaderLibrary::createWithDefaults();
    auto* const loader = new Loader();
    library->registerLoader(className, loader);
    // Drops the reference from new; the library keeps its own from the registration.
    loader->release();
    return library;
}

}  // namespace

void CLoginScene::onEnterImpl()
{
    // Has to exist before the first view is chosen, because ViewLayerImpl reaches layers by tag.
    CreateNode(LibraryWith<CLoginCBLayerLoader>("CLoginCBLayer"), "Login.ccbi", 0, eLAYER_TAG_LOGIN, false);
    const bool askConsent = !CSingleton<CUserDataManager>::GetSingleton()->m_bAgreePrivacy &&
                            CSingleton<CTextManager>::GetSingleton()->m_bKorean;
    ViewLayerImpl(askConsent ? eVIEW_ID_PRIVACY : eVIEW_ID_LOGIN);
}

// Turning both off first keeps the two from being enabled together; an unknown id leaves both off.
void CLoginScene::ViewLayerImpl(const int viewId)
{
    SetLayerEnable(eLAYER_TAG_LOGIN, false);
    SetLayerEnable(eLAYER_TAG_PRIVACY, false);
    switch (viewId) {
        case eVIEW_ID_LOGIN:
            SetLayerEnable(eLAYER_TAG_LOGIN, true);
            break;
        case eVIEW_ID_PRIVACY:
            // A later visit finds the page by its tag and uses it again.
            if (GetLayer(eLAYER_TAG_PRIVACY) == nullptr) {
                CreateNode(LibraryWith<CProtectionCBLayerLoader>("CProtectionCBLayer"), "info_protection.ccbi", 0,
                           eLAYER_TAG_PRIVACY, false);
            }
            SetLayerEnable(eLAYER_TAG_PRIVACY, true);
            break;
        default:
            break;
    }
}
