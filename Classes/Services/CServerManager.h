// temporary
#pragma once

#include <string>

// The gateway to the game server. For now only the two reply texts that the wire format and the screens
// compare against; the request queue joins them here.
class CServerManager
{
public:
    // The wire name of the error key, and the whole reply text that stands for a failed transport.
    inline static const std::string ERROR = "error";
    // The error code of a log-in by a server id that the server does not know.
    inline static const std::string ERROR_NONID = "nonID";
};
