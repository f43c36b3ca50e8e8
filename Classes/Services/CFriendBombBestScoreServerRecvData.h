#pragma once

#include "Services/CBaseServerRecvData.h"

// Kind 5: the friends' Bomb week bests and levels, one per id of the chunk, applied only when the reply
// answers every id.
class CFriendBombBestScoreServerRecvData : public CBaseServerRecvData
{
public:
    void RecvData(CServerMessage* message, const CServerParser* parser) override;
};
