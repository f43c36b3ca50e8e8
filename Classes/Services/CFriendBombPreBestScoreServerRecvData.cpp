/*
 * Passes the reply to ApplyFriendPreviousWeek, which files the scores of known friends in
 * CTourManager under the Bomb kind.
 */
#include "Services/CFriendBombPreBestScoreServerRecvData.h"

#include "Services/CTourManager.h"

void CFriendBombPreBestScoreServerRecvData::RecvData(CServerMessage* const message,
                                                     const CServerParser* const parser)
{
    ApplyFriendPreviousWeek(message, parser, CTourManager::eSCORE_KIND_BOMB);
}
