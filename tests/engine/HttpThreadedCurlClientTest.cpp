/*
 * Runs the curl HTTP client against a real server on loopback. Transfers go on in the background,
 * but answers are delivered when the test's thread ticks the scheduler, so the recorder is used on
 * that one thread. Tests wait with tickUntil when they want answers, and with waitUntil when they
 * want a transfer to get somewhere without anything being delivered. Where a test has a server, it
 * is declared before the client, so the client is destroyed first and the server outlives its
 * transfers.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Engine/base/RefCounted.h"
#include "Engine/net/CurlHttpClient.h"
#include "Engine/net/HttpRequest.h"
#include "Engine/runtime/Scheduler.h"
#include "engine/HttpTestServer.h"

using namespace engine;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr auto kPatience = 10s;  // a bound for waits on the worker, never reached when all is well

struct Answer
{
    int frame = 0;
    std::string tag;
    bool succeeded = false;
    int statusCode = 0;
    std::string body;
    std::string errorText;
};

int g_frame = 0;

void tickFrame()
{
    ++g_frame;
    Scheduler::shared().tick(kDt);
}

// Ticks frames, with a short pause for the worker, until `done` holds or the
// patience runs out.
bool tickUntil(const std::function<bool()>& done)
{
    const auto limit = Clock::now() + kPatience;
    while (!done()) {
        // The condition is checked before the clock and before the first tick, so one that already
        // holds costs no frame. False means the patience ran out, which callers turn into a failed
        // assertion.
        if (Clock::now() > limit) {
            return false;
        }
        tickFrame();
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// Unlike tickUntil it never ticks the scheduler, so finished replies stay in the client
// undelivered while the test waits.
bool waitUntil(const std::function<bool()>& done)
{
    const auto limit = Clock::now() + kPatience;
    while (!done()) {
        if (Clock::now() > limit) {
            return false;
        }
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

class Recorder : public RefCounted
{
public:
    void onResponse(HttpResponse& response)
    {
        answers.push_back({g_frame, response.request->tag(), response.succeeded, response.statusCode,
                           response.body, response.errorText});
    }
    std::vector<Answer> answers;
};

void post(CurlHttpClient& client, const std::string& url, const std::string& body, Recorder* recorder,
          const std::string& tag = "")
{
    auto* const request = new HttpRequest();
    request->setUrl(url);
    request->setBody(body);
    request->setTag(tag);
    request->setResponseCallback(recorder, &Recorder::onResponse);
    client.send(request);
    // The client holds its own reference after send, so the request lives on until it is answered
    // or dropped.
    request->release();
}

// Puts the path into the body, so each answer can be matched with the request that caused it.
HttpTestServer::Reply echoPath(const HttpTestServer::Request& request)
{
    return {.status = 200, .body = "reply to " + request.path};
}

class CurlHttpClientTest : public ::testing::Test
{
protected:
    // Runs after the test body, whose local client is gone by then, so no request can still call
    // the recorder.
    void TearDown() override { recorder->release(); }
    Recorder* recorder = new Recorder();
};

}  // namespace

TEST_F(CurlHttpClientTest, PostsFormBodiesAndDeliversRepliesInSendOrder)
{
    HttpTestServer server(echoPath);
    CurlHttpClient client;
    post(client, server.url("/login_user"), "sid=a1&first=1", recorder, "a");
    post(client, server.url("/get_rank"), "id=7", recorder, "b");
    post(client, server.url("/send_gift"), "id=7&fr=9&fr=10", recorder, "c");

    ASSERT_TRUE(tickUntil([&] { return recorder->answers.size() == 3; }));

    EXPECT_EQ(recorder->answers[0].tag, "a");
    EXPECT_EQ(recorder->answers[0].body, "reply to /login_user");
    EXPECT_EQ(recorder->answers[1].tag, "b");
    EXPECT_EQ(recorder->answers[2].tag, "c");
    for (const Answer& answer : recorder->answers) {
        EXPECT_TRUE(answer.succeeded);
        EXPECT_EQ(answer.statusCode, 200);
        EXPECT_EQ(answer.errorText, "");
    }
    const std::vector<HttpTestServer::Request> received = server.received();
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(received[0].method, "POST");
    EXPECT_EQ(received[0].path, "/login_user");
    EXPECT_EQ(received[0].contentType, "application/x-www-form-urlencoded");
    EXPECT_EQ(received[0].body, "sid=a1&first=1");
    // The repeated key shows that the body is sent as it was given and not parsed and rebuilt.
    EXPECT_EQ(received[2].body, "id=7&fr=9&fr=10");
    EXPECT_EQ(client.pendingCount(), 0u);
}

TEST_F(CurlHttpClientTest, TwoRepliesReadyTogetherArriveInTwoSuccessiveFrames)
{
    HttpTestServer server(echoPath);
    CurlHttpClient client;
    post(client, server.url("/one"), "", recorder, "one");
    post(client, server.url("/two"), "", recorder, "two");
    // Both transfers have finished before the first tick, so what spreads the answers over two
    // frames is the rule of one delivery per frame and not the speed of the network.
    ASSERT_TRUE(waitUntil([&] { return client.readyCount() == 2; }));

    tickFrame();
    ASSERT_EQ(recorder->answers.size(), 1u);
    EXPECT_EQ(recorder->answers[0].tag, "one");
    tickFrame();
    ASSERT_EQ(recorder->answers.size(), 2u);
    EXPECT_EQ(recorder->answers[1].tag, "two");
    EXPECT_EQ(recorder->answers[1].frame, recorder->answers[0].frame + 1);
}

TEST_F(CurlHttpClientTest, ARequestToAClosedPortGivesExactlyOneFailure)
{
    CurlHttpClient client;
    // With nothing listening there, no HTTP status ever arrives: the answer has status 0 and an
    // error text instead.
    post(client, "http://127.0.0.1:" + std::to_string(HttpTestServer::closedPort()) + "/login_user", "x=1",
         recorder);

    ASSERT_TRUE(tickUntil([&] { return !recorder->answers.empty(); }));
    // Ten more frames give a second callback for the same request a chance to show up before the
    // count is checked.
    for (int i = 0; i < 10; ++i) {
        tickFrame();
        std::this_thread::sleep_for(1ms);
    }

    ASSERT_EQ(recorder->answers.size(), 1u);
    EXPECT_FALSE(recorder->answers[0].succeeded);
    EXPECT_EQ(recorder->answers[0].statusCode, 0);
    EXPECT_NE(recorder->answers[0].errorText, "");
    EXPECT_EQ(client.pendingCount(), 0u);
}

TEST_F(CurlHttpClientTest, AReplySlowerThanTheTimeOutIsDeliveredAsAFailureAtTheTimeOut)
{
    HttpTestServer server([](const HttpTestServer::Request&) {
        return HttpTestServer::Reply{.status = 200, .body = "late", .delayMs = 3000};
    });
    CurlHttpClient client;
    client.setTimeoutSeconds(0.2);
    // Taken before the send, so the measured time includes the whole time-out and can't come out
    // shorter than 200 ms.
    const auto sent = Clock::now();
    post(client, server.url("/slow"), "", recorder);

    ASSERT_TRUE(tickUntil([&] { return !recorder->answers.empty(); }));
    const auto waited = Clock::now() - sent;

    EXPECT_GE(waited, 200ms);
    EXPECT_LT(waited, 2500ms);  // well before the server would have answered
    EXPECT_FALSE(recorder->answers[0].succeeded);
    EXPECT_NE(recorder->answers[0].errorText, "");
    EXPECT_EQ(recorder->answers[0].body, "");
}

TEST_F(CurlHttpClientTest, OnlyA2xxStatusIsASuccessAndTheBodyOfAFailureIsKept)
{
    struct Case
    {
        int status;
        bool succeeds;
    };
    const std::vector<Case> cases = {{200, true},  {201, true},  {299, true},
                                     {302, false}, {404, false}, {500, false}};
    HttpTestServer server([](const HttpTestServer::Request& request) {
        // The path carries the wanted status: "/404" without its slash gives 404.
        const int status = std::stoi(request.path.substr(1));
        return HttpTestServer::Reply{.status = status, .body = "status " + std::to_string(status)};
    });
    CurlHttpClient client;
    for (const Case& c : cases) {
        post(client, server.url("/" + std::to_string(c.status)), "", recorder);
    }

    ASSERT_TRUE(tickUntil([&] { return recorder->answers.size() == cases.size(); }));

    // Answers come in the order of sending, so answer i belongs to case i.
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(recorder->answers[i].statusCode, cases[i].status);
        EXPECT_EQ(recorder->answers[i].succeeded, cases[i].succeeds) << cases[i].status;
        EXPECT_EQ(recorder->answers[i].body, "status " + std::to_string(cases[i].status));
    }
}

TEST_F(CurlHttpClientTest, BodiesKeepEveryByteBothWays)
{
    // Holds all 256 byte values eight times, 2048 bytes in all. Zero bytes and line ends are among
    // them, so a body cut at a zero or converted as text would not compare equal.
    std::string bytes;
    for (int round = 0; round < 8; ++round) {
        for (int b = 0; b < 256; ++b) {
            bytes.push_back(static_cast<char>(b));
        }
    }
    HttpTestServer server([](const HttpTestServer::Request& request) {
        // The body goes back reversed, so an answer that merely repeated the request's own body
        // would fail the check.
        return HttpTestServer::Reply{.status = 200,
                                     .body = std::string(request.body.rbegin(), request.body.rend())};
    });
    CurlHttpClient client;
    post(client, server.url("/echo"), bytes, recorder);

    ASSERT_TRUE(tickUntil([&] { return !recorder->answers.empty(); }));

    ASSERT_EQ(server.received().size(), 1u);
    EXPECT_EQ(server.received()[0].body, bytes);
    EXPECT_TRUE(recorder->answers[0].succeeded);
    EXPECT_EQ(recorder->answers[0].body, std::string(bytes.rbegin(), bytes.rend()));
}

TEST_F(CurlHttpClientTest, AReplyBodyOverTheLimitIsAFailure)
{
    HttpTestServer server([](const HttpTestServer::Request& request) {
        // The limit itself is still allowed: kMaxReplyBytes bytes succeed and one byte more fails.
        const std::size_t size = CurlHttpClient::kMaxReplyBytes + (request.path == "/over" ? 1 : 0);
        return HttpTestServer::Reply{.status = 200, .body = std::string(size, 'x')};
    });
    CurlHttpClient client;
    post(client, server.url("/limit"), "", recorder);
    post(client, server.url("/over"), "", recorder);

    ASSERT_TRUE(tickUntil([&] { return recorder->answers.size() == 2; }));

    EXPECT_TRUE(recorder->answers[0].succeeded);
    EXPECT_EQ(recorder->answers[0].body.size(), CurlHttpClient::kMaxReplyBytes);
    EXPECT_FALSE(recorder->answers[1].succeeded);
    EXPECT_NE(recorder->answers[1].errorText, "");
}

TEST_F(CurlHttpClientTest, TheTargetAndTheRequestLiveUntilTheCallbackAndDieRightAfter)
{
    HttpTestServer server(echoPath);
    CurlHttpClient client;
    auto* const target = new Recorder();
    const WeakHandle<Recorder> weakTarget(target);
    auto* const request = new HttpRequest();
    const WeakHandle<HttpRequest> weakRequest(request);
    request->setUrl(server.url("/cmd"));
    bool aliveInCallback = false;
    // target is captured as a plain pointer and adds no reference; comparing it with the weak
    // handle shows that the object is still alive during the callback.
    request->setResponseCallback(target, [&, target](HttpResponse& response) {
        aliveInCallback = weakTarget.get() == target && weakRequest.get() == response.request;
    });
    client.send(request);
    request->release();
    // The test's own references are gone now, so the client keeps the request alive and the
    // request keeps the target.
    target->release();
    EXPECT_TRUE(weakTarget);
    EXPECT_TRUE(weakRequest);

    // The condition is looked at between ticks, so once the target is gone the delivering tick has
    // returned and the request must be gone as well.
    ASSERT_TRUE(tickUntil([&] { return !weakTarget; }));

    EXPECT_TRUE(aliveInCallback);
    EXPECT_FALSE(weakRequest);
}

TEST_F(CurlHttpClientTest, DestroyingTheClientWithRequestsPendingReleasesThemWithoutCallbacks)
{
    HttpTestServer server([](const HttpTestServer::Request&) {
        return HttpTestServer::Reply{.status = 200, .body = "late", .delayMs = 5000};
    });
    auto* const target = new Recorder();
    const WeakHandle<Recorder> weakTarget(target);
    Clock::duration shutdownTook{};
    {
        CurlHttpClient client;
        for (int i = 0; i < 3; ++i) {
            post(client, server.url("/wait"), "", target);
        }
        // The first request is now held at the server for 5 s, so shutdown meets a transfer in
        // progress and two more requests that the server has not received.
        ASSERT_TRUE(waitUntil([&] { return server.receivedCount() == 1; }));
        tickFrame();
        const auto start = Clock::now();
        // Called by hand so that it can be timed; the destructor then runs on a client that is
        // already shut down. The bound of 3 s below is well under the 5 s the held reply would
        // have taken.
        client.shutdown();
        shutdownTook = Clock::now() - start;
        EXPECT_EQ(client.pendingCount(), 0u);
    }
    EXPECT_TRUE(target->answers.empty());
    EXPECT_EQ(target->referenceCount(), 1);  // the requests let go of it
    EXPECT_LT(shutdownTook, 3s);             // the transfer in progress was abandoned
    target->release();
    EXPECT_FALSE(weakTarget);
    // The count is still 1, so the two waiting requests were dropped without reaching the server.
    EXPECT_EQ(server.receivedCount(), 1u);
}
