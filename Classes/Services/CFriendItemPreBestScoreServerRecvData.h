#pragma once

#include "Services/CBaseServerRecvData.h"

// Kind 4: the friends' Blitz scores of last week's tournament, one per id of the chunk, applied only when the
// reply answers every id.
class CFriendItemPreBestScoreServerRecvData : public CBaseServerRecvData
{
public:
    void RecvData(CServerMessage* message, const CServerParser* parser) override;
};
