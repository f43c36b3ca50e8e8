#include "Scenes/MenuScene/FriendsLayer/CFriendsCBLayer.h"

#include "Engine/text/TextLabel.h"
#include "Engine/widgets/ControlButton.h"
#include "Framework/CGameScene.h"
#include "Framework/CSingleton.h"
#include "Framework/CTextManager.h"
#include "Framework/GameLog.h"
#include "Scenes/MenuScene/CMenuScene.h"
#include "Scenes/MenuScene/Tables/CFriendsTableLayer.h"
#include "Services/CAnalyticsManager.h"
#include "Services/CSocialManager.h"
#include "Services/CUserDataManager.h"

namespace {

constexpr int kTitleText = 21;
constexpr int kListZOrder = 100;
const engine::Point kListPlace{14, 112};
// At a row height of 50, five rows fit into the 250 of the list; further ones are reached by
// scrolling.
const engine::Size kListSize{293, 250};
const engine::Size kRowSize{293, 50};

}  // namespace

// A layer destroyed while still enabled has had no disabling call, so its reference to the table
// is given back here.
CFriendsCBLayer::~CFriendsCBLayer()
{
    RemoveTableLayer();
}

void CFriendsCBLayer::CreateTableLayer()
{
    // A second enabling in a row keeps the existing table; building another would lose the pointer
    // to the first and leak its reference.
    if (m_pTableLayer != nullptr) {
        return;
    }
    engine::Node* const holder = childByTag(eTAG_LIST_HOLDER);
    if (holder == nullptr) {
        GameLog("friends: the list holder %d is missing", static_cast<int>(eTAG_LIST_HOLDER));
        return;
    }
    // The caption row, then one row per friend who does not play.
    const auto count =
        static_cast<unsigned int>(CSingleton<CUserDataManager>::GetSingleton()->m_listFriend.size() + 1);
    // Seven friends make a count of 8, and an empty list still makes 1, the caption row. The count
    // is taken once, so a list that changes afterwards needs a new table.
    CFriendsTableLayer* const table = CFriendsTableLayer::create();
    table->CreateTableView(count, kListPlace, kListSize, kRowSize, engine::ScrollDirection::Vertical);
    // The layer's own reference, matched by the release in RemoveTableLayer; it keeps the pointer
    // valid whatever the holder does with its child.
    table->retain();
    m_pTableLayer = table;
    holder->addChild(table, kListZOrder);
}

void CFriendsCBLayer::RemoveTableLayer()
{
    if (m_pTableLayer == nullptr) {
        return;
    }
    // Detached first, while the layer's reference still keeps the table alive, then released; the
    // pointer is cleared so that the destructor does not release it again.
    m_pTableLayer->removeFromParent(false);
    m_pTableLayer->release();
    m_pTableLayer = nullptr;
}

void CFriendsCBLayer::GoBack()
{
    if (auto* const scene = dynamic_cast<CGameScene*>(parent())) {
        scene->ViewBeforeLayer();
    }
}

void CFriendsCBLayer::_btBack(engine::RefCounted* /*sender*/, engine::ControlEvent /*event*/)
{
    GoBack();
}

void CFriendsCBLayer::backKeyPressed()
{
    GoBack();
}

void CFriendsCBLayer::SetEnableImpl(const bool enable)
{
    setKeypadEnabled(enable);
    if (auto* const back = dynamic_cast<engine::ControlButton*>(childByTag(eTAG_BACK))) {
        back->setEnabled(enable);
    }
    if (!enable) {
        RemoveTableLayer();
        // A return from the background applies this view again at once: the request dialog is the likeliest
        // moment to leave the app, and its answer must still pay.
        const auto* const menu = dynamic_cast<const CMenuScene*>(parent());
        if (menu != nullptr && menu->IsReapplyingView()) {
            return;
        }
        // On a real leave an invitation still waiting for its answer ends here: its reward and stamp would
        // otherwise reach the next invitation or a gift send, whose results carry no friend id.
        if (CSocialManager* const hub = CSingleton<CSocialManager>::m_pInstance) {
            hub->RemoveSocialDelegate(eSOCIAL_DELEGATE_KEY_FRIEND_INVITE_REQUEST);
        }
        return;
    }
    CreateTableLayer();
    CSingleton<CAnalyticsManager>::GetSingleton()->TrackView(CAnalyticsManager::eANALYTICS_VIEW_INVITE);
}

engine::ControlHandler CFriendsCBLayer::resolveControlHandler(engine::RefCounted* const target,
                                                              const std::string& name)
{
    if (target != this) {
        return {};
    }
    if (name == "_btBack") {
        return MakeControlHandler(this, &CFriendsCBLayer::_btBack);
    }
    return {};
}

void CFriendsCBLayer::nodeLoaded(engine::Node* /*node*/, engine::NodeLoader* /*loader*/)
{
    if (engine::TextLabel* const title = engine::TextLabel::fromNode(childByTag(eTAG_TITLE))) {
        title->setString(CSingleton<CTextManager>::GetSingleton()->GetText(kTitleText));
    } else {
        GameLog("friends: label %d is missing", static_cast<int>(eTAG_TITLE));
    }
    // Back and the holder are only checked here, so a faulty scene file shows in the log at load
    // time; later uses test for null themselves.
    if (childByTag(eTAG_BACK) == nullptr) {
        GameLog("friends: button %d is missing", static_cast<int>(eTAG_BACK));
    }
    if (childByTag(eTAG_LIST_HOLDER) == nullptr) {
        GameLog("friends: node %d is missing", static_cast<int>(eTAG_LIST_HOLDER));
    }
}

engine::Node* CFriendsCBLayerLoader::createNode(engine::Node* /*parent*/, engine::SceneFileReader& /*reader*/)
{
    return engine::createAutoreleased<CFriendsCBLayer>();
}
