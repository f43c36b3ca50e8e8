/*
 * Runs the guest's menu: enabling the layer switches its controls on and builds a two-row rank
 * table under node 10, and disabling switches them off and removes the table. A return from the
 * background only sets a flag, and the scheduled Update then swaps the table for a new one. The
 * buttons' handlers are found by name when the scene file loads; start asks the parent scene for
 * another view, while the leaderboard and Back go to shared menu helpers.
 */
#include "Scenes/MenuScene/GuestMenuLayer/CGuestMenuCBLayer.h"

#include "Engine/widgets/ControlButton.h"
#include "Framework/CConfigManager.h"
#include "Framework/CGameScene.h"
#include "Framework/CSingleton.h"
#include "Framework/CSoundManager.h"
#include "Framework/GameLog.h"
#include "Scenes/MenuScene/MenuLayer/MenuLayerParts.h"
#include "Scenes/MenuScene/Tables/CRankTableLayer.h"
#include "Services/CAnalyticsManager.h"
#include "Services/CGameCenterManager.h"

namespace {

constexpr int kTagTableHolder = 10;
constexpr int kTagStart = 11;
constexpr int kTagGameCenter = 12;
constexpr unsigned int kGuestRows = 2;

}  // namespace

CGuestMenuCBLayer::~CGuestMenuCBLayer()
{
    ReleaseMemberNode(m_pStartCtrlBt);
}

void CGuestMenuCBLayer::onEnterImpl()
{
    CSingleton<CSoundManager>::GetSingleton()->PlayBackgroundMusic(2);
}

// The table lives only between an enable and the next disable. The view is tracked and the game
// center started on the enabling path alone, so a disable returns before both.
void CGuestMenuCBLayer::SetEnableImpl(const bool enable)
{
    setKeypadEnabled(enable);
    if (m_pStartCtrlBt != nullptr) {
        m_pStartCtrlBt->setEnabled(enable);
    }
    for (const int tag : {kTagStart, kTagGameCenter}) {
        menu_parts::EnableButton(childByTag(tag), enable);
    }
    if (!enable) {
        RemoveTableLayer();
        return;
    }
    CreateTableLayer();
    CSingleton<CAnalyticsManager>::GetSingleton()->TrackView(11);
    if (CSingleton<CConfigManager>::GetSingleton()->GetValue(menu_parts::kLeaderboardSetting) != 0) {
        CSingleton<CGameCenterManager>::GetSingleton()->Start();
    }
}

void CGuestMenuCBLayer::SetBackground(const bool background)
{
    // Going to the background changes nothing; coming back asks for a rebuild. As this is a flag,
    // two returns before the next Update still cause one rebuild.
    if (!background) {
        m_bRebuildTable = true;
    }
}

void CGuestMenuCBLayer::Update(const float /*dt*/)
{
    if (m_bRebuildTable) {
        RemoveTableLayer();
        // Removal has to come first, because CreateTableLayer does nothing while a table exists.
        CreateTableLayer();
        m_bRebuildTable = false;
    }
}

void CGuestMenuCBLayer::CreateTableLayer()
{
    if (m_pTableLayer == nullptr) {
        m_pTableLayer = menu_parts::CreateRankTable(childByTag(kTagTableHolder), kGuestRows);
    }
}

void CGuestMenuCBLayer::RemoveTableLayer()
{
    if (m_pTableLayer != nullptr) {
        m_pTableLayer->removeFromParent(false);
        // The pointer is borrowed, so it must be cleared once the node is detached; otherwise the
        // next enable would keep it and show no table.
        m_pTableLayer = nullptr;
    }
}

void CGuestMenuCBLayer::backKeyPressed()
{
    menu_parts::AskToQuit();
}

void CGuestMenuCBLayer::_btGotoItemSetScene(engine::RefCounted* /*sender*/, engine::ControlEvent /*event*/)
{
    // Despite its name, the handler opens the mode select view. A parent that is not a game scene
    // makes the touch do nothing.
    if (auto* const scene = dynamic_cast<CGameScene*>(parent())) {
        scene->ViewLayer(menu_parts::kViewGameSelect, true);
    }
}

void CGuestMenuCBLayer::_btGameCenter(engine::RefCounted* /*sender*/, engine::ControlEvent /*event*/)
{
    menu_parts::OpenLeaderboard();
}

std::span<const char* const> CGuestMenuCBLayer::BoundMemberNames() const
{
    static constexpr const char* kNames[] = {"m_pStartCtrlBt"};
    return kNames;
}

bool CGuestMenuCBLayer::bindMember(engine::RefCounted* const target, const std::string& name, engine::Node* const node)
{
    if (target == this && name == "m_pStartCtrlBt") {
        return BindMemberNode(m_pStartCtrlBt, node);
    }
    return false;
}

engine::ControlHandler CGuestMenuCBLayer::resolveControlHandler(engine::RefCounted* const target,
                                                                const std::string& name)
{
    if (target != this) {
        return {};
    }
    if (name == "_btGotoItemSetScene") {
        return MakeControlHandler(this, &CGuestMenuCBLayer::_btGotoItemSetScene);
    }
    if (name == "_btGameCenter") {
        return MakeControlHandler(this, &CGuestMenuCBLayer::_btGameCenter);
    }
    return {};
}

void CGuestMenuCBLayer::nodeLoaded(engine::Node* /*node*/, engine::NodeLoader* /*loader*/)
{
    schedule("Update", [this](const float dt) { Update(dt); });
    menu_parts::SetStartTitle(childByTag(kTagStart));
    menu_parts::HideButton(childByTag(kTagGameCenter));
    // A missing holder is only logged here; the tag is looked up again at each table creation.
    if (childByTag(kTagTableHolder) == nullptr) {
        GameLog("guest menu: the table holder %d is missing", kTagTableHolder);
    }
}

engine::Node* CGuestMenuCBLayerLoader::createNode(engine::Node* /*parent*/, engine::SceneFileReader& /*reader*/)
{
    return engine::createAutoreleased<CGuestMenuCBLayer>();
}
