/*
 * Runs the mode choice of the menu and the two rankings behind it as one layer with two panels.
 * The scene reader binds the buttons by name through resolveControlHandler and nodeLoaded fills in
 * the texts; enabling then shows the choice with fresh scores. ChangeLayerView is the switch
 * between the panels: it keeps m_nCurrentPanel, the title, the visible panel and the ranking table
 * in step, and the ranking buttons and Back go through it. A start button writes the play mode
 * into the content manager before it asks the parent scene for the next view.
 */
#include "Scenes/MenuScene/GameSelectLayer/CGameSelectCBLayer.h"

#include "Engine/text/TextLabel.h"
#include "Engine/widgets/ControlButton.h"
#include "Framework/CGameScene.h"
#include "Framework/CSceneManager.h"
#include "Framework/CSingleton.h"
#include "Framework/CTextManager.h"
#include "Framework/GameLog.h"
#include "Framework/UTIL.h"
#include "Scenes/MenuScene/Tables/CModeRankTableLayer.h"
#include "Services/CContentManager.h"
#include "Services/CSocialManager.h"
#include "Services/CUserDataManager.h"

namespace {

// Tags are looked up among the children of one node, so numbers may repeat: 10 to 13 here belong
// to the layer, while the 10 to 17 below belong to the choice panel. Asking the wrong parent for
// 13 gives Bomb's start button instead of Back.
constexpr int kTagChoicePanel = 10;
constexpr int kTagRankPanel = 11;
constexpr int kTagTitle = 12;
constexpr int kTagBack = 13;
constexpr int kTagStartBlitz = 10;
constexpr int kTagBlitzName = 11;
constexpr int kTagBlitzBest = 12;
constexpr int kTagStartBomb = 13;
constexpr int kTagBombName = 14;
constexpr int kTagBombBest = 15;
constexpr int kTagRankButtons[] = {16, 17};

constexpr int kTextStart = 5;
constexpr int kTextNoScore = 25;
constexpr int kTextTitle = 100;
constexpr int kTextBlitz = 101;
constexpr int kTextBomb = 103;
constexpr int kViewGuestMenu = 3;
constexpr int kViewMenu = 4;
constexpr int kViewItemSet = 6;
constexpr int kZOrderTable = 100;

const char* Text(const int id)
{
    return CSingleton<CTextManager>::GetSingleton()->GetText(id);
}

bool IsGuestPlay()
{
    return CSingleton<CSocialManager>::GetSingleton()->GetSocialType() == eSOCIAL_TYPE_GUEST;
}

CGameScene* CurrentScene()
{
    return CSingleton<CSceneManager>::GetSingleton()->m_pCurScene;
}

void SetLabel(engine::Node* const node, const char* const text)
{
    if (engine::TextLabel* const label = engine::TextLabel::fromNode(node)) {
        label->setString(text);
    }
}

// A null node or one of another type fails the cast and is skipped, so callers can pass the result
// of childByTag unchecked.
void EnableButton(engine::Node* const node, const bool enable)
{
    if (auto* const button = dynamic_cast<engine::ControlButton*>(node)) {
        button->setEnabled(enable);
    }
}

void SetButtonTitle(engine::Node* const node, const char* const title)
{
    if (auto* const button = dynamic_cast<engine::ControlButton*>(node)) {
        button->setTitleForState(title, engine::ControlState::Normal);
        // Asks for a new layout after the title has changed.
        button->needsLayout();
    } else {
        GameLog("mode select: a start button is missing");
    }
}

}  // namespace

engine::Node* CGameSelectCBLayer::ChoicePanel() const
{
    return childByTag(kTagChoicePanel);
}

engine::Node* CGameSelectCBLayer::RankPanel() const
{
    return childByTag(kTagRankPanel);
}

void CGameSelectCBLayer::SetTitle(const int textId) const
{
    SetLabel(childByTag(kTagTitle), Text(textId));
}

// Scores are read again on every enable, so a result earned since the last visit shows up here.
void CGameSelectCBLayer::SetEnableImpl(const bool enable)
{
    setKeypadEnabled(enable);
    EnableButton(childByTag(kTagBack), enable);
    if (engine::Node* const panel = ChoicePanel()) {
        for (const int tag : {kTagStartBlitz, kTagStartBomb, kTagRankButtons[0], kTagRankButtons[1]}) {
            EnableButton(panel->childByTag(tag), enable);
        }
    }
    // Disabling drops the table but leaves m_nCurrentPanel as it was. After leaving from a
    // ranking, the next enable therefore sees a different panel and ChangeLayerView really
    // switches back to the choice.
    if (!enable) {
        RemoveTableLayer();
        return;
    }
    ChangeLayerView(ePANEL_CHOICE);
    const CUserDataManager* const user = CSingleton<CUserDataManager>::GetSingleton();
    SetScore(kTagBlitzBest, user->m_MyInfo.nItemWeekBestScore);
    SetScore(kTagBombBest, user->m_MyInfo.nBombWeekBestScore);
}

void CGameSelectCBLayer::SetScore(const int labelTag, const int score)
{
    engine::Node* const panel = ChoicePanel();
    if (panel == nullptr) {
        return;
    }
    // Zero counts as a score and is formatted as a number; a negative value such as -1 gives the
    // text for no score.
    SetLabel(panel->childByTag(labelTag), score < 0 ? Text(kTextNoScore) : UTIL::GetNumberStringByComma(score));
}

// Clears the borrowed pointer together with the removal, so a second call does nothing.
// GetTableLayer gives null from then on.
void CGameSelectCBLayer::RemoveTableLayer()
{
    if (m_pTableLayer != nullptr) {
        m_pTableLayer->removeFromParent(false);
        m_pTableLayer = nullptr;
    }
}

// Overwrites m_pTableLayer without looking at the old one, so RemoveTableLayer has to run first,
// as ChangeLayerView does.
void CGameSelectCBLayer::CreateTableLayer(const int panel)
{
    CModeRankTableLayer* const table = CModeRankTableLayer::create();
    CUserDataManager* const user = CSingleton<CUserDataManager>::GetSingleton();
    if (panel == ePANEL_BLITZ_RANK) {
        user->UpdateRank(CUserDataManager::eRANK_SORT_ITEM);
        table->m_nScoreColumn = CModeRankTableLayer::eSCORE_COLUMN_BLITZ;
    } else if (panel == ePANEL_BOMB_RANK) {
        user->UpdateRank(CUserDataManager::eRANK_SORT_BOMB);
        table->m_nScoreColumn = CModeRankTableLayer::eSCORE_COLUMN_BOMB;
    }
    // The row count is taken from m_listRank here, so UpdateRank for the wanted mode must come
    // before it.
    table->CreateTableView(static_cast<unsigned int>(user->m_listRank.size()), {14, 112}, {293, 250}, {293, 50},
                           engine::ScrollDirection::Vertical);
    engine::Node* const holder = RankPanel();
    if (holder == nullptr) {
        GameLog("mode select: the ranking panel is missing");
        // m_pTableLayer is left null, because it may point only at a table that hangs in the
        // ranking panel.
        return;
    }
    holder->addChild(table, kZOrderTable);
    m_pTableLayer = table;
}

void CGameSelectCBLayer::ChangeLayerView(const int panel)
{
    // Asking for the current panel keeps its table and scroll state. The first enable also ends
    // here, since m_nCurrentPanel starts as the choice; the title of that first view comes from
    // nodeLoaded.
    if (panel == m_nCurrentPanel) {
        return;
    }
    m_nCurrentPanel = panel;
    engine::Node* const choice = ChoicePanel();
    engine::Node* const rank = RankPanel();
    // Both panels are hidden first, so the cases below need to show just their own. Either may be
    // null when the scene file lacks it.
    for (engine::Node* const node : {choice, rank}) {
        if (node != nullptr) {
            node->setVisible(false);
        }
    }
    // The old table goes before a new one is made, which also covers a direct change from one
    // ranking to the other.
    RemoveTableLayer();
    switch (panel) {
        case ePANEL_BLITZ_RANK:
        case ePANEL_BOMB_RANK:
            SetTitle(panel == ePANEL_BLITZ_RANK ? kTextBlitz : kTextBomb);
            if (rank != nullptr) {
                rank->setVisible(true);
            }
            CreateTableLayer(panel);
            break;
        case ePANEL_CHOICE:
            SetTitle(kTextTitle);
            if (choice != nullptr) {
                choice->setVisible(true);
            }
            break;
        default:
            break;
    }
}

void CGameSelectCBLayer::_btStartGame(engine::RefCounted* const sender, engine::ControlEvent /*event*/)
{
    CContentManager* const content = CSingleton<CContentManager>::GetSingleton();
    const auto* const button = dynamic_cast<const engine::Node*>(sender);
    // Tag 0 matches neither start button, so for a sender that is no node the stored mode stays as
    // it was and the check below decides on it.
    const int tag = button != nullptr ? button->tag() : 0;
    if (tag == kTagStartBlitz) {
        content->m_nPlayMode = CContentManager::ePLAY_MODE_BLITZ;
    } else if (tag == kTagStartBomb) {
        content->m_nPlayMode = CContentManager::ePLAY_MODE_BOMB;
    }
    // The item set-up and the play scene need a mode; without one there is nowhere to go.
    if (content->m_nPlayMode != CContentManager::ePLAY_MODE_BLITZ &&
        content->m_nPlayMode != CContentManager::ePLAY_MODE_BOMB) {
        GameLog("mode select: no play mode set, staying");
        return;
    }
    if (CGameScene* const scene = dynamic_cast<CGameScene*>(parent())) {
        scene->ViewLayer(kViewItemSet, true);
    }
}

void CGameSelectCBLayer::_btItemRank(engine::RefCounted* /*sender*/, engine::ControlEvent /*event*/)
{
    // Guests get no ranking: the touch is ignored and the choice stays.
    if (!IsGuestPlay()) {
        ChangeLayerView(ePANEL_BLITZ_RANK);
    }
}

void CGameSelectCBLayer::_btBombRank(engine::RefCounted* /*sender*/, engine::ControlEvent /*event*/)
{
    if (!IsGuestPlay()) {
        ChangeLayerView(ePANEL_BOMB_RANK);
    }
}

void CGameSelectCBLayer::backKeyPressed()
{
    // The null sender is fine because _btBack does not look at it; the hardware key and the button
    // thus behave the same.
    _btBack(nullptr, engine::ControlEvent::TouchUpInside);
}

// Goes back one step at a time: a ranking returns to the choice, and the choice leaves for the
// guest menu or the full menu, depending on the login.
void CGameSelectCBLayer::_btBack(engine::RefCounted* /*sender*/, engine::ControlEvent /*event*/)
{
    if (m_nCurrentPanel == ePANEL_CHOICE) {
        if (CGameScene* const scene = CurrentScene()) {
            scene->ViewLayer(IsGuestPlay() ? kViewGuestMenu : kViewMenu, true);
        }
    } else if (m_nCurrentPanel == ePANEL_BLITZ_RANK || m_nCurrentPanel == ePANEL_BOMB_RANK) {
        ChangeLayerView(ePANEL_CHOICE);
    }
}

// The names must match those in the scene file exactly. A foreign target or an unknown name gets
// an empty handler.
engine::ControlHandler CGameSelectCBLayer::resolveControlHandler(engine::RefCounted* const target,
                                                                 const std::string& name)
{
    if (target != this) {
        return {};
    }
    if (name == "_btStartGame") {
        return MakeControlHandler(this, &CGameSelectCBLayer::_btStartGame);
    }
    if (name == "_btItemRank") {
        return MakeControlHandler(this, &CGameSelectCBLayer::_btItemRank);
    }
    if (name == "_btBombRank") {
        return MakeControlHandler(this, &CGameSelectCBLayer::_btBombRank);
    }
    if (name == "_btBack") {
        return MakeControlHandler(this, &CGameSelectCBLayer::_btBack);
    }
    return {};
}

void CGameSelectCBLayer::nodeLoaded(engine::Node* /*node*/, engine::NodeLoader* /*loader*/)
{
    // Needed although ChangeLayerView sets titles too, because that returns early on the first
    // enable.
    SetTitle(kTextTitle);
    engine::Node* const panel = ChoicePanel();
    if (panel == nullptr || RankPanel() == nullptr) {
        GameLog("mode select: a panel is missing");
    }
    // Without the choice panel there is nothing left to label. A missing ranking panel is merely
    // logged above, and the choice still gets its texts.
    if (panel == nullptr) {
        return;
    }
    SetButtonTitle(panel->childByTag(kTagStartBlitz), Text(kTextStart));
    SetLabel(panel->childByTag(kTagBlitzName), Text(kTextBlitz));
    SetButtonTitle(panel->childByTag(kTagStartBomb), Text(kTextStart));
    SetLabel(panel->childByTag(kTagBombName), Text(kTextBomb));
}

engine::Node* CGameSelectCBLayerLoader::createNode(engine::Node* /*parent*/, engine::SceneFileReader& /*reader*/)
{
    return engine::createAutoreleased<CGameSelectCBLayer>();
}
