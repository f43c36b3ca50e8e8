#pragma once

#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/net/HttpClient.h"

namespace engine {

// What the scripted client answers to one command.
struct ScriptedReply
{
    std::string body{};
    int statusCode = 200;
    // False stands for a transfer that failed (a refused connection, say).
    // A reply succeeds only when this holds and the status is 200 to 299.
    bool transferred = true;
    // The reply arrives on the Nth frame after the request was sent (the
    // first frame is the next tick); values below 1 count as 1.
    int afterFrames = 1;
    // The reply never comes: the request ends with the time-out.
    bool lost = false;
};

// A client without network for tests and the host: it answers each request
// by its command, the last path segment of the address ("login_user" in
// "https://host/api/login_user?x=1"), with a scripted reply, on a chosen
// frame, through the same once-per-frame delivery as the real client.
//
// Time is simulated: every frame adds its dt to each waiting request, and a
// request whose waiting time reaches the time-out before its reply is due
// ends as a failure, as a real one would. A command without a script is
// answered on the next frame with status 404.
class ScriptedHttpClient final : public HttpClient
{
public:
    struct ReceivedRequest
    {
        HttpRequest::Method method = HttpRequest::Method::Post;
        std::string url;
        std::string command;
        std::string body;
    };

    ScriptedHttpClient();
    ~ScriptedHttpClient() override;

    static std::string commandOf(std::string_view url);

    // The standing reply of a command, used whenever no one-off reply waits.
    void script(const std::string& command, ScriptedReply reply);
    // A reply used once, before the standing one; several wait in order.
    void scriptOnce(const std::string& command, ScriptedReply reply);
    void clearScripts();

    // Every request sent, in order.
    const std::vector<ReceivedRequest>& received() const { return m_received; }
    void clearReceived() { m_received.clear(); }

private:
    struct Waiting
    {
        HttpRequest* request = nullptr;  // owned by the client
        ScriptedReply reply;
        double timeoutSeconds = 0.0;
        double waitedSeconds = 0.0;
        int waitedFrames = 0;
    };
    struct Ready
    {
        HttpRequest* request = nullptr;  // owned by the client
        HttpResponse response;
    };
    struct Script
    {
        std::deque<ScriptedReply> once;
        ScriptedReply standing;
        bool hasStanding = false;
    };

    void start(HttpRequest* request, double timeoutSeconds) override;
    void advance(float dt) override;
    HttpRequest* takeReady(HttpResponse& response) override;
    void stopAndRelease() override;

    ScriptedReply replyFor(const std::string& command);

    std::map<std::string, Script, std::less<>> m_scripts;
    std::vector<ReceivedRequest> m_received;
    std::vector<Waiting> m_waiting;  // in the order sent
    std::deque<Ready> m_ready;       // in the order they became due
};

}  // namespace engine
