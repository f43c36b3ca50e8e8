#pragma once

#include <cstddef>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Engine/base/RefCounted.h"

namespace engine {
class Node;
}

class CBaseServerRecvData;
class CServerManager;
class CServerMessage;
class CServerParser;

// The server manager's per-frame pump: registered with the engine's scheduler (every frame, unpaused) for
// as long as it lives.
class CServerUpdate : public engine::RefCounted
{
public:
    explicit CServerUpdate(CServerManager& owner);
    ~CServerUpdate() override;

    // Forwards the frame to the manager.
    void Update(float dt);

private:
    CServerManager& m_owner;  // borrowed: the manager owns this object
};

// The target of every request's answer. The request in flight keeps it alive, so a manager that is gone
// before the answer arrives leaves it without an owner, and the answer is dropped.
class CRecvData : public engine::RefCounted
{
public:
    explicit CRecvData(CServerManager* owner) : m_pOwner(owner) {}

    // The HTTP client's callback: a node it ignores and the engine's response. The reply text is the
    // response body when the request succeeded, else "error".
    void Recv(engine::Node* node, void* response);
    void DetachOwner() { m_pOwner = nullptr; }

private:
    CServerManager* m_pOwner = nullptr;  // borrowed; cleared by the manager's destructor
};

// The gateway to the game server. Screens and managers hand it messages; it sends one request at a time
// over HTTP POST (the base address of CServiceSettings followed by the kind's command), expands the
// automatic friend queries into chunks of at most 50 ids when they reach the front of the queue, and
// delivers every reply first to the handler of its kind, then to the current scene's enabled layers. A
// guest's messages are deleted unsent.
//
// A message that must not leave (a value holding "&") and a friend chunk without ids are answered at once,
// in the frame they are taken: the first with the reply "error" as a failed transport is, the second with
// the empty reply. A request that the HTTP client cannot complete, also within its time-out, is answered
// "error"; so every message taken out ends with exactly one delivery, and the queue never stalls.
//
// One instance through CSingleton; everything runs on the game thread.
class CServerManager
{
public:
    // The wire name of the error key, and the whole reply text that stands for a failed transport.
    inline static const std::string ERROR = "error";
    // The error code of a log-in by a server id that the server does not know.
    inline static const std::string ERROR_NONID = "nonID";

    // How many ids one friend query carries at most.
    static constexpr int FRIEND_CHUNK_SIZE = 50;

    CServerManager();
    virtual ~CServerManager();
    CServerManager(const CServerManager&) = delete;
    CServerManager& operator=(const CServerManager&) = delete;

    // Takes ownership. Null is ignored; in guest play the message is deleted at once; otherwise it is
    // appended to the queue.
    void SendMessage(CServerMessage* message);
    // Deletes every queued message. The message in flight stays, and its reply is still delivered.
    void RemoveAllSendMessage();

    // The per-frame pump: with nothing in flight, the front message is taken out and sent.
    void Update(float dt);
    // Takes ownership and makes the message the one in flight: sends it, expands it (kinds 13 to 17) or
    // drops it (a kind outside 1 to 17).
    void SendActionMessage(CServerMessage* message);
    // Queues the chunks of one friend query of `kind` (2 to 6) at the front of the queue, in order; the
    // last chunk, and the single empty chunk of a query without ids, has the last-chunk state.
    void SendFriendInfo(const std::vector<std::string>& ids, int kind, int chunkSize);
    // Delivers a reply text for the message in flight and ends it; nothing when none is in flight.
    void RecvData(const std::string& text);
    // The handler of the message's kind, if there is one, applies the reply.
    void ProcessingRecvData(CServerMessage* message, const CServerParser* parser);

    // Queries for screens and tests.
    std::size_t GetSendMessageCount() const { return m_listSendMessage.size(); }
    const CServerMessage* GetMessageInFlight() const { return m_pSendMessage.get(); }

private:
    std::unique_ptr<CServerMessage> m_pSendMessage;                // owned: the message in flight, or null
    std::list<std::unique_ptr<CServerMessage>> m_listSendMessage;  // owned, front first
    CRecvData* m_pRecvData = nullptr;                              // retained; also by each pending request
    std::unique_ptr<CServerParser> m_pParser;                      // owned
    CServerUpdate* m_pUpdate = nullptr;                            // retained
    std::map<int, std::unique_ptr<CBaseServerRecvData>> m_mapRecvData;  // kind -> handler, owned
};
