/*
 * Checks the HTTP client that answers from prepared replies, with no network and no waiting in
 * real time. A test scripts replies by command, sends requests and ticks the shared scheduler; the
 * client delivers from within those ticks, and a Recorder notes the frame on which each answer
 * came. Time passes through tickFrames alone, so delays and time-outs are counted in frames and
 * come out the same on each run. The later tests cover who keeps requests and callback targets
 * alive, shutdown, the time-out setting and the shared client.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Engine/base/RefCounted.h"
#include "Engine/net/CurlHttpClient.h"
#include "Engine/net/HttpClient.h"
#include "Engine/net/HttpRequest.h"
#include "Engine/net/ScriptedHttpClient.h"
#include "Engine/runtime/Scheduler.h"

using namespace engine;

namespace {

constexpr float kDt = 0.125f;  // exact in binary, so simulated time sums exactly

// Holds copies of what a callback saw, because the response's request may be destroyed as soon as
// the callback returns.
struct Answer
{
    int frame = 0;
    std::string tag;
    bool succeeded = false;
    int statusCode = 0;
    std::string body;
};

// The frame a test is on; 0 before the first tick.
int g_frame = 0;

void tickFrames(const int frames)
{
    for (int i = 0; i < frames; ++i) {
        // The counter goes up before the tick, so a callback run inside the first tick records
        // frame 1.
        ++g_frame;
        Scheduler::shared().tick(kDt);
    }
}

// Reference counted so that a request can keep its callback target alive; the lifetime tests below
// rest on that.
class Recorder : public RefCounted
{
public:
    void onResponse(HttpResponse& response)
    {
        answers.push_back(
            {g_frame, response.request->tag(), response.succeeded, response.statusCode, response.body});
    }
    std::vector<Answer> answers;
};

// Returns a request on which the caller holds one reference. An empty tag falls back to the URL,
// so answers can be told apart even when a test gives no tag.
HttpRequest* newRequest(const std::string& url, const std::string& body, Recorder* recorder,
                        const std::string& tag = "")
{
    auto* const request = new HttpRequest();
    request->setUrl(url);
    request->setBody(body);
    request->setTag(tag.empty() ? url : tag);
    request->setResponseCallback(recorder, &Recorder::onResponse);
    return request;
}

// Gives up the caller's reference right after sending, so from then on the request lives through
// the client's reference.
void sendAndRelease(HttpClient& client, HttpRequest* request)
{
    client.send(request);
    request->release();
}

class ScriptedHttpClientTest : public ::testing::Test
{
protected:
    // Runs before the client member is destroyed; a request still waiting in the client keeps its
    // own hold on the recorder.
    void TearDown() override { recorder->release(); }
    ScriptedHttpClient client;
    Recorder* recorder = new Recorder();
};

}  // namespace

TEST(ScriptedHttpCommand, IsTheLastPathSegmentWithoutQuery)
{
    // The cases cover a query, a fragment, a port, a path that ends in a slash and so has an empty
    // command, and a text without any slash, which is its own command.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"https://game.example/api/login_user", "login_user"},
        {"http://127.0.0.1:8080/get_rank?week=3", "get_rank"},
        {"http://127.0.0.1/a/b/send_gift#top", "send_gift"},
        {"http://127.0.0.1/", ""},
        {"bare", "bare"},
    };
    for (const auto& [url, command] : cases) {
        EXPECT_EQ(ScriptedHttpClient::commandOf(url), command) << url;
    }
}

TEST_F(ScriptedHttpClientTest, AnswersEachCommandWithItsScriptOnItsFrameAndRecordsTheRequest)
{
    // login_user is sent first but is due on frame 3, while get_rank sets no delay and is due on
    // the next frame. The answers therefore arrive in the opposite order to the sends.
    client.script("login_user", {.body = "id=7&gfc=2", .afterFrames = 3});
    client.script("get_rank", {.body = "rank=1"});
    sendAndRelease(client, newRequest("http://127.0.0.1/api/login_user", "sid=abc&first=1", recorder));
    sendAndRelease(client, newRequest("http://127.0.0.1/api/get_rank", "id=7", recorder));

    tickFrames(4);

    ASSERT_EQ(recorder->answers.size(), 2u);
    EXPECT_EQ(recorder->answers[0].tag, "http://127.0.0.1/api/get_rank");
    EXPECT_EQ(recorder->answers[0].frame, 1);
    EXPECT_EQ(recorder->answers[0].body, "rank=1");
    EXPECT_EQ(recorder->answers[1].tag, "http://127.0.0.1/api/login_user");
    EXPECT_EQ(recorder->answers[1].frame, 3);
    EXPECT_TRUE(recorder->answers[1].succeeded);
    EXPECT_EQ(recorder->answers[1].statusCode, 200);
    EXPECT_EQ(recorder->answers[1].body, "id=7&gfc=2");

    // The record keeps the order of sending, whatever order the replies came in. The method is
    // Post although newRequest never sets one.
    ASSERT_EQ(client.received().size(), 2u);
    EXPECT_EQ(client.received()[0].command, "login_user");
    EXPECT_EQ(client.received()[0].body, "sid=abc&first=1");
    EXPECT_EQ(client.received()[0].method, HttpRequest::Method::Post);
    EXPECT_EQ(client.received()[1].url, "http://127.0.0.1/api/get_rank");
    EXPECT_EQ(client.pendingCount(), 0u);
}

TEST_F(ScriptedHttpClientTest, RepliesDueOnOneFrameArriveOnePerFrameInSendOrder)
{
    client.script("cmd", {.body = "ok", .afterFrames = 2});
    for (const char* tag : {"first", "second", "third"}) {
        sendAndRelease(client, newRequest("http://127.0.0.1/cmd", "", recorder, tag));
    }

    // All three are due on frame 2, but one is handed out per frame, so they come on 2, 3 and 4.
    // The two frames left over would show a reply delivered twice.
    tickFrames(6);

    ASSERT_EQ(recorder->answers.size(), 3u);
    EXPECT_EQ(recorder->answers[0].tag, "first");
    EXPECT_EQ(recorder->answers[0].frame, 2);
    EXPECT_EQ(recorder->answers[1].tag, "second");
    EXPECT_EQ(recorder->answers[1].frame, 3);
    EXPECT_EQ(recorder->answers[2].tag, "third");
    EXPECT_EQ(recorder->answers[2].frame, 4);
}

TEST_F(ScriptedHttpClientTest, ARequestWaitingLongerThanTheTimeOutEndsAsAFailureAtTheTimeOut)
{
    // 0.5 s at 0.125 s a frame: the fourth frame reaches the time-out.
    struct Case
    {
        const char* name;
        ScriptedReply reply;
    };
    // One request never gets its reply and the other's is due on frame 10, long after the
    // time-out; both have to end in the same way.
    const std::vector<Case> cases = {
        {"lost", {.body = "never seen", .lost = true}},
        {"late", {.body = "too late", .afterFrames = 10}},
    };
    client.setTimeoutSeconds(0.5);
    for (const Case& c : cases) {
        client.script(c.name, c.reply);
        sendAndRelease(client, newRequest(std::string("http://127.0.0.1/") + c.name, "", recorder));
    }

    // Three frames make 0.375 s, still short of the 0.5 s limit.
    tickFrames(3);
    EXPECT_TRUE(recorder->answers.empty());
    // These frames run well past frame 10, so a late reply delivered on top of the time-out
    // failure would raise the count of answers above two.
    tickFrames(20);

    ASSERT_EQ(recorder->answers.size(), 2u);
    EXPECT_EQ(recorder->answers[0].frame, 4);
    EXPECT_EQ(recorder->answers[1].frame, 5);  // the second waits its turn
    for (const Answer& answer : recorder->answers) {
        EXPECT_FALSE(answer.succeeded);
        EXPECT_EQ(answer.statusCode, 0);
        EXPECT_EQ(answer.body, "");
    }
}

TEST_F(ScriptedHttpClientTest, SuccessNeedsACompletedTransferAndA2xxStatus)
{
    struct Case
    {
        int status;
        bool transferred;
        bool succeeds;
    };
    // 199 and 300 are the neighbours of the accepted range 200 to 299. The last case has status
    // 200 but an incomplete transfer, so the status alone does not make a success.
    const std::vector<Case> cases = {
        {200, true, true},  {204, true, true},  {299, true, true},  {199, true, false},
        {300, true, false}, {404, true, false}, {500, true, false}, {200, false, false},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // Each case gets a command of its own, since a standing reply belongs to a command and a
        // later script would otherwise stand in for an earlier one.
        const std::string command = "c" + std::to_string(i);
        client.script(command,
                      {.body = "b", .statusCode = cases[i].status, .transferred = cases[i].transferred});
        sendAndRelease(client, newRequest("http://127.0.0.1/" + command, "", recorder, command));
    }

    // All the replies are due on the first frame and one is delivered per frame, so it takes as
    // many frames as there are cases.
    tickFrames(static_cast<int>(cases.size()));

    ASSERT_EQ(recorder->answers.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(recorder->answers[i].succeeded, cases[i].succeeds) << "status " << cases[i].status;
        // The scripted status is passed on even when the transfer is marked as incomplete.
        EXPECT_EQ(recorder->answers[i].statusCode, cases[i].status);
    }
}

TEST_F(ScriptedHttpClientTest, AnUnscriptedCommandFailsWith404OnTheNextFrame)
{
    sendAndRelease(client, newRequest("http://127.0.0.1/unknown_cmd", "", recorder));

    tickFrames(1);

    ASSERT_EQ(recorder->answers.size(), 1u);
    EXPECT_FALSE(recorder->answers[0].succeeded);
    EXPECT_EQ(recorder->answers[0].statusCode, 404);
}

TEST_F(ScriptedHttpClientTest, OneOffRepliesComeFirstInOrderThenTheStandingReply)
{
    // The standing reply is scripted first, yet the one-off replies are used up before it: four
    // requests get first, second, standing, standing.
    client.script("cmd", {.body = "standing"});
    client.scriptOnce("cmd", {.body = "first"});
    client.scriptOnce("cmd", {.body = "second"});
    for (int i = 0; i < 4; ++i) {
        sendAndRelease(client, newRequest("http://127.0.0.1/cmd", "", recorder));
    }

    tickFrames(4);

    ASSERT_EQ(recorder->answers.size(), 4u);
    EXPECT_EQ(recorder->answers[0].body, "first");
    EXPECT_EQ(recorder->answers[1].body, "second");
    EXPECT_EQ(recorder->answers[2].body, "standing");
    EXPECT_EQ(recorder->answers[3].body, "standing");
}

TEST_F(ScriptedHttpClientTest, TheRequestAndItsTargetLiveUntilTheCallbackAndDieRightAfter)
{
    client.script("cmd", {.afterFrames = 2});
    auto* const target = new Recorder();
    const WeakHandle<Recorder> weakTarget(target);
    HttpRequest* const request = newRequest("http://127.0.0.1/cmd", "", target);
    const WeakHandle<HttpRequest> weakRequest(request);
    bool targetAliveInCallback = false;
    // This replaces the callback set by newRequest. The lambda copies target as a plain pointer,
    // which adds no reference, so the request's own hold on its target is what the test measures.
    request->setResponseCallback(target, [&, target](HttpResponse& response) {
        targetAliveInCallback = weakTarget.get() == target && response.request == request;
    });
    sendAndRelease(client, request);
    // From here the client holds the request and the request holds the target; the test keeps just
    // weak handles and plain pointers.
    target->release();

    tickFrames(1);
    EXPECT_TRUE(weakTarget);
    EXPECT_TRUE(weakRequest);

    // The reply is due on this second frame. After the callback the client lets go of the request,
    // and with it goes the target, before the tick returns.
    tickFrames(1);
    EXPECT_TRUE(targetAliveInCallback);
    EXPECT_FALSE(weakTarget);
    EXPECT_FALSE(weakRequest);
}

TEST_F(ScriptedHttpClientTest, ARequestSentFromACallbackIsAnsweredOnALaterFrame)
{
    client.script("first", {});
    client.script("second", {});
    auto* const request = new HttpRequest();
    request->setUrl("http://127.0.0.1/first");
    request->setResponseCallback(recorder, [this](HttpResponse& response) {
        recorder->onResponse(response);
        // This send happens while the client is in the middle of a delivery. The new request must
        // wait for the next tick, so its answer comes on frame 2 and not within frame 1.
        sendAndRelease(client, newRequest("http://127.0.0.1/second", "", recorder, "second"));
    });
    request->setTag("first");
    sendAndRelease(client, request);

    tickFrames(3);

    ASSERT_EQ(recorder->answers.size(), 2u);
    EXPECT_EQ(recorder->answers[0].frame, 1);
    EXPECT_EQ(recorder->answers[1].tag, "second");
    EXPECT_EQ(recorder->answers[1].frame, 2);
}

TEST_F(ScriptedHttpClientTest, DeliveryIsRegisteredWithTheSchedulerOnTheFirstSend)
{
    std::vector<std::string> order;
    int before = 0;
    int after = 0;
    // The addresses of before and after serve as keys for scheduling. The client's first send
    // falls between the two registrations, so its delivery has to run between the two callbacks.
    Scheduler::shared().schedule(&before, "before", [&](float) { order.push_back("before"); });
    client.script("cmd", {});
    auto* const request = new HttpRequest();
    request->setUrl("http://127.0.0.1/cmd");
    // A callback without a target is allowed: the function is still called, and there is no object
    // to keep alive.
    request->setResponseCallback(nullptr, [&](HttpResponse&) { order.push_back("reply"); });
    sendAndRelease(client, request);
    Scheduler::shared().schedule(&after, "after", [&](float) { order.push_back("after"); });

    tickFrames(1);

    EXPECT_EQ(order, (std::vector<std::string>{"before", "reply", "after"}));
    // The scheduler outlives this test and the lambdas refer to local variables, so both must be
    // removed before the function returns.
    Scheduler::shared().unscheduleAll(&before);
    Scheduler::shared().unscheduleAll(&after);
}

TEST_F(ScriptedHttpClientTest, ShutdownReleasesUndeliveredRequestsWithoutCallingThem)
{
    // A lost reply keeps the request pending through the tick, so shutdown has something to
    // release.
    client.script("cmd", {.lost = true});
    auto* const target = new Recorder();
    const WeakHandle<Recorder> weakTarget(target);
    sendAndRelease(client, newRequest("http://127.0.0.1/cmd", "", target));
    target->release();
    tickFrames(1);
    ASSERT_TRUE(weakTarget);

    client.shutdown();
    EXPECT_FALSE(weakTarget);
    EXPECT_EQ(client.pendingCount(), 0u);

    // Nothing is taken after shutdown; the sender's reference stays its own.
    HttpRequest* const late = newRequest("http://127.0.0.1/cmd", "", recorder);
    client.send(late);
    // A count of 1 shows that the client took no reference, so the release below destroys the
    // request.
    EXPECT_EQ(late->referenceCount(), 1);
    late->release();
    tickFrames(3);
    EXPECT_TRUE(recorder->answers.empty());
    // The one entry is the request sent before shutdown; the late one is not even recorded.
    EXPECT_EQ(client.received().size(), 1u);
}

TEST_F(ScriptedHttpClientTest, NodeAndDataMemberFormGetsNoNodeAndTheResponse)
{
    struct Receiver : RefCounted
    {
        // The member form takes an untyped pointer, which here is the address of the HttpResponse;
        // the cast has to name exactly that type.
        void recv(Node* node, void* data)
        {
            sawNode = node != nullptr;
            body = static_cast<HttpResponse*>(data)->body;
        }
        // Starts as true so that the check below fails if recv never runs.
        bool sawNode = true;
        std::string body;
    };
    client.script("cmd", {.body = "payload"});
    auto* const receiver = new Receiver();
    auto* const request = new HttpRequest();
    request->setUrl("http://127.0.0.1/cmd");
    request->setResponseCallback(receiver, &Receiver::recv);
    sendAndRelease(client, request);

    tickFrames(1);

    EXPECT_FALSE(receiver->sawNode);
    EXPECT_EQ(receiver->body, "payload");
    receiver->release();
}

TEST(HttpClientTimeout, DefaultsTo30SecondsAndRefusesValuesThatCouldNeverEnd)
{
    ScriptedHttpClient client;
    EXPECT_EQ(client.timeoutSeconds(), 30.0);
    client.setTimeoutSeconds(0.25);
    EXPECT_EQ(client.timeoutSeconds(), 0.25);
    // A refused value leaves the previous setting in place. 0.25 is exact in binary, so comparing
    // doubles for equality is sound here.
    for (const double bad : {0.0, -1.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
        client.setTimeoutSeconds(bad);
        EXPECT_EQ(client.timeoutSeconds(), 0.25) << bad;
    }
}

TEST(HttpClientShared, IsTheInstalledClientUntilItDiesThenTheCurlClient)
{
    {
        ScriptedHttpClient scripted;
        HttpClient::setShared(&scripted);
        EXPECT_EQ(&HttpClient::shared(), &scripted);
    }
    // The installed client was destroyed at the end of the block, so shared() must no longer refer
    // to it. The cast gives null for any other kind of client, which proves that the fallback is
    // the curl one.
    EXPECT_NE(dynamic_cast<CurlHttpClient*>(&HttpClient::shared()), nullptr);
}
