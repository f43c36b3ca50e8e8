/*
 * Hands the reply to ApplyFriendWeekBests, where true selects nBombWeekBestScore as the score to
 * set.
 */
#include "Services/CFriendBombBestScoreServerRecvData.h"

void CFriendBombBestScoreServerRecvData::RecvData(CServerMessage* const message,
                                                  const CServerParser* const parser)
{
    ApplyFriendWeekBests(message, parser, true);
}
