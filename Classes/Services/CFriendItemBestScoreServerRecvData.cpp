/*
 * Passes the reply straight on to ApplyFriendWeekBests; nothing is read or checked here.
 */
#include "Services/CFriendItemBestScoreServerRecvData.h"

void CFriendItemBestScoreServerRecvData::RecvData(CServerMessage* const message,
                                                  const CServerParser* const parser)
{
    ApplyFriendWeekBests(message, parser, false);
}
