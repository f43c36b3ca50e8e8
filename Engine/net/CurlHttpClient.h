#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "Engine/net/HttpClient.h"

namespace engine {

// The real client: libcurl on one worker thread, one transfer at a time in
// the order sent.
//
// The game thread copies what a request sends into a job; the worker only
// ever sees jobs and writes answers, so no request object is touched off the
// game thread (their reference counts are not atomic). Answers wait in a
// queue until the per-frame delivery takes them.
//
// Proxies are never used: the client talks straight to the address it is
// given, so loopback traffic in tests cannot leave the machine through a
// proxy from the environment. Redirects are not followed; only http and
// https are spoken. A reply body larger than kMaxReplyBytes fails.
class CurlHttpClient final : public HttpClient
{
public:
    static constexpr std::size_t kMaxReplyBytes = 16u << 20;

    CurlHttpClient();
    ~CurlHttpClient() override;

    // Answers that the worker has finished and the delivery has not yet
    // handed out.
    std::size_t readyCount() const;

private:
    struct Job
    {
        HttpRequest* request = nullptr;  // owned by the client; never dereferenced by the worker
        HttpRequest::Method method = HttpRequest::Method::Post;
        std::string url;
        std::string body;
        long timeoutMs = 0;
    };
    struct Answer
    {
        HttpRequest* request = nullptr;  // owned by the client
        HttpResponse response;
    };

    void start(HttpRequest* request, double timeoutSeconds) override;
    HttpRequest* takeReady(HttpResponse& response) override;
    void stopAndRelease() override;

    void runWorker();
    HttpResponse perform(void* curl, const Job& job) const;

    mutable std::mutex m_jobsMutex;
    std::condition_variable m_jobsChanged;
    std::deque<Job> m_jobs;   // guarded by m_jobsMutex
    bool m_stopping = false;  // guarded by m_jobsMutex
    // Read by the transfer in progress, which gives up when it turns true.
    std::atomic<bool> m_abort = false;

    mutable std::mutex m_answersMutex;
    std::deque<Answer> m_answers;  // guarded by m_answersMutex

    std::thread m_worker;  // started last, joined by stopAndRelease()
};

}  // namespace engine
