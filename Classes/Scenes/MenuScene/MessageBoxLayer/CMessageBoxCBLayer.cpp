/*
 * Server answers drive this layer. A gift-list answer refills m_listGift and then rebuilds the
 * table and buttons through SetEnableImpl; a receive-all answer runs ReciveAllGift, which credits
 * that same list. The table is built from the list only when none exists, so a changed list shows
 * only after RemoveTableLayer. m_bReceiving and m_bResultShown lock the layer, and the handlers
 * test them as well as switching the buttons off.
 */
#include "Scenes/MenuScene/MessageBoxLayer/CMessageBoxCBLayer.h"

#include <algorithm>
#include <map>

#include "Engine/text/TextLabel.h"
#include "Engine/widgets/ControlButton.h"
#include "Framework/CGameScene.h"
#include "Framework/CSceneManager.h"
#include "Framework/CSingleton.h"
#include "Framework/CSoundManager.h"
#include "Framework/CTextManager.h"
#include "Framework/GameLog.h"
#include "Framework/UTIL.h"
#include "Scenes/MenuScene/MessageBoxLayer/CNotVersion_PopupDelegate.h"
#include "Scenes/MenuScene/Tables/CMessageTableLayer.h"
#include "Scenes/TopInfoLayer/CTopInfoCBLayer.h"
#include "Services/CAnalyticsManager.h"
#include "Services/CGiftManager.h"
#include "Services/CServerMessage.h"
#include "Services/CServerParser.h"
#include "Services/CUserDataManager.h"

namespace {

constexpr int kTextOK = 4;
constexpr int kTextWait = 26;
constexpr int kTextCaption = 28;
constexpr int kTextReceiveAll = 29;
constexpr int kTextUpdate = 69;
constexpr int kAnalyticsView = 7;
constexpr int kEffectReceived = 22;
constexpr int kZOrderTable = 100;

const char* Text(const int id)
{
    return CSingleton<CTextManager>::GetSingleton()->GetText(id);
}

CSceneManager* Scenes()
{
    return CSingleton<CSceneManager>::GetSingleton();
}

// The test relies on the known ids forming one unbroken range, from the coin gift to the last
// item.
bool IsKnownGift(const int giftId)
{
    return giftId >= CGiftManager::eGIFT_ID_COIN && giftId <= CGiftManager::eGIFT_ID_ITEM_LAST;
}

void SetTitle(engine::ControlButton* const button, const int textId)
{
    if (button != nullptr) {
        button->setTitleForState(Text(textId), engine::ControlState::Normal);
        button->needsLayout();
    }
}

}  // namespace

CMessageBoxCBLayer::~CMessageBoxCBLayer() = default;

// Gives null both for a missing node and for a node that is no button, so callers test the result.
engine::ControlButton* CMessageBoxCBLayer::Button(const int tag) const
{
    return dynamic_cast<engine::ControlButton*>(childByTag(tag));
}

// This button is a child of the panel, not of the layer, so Button() cannot find it.
engine::ControlButton* CMessageBoxCBLayer::ResultButton() const
{
    const engine::Node* const panel = childByTag(eTAG_RESULT_PANEL);
    return panel != nullptr ? dynamic_cast<engine::ControlButton*>(panel->childByTag(eRESULT_TAG_OK))
                            : nullptr;
}

void CMessageBoxCBLayer::SetButton(const int tag, const bool enabled, const bool visible) const
{
    if (engine::ControlButton* const button = Button(tag)) {
        button->setEnabled(enabled);
        button->setVisible(visible);
    }
}

void CMessageBoxCBLayer::HideResultPanel()
{
    // Cleared even when the panel is missing, since this flag alone would keep GoBack and
    // _btAllReceive locked.
    m_bResultShown = false;
    if (engine::Node* const panel = childByTag(eTAG_RESULT_PANEL)) {
        panel->setVisible(false);
    }
    if (engine::ControlButton* const ok = ResultButton()) {
        ok->setEnabled(false);
    }
}

void CMessageBoxCBLayer::SetEnableImpl(const bool enable)
{
    // While a receive waits for its answer, Back and the buttons stay off whatever enables the layer.
    const bool open = enable && !m_bReceiving;
    setKeypadEnabled(open);
    for (const int tag : {static_cast<int>(eTAG_CLOSE), static_cast<int>(eTAG_RECEIVE_ALL),
                          static_cast<int>(eTAG_CLOSE_EMPTY)}) {
        if (engine::ControlButton* const button = Button(tag)) {
            button->setEnabled(open);
        }
    }
    // Disabling drops the table but keeps m_listGift, so the next enabling can build the rows
    // again without a new answer.
    if (!enable) {
        HideResultPanel();
        RemoveTableLayer();
        return;
    }
    CreateTableLayer();
    // The list decides which buttons show. With 3 gifts and no receive running, 10 and 13 are
    // visible and enabled and 14 is hidden; with an empty list it is the other way round. During a
    // receive the same buttons show but stay disabled.
    const bool waiting = !m_listGift.empty();
    SetButton(eTAG_CLOSE, waiting && open, waiting);
    SetButton(eTAG_RECEIVE_ALL, waiting && open, waiting);
    SetButton(eTAG_CLOSE_EMPTY, !waiting && open, !waiting);
    CSingleton<CAnalyticsManager>::GetSingleton()->TrackView(kAnalyticsView);
}

void CMessageBoxCBLayer::CreateTableLayer()
{
    if (m_pMessageTableLayer != nullptr) {
        return;
    }
    // One row comes before the gifts, so 3 gifts make 4 rows and entry 0 lands in row 2. An empty
    // list still gets 2 rows.
    const unsigned int count = m_listGift.empty() ? 2u : static_cast<unsigned int>(m_listGift.size() + 1);
    CMessageTableLayer* const table = CMessageTableLayer::create();
    // Set before the view is built, so that rows filled during the build can already reach the
    // gift list.
    table->m_pOwner = this;
    table->CreateTableView(count, {14, 112}, {293, 250}, {293, 50}, engine::ScrollDirection::Vertical);
    engine::Node* const holder = childByTag(eTAG_LIST_HOLDER);
    (holder != nullptr ? holder : this)->addChild(table, kZOrderTable);
    m_pMessageTableLayer = table;
}

void CMessageBoxCBLayer::RemoveTableLayer()
{
    if (m_pMessageTableLayer == nullptr) {
        return;
    }
    // The link back is cut before the table is detached, so a table that outlives its removal
    // holds no pointer to this layer.
    m_pMessageTableLayer->m_pOwner = nullptr;
    m_pMessageTableLayer->removeFromParent(false);
    m_pMessageTableLayer = nullptr;
}

void CMessageBoxCBLayer::AddGiftInfo(const std::string& senderId, const int giftId)
{
    auto gift = std::make_unique<stGiftInfo>();
    gift->strSenderDBID = senderId;
    // An unknown gift can be neither shown nor credited: receiving waits for an update.
    if (IsKnownGift(giftId)) {
        gift->nGiftID = giftId;
    } else {
        gift->nGiftID = CGiftManager::eGIFT_ID_NONE;
        // One such gift holds back the whole list, because _btAllReceive tests this flag before it
        // asks the server for anything.
        m_bUpdateNeed = true;
    }
    m_listGift.push_back(std::move(gift));
}

void CMessageBoxCBLayer::ResetGiftList()
{
    m_listGift.clear();
}

void CMessageBoxCBLayer::ServerRecvData(const CServerMessage* const message,
                                        const CServerParser* const parser)
{
    if (message == nullptr || parser == nullptr) {
        return;
    }
    const bool error = parser->GetData(eSERVER_KEY_ERROR) != nullptr;
    switch (message->m_nType) {
        case eMESSAGE_GET_GIFT: {
            // AddGiftInfo only sets this flag, so it is cleared before the list is refilled;
            // otherwise an unknown gift from an earlier list would go on blocking.
            m_bUpdateNeed = false;
            ResetGiftList();
            // An error empties the list shown: receive-all is offered only for a list just sent.
            if (!error) {
                const std::vector<std::string> items = parser->GetDataList(eSERVER_KEY_GIFT);
                // Walked from the back, so the last item the server sent becomes the first gift in
                // the list.
                for (auto item = items.rbegin(); item != items.rend(); ++item) {
                    // The first underscore parts sender and gift: "77_12" gives sender "77" and
                    // reads the gift id from "12". Without an underscore the whole item serves as
                    // both.
                    const std::size_t cut = item->find('_');
                    if (cut == std::string::npos) {
                        AddGiftInfo(*item, CServerParser::ReadNumber(item->c_str()));
                    } else {
                        AddGiftInfo(item->substr(0, cut), CServerParser::ReadNumber(item->c_str() + cut + 1));
                    }
                }
                // Set only on success; after an error the manager keeps its earlier count although
                // the list here is empty.
                CSingleton<CGiftManager>::GetSingleton()->m_nGiftCount = static_cast<int>(items.size());
            }
            // CreateTableLayer leaves an existing table alone, so the layer is disabled first to
            // remove it and then enabled to build one with the new row count. If a receive is
            // running, the buttons stay locked through both calls.
            SetEnableImpl(false);
            SetEnableImpl(true);
            break;
        }
        case eMESSAGE_RECEIVE_ALL_GIFT:
            // An answer that no tap is waiting for is dropped before it can credit the list on
            // show.
            if (!m_bReceiving) {
                GameLog("message box: a receive-all answer while none waits");
                break;
            }
            // Cleared before the branches: SetEnableImpl, called from ReciveAllGift, and the
            // overlay test at the end both read it.
            m_bReceiving = false;
            if (error) {
                // Nothing was handed out: Back and the close buttons come back, receiving stays off.
                setKeypadEnabled(true);
                const bool waiting = !m_listGift.empty();
                SetButton(eTAG_CLOSE, waiting, waiting);
                SetButton(eTAG_CLOSE_EMPTY, !waiting, !waiting);
                break;
            }
            ReciveAllGift();
            CSingleton<CGiftManager>::GetSingleton()->m_nGiftCount = 0;
            break;
        default:
            // Another request's answer; during a receive it must not take the overlay down.
            break;
    }
    // The overlay belongs to the receive while one runs, so a gift-list or unrelated answer
    // arriving in between leaves it up.
    if (!m_bReceiving) {
        Scenes()->HideLoading();
    }
}

// Gifts are counted by id first, so each id is credited in one step and the same counts fill the
// result labels. For ids 10, 10 and 13 the counts are 2 and 1: that credits 200 coins and one
// item, labels 10 and 13 show the counts and the other labels show "-".
void CMessageBoxCBLayer::ReciveAllGift()
{
    std::map<int, int> counts;
    for (const auto& gift : m_listGift) {
        ++counts[gift->nGiftID];
    }
    CUserDataManager* const user = CSingleton<CUserDataManager>::GetSingleton();
    for (const auto& [giftId, count] : counts) {
        if (giftId == CGiftManager::eGIFT_ID_COIN) {
            // Multiplied as long long and capped at MAX_COIN before the cast, so a huge count
            // cannot overflow int.
            const long long coins = static_cast<long long>(count) * kCoinsPerGift;
            const int added =
                user->AddCoin(static_cast<int>(std::min<long long>(coins, CUserDataManager::MAX_COIN)));
            CTopInfoCBLayer* const topInfo = CTopInfoCBLayer::OfCurrentScene();
            if (topInfo != nullptr && Scenes()->m_nCurSceneID == CSceneManager::eSCENE_ID_MENU) {
                // AddCoin has already changed the balance, so the amount before it is worked out
                // by taking the added coins off again.
                topInfo->UpdateCoinLabel(user->m_nCoin - added, added);
            }
        } else if (CGiftManager::GetItemID(giftId) != CGiftManager::eGIFT_ID_NONE) {
            // Ids for which GetItemID knows no item add nothing.
            user->AddItem(CGiftManager::GetItemID(giftId), count);
        }
    }
    if (engine::Node* const panel = childByTag(eTAG_RESULT_PANEL)) {
        for (int tag = eRESULT_TAG_FIRST_COUNT; tag <= eRESULT_TAG_LAST_COUNT; ++tag) {
            engine::TextLabel* const label = engine::TextLabel::fromNode(panel->childByTag(tag));
            if (label == nullptr) {
                GameLog("message box: result label %d is missing", tag);
                continue;
            }
            // The label tags 10 to 17 equal the gift ids, so the tag itself is the key into the
            // counts.
            const auto found = counts.find(tag);
            label->setString(found != counts.end() ? UTIL::GetNumberString(found->second) : "-");
        }
    }
    user->SaveUserData();
    // The list is emptied after crediting so that it cannot be credited twice. The old table must
    // also go before SetEnableImpl, which then builds the empty one and brings up close button 14.
    ResetGiftList();
    RemoveTableLayer();
    SetEnableImpl(true);
    if (engine::Node* const panel = childByTag(eTAG_RESULT_PANEL)) {
        panel->setVisible(true);
    }
    if (engine::ControlButton* const ok = ResultButton()) {
        ok->setEnabled(true);
    }
    m_bResultShown = true;
    // SetEnableImpl(true) has just switched Back and the close button on, so this lock has to come
    // after it. Only the result button is left to react.
    setKeypadEnabled(false);
    for (const int tag : {static_cast<int>(eTAG_CLOSE), static_cast<int>(eTAG_RECEIVE_ALL),
                          static_cast<int>(eTAG_CLOSE_EMPTY)}) {
        if (engine::ControlButton* const button = Button(tag)) {
            button->setEnabled(false);
        }
    }
    CSingleton<CSoundManager>::GetSingleton()->PlayEffect(kEffectReceived);
}

void CMessageBoxCBLayer::NoticeUpdate()
{
    if (m_bUpdateNeed) {
        Scenes()->ShowPopup(CSceneManager::ePOPUP_TYPE_OK_CANCEL, Text(kTextUpdate),
                            new CNotVersion_PopupDelegate());
    }
}

void CMessageBoxCBLayer::GoBack()
{
    // Both close buttons and the Back key end up here, so this one test keeps the box open during
    // a receive and while the result shows.
    if (m_bReceiving || m_bResultShown) {
        return;
    }
    if (CGameScene* const scene = Scenes()->m_pCurScene) {
        scene->ViewBeforeLayer();
    }
}

void CMessageBoxCBLayer::_btOK(engine::RefCounted* /*sender*/, engine::ControlEvent /*event*/)
{
    GoBack();
}

void CMessageBoxCBLayer::backKeyPressed()
{
    GoBack();
}

void CMessageBoxCBLayer::_btAllReceive(engine::RefCounted* /*sender*/, engine::ControlEvent /*event*/)
{
    if (m_bReceiving || m_bResultShown) {
        return;
    }
    if (m_bUpdateNeed) {
        NoticeUpdate();
        return;
    }
    // Set before the request goes out, because ServerRecvData ignores a receive-all answer that
    // finds this flag false. It also keeps the buttons locked if the layer is enabled again
    // meanwhile.
    m_bReceiving = true;
    setKeypadEnabled(false);
    for (const int tag : {static_cast<int>(eTAG_CLOSE), static_cast<int>(eTAG_RECEIVE_ALL),
                          static_cast<int>(eTAG_CLOSE_EMPTY)}) {
        if (engine::ControlButton* const button = Button(tag)) {
            button->setEnabled(false);
        }
    }
    // ServerRecvData takes this overlay down, after an error as well as after a success.
    Scenes()->ShowLoading(kTextWait);
    CSingleton<CGiftManager>::GetSingleton()->GetAllGift();
}

void CMessageBoxCBLayer::_btReciveOK(engine::RefCounted* /*sender*/, engine::ControlEvent /*event*/)
{
    if (!m_bResultShown) {
        return;
    }
    // ReciveAllGift has emptied the list, so the buttons are set directly to the state for no
    // gifts. Going through SetEnableImpl would also count another view.
    HideResultPanel();
    SetButton(eTAG_CLOSE, false, false);
    SetButton(eTAG_RECEIVE_ALL, false, false);
    SetButton(eTAG_CLOSE_EMPTY, true, true);
    setKeypadEnabled(true);
}

// Ties the handler names in the scene file to methods. Close buttons 10 and 14 share "_btOK"; a
// foreign target or an unknown name gets an empty handler.
engine::ControlHandler CMessageBoxCBLayer::resolveControlHandler(engine::RefCounted* const target,
                                                                 const std::string& name)
{
    if (target != this) {
        return {};
    }
    if (name == "_btOK") {
        return MakeControlHandler(this, &CMessageBoxCBLayer::_btOK);
    }
    if (name == "_btAllReceive") {
        return MakeControlHandler(this, &CMessageBoxCBLayer::_btAllReceive);
    }
    if (name == "_btReciveOK") {
        return MakeControlHandler(this, &CMessageBoxCBLayer::_btReciveOK);
    }
    return {};
}

void CMessageBoxCBLayer::nodeLoaded(engine::Node* /*node*/, engine::NodeLoader* /*loader*/)
{
    // A missing node is only logged and loading goes on, since later uses of these nodes test for
    // null.
    for (const int tag : {static_cast<int>(eTAG_CLOSE), static_cast<int>(eTAG_LIST_HOLDER),
                          static_cast<int>(eTAG_CAPTION), static_cast<int>(eTAG_RECEIVE_ALL),
                          static_cast<int>(eTAG_CLOSE_EMPTY), static_cast<int>(eTAG_RESULT_PANEL)}) {
        if (childByTag(tag) == nullptr) {
            GameLog("message box: node %d is missing", tag);
        }
    }
    SetTitle(Button(eTAG_CLOSE), kTextOK);
    SetTitle(Button(eTAG_RECEIVE_ALL), kTextReceiveAll);
    if (engine::TextLabel* const caption = engine::TextLabel::fromNode(childByTag(eTAG_CAPTION))) {
        caption->setString(Text(kTextCaption));
    }
    // SetTitle would accept null, but the test here tells a panel without its button from a
    // missing panel, which the loop has already logged.
    if (engine::ControlButton* const ok = ResultButton()) {
        SetTitle(ok, kTextOK);
    } else if (childByTag(eTAG_RESULT_PANEL) != nullptr) {
        GameLog("message box: the result panel has no button %d", static_cast<int>(eRESULT_TAG_OK));
    }
    // The panel starts hidden with its button off, until ReciveAllGift shows it.
    HideResultPanel();
}

engine::Node* CMessageBoxCBLayerLoader::createNode(engine::Node* /*parent*/,
                                                   engine::SceneFileReader& /*reader*/)
{
    return engine::createAutoreleased<CMessageBoxCBLayer>();
}
