#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "Engine/net/HttpClient.h"

namespace host {

// The host's HTTP client beside the fake game server: it sends each request for real, at once, on a
// worker thread, one at a time in the order sent, and hands the reply to the game at a fixed point of
// the simulated session: the first frame at least `latencySeconds` of simulated time after the request
// (at most one answer per frame, in the order sent, as every client does). When the reply has not come
// in real time by then, the game thread waits for it. So the frame an answer reaches the game depends
// only on the script, never on how fast the machine or the network is. A reply the latency would bring
// after the request's time-out is a failure at the time-out.
//
// The server's tournament clock follows the session's simulated clock: before each request the whole
// simulated seconds passed since the last one are sent to "/_control/clock" (advance), so the server
// sees the request at the time the game sends it.
class SimulatedLatencyHttpClient final : public engine::HttpClient
{
public:
    // `serverBaseUrl` ("http://127.0.0.1:PORT/") gets the clock's advances; `clockStartSeconds` is the
    // session's start on the simulated clock.
    SimulatedLatencyHttpClient(double latencySeconds, std::string serverBaseUrl, std::int64_t clockStartSeconds);
    ~SimulatedLatencyHttpClient() override;

private:
    struct Job
    {
        std::uint64_t sequence = 0;
        bool post = true;
        std::string url;
        std::string body;
        long timeoutMs = 0;
        bool control = false;  // a clock advance: its answer is not kept
    };
    struct Waiting
    {
        std::uint64_t sequence = 0;
        engine::HttpRequest* request = nullptr;  // the client's reference
        std::int64_t dueMs = 0;                  // on the simulated clock
        long timeoutMs = 0;
        bool timedOut = false;  // the latency passes the time-out: a failure, nothing is sent
    };

    void start(engine::HttpRequest* request, double timeoutSeconds) override;
    engine::HttpRequest* takeReady(engine::HttpResponse& response) override;
    void stopAndRelease() override;

    void runWorker();
    void push(Job job);

    const std::int64_t m_latencyMs;
    const std::string m_serverBaseUrl;
    const std::int64_t m_clockStartMs;
    std::int64_t m_clockToldSeconds = 0;  // the simulated seconds the server's clock has been moved on
    std::uint64_t m_nextSequence = 1;
    std::deque<Waiting> m_waiting;  // game thread; in the order sent

    std::mutex m_mutex;  // guards the jobs, the replies and the stop
    std::condition_variable m_changed;
    std::deque<Job> m_jobs;
    std::map<std::uint64_t, engine::HttpResponse> m_replies;
    bool m_stopping = false;
    std::thread m_worker;  // started last, joined by stopAndRelease()
};

}  // namespace host
