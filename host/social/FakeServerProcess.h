#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "host/social/SocialProfile.h"

namespace host {

// One blocking HTTP exchange, straight to the address (never through a proxy).
struct PlainExchange
{
    bool succeeded = false;  // the transfer completed with a status from 200 to 299
    int statusCode = 0;
    std::string body;
    std::string errorText;
};
// A POST when `postBody` is given, else a GET.
PlainExchange plainExchange(const std::string& url, const std::string* postBody, long timeoutMs);

// The project's fake game server as a process beside the session: started on a free loopback port,
// seeded with the profile's world through its control endpoints, stopped (and waited for) at the end.
class FakeServerProcess
{
public:
    FakeServerProcess() = default;
    ~FakeServerProcess();
    FakeServerProcess(const FakeServerProcess&) = delete;
    FakeServerProcess& operator=(const FakeServerProcess&) = delete;

    // The server program: the one built beside the host, or QVX_FAKE_SERVER_PROGRAM from the environment.
    static std::string program(const char* hostArgv0);

    // Starts the program and seeds the world: the tournament's week and the time left of it, the news
    // version, every friend who plays with the scores, the player, and the gifts waiting. False with a
    // message when the server cannot start or refuses the world.
    bool start(const std::string& programPath, const SocialProfile& profile, std::string& error);
    // Asks the server to quit and waits for it; kills it when it does not.
    void stop();

    // "http://127.0.0.1:PORT/"
    const std::string& baseUrl() const { return m_baseUrl; }

private:
    bool control(const std::string& endpoint, const std::string& body, std::string& reply, std::string& error);

    pid_t m_pid = -1;
    int m_output = -1;
    std::string m_baseUrl;
};

}  // namespace host
