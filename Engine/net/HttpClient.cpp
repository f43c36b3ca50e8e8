/*
 * Does the bookkeeping that clients share and leaves the transfers to the virtual functions.
 * send() retains a request, counts it and passes it to start(); from the first send on, a
 * scheduler callback runs deliverOne() to collect one finished request from takeReady(), run its
 * callback and drop the reference. shutdown() ends this for good, and shared() picks the installed
 * client or a lazily built default.
 */
#include "Engine/net/HttpClient.h"

#include <cmath>
#include <cstdio>
#include <memory>

#include "Engine/net/CurlHttpClient.h"
#include "Engine/platform/DebugLog.h"
#include "Engine/runtime/Scheduler.h"

namespace engine {

namespace {

constexpr const char* kDeliveryKey = "http.delivery";

HttpClient* g_installed = nullptr;  // borrowed

std::unique_ptr<HttpClient>& defaultClient()
{
    // Destroyed at exit, which joins its worker.
    static std::unique_ptr<HttpClient> client;
    return client;
}

}  // namespace

HttpClient& HttpClient::shared()
{
    if (g_installed != nullptr) {
        return *g_installed;
    }
    // An installed client keeps the default from being built, and with it the worker thread.
    std::unique_ptr<HttpClient>& fallback = defaultClient();
    if (!fallback) {
        fallback = std::make_unique<CurlHttpClient>();
    }
    return *fallback;
}

void HttpClient::setShared(HttpClient* const client)
{
    g_installed = client;
}

HttpClient::~HttpClient()
{
    // Implementations shut down in their own destructors, while their
    // members still live; this only covers the registration.
    if (m_scheduled) {
        Scheduler::shared().unschedule(this, kDeliveryKey);
    }
    if (g_installed == this) {
        g_installed = nullptr;
    }
}

void HttpClient::send(HttpRequest* const request)
{
    if (request == nullptr) {
        return;
    }
    if (m_shutDown) {
        DebugLog::print(LogPriority::Warn, "http", "request to %s after shutdown is dropped",
                        request->url().c_str());
        return;
    }
    if (!m_scheduled) {
        Scheduler::shared().schedule(this, kDeliveryKey, [this](const float dt) { deliverOne(dt); });
        m_scheduled = true;
    }
    request->retain();
    ++m_pendingCount;
    start(request, m_timeoutSeconds);
}

void HttpClient::setTimeoutSeconds(const double seconds)
{
    if (!std::isfinite(seconds) || seconds <= 0.0) {
        DebugLog::print(LogPriority::Warn, "http", "time-out %g refused, keeping %g s", seconds,
                        m_timeoutSeconds);
        return;
    }
    m_timeoutSeconds = seconds;
}

void HttpClient::shutdown()
{
    if (m_shutDown) {
        return;
    }
    // Set before anything is released: a target destroyed by stopAndRelease() may call send() or
    // shutdown(), and both then return early.
    m_shutDown = true;
    if (m_scheduled) {
        Scheduler::shared().unschedule(this, kDeliveryKey);
        m_scheduled = false;
    }
    stopAndRelease();
    m_pendingCount = 0;
}

void HttpClient::deliverOne(const float dt)
{
    advance(dt);
    HttpResponse response;
    HttpRequest* const request = takeReady(response);
    if (request == nullptr) {
        return;
    }
    // Counted down first, so the callback sees pendingCount() without its own request, and a
    // shutdown() inside it can set the count to 0.
    --m_pendingCount;
    request->deliver(response);
    request->release();
}

}  // namespace engine
