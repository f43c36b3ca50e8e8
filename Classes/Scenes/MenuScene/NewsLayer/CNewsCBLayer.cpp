/*
 * Shows the news picture while the layer is enabled and opens the news page when it is tapped.
 * SetEnableImpl leads to Open, which takes the picture from the news manager, or else shows the
 * notice or closes the popup, depending on m_bOpenByButton. That flag must therefore be set before
 * enabling. The layer holds its own reference to the picture in m_pNewsSprite, and DropPicture is
 * the one place that gives it back.
 */
#include "Scenes/MenuScene/NewsLayer/CNewsCBLayer.h"

#include "Engine/graphics/Sprite.h"
#include "Engine/graphics/Texture.h"
#include "Engine/text/TextLabel.h"
#include "Engine/widgets/ControlButton.h"
#include "Framework/CGameScene.h"
#include "Framework/CSceneManager.h"
#include "Framework/CSingleton.h"
#include "Framework/CSpriteManager.h"
#include "Framework/CTextManager.h"
#include "Framework/GameLog.h"
#include "Services/CAnalyticsManager.h"
#include "Services/CBridgeSettings.h"
#include "Services/CNewsManager.h"
#include "Services/PlatformBridges.h"

namespace {

constexpr int kOKText = 4;
constexpr int kNoNewsText = 77;
constexpr int kAnalyticsView = 5;
constexpr int kNewsClickCategory = 10;
constexpr int kTagMainMenu = 6;
constexpr float kHDScale = 2.0f;
const engine::Point kPicturePlace{160, 240};

const char* Text(const int id)
{
    return CSingleton<CTextManager>::GetSingleton()->GetText(id);
}

// A picture counts only with pixels: a missing or corrupt file gives a sprite on an empty texture.
bool HasPixels(const engine::Sprite* const sprite)
{
    return sprite != nullptr && sprite->texture() != nullptr && !sprite->texture()->isEmpty();
}

}  // namespace

// A layer destroyed while still enabled would otherwise keep its reference to the picture.
CNewsCBLayer::~CNewsCBLayer()
{
    DropPicture();
}

std::string CNewsCBLayer::NewsLink()
{
    const int version = CSingleton<CNewsManager>::GetSingleton()->m_nLocalVersion;
    const bool korean = CSingleton<CTextManager>::GetSingleton()->m_bKorean;
    // Local version 3 on a Korean device ends in "type=1&lng=0", version 4 on another device in
    // "type=0&lng=1". Comparing with != 0 also counts a negative odd version as odd.
    return GetMakerPage() + "url.php?type=" + (version % 2 != 0 ? "1" : "0") + "&lng=" + (korean ? "0" : "1");
}

void CNewsCBLayer::CloseView()
{
    if (CGameScene* const scene = CSingleton<CSceneManager>::GetSingleton()->m_pCurScene) {
        scene->ViewBeforeLayer();
    }
}

void CNewsCBLayer::_btOK(engine::RefCounted* /*sender*/, engine::ControlEvent /*event*/)
{
    CloseView();
}

void CNewsCBLayer::backKeyPressed()
{
    CloseView();
}

void CNewsCBLayer::DropPicture()
{
    // Makes repeated calls harmless: disabling, opening and destruction all come through here.
    if (m_pNewsSprite == nullptr) {
        return;
    }
    // Detached first, while the layer's own reference still keeps the sprite alive; the pointer is
    // cleared last so that TouchEnded finds no picture.
    m_pNewsSprite->removeFromParent(false);
    m_pNewsSprite->release();
    m_pNewsSprite = nullptr;
}

void CNewsCBLayer::SetEnableImpl(const bool enable)
{
    setKeypadEnabled(enable);
    setTouchEnabled(enable);
    if (auto* const ok = dynamic_cast<engine::ControlButton*>(childByTag(eTAG_OK))) {
        ok->setEnabled(enable);
    }
    if (!enable) {
        DropPicture();
        return;
    }
    Open();
}

void CNewsCBLayer::Open()
{
    CNewsManager* const news = CSingleton<CNewsManager>::GetSingleton();
    // Lets go of a picture from an earlier opening, whose reference would be lost when the pointer
    // is overwritten.
    DropPicture();
    engine::Sprite* const picture = news->GetNewsImage();
    engine::Node* const holder = childByTag(eTAG_HOLDER);
    if (holder == nullptr) {
        GameLog("news: the picture holder %d is missing", static_cast<int>(eTAG_HOLDER));
    }
    engine::Node* const noNews = childByTag(eTAG_NO_NEWS);
    // The holder counts as much as the picture: without it there is nowhere to show one, and the
    // opening is treated as having no news.
    if (HasPixels(picture) && holder != nullptr) {
        // This reference is the layer's own, besides the holder's, and is matched by the release
        // in DropPicture.
        picture->retain();
        m_pNewsSprite = picture;
        if (noNews != nullptr) {
            noNews->setVisible(false);
        }
        if (CSingleton<CSpriteManager>::GetSingleton()->m_bHDResource) {
            picture->setScale(kHDScale);
        }
        holder->addChild(picture);
        picture->setPosition(kPicturePlace);
    } else if (m_bOpenByButton) {
        // The player asked for the news, so the popup stays open and says that there is none.
        if (noNews != nullptr) {
            noNews->setVisible(true);
        }
    } else {
        // Nothing to show: close again before the frame ends, so the player never sees the popup.
        news->OpenNews();
        CloseView();
        if (m_bEnable) {
            // The scene shown had no view to go back to; the popup must still not stay up empty.
            SetEnable(false);
        }
        // Leaves before the view is counted and before the main menu loses its Back key, as
        // nothing was shown.
        return;
    }
    // An automatic opening that shows a picture makes no OpenNews call; one without a picture has
    // already made it above.
    if (m_bOpenByButton) {
        news->OpenNews();
    }
    CSingleton<CAnalyticsManager>::GetSingleton()->TrackView(kAnalyticsView);
    // The main menu lies under the popup, so its Back handling is switched off and the key closes
    // only the popup.
    if (auto* const scene = dynamic_cast<CGameScene*>(parent())) {
        if (CGameLayer* const mainMenu = scene->GetLayer(kTagMainMenu)) {
            mainMenu->setKeypadEnabled(false);
        }
    }
}

void CNewsCBLayer::TouchEnded(const engine::Point& location)
{
    // While the notice shows there is no picture, so a tap opens nothing.
    if (m_pNewsSprite == nullptr || m_pNewsSprite->parent() == nullptr) {
        return;
    }
    // Compared in the holder's space, so the holder's placement cannot shift the link area.
    const engine::Point local = m_pNewsSprite->parent()->convertToNodeSpace(location);
    if (!m_pNewsSprite->boundingBox().containsPoint(local)) {
        return;
    }
    CSingleton<CAnalyticsManager>::GetSingleton()->TrackEvent(kNewsClickCategory, 1, 0, 0);
    GameOpenURL(NewsLink().c_str());
}

engine::ControlHandler CNewsCBLayer::resolveControlHandler(engine::RefCounted* const target,
                                                           const std::string& name)
{
    if (target != this) {
        return {};
    }
    if (name == "_btOK") {
        return MakeControlHandler(this, &CNewsCBLayer::_btOK);
    }
    return {};
}

void CNewsCBLayer::nodeLoaded(engine::Node* /*node*/, engine::NodeLoader* /*loader*/)
{
    // Touch order and swallowing are fixed at load time, before SetEnableImpl first registers the
    // layer for touches.
    m_nTouchPriority = kTouchPriority;
    m_bSwallowTouch = true;
    if (engine::Node* const noNews = childByTag(eTAG_NO_NEWS)) {
        // Hidden until Open finds no picture after a press of the news button.
        noNews->setVisible(false);
        if (engine::TextLabel* const label = engine::TextLabel::fromNode(noNews)) {
            label->setString(Text(kNoNewsText));
        }
    } else {
        GameLog("news: label %d is missing", static_cast<int>(eTAG_NO_NEWS));
    }
    if (auto* const ok = dynamic_cast<engine::ControlButton*>(childByTag(eTAG_OK))) {
        ok->setTitleForState(Text(kOKText), engine::ControlState::Normal);
        ok->needsLayout();
        // Re-registered at its new priority, so it is served before the layer's swallowing handler.
        ok->setTouchEnabled(false);
        // At -1100 the button comes before the layer's -1000; behind it, the layer would swallow
        // the taps meant for OK.
        ok->setTouchPriority(kButtonTouchPriority);
        ok->setTouchEnabled(true);
    } else {
        GameLog("news: button %d is missing", static_cast<int>(eTAG_OK));
    }
}

engine::Node* CNewsCBLayerLoader::createNode(engine::Node* /*parent*/, engine::SceneFileReader& /*reader*/)
{
    return engine::createAutoreleased<CNewsCBLayer>();
}
