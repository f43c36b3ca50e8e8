#include "Engine/net/HttpRequest.h"

namespace engine {

HttpRequest::~HttpRequest()
{
    dropCallback();
}

void HttpRequest::setResponseCallback(RefCounted* const target, Callback callback)
{
    if (target != nullptr) {
        target->retain();
    }
    RefCounted* const old = m_target;
    m_target = target;
    m_callback = std::move(callback);
    if (old != nullptr) {
        old->release();
    }
}

void HttpRequest::deliver(HttpResponse& response)
{
    response.request = this;
    // Moved out first: a callback that sets a new callback on this request,
    // or drops the sender's last reference to its target, stays safe.
    const Callback callback = std::move(m_callback);
    m_callback = nullptr;
    RefCounted* const target = m_target;
    m_target = nullptr;
    if (callback) {
        callback(response);
    }
    if (target != nullptr) {
        target->release();
    }
}

void HttpRequest::dropCallback()
{
    m_callback = nullptr;
    RefCounted* const target = m_target;
    m_target = nullptr;
    if (target != nullptr) {
        target->release();
    }
}

}  // namespace engine
