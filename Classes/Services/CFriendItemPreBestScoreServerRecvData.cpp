/*
 * Passes the reply on to ApplyFriendPreviousWeek with the item score kind; nothing is read or
 * checked here.
 */
#include "Services/CFriendItemPreBestScoreServerRecvData.h"

#include "Services/CTourManager.h"

void CFriendItemPreBestScoreServerRecvData::RecvData(CServerMessage* const message,
                                                     const CServerParser* const parser)
{
    ApplyFriendPreviousWeek(message, parser, CTourManager::eSCORE_KIND_ITEM);
}
