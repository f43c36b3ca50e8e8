#pragma once

#include <cstddef>

#include "Engine/net/HttpRequest.h"
#include "Engine/net/HttpResponse.h"

namespace engine {

// Sends HTTP requests and hands each answer back on the game thread.
//
// Contract shared by every implementation:
//  - send() retains the request; the client keeps that reference until the
//    request's one callback has run, and then releases it.
//  - Answers are delivered by a per-frame callback that the client registers
//    with the scheduler on its first send (so it runs at that place in the
//    scheduler's order), at most one answer per frame, in the order the
//    answers became ready.
//  - Every request gets exactly one answer. A request that is not answered
//    within the time-out (30 s unless set, taken when the request is sent)
//    is answered with a failure, so a lost reply never stalls the sender.
//  - shutdown() (also run by the destructor) stops the client: requests not
//    yet delivered are released without their callback. Nothing is sent or
//    delivered afterwards.
// send(), the delivery and shutdown() belong to the game thread.
class HttpClient
{
public:
    static constexpr double kDefaultTimeoutSeconds = 30.0;

    // The client in use: the one installed with setShared(), or else a
    // libcurl client created on first use and destroyed at exit.
    static HttpClient& shared();
    // Installs a client (borrowed; null goes back to the default). A client
    // that is destroyed while installed uninstalls itself.
    static void setShared(HttpClient* client);

    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;
    virtual ~HttpClient();

    void send(HttpRequest* request);

    // Non-positive or non-finite values are refused and logged.
    void setTimeoutSeconds(double seconds);
    double timeoutSeconds() const { return m_timeoutSeconds; }

    // Requests sent and not yet delivered.
    std::size_t pendingCount() const { return m_pendingCount; }
    bool isShutDown() const { return m_shutDown; }

    void shutdown();

protected:
    HttpClient() = default;

    // Takes over the client's reference to `request`, to hand it back from
    // takeReady() once its answer is known.
    virtual void start(HttpRequest* request, double timeoutSeconds) = 0;
    // Called once per frame before an answer is taken.
    virtual void advance(float /*dt*/) {}
    // The next answered request (its reference passes back to the client)
    // with its response, or null when none is ready.
    virtual HttpRequest* takeReady(HttpResponse& response) = 0;
    // Stops all work and releases every request it still holds.
    virtual void stopAndRelease() = 0;

private:
    void deliverOne(float dt);

    double m_timeoutSeconds = kDefaultTimeoutSeconds;
    std::size_t m_pendingCount = 0;
    bool m_scheduled = false;
    bool m_shutDown = false;
};

}  // namespace engine
