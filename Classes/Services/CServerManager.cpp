#include "Services/CServerManager.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "Engine/net/HttpClient.h"
#include "Engine/net/HttpRequest.h"
#include "Engine/net/HttpResponse.h"
#include "Engine/runtime/Scheduler.h"
#include "Framework/CGameScene.h"
#include "Framework/CSceneManager.h"
#include "Framework/CSingleton.h"
#include "Framework/GameLog.h"
#include "Services/CBaseServerRecvData.h"
#include "Services/CFriendBombBestScoreServerRecvData.h"
#include "Services/CFriendBombPreBestScoreServerRecvData.h"
#include "Services/CFriendDBIDServerRecvData.h"
#include "Services/CFriendItemBestScoreServerRecvData.h"
#include "Services/CFriendItemPreBestScoreServerRecvData.h"
#include "Services/CLoginServerRecvData.h"
#include "Services/CServerMessage.h"
#include "Services/CServerParser.h"
#include "Services/CServiceSettings.h"
#include "Services/CSocialManager.h"
#include "Services/CUserDataManager.h"

namespace {

// A std::string: assigning the bare literal to a string trips a false -Wrestrict warning of GCC 12.
const std::string kNoServerId = "0";

// The kind of the chunks an automatic friend query expands into.
constexpr int kAutoToChunkKind = eMESSAGE_FRIEND_DBID_AUTO - eMESSAGE_FRIEND_DBID;

}  // namespace

// ---- Pump and answer target ----------------------------------------------------------------------------

CServerUpdate::CServerUpdate(CServerManager& owner) : m_owner(owner)
{
    engine::Scheduler::shared().schedule(this, "Update", [this](const float dt) { Update(dt); });
}

CServerUpdate::~CServerUpdate()
{
    engine::Scheduler::shared().unscheduleAll(this);
}

void CServerUpdate::Update(const float dt)
{
    m_owner.Update(dt);
}

void CRecvData::Recv(engine::Node* /*node*/, void* const response)
{
    if (m_pOwner == nullptr) {
        return;
    }
    const auto* const answer = static_cast<const engine::HttpResponse*>(response);
    m_pOwner->RecvData(answer != nullptr && answer->succeeded ? answer->body : CServerManager::ERROR);
}

// ---- Manager -------------------------------------------------------------------------------------------

CServerManager::CServerManager()
    : m_pRecvData(new CRecvData(this)),
      m_pParser(std::make_unique<CServerParser>()),
      m_pUpdate(new CServerUpdate(*this))
{
    m_mapRecvData[eMESSAGE_LOGIN] = std::make_unique<CLoginServerRecvData>();
    m_mapRecvData[eMESSAGE_FRIEND_DBID] = std::make_unique<CFriendDBIDServerRecvData>();
    m_mapRecvData[eMESSAGE_FRIEND_ITEM_BEST_SCORE] = std::make_unique<CFriendItemBestScoreServerRecvData>();
    m_mapRecvData[eMESSAGE_FRIEND_PRE_ITEM_BEST_SCORE] =
        std::make_unique<CFriendItemPreBestScoreServerRecvData>();
    m_mapRecvData[eMESSAGE_FRIEND_BOMB_BEST_SCORE] = std::make_unique<CFriendBombBestScoreServerRecvData>();
    m_mapRecvData[eMESSAGE_FRIEND_PRE_BOMB_BEST_SCORE] =
        std::make_unique<CFriendBombPreBestScoreServerRecvData>();
}

CServerManager::~CServerManager()
{
    m_pUpdate->release();
    // A request still on its way keeps the target alive; its answer must not reach a manager that is gone.
    m_pRecvData->DetachOwner();
    m_pRecvData->release();
}

void CServerManager::SendMessage(CServerMessage* const message)
{
    if (message == nullptr) {
        return;
    }
    std::unique_ptr<CServerMessage> owned(message);
    if (CSingleton<CSocialManager>::GetSingleton()->GetSocialType() == eSOCIAL_TYPE_GUEST) {
        return;
    }
    m_listSendMessage.push_back(std::move(owned));
}

void CServerManager::RemoveAllSendMessage()
{
    m_listSendMessage.clear();
}

void CServerManager::Update(float /*dt*/)
{
    if (m_pSendMessage != nullptr || m_listSendMessage.empty()) {
        return;
    }
    CServerMessage* const message = m_listSendMessage.front().release();
    m_listSendMessage.pop_front();
    SendActionMessage(message);
}

void CServerManager::SendActionMessage(CServerMessage* const message)
{
    if (message == nullptr) {
        return;
    }
    if (m_pSendMessage != nullptr) {
        // One request at a time: the newcomer waits at the front.
        m_listSendMessage.emplace_front(message);
        return;
    }
    m_pSendMessage.reset(message);
    const int kind = message->m_nType;

    if (CServerMessage::IsAutoFriendQuery(kind)) {
        // The ids are collected now, so a query queued behind others sees what their replies stored.
        CUserDataManager* const user = CSingleton<CUserDataManager>::GetSingleton();
        const int count = static_cast<int>(user->m_mapPlayFriend.size());
        std::vector<std::string> ids;
        ids.reserve(static_cast<std::size_t>(count));
        for (int index = 0; index < count; ++index) {
            const CUserDataManager::stUserInfo* const info = user->GetPlayFriendInfoAtIndex(index);
            if (info == nullptr) {
                continue;
            }
            const bool known = info->strDBID != kNoServerId;
            const std::string& id = kind == eMESSAGE_FRIEND_DBID_AUTO ? info->strFBID : info->strDBID;
            if ((kind == eMESSAGE_FRIEND_DBID_AUTO) != known && id.find('&') != std::string::npos) {
                // It cannot go on the wire; sending it would fail the whole chunk at every log-in.
                GameLog("friend %s left out of the server query: its id holds '&'", id.c_str());
                continue;
            }
            if (kind == eMESSAGE_FRIEND_DBID_AUTO && !known) {
                ids.push_back(info->strFBID);
            } else if (kind != eMESSAGE_FRIEND_DBID_AUTO && known) {
                ids.push_back(info->strDBID);
            }
        }
        m_pSendMessage.reset();
        SendFriendInfo(ids, kind - kAutoToChunkKind, FRIEND_CHUNK_SIZE);
        return;
    }

    const char* const command = CServerMessage::GetCommand(kind);
    if (command == nullptr) {
        GameLog("server message of unknown kind %d dropped", kind);
        m_pSendMessage.reset();
        return;
    }

    // The own values of kinds 7, 8 and 12 are read now, not when the message was queued.
    const CUserDataManager::stUserInfo& own = CSingleton<CUserDataManager>::GetSingleton()->m_MyInfo;
    if (!m_pParser->BuildRequest(*message, own)) {
        // Nothing may leave; the sender hears of it as of a failed transport.
        GameLog("server request \"%s\" refused; answered with \"%s\"", command, ERROR.c_str());
        RecvData(ERROR);
        return;
    }
    const std::string& body = m_pParser->GetRequest();
    if (body.empty()) {
        // A friend chunk without ids: there is nothing to ask.
        RecvData(std::string());
        return;
    }

    engine::HttpClient& client = engine::HttpClient::shared();
    if (client.isShutDown()) {
        // A stopped client would never answer.
        RecvData(ERROR);
        return;
    }
    auto* const request = new engine::HttpRequest();
    request->setMethod(engine::HttpRequest::Method::Post);
    request->setUrl(CSingleton<CServiceSettings>::GetSingleton()->GetServerUrl() + command);
    request->setBody(body);
    request->setResponseCallback(m_pRecvData, &CRecvData::Recv);
    client.send(request);
    request->release();
}

void CServerManager::SendFriendInfo(const std::vector<std::string>& ids, const int kind, const int chunkSize)
{
    const auto insertionPoint = m_listSendMessage.begin();
    if (ids.empty()) {
        m_listSendMessage.insert(insertionPoint,
                                 std::make_unique<CFriend_Message>(kind, std::vector<std::string>(),
                                                                   CServerMessage::STATE_LAST_CHUNK));
        return;
    }
    const std::size_t size = static_cast<std::size_t>(std::max(chunkSize, 1));
    for (std::size_t first = 0; first < ids.size(); first += size) {
        const std::size_t last = std::min(first + size, ids.size());
        const int state =
            last == ids.size() ? CServerMessage::STATE_LAST_CHUNK : CServerMessage::STATE_NORMAL;
        std::vector<std::string> chunk(ids.begin() + static_cast<std::ptrdiff_t>(first),
                                       ids.begin() + static_cast<std::ptrdiff_t>(last));
        m_listSendMessage.insert(insertionPoint,
                                 std::make_unique<CFriend_Message>(kind, std::move(chunk), state));
    }
}

void CServerManager::RecvData(const std::string& text)
{
    if (m_pSendMessage == nullptr) {
        GameLog("server reply without a request in flight dropped");
        return;
    }
    m_pParser->ParsingData(text);
    // A success that is no answer of its command (an empty page, a proxy's text) is not data. A friend
    // chunk without ids was never sent: its empty reply is the answer.
    const auto* const chunk = dynamic_cast<const CFriend_Message*>(m_pSendMessage.get());
    const bool sent = chunk == nullptr || !chunk->m_vecID.empty();
    if (sent && !m_pParser->AnswersKind(m_pSendMessage->m_nType)) {
        const char* const command = CServerMessage::GetCommand(m_pSendMessage->m_nType);
        GameLog("server reply to \"%s\" holds none of its answer's keys: taken as an error reply",
                command != nullptr ? command : "?");
        m_pParser->TreatAsErrorReply();
    }
    ProcessingRecvData(m_pSendMessage.get(), m_pParser.get());
    if (CGameScene* const scene = CSingleton<CSceneManager>::GetSingleton()->m_pCurScene) {
        scene->ServerRecvData(m_pSendMessage.get(), m_pParser.get());
    }
    m_pSendMessage.reset();
}

void CServerManager::ProcessingRecvData(CServerMessage* const message, const CServerParser* const parser)
{
    if (message == nullptr) {
        return;
    }
    const auto handler = m_mapRecvData.find(message->m_nType);
    if (handler != m_mapRecvData.end()) {
        handler->second->RecvData(message, parser);
    }
}
