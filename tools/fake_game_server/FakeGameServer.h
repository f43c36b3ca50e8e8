#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "GameWorld.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace fakeserver {

// How the server answers a command.
enum class ReplyMode
{
    Normal,      // the game world's reply
    Error,       // "error"
    ErrorNonId,  // "error&nonID"
    Garbage,     // bytes in no pair syntax, without "error"
    Never,       // no answer: the request is held until the hold limit, a mode change or the stop
    Slow,        // the normal reply after a delay
    Fail,        // HTTP 500 with an empty body
};

// A mode name as the control endpoint and the command line take it ("normal", "error", "error_nonid",
// "garbage", "never", "slow", "fail"); false for an unknown name.
bool parseReplyMode(const std::string& name, ReplyMode& mode);
const char* replyModeName(ReplyMode mode);

// The fake game server on 127.0.0.1: the game's commands at any path whose last segment is a command
// name (so a base address may carry a path), control endpoints under "/_control/". Every request at a
// command path is recorded before it is answered. Bodies are always read raw (see WireBody.h); the
// control endpoints take their parameters in the same pair syntax as POST bodies.
//
// Control endpoints:
//   POST /_control/mode    mode=<name>[&command=<name>][&count=<n>][&delay_ms=<n>]
//                          Sets how a command (or, without command, every command) is answered, for the
//                          next n requests or until changed. "mode=normal" without command clears all.
//   GET  /_control/log     the received requests as a JSON array, oldest first
//   POST /_control/clear   forgets the received requests
//   POST /_control/player  social=&id=&lv=&bs=&bb=&pre_bs=&pre_bb= creates or changes a player; answers id=
//   POST /_control/clock   advance=<seconds>; answers clock=, week=, left_tt=
//   POST /_control/news    nverK=&nverE=
//   GET  /_control/state   the game world as JSON
//   POST /_control/quit    stops the server
class FakeGameServer
{
public:
    struct Options
    {
        GameWorld::Settings world;
        ReplyMode mode = ReplyMode::Normal;
        int delayMs = 500;    // the delay of the slow mode
        int holdMs = 60'000;  // how long the never mode holds a request at most
    };

    explicit FakeGameServer(const Options& options);
    ~FakeGameServer();
    FakeGameServer(const FakeGameServer&) = delete;
    FakeGameServer& operator=(const FakeGameServer&) = delete;

    // Binds 127.0.0.1 on the port (0: a free one); the bound port, or -1 when binding failed.
    int bind(int port);
    // Serves until stop(); false when the server could not run.
    bool run();
    // Wakes every held request and ends run(). Safe from any thread.
    void stop();

private:
    struct Rule
    {
        ReplyMode mode = ReplyMode::Normal;
        int delayMs = 0;
        long long remaining = -1;  // requests left under this rule; -1 for no end
    };
    struct Received
    {
        std::int64_t sequence = 0;
        std::string method;
        std::string path;
        std::string command;
        std::string contentType;
        std::string body;
        std::string mode;
    };

    void handleCommand(const httplib::Request& request, httplib::Response& response);
    void handleControl(const httplib::Request& request, httplib::Response& response);
    // The rule for the next request of a command, counted down; the lock must be held.
    Rule takeRule(const std::string& command);
    // Sleeps up to the time or until stop() or a mode change; the lock must be held. True when stopped.
    bool waitHeld(std::unique_lock<std::mutex>& lock, std::chrono::milliseconds time, bool wakeOnChange);
    std::string logJson() const;

    Options m_options;
    std::unique_ptr<httplib::Server> m_http;

    mutable std::mutex m_mutex;  // guards everything below
    std::condition_variable m_changed;
    bool m_stopping = false;
    std::uint64_t m_modeGeneration = 0;  // counts mode changes, to release held requests
    GameWorld m_world;
    Rule m_defaultRule;
    std::map<std::string, Rule> m_commandRules;
    std::vector<Received> m_received;
    std::int64_t m_nextSequence = 1;
};

}  // namespace fakeserver
