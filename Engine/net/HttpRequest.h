#pragma once

#include <functional>
#include <string>
#include <utility>

#include "Engine/base/RefCounted.h"
#include "Engine/net/HttpResponse.h"

namespace engine {

class Node;

// One HTTP request and the one callback that receives its answer.
//
// The request keeps its target alive (retained) from setResponseCallback()
// until the callback has run, so the object that asked cannot die while an
// answer is on its way. After the callback the target is released and the
// callback dropped: a request is answered once. A request that dies without
// an answer (its client shut down) releases its target without calling.
//
// Fill the request in before handing it to a client; the client copies what
// it sends, so later changes do not affect a request already sent.
class HttpRequest : public RefCounted
{
public:
    enum class Method
    {
        Post,
        Get
    };
    using Callback = std::function<void(HttpResponse&)>;

    static constexpr const char* kFormContentType = "application/x-www-form-urlencoded";

    HttpRequest() = default;
    ~HttpRequest() override;

    Method method() const { return m_method; }
    void setMethod(const Method method) { m_method = method; }
    const std::string& url() const { return m_url; }
    void setUrl(std::string url) { m_url = std::move(url); }
    // The bytes posted; any byte is kept, zeros included.
    const std::string& body() const { return m_body; }
    void setBody(std::string bytes) { m_body = std::move(bytes); }
    void setBody(const char* data, std::size_t size) { m_body.assign(data, size); }

    // Free for the sender: the client never reads them.
    const std::string& tag() const { return m_tag; }
    void setTag(std::string tag) { m_tag = std::move(tag); }
    void* userData() const { return m_userData; }
    void setUserData(void* data) { m_userData = data; }

    // `target` (may be null) is retained until the callback has run.
    void setResponseCallback(RefCounted* target, Callback callback);
    // The target's member receives the response.
    template <typename T>
    void setResponseCallback(T* target, void (T::*member)(HttpResponse&))
    {
        setResponseCallback(static_cast<RefCounted*>(target),
                            [target, member](HttpResponse& response) { (target->*member)(response); });
    }
    // A member in the node-and-data form: no node (null) and the response
    // as the data pointer.
    template <typename T>
    void setResponseCallback(T* target, void (T::*member)(Node*, void*))
    {
        setResponseCallback(static_cast<RefCounted*>(target), [target, member](HttpResponse& response) {
            (target->*member)(nullptr, &response);
        });
    }

    RefCounted* target() const { return m_target; }
    bool hasCallback() const { return static_cast<bool>(m_callback); }

    // Runs the callback once with `response`, then releases the target.
    // Called by the clients on the game thread.
    void deliver(HttpResponse& response);
    // Drops the callback and releases the target without calling.
    void dropCallback();

private:
    Method m_method = Method::Post;
    std::string m_url;
    std::string m_body;
    std::string m_tag;
    void* m_userData = nullptr;      // borrowed, never touched
    RefCounted* m_target = nullptr;  // retained until the callback has run
    Callback m_callback;
};

}  // namespace engine
