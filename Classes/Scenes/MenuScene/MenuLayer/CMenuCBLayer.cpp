/*
 * Drives the main menu: the countdown to the end of the tournament, the rank table, and the
 * buttons for game select, refresh and leaderboard. An enabling opens the result view when the
 * tournament has ended; otherwise it starts the countdown, sorts the ranks and builds the table,
 * which a disabling removes again. Update takes the time off in steps of at least a second and
 * asks the server when none is left. New scores reach the screen through ServerRecvData, which
 * switches the layer off and on to have the table rebuilt.
 */
#include "Scenes/MenuScene/MenuLayer/CMenuCBLayer.h"

#include <cstdio>

#include "Engine/text/SystemFontLabel.h"
#include "Engine/text/TextLabel.h"
#include "Engine/widgets/ControlButton.h"
#include "Framework/CConfigManager.h"
#include "Framework/CGameScene.h"
#include "Framework/CSceneManager.h"
#include "Framework/CSingleton.h"
#include "Framework/CSoundManager.h"
#include "Framework/CTextManager.h"
#include "Framework/GameClock.h"
#include "Framework/GameLog.h"
#include "Scenes/MenuScene/MenuLayer/CMenuExit_PopupDelegate.h"
#include "Scenes/MenuScene/MenuLayer/MenuLayerParts.h"
#include "Scenes/MenuScene/Tables/CRankTableLayer.h"
#include "Services/CAnalyticsManager.h"
#include "Services/CGameCenterManager.h"
#include "Services/CServerManager.h"
#include "Services/CServerMessage.h"
#include "Services/CServerParser.h"
#include "Services/CTourManager.h"
#include "Services/CUserDataManager.h"

namespace {

// The node tags have to agree with the scene file. nodeLoaded logs a missing caption or table
// holder.
constexpr int kTagTableHolder = 10;
constexpr int kTagStart = 11;
constexpr int kTagRefresh = 12;
constexpr int kTagCaption = 13;
constexpr int kTagGameCenter = 14;
constexpr int kTextCaption = 3;
constexpr int kTextTourTime = 63;
constexpr int kViewTourEnd = 14;
constexpr int kSoundGiftSent = 21;
// The time label counts in whole minutes, so a new text once a minute is enough.
constexpr float kLabelRefreshSeconds = 60.0f;

const char* Text(const int id)
{
    return CSingleton<CTextManager>::GetSingleton()->GetText(id);
}

CGameScene* SceneOf(const engine::Node* const layer)
{
    return dynamic_cast<CGameScene*>(layer->parent());
}

}  // namespace

CMenuCBLayer::~CMenuCBLayer()
{
    ReleaseMemberNode(m_pStartCtrlBt);
    ReleaseMemberNode(m_pTournamentTimeLabel);
    ReleaseMemberNode(m_pTournamentTitleLabel);
}

void CMenuCBLayer::onEnterImpl()
{
    CSingleton<CSoundManager>::GetSingleton()->PlayBackgroundMusic(2);
}

void CMenuCBLayer::SetEnableImpl(const bool enable)
{
    // The Back key follows the layer, so that a disabled menu does not ask to quit while another
    // view is in front.
    setKeypadEnabled(enable);
    if (m_pStartCtrlBt != nullptr) {
        m_pStartCtrlBt->setEnabled(enable);
    }
    for (const int tag : {kTagStart, kTagRefresh, kTagGameCenter}) {
        menu_parts::EnableButton(childByTag(tag), enable);
    }
    if (!enable) {
        // Without this Update would keep counting and could send a tournament check while the menu
        // is off. The table goes too and is built afresh by the next enabling.
        m_bCounting = false;
        RemoveTableLayer();
        return;
    }
    CTourManager* const tour = CSingleton<CTourManager>::GetSingleton();
    if (tour->m_bTourEnd) {
        if (CGameScene* const scene = CSingleton<CSceneManager>::GetSingleton()->m_pCurScene) {
            scene->ViewLayer(kViewTourEnd, true);
        }
    } else {
        // Set before the time is looked at, because CheckTournament below clears it again when no
        // time is left.
        m_bCounting = true;
        const long long left = tour->GetLeftTourTime();
        m_fTourLeftTime = static_cast<float>(left);
        if (left <= 0) {
            CheckTournament();
        } else {
            // The time left is 64 bits wide and SetTourTime takes an int: anything above
            // 2,147,483,647 is held at that value instead of turning into a wrong or negative
            // number.
            SetTourTime(static_cast<int>(left > 0x7fffffff ? 0x7fffffff : left));
        }
        // Sorted before the table is created, since CreateTableLayer takes its count from the rank
        // list.
        CSingleton<CUserDataManager>::GetSingleton()->UpdateRank(CUserDataManager::eRANK_SORT_TOTAL);
        CreateTableLayer();
        CSingleton<CAnalyticsManager>::GetSingleton()->TrackView(1);
    }
    if (CSingleton<CConfigManager>::GetSingleton()->GetValue(menu_parts::kLeaderboardSetting) != 0) {
        CSingleton<CGameCenterManager>::GetSingleton()->Start();
    }
}

void CMenuCBLayer::CheckTournament()
{
    // Stops the countdown until an enabling starts it again. Otherwise Update would find no time
    // left at every step and send a new check about once a second.
    m_bCounting = false;
    if (CGameScene* const scene = SceneOf(this)) {
        scene->ShowLoading(menu_parts::kTextWait);
    }
    CSingleton<CServerManager>::GetSingleton()->SendMessage(new CServerMessage(eMESSAGE_CHECK_TOUR));
}

// Splits the seconds by whole days, hours and minutes and drops the rest. 90,061 gives 1 day, then
// 3,661 / 3,600 = 1 hour, then 61 / 60 = 1 minute. Zero and negative values match no branch and
// show three zeros.
void CMenuCBLayer::SetTourTime(const int seconds)
{
    int days = 0;
    int hours = 0;
    int minutes = 0;
    if (seconds >= 86400) {
        days = seconds / 86400;
        hours = seconds % 86400 / 3600;
        minutes = seconds % 3600 / 60;
    } else if (seconds >= 3600) {
        hours = seconds / 3600;
        minutes = seconds % 3600 / 60;
    } else if (seconds >= 60) {
        minutes = seconds / 60;
    } else if (seconds > 0) {
        // The last 1 to 59 seconds read as one minute, so the label does not show zero while time
        // is left.
        minutes = 1;
    }
    m_strTourTime = menu_parts::FormatThreeInts(Text(kTextTourTime), days, hours, minutes);
    if (m_pTournamentTimeLabel != nullptr) {
        m_pTournamentTimeLabel->setString(m_strTourTime);
    }
}

// Only a call with false asks for a new table, and the work is left to the next Update instead of
// being done inside this call.
void CMenuCBLayer::SetBackground(const bool background)
{
    if (!background) {
        m_bRebuildTable = true;
    }
}

void CMenuCBLayer::Update(const float dt)
{
    if (m_bRebuildTable) {
        // The removal must come first: CreateTableLayer does nothing while a table exists.
        RemoveTableLayer();
        CreateTableLayer();
        m_bRebuildTable = false;
    }
    if (!m_bCounting) {
        return;
    }
    m_fSecondTime += dt;
    m_fLabelTime += dt;
    // Frame times are gathered until a second is full, and then the whole sum is taken off, not
    // just 1. With frames of 0.4 s the third one reaches 1.2 s and 1.2 is subtracted, so long
    // frames do not slow the countdown.
    if (m_fSecondTime < 1.0f) {
        return;
    }
    m_fTourLeftTime -= m_fSecondTime;
    if (m_fTourLeftTime <= 0.0f) {
        CheckTournament();
    }
    // Tested only on these steps, so the label changes on the first step at or after 60 seconds. A
    // time at or below zero gives the all-zero text.
    if (m_fLabelTime >= kLabelRefreshSeconds) {
        SetTourTime(static_cast<int>(m_fTourLeftTime));
        m_fLabelTime = 0.0f;
    }
    m_fSecondTime = 0.0f;
}

void CMenuCBLayer::CreateTableLayer()
{
    if (m_pTableLayer != nullptr) {
        return;
    }
    // One more than the number of ranked entries: 5 entries give 6, and an empty list still gives
    // 1.
    const auto count = static_cast<unsigned int>(CSingleton<CUserDataManager>::GetSingleton()->m_listRank.size() + 1);
    m_pTableLayer = menu_parts::CreateRankTable(childByTag(kTagTableHolder), count);
}

void CMenuCBLayer::RemoveTableLayer()
{
    if (m_pTableLayer != nullptr) {
        m_pTableLayer->removeFromParent(false);
        // Cleared together with the removal: the parent may have held the last reference, and
        // CreateTableLayer takes a pointer that is not null for a table still in place.
        m_pTableLayer = nullptr;
    }
}

void CMenuCBLayer::ServerRecvData(const CServerMessage* const message, const CServerParser* const parser)
{
    if (message == nullptr) {
        return;
    }
    CGameScene* const scene = SceneOf(this);
    // A null parser does not count as an error, so such a message still goes on to the checks
    // below.
    if (parser != nullptr && parser->IsErrorReply()) {
        if (scene != nullptr) {
            scene->HideLoading();
        }
        return;
    }
    if (message->m_nType == eMESSAGE_FRIEND_ITEM_BEST_SCORE && message->m_nState == CServerMessage::STATE_LAST_CHUNK) {
        // Off and on again on purpose: the first call drops the old table, and the second sorts
        // the new scores and builds a table of the right length. An enabling alone would keep the
        // old table.
        SetEnableImpl(false);
        SetEnableImpl(true);
        if (scene != nullptr) {
            scene->HideLoading();
        }
        return;
    }
    if (message->m_nType == eMESSAGE_POST_GIFT) {
        if (scene != nullptr) {
            scene->HideLoading();
            scene->ViewLayerRefresh();
        }
        // The gift shop sends its gifts without a friend's name: no friend entry for an empty id.
        const auto* const gift = dynamic_cast<const CServerGift_Message*>(message);
        if (gift != nullptr && !gift->m_strText.empty()) {
            CSingleton<CUserDataManager>::GetSingleton()->SetFirendRequestCheckTime(gift->m_strText, GetIntervalSecond());
        }
        CSingleton<CAnalyticsManager>::GetSingleton()->TrackEvent(6, 1, 0, 0);
        CSingleton<CSoundManager>::GetSingleton()->PlayEffect(kSoundGiftSent);
    }
}

void CMenuCBLayer::backKeyPressed()
{
    menu_parts::AskToQuit();
}

// Leads to the game select view; the item set-up is not opened from here.
void CMenuCBLayer::_btGotoItemSetScene(engine::RefCounted* /*sender*/, engine::ControlEvent /*event*/)
{
    if (CGameScene* const scene = SceneOf(this)) {
        scene->ViewLayer(menu_parts::kViewGameSelect, true);
    }
}

void CMenuCBLayer::_btRefresh(engine::RefCounted* /*sender*/, engine::ControlEvent /*event*/)
{
    // Once the flag is set, a press ends here before the overlay goes up or anything is sent.
    if (m_bRefreshUsed) {
        return;
    }
    m_bRefreshUsed = true;
    if (CGameScene* const scene = SceneOf(this)) {
        scene->ShowLoading(menu_parts::kTextWait);
    }
    CServerManager* const server = CSingleton<CServerManager>::GetSingleton();
    // The friends' item scores are asked for last, and ServerRecvData rebuilds the menu and hides
    // the overlay at their last chunk. Moved forward, they could have the table rebuilt before the
    // other scores are asked for.
    for (const int kind : {eMESSAGE_ITEM_BEST_SCORE, eMESSAGE_FRIEND_BOMB_BEST_SCORE_AUTO, eMESSAGE_FRIEND_ITEM_BEST_SCORE_AUTO}) {
        server->SendMessage(new CServerMessage(kind));
    }
}

void CMenuCBLayer::_btGameCenter(engine::RefCounted* /*sender*/, engine::ControlEvent /*event*/)
{
    menu_parts::OpenLeaderboard();
}

std::span<const char* const> CMenuCBLayer::BoundMemberNames() const
{
    // These names and the branches of bindMember have to be kept in step.
    static constexpr const char* kNames[] = {
        "m_pTournamentTitleLabel", "m_pTournamentTimeLabel", "m_pStartCtrlBt"
    };
    return kNames;
}

bool CMenuCBLayer::bindMember(engine::RefCounted* const target, const std::string& name, engine::Node* const node)
{
    if (target != this) {
        return false;
    }
    if (name == "m_pStartCtrlBt") {
        return BindMemberNode(m_pStartCtrlBt, node);
    }
    if (name == "m_pTournamentTimeLabel") {
        return BindMemberNode(m_pTournamentTimeLabel, node);
    }
    if (name == "m_pTournamentTitleLabel") {
        return BindMemberNode(m_pTournamentTitleLabel, node);
    }
    return false;
}

engine::ControlHandler CMenuCBLayer::resolveControlHandler(engine::RefCounted* const target, const std::string& name)
{
    if (target != this) {
        return {};
    }
    if (name == "_btGotoItemSetScene") {
        return MakeControlHandler(this, &CMenuCBLayer::_btGotoItemSetScene);
    }
    if (name == "_btRefresh") {
        return MakeControlHandler(this, &CMenuCBLayer::_btRefresh);
    }
    if (name == "_btGameCenter") {
        return MakeControlHandler(this, &CMenuCBLayer::_btGameCenter);
    }
    return {};
}

void CMenuCBLayer::nodeLoaded(engine::Node* /*node*/, engine::NodeLoader* /*loader*/)
{
    schedule("Update", [this](const float dt) { Update(dt); });
    menu_parts::SetStartTitle(childByTag(kTagStart));
    menu_parts::HideButton(childByTag(kTagGameCenter));
    if (engine::TextLabel* const caption = engine::TextLabel::fromNode(childByTag(kTagCaption))) {
        caption->setString(Text(kTextCaption));
    } else {
        GameLog("main menu: label %d is missing", kTagCaption);
    }
    if (childByTag(kTagTableHolder) == nullptr) {
        GameLog("main menu: the table holder %d is missing", kTagTableHolder);
    }
    // Gives the time label a proper text with three zeros until the first enabling sets the real
    // time.
    SetTourTime(0);
}

engine::Node* CMenuCBLayerLoader::createNode(engine::Node* /*parent*/, engine::SceneFileReader& /*reader*/)
{
    return engine::createAutoreleased<CMenuCBLayer>();
}
