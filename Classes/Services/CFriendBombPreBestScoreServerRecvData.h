#pragma once

#include "Services/CBaseServerRecvData.h"

// Kind 6: the friends' Bomb scores of last week's tournament, one per id of the chunk, applied only when the
// reply answers every id.
class CFriendBombPreBestScoreServerRecvData : public CBaseServerRecvData
{
public:
    void RecvData(CServerMessage* message, const CServerParser* parser) override;
};
