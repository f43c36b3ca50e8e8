/*
 * Drives the notice and the bouncing icon of the loading overlay. nodeLoaded has to run first: it
 * sets the touch priority, empties the notice and creates the icon; SetNotice then switches the
 * overlay on through SetEnableImpl and fills in the text. The icon is optional, and without it
 * touches and the notice still work.
 */
#include "Framework/CLoadingCBLayer.h"

#include <string>

#include "Engine/actions/TransformActions.h"
#include "Engine/graphics/Sprite.h"
#include "Engine/graphics/TextureCache.h"
#include "Engine/text/TextLabel.h"
#include "Framework/CSingleton.h"
#include "Framework/CSpriteManager.h"
#include "Framework/CTextManager.h"
#include "Framework/UTIL.h"

namespace {

constexpr const char* kFirstIconImage = "LoadingIcon001.png";

// "LoadingIcon001.png" to "LoadingIcon005.png".
std::string IconImageName(const int number)
{
    // The two zeros are fixed, so only a single digit fits the pattern: 3 gives
    // "LoadingIcon003.png", 10 would give "LoadingIcon0010.png".
    return "LoadingIcon00" + std::to_string(number) + ".png";
}

}  // namespace

void CLoadingCBLayer::SetNotice(const int noticeTextId)
{
    SetEnableImpl(true);
    if (engine::TextLabel* const notice = engine::TextLabel::fromNode(childByTag(eTAG_NOTICE))) {
        notice->setString(CSingleton<CTextManager>::GetSingleton()->GetText(noticeTextId));
    }
}

void CLoadingCBLayer::SetEnableImpl(const bool enable)
{
    setTouchEnabled(enable);
    if (m_pIcon == nullptr) {
        return;
    }
    // Needed when switching on as well: a bounce still running would add its movement to the new
    // one.
    m_pIcon->stopAllActions();
    if (!enable) {
        return;
    }
    // A stop can leave the icon in mid-hop, and the jump is relative to its starting point.
    m_pIcon->setPosition(m_ptIconRest);
    m_pIcon->runAction(engine::JumpBy::create(kJumpSeconds, engine::Point(0, 0), kJumpHeight, kJumpCount));
    // The remainder plus 1 gives 1 to 5: a draw of 7 leaves 2 and picks image 3.
    const int image = UTIL::GetRand1000() % kIconImageCount + 1;
    // The icon keeps the size and rectangle of the first image; only the picture changes.
    m_pIcon->setTexture(engine::TextureCache::shared().addImage(IconImageName(image)));
}

void CLoadingCBLayer::nodeLoaded(engine::Node* /*node*/, engine::NodeLoader* /*loader*/)
{
    m_nTouchPriority = kTouchPriority;
    m_bSwallowTouch = true;
    if (engine::TextLabel* const notice = engine::TextLabel::fromNode(childByTag(eTAG_NOTICE))) {
        notice->setString("");
    }
    // Without a holder nothing would keep the icon alive, so the overlay goes without one.
    engine::Node* const holder = childByTag(eTAG_ICON_HOLDER);
    if (holder == nullptr) {
        return;
    }
    m_pIcon = engine::Sprite::createWithFile(kFirstIconImage);
    if (m_pIcon == nullptr) {
        return;
    }
    holder->addChild(m_pIcon, kIconZOrder);
    if (!CSingleton<CSpriteManager>::GetSingleton()->m_bHDResource) {
        m_pIcon->setScale(0.5f);
    }
    m_ptIconRest = m_pIcon->position();
}

engine::Node* CLoadingCBLayerLoader::createNode(engine::Node* /*parent*/, engine::SceneFileReader& /*reader*/)
{
    return engine::createAutoreleased<CLoadingCBLayer>();
}
