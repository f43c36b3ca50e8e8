/*
 * Stands in for a network by pairing each sent request with a scripted reply. start() logs the
 * request and picks its reply at once, so a script must be in place before the request is sent.
 * advance() then ages what waits and moves what has ended into m_ready, from where takeReady()
 * hands it out one entry per call.
 */
#include "Engine/net/ScriptedHttpClient.h"

#include <algorithm>

namespace engine {

ScriptedHttpClient::ScriptedHttpClient()
{
    m_waiting.reserve(64);
    m_received.reserve(64);
}

ScriptedHttpClient::~ScriptedHttpClient()
{
    // Runs while this class's lists and overrides still exist; from the base destructor, a virtual
    // call would no longer reach stopAndRelease() here.
    shutdown();
}

std::string ScriptedHttpClient::commandOf(std::string_view url)
{
    url = url.substr(0, url.find_first_of("?#"));
    const std::size_t slash = url.rfind('/');
    return std::string(slash == std::string_view::npos ? url : url.substr(slash + 1));
}

void ScriptedHttpClient::script(const std::string& command, ScriptedReply reply)
{
    Script& script = m_scripts[command];
    script.standing = std::move(reply);
    script.hasStanding = true;
}

void ScriptedHttpClient::scriptOnce(const std::string& command, ScriptedReply reply)
{
    m_scripts[command].once.push_back(std::move(reply));
}

void ScriptedHttpClient::clearScripts()
{
    m_scripts.clear();
}

ScriptedReply ScriptedHttpClient::replyFor(const std::string& command)
{
    const auto found = m_scripts.find(command);
    if (found != m_scripts.end()) {
        Script& script = found->second;
        if (!script.once.empty()) {
            ScriptedReply reply = std::move(script.once.front());
            script.once.pop_front();
            return reply;
        }
        // A command with only one-off replies still has an entry, so it falls through to the 404
        // below once they are used up.
        if (script.hasStanding) {
            return script.standing;
        }
    }
    ScriptedReply unknown;
    unknown.statusCode = 404;
    unknown.body = "no script for \"" + command + "\"";
    return unknown;
}

void ScriptedHttpClient::start(HttpRequest* const request, const double timeoutSeconds)
{
    ReceivedRequest received;
    received.method = request->method();
    received.url = request->url();
    received.command = commandOf(request->url());
    received.body = request->body();
    Waiting waiting;
    waiting.request = request;
    waiting.reply = replyFor(received.command);
    waiting.reply.afterFrames = std::max(waiting.reply.afterFrames, 1);
    waiting.timeoutSeconds = timeoutSeconds;
    m_received.push_back(std::move(received));
    m_waiting.push_back(std::move(waiting));
}

void ScriptedHttpClient::advance(const float dt)
{
    // Requests sent during this frame's callbacks (after this ran) wait
    // for the next frame: they are only appended behind the ones seen here.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_waiting.size(); ++i) {
        Waiting& waiting = m_waiting[i];
        waiting.waitedSeconds += dt;
        ++waiting.waitedFrames;
        const bool timedOut = waiting.waitedSeconds >= waiting.timeoutSeconds;
        const bool due = !waiting.reply.lost && waiting.waitedFrames >= waiting.reply.afterFrames;
        if (!timedOut && !due) {
            // Closes the gaps in place and keeps the sending order: when the middle one of three
            // ends, the third moves to slot 1. The test avoids moving an entry onto itself.
            if (kept != i) {
                m_waiting[kept] = std::move(waiting);
            }
            ++kept;
            continue;
        }
        Ready ready;
        ready.request = waiting.request;
        // When both hold on one frame, the reply wins: with a time-out of 1 s, dt 0.5 and
        // afterFrames 2, the second frame still delivers it.
        if (due) {
            const ScriptedReply& reply = waiting.reply;
            ready.response.body = reply.body;
            ready.response.statusCode = reply.statusCode;
            ready.response.succeeded =
                reply.transferred && reply.statusCode >= 200 && reply.statusCode <= 299;
            if (!reply.transferred) {
                ready.response.errorText = "scripted transfer failure";
            } else if (!ready.response.succeeded) {
                ready.response.errorText = "HTTP status " + std::to_string(reply.statusCode);
            }
        } else {
            // The status stays 0 and the body empty, as the response was default-made.
            ready.response.errorText = "timed out";
        }
        m_ready.push_back(std::move(ready));
    }
    m_waiting.resize(kept);
}

HttpRequest* ScriptedHttpClient::takeReady(HttpResponse& response)
{
    if (m_ready.empty()) {
        return nullptr;
    }
    HttpRequest* const request = m_ready.front().request;
    response = std::move(m_ready.front().response);
    m_ready.pop_front();
    return request;
}

void ScriptedHttpClient::stopAndRelease()
{
    for (const Waiting& waiting : m_waiting) {
        // The callback is dropped first, as release() may delete the request.
        waiting.request->dropCallback();
        waiting.request->release();
    }
    m_waiting.clear();
    for (const Ready& ready : m_ready) {
        ready.request->dropCallback();
        ready.request->release();
    }
    m_ready.clear();
}

}  // namespace engine
