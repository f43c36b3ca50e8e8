#pragma once

#include "Services/CBaseServerRecvData.h"

// Kind 3: the friends' Blitz week bests and levels, one per id of the chunk, applied only when the reply
// answers every id.
class CFriendItemBestScoreServerRecvData : public CBaseServerRecvData
{
public:
    void RecvData(CServerMessage* message, const CServerParser* parser) override;
};
