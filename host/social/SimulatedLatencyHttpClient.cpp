/*
 * Sends requests on a worker thread and hands each reply back at a simulated time fixed when the
 * request was sent. start() records the request in m_waiting, which belongs to the game thread,
 * and queues its transfer in m_jobs unless the latency already dooms it. The worker turns jobs
 * into entries of m_replies, and takeReady() finds them there by sequence number. One mutex and
 * one condition variable serve both directions.
 */
#include "host/social/SimulatedLatencyHttpClient.h"

#include <chrono>
#include <cmath>
#include <utility>

#include "Engine/net/HttpRequest.h"
#include "Engine/platform/WallClock.h"
#include "host/social/FakeServerProcess.h"

namespace host {

namespace {

// Beyond the request's own time-out, how long the game thread waits in real time for a reply that the
// worker still owes; the worker's transfer gives up at the time-out, so this only covers a stuck worker.
constexpr long kWaitMarginMs = 5'000;

std::int64_t nowMs()
{
    return engine::WallClock::shared().millisecondsSince1970();
}

}  // namespace

SimulatedLatencyHttpClient::SimulatedLatencyHttpClient(const double latencySeconds, std::string serverBaseUrl,
                                                       const std::int64_t clockStartSeconds)
    : m_latencyMs(std::llround(latencySeconds * 1000.0)),
      m_serverBaseUrl(std::move(serverBaseUrl)),
      m_clockStartMs(clockStartSeconds * 1000),
      m_worker([this] { runWorker(); })
{
}

SimulatedLatencyHttpClient::~SimulatedLatencyHttpClient()
{
    // This must run while the class is still whole: from the base's destructor a virtual call
    // would no longer reach stopAndRelease(), and a std::thread destroyed while joinable ends the
    // program.
    shutdown();
}

void SimulatedLatencyHttpClient::push(Job job)
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_jobs.push_back(std::move(job));
    }
    m_changed.notify_all();
}

void SimulatedLatencyHttpClient::start(engine::HttpRequest* const request, const double timeoutSeconds)
{
    const std::int64_t now = nowMs();
    const long timeoutMs = static_cast<long>(std::llround(timeoutSeconds * 1000.0));
    Waiting waiting;
    waiting.sequence = m_nextSequence++;
    waiting.request = request;
    waiting.timeoutMs = timeoutMs;
    // With a latency of 2000 ms and a time-out of 1500 ms the request fails at now + 1500; with a
    // time-out of 5000 ms it is answered at now + 2000.
    waiting.timedOut = m_latencyMs >= timeoutMs;
    waiting.dueMs = now + (waiting.timedOut ? timeoutMs : m_latencyMs);
    m_waiting.push_back(waiting);
    if (waiting.timedOut) {
        return;
    }
    // Counted from the session's start, so fractions are not lost: at 3700 ms with 2 seconds
    // already told, passed is 3 and the server is advanced by 1.
    const std::int64_t passedSeconds = (now - m_clockStartMs) / 1000;
    if (!m_serverBaseUrl.empty() && passedSeconds > m_clockToldSeconds) {
        // Queued before the request itself, as the worker keeps the order; `post` stays at its
        // default, so this goes out as a POST.
        Job advance;
        advance.control = true;
        advance.url = m_serverBaseUrl + "_control/clock";
        advance.body = "advance=" + std::to_string(passedSeconds - m_clockToldSeconds);
        advance.timeoutMs = timeoutMs;
        push(std::move(advance));
        m_clockToldSeconds = passedSeconds;
    }
    Job job;
    job.sequence = waiting.sequence;
    job.post = request->method() == engine::HttpRequest::Method::Post;
    job.url = request->url();
    job.body = request->body();
    job.timeoutMs = timeoutMs;
    push(std::move(job));
}

engine::HttpRequest* SimulatedLatencyHttpClient::takeReady(engine::HttpResponse& response)
{
    // Only the oldest request is looked at, so a later one with an earlier due time still waits
    // its turn.
    if (m_waiting.empty() || m_waiting.front().dueMs > nowMs()) {
        return nullptr;
    }
    const Waiting waiting = m_waiting.front();
    m_waiting.pop_front();
    response = engine::HttpResponse();
    if (waiting.timedOut) {
        response.errorText = "no reply within the time-out";
        return waiting.request;
    }
    std::unique_lock<std::mutex> lock(m_mutex);
    // The simulated time is already reached, so this wait costs real time only; a stop ends it
    // early.
    const bool came = m_changed.wait_for(lock, std::chrono::milliseconds(waiting.timeoutMs + kWaitMarginMs), [&] {
        return m_stopping || m_replies.count(waiting.sequence) != 0;
    });
    const auto found = m_replies.find(waiting.sequence);
    if (!came || found == m_replies.end()) {
        response.errorText = "no reply from the server";
        return waiting.request;
    }
    response = std::move(found->second);
    m_replies.erase(found);
    return waiting.request;
}

void SimulatedLatencyHttpClient::stopAndRelease()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    // The join waits for a transfer in progress. After it no other thread is left, so the
    // containers below are cleared without the lock.
    if (m_worker.joinable()) {
        m_worker.join();
    }
    for (const Waiting& waiting : m_waiting) {
        waiting.request->dropCallback();
        waiting.request->release();
    }
    m_waiting.clear();
    m_jobs.clear();
    m_replies.clear();
}

void SimulatedLatencyHttpClient::runWorker()
{
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_changed.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            // Checked before the jobs, so a stop abandons those still queued.
            if (m_stopping) {
                return;
            }
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        // The lock is not held during the transfer, so the game thread can go on queueing
        // requests.
        const PlainExchange exchanged = plainExchange(job.url, job.post ? &job.body : nullptr, job.timeoutMs);
        if (job.control) {
            continue;
        }
        engine::HttpResponse response;
        response.succeeded = exchanged.succeeded;
        response.statusCode = exchanged.statusCode;
        response.body = exchanged.body;
        response.errorText = exchanged.errorText;
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_replies.emplace(job.sequence, std::move(response));
        }
        m_changed.notify_all();
    }
}

}  // namespace host
