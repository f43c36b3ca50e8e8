#pragma once

#include "Services/CBaseServerRecvData.h"

// Kind 2: the server ids of the friends the chunk names by social id, applied only when the reply answers
// every id. After the last chunk the friends still without a server id are dropped and the friends file is
// saved.
class CFriendDBIDServerRecvData : public CBaseServerRecvData
{
public:
    void RecvData(CServerMessage* message, const CServerParser* parser) override;
};
