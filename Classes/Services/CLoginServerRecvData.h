#pragma once

#include "Services/CBaseServerRecvData.h"

// Kind 1: the log-in reply. A server id other than the stored one switches the player's files over to the
// save name of the own social id; then the tournament's clock, end and last-week score, the waiting gifts,
// the week bests (reset instead when the week has ended) and the news version are taken, and the player's
// files are saved and read again.
//
// It runs for error replies too, which carry none of these keys: only the reset of a week that had
// already ended and the saving and reading of the files take effect.
class CLoginServerRecvData : public CBaseServerRecvData
{
public:
    void RecvData(CServerMessage* message, const CServerParser* parser) override;
};
