/*
 * Runs HTTP transfers with libcurl on a worker thread and passes the results back through two
 * queues. start() copies a request into a job under one mutex; runWorker() takes the oldest job,
 * lets perform() do the blocking transfer, and appends an answer under the other mutex, where
 * takeReady() picks it up. stopAndRelease() raises a stop flag for the waiting worker and an abort
 * flag for a running transfer, joins the thread, and then releases the requests left in both
 * queues.
 */
#include "Engine/net/CurlHttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace engine {

namespace {

std::once_flag g_curlInitialised;

struct ReplySink
{
    std::string* body = nullptr;  // borrowed
    bool tooLarge = false;
};

std::size_t collectReply(char* const data, const std::size_t size, const std::size_t count, void* const user)
{
    auto* const sink = static_cast<ReplySink*>(user);
    const std::size_t bytes = size * count;
    // The body never passes the limit, so the subtraction cannot wrap: with 10 bytes of room left,
    // a chunk of 10 is kept and one of 11 stops the transfer.
    if (bytes > CurlHttpClient::kMaxReplyBytes - sink->body->size()) {
        sink->tooLarge = true;
        return 0;  // a short count makes curl stop with a write error
    }
    sink->body->append(data, bytes);
    return bytes;
}

int checkAbort(void* const user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<const std::atomic<bool>*>(user)->load() ? 1 : 0;
}

// Rounds up and keeps at least 1, because curl reads a time-out of 0 as none at all: 0.0004 s
// becomes 1 ms, and 1.2345 s becomes 1235 ms.
long toMilliseconds(const double seconds)
{
    const double ms = std::ceil(seconds * 1000.0);
    const double most = static_cast<double>(std::numeric_limits<long>::max() / 2);
    return static_cast<long>(std::clamp(ms, 1.0, most));
}

}  // namespace

CurlHttpClient::CurlHttpClient()
{
    std::call_once(g_curlInitialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    m_worker = std::thread([this] { runWorker(); });
}

CurlHttpClient::~CurlHttpClient()
{
    shutdown();
}

std::size_t CurlHttpClient::readyCount() const
{
    const std::lock_guard<std::mutex> lock(m_answersMutex);
    return m_answers.size();
}

void CurlHttpClient::start(HttpRequest* const request, const double timeoutSeconds)
{
    Job job;
    job.request = request;
    job.method = request->method();
    job.url = request->url();
    job.body = request->body();
    job.timeoutMs = toMilliseconds(timeoutSeconds);
    {
        const std::lock_guard<std::mutex> lock(m_jobsMutex);
        m_jobs.push_back(std::move(job));
    }
    m_jobsChanged.notify_one();
}

HttpRequest* CurlHttpClient::takeReady(HttpResponse& response)
{
    const std::lock_guard<std::mutex> lock(m_answersMutex);
    if (m_answers.empty()) {
        return nullptr;
    }
    Answer& front = m_answers.front();
    HttpRequest* const request = front.request;
    response = std::move(front.response);
    m_answers.pop_front();
    return request;
}

void CurlHttpClient::stopAndRelease()
{
    {
        const std::lock_guard<std::mutex> lock(m_jobsMutex);
        // Set under the lock so the worker cannot test the flag, miss the notification and then
        // sleep forever.
        m_stopping = true;
    }
    m_abort = true;
    m_jobsChanged.notify_one();
    if (m_worker.joinable()) {
        m_worker.join();
    }
    // The worker is gone: what is left is ours alone.
    for (const Job& job : m_jobs) {
        // The sender may hold its own reference, so release() alone might leave the callback and
        // its retained target in place.
        job.request->dropCallback();
        job.request->release();
    }
    m_jobs.clear();
    for (const Answer& answer : m_answers) {
        answer.request->dropCallback();
        answer.request->release();
    }
    m_answers.clear();
}

void CurlHttpClient::runWorker()
{
    CURL* const curl = curl_easy_init();
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(m_jobsMutex);
            // Stopping wins over queued jobs: they stay in m_jobs for stopAndRelease().
            m_jobsChanged.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            if (m_stopping) {
                break;
            }
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        HttpResponse response;
        // Without a handle each job still gets a failed answer, so its sender hears back.
        if (curl == nullptr) {
            response.errorText = "curl could not be initialised";
        } else {
            response = perform(curl, job);
        }
        // A transfer that finished just before the abort goes the same way, its response
        // discarded.
        if (m_abort) {
            // An aborted transfer is not answered; hand the request back so
            // shutdown releases it.
            const std::lock_guard<std::mutex> lock(m_jobsMutex);
            m_jobs.push_front(std::move(job));
            break;
        }
        const std::lock_guard<std::mutex> lock(m_answersMutex);
        m_answers.push_back(Answer{job.request, std::move(response)});
    }
    if (curl != nullptr) {
        curl_easy_cleanup(curl);
    }
}

HttpResponse CurlHttpClient::perform(void* const handle, const Job& job) const
{
    CURL* const curl = static_cast<CURL*>(handle);
    // A reset keeps the handle's open connections for the next transfer.
    curl_easy_reset(curl);

    HttpResponse response;
    ReplySink sink{&response.body};
    char errorBuffer[CURL_ERROR_SIZE] = {};
    curl_slist* headers = nullptr;

    curl_easy_setopt(curl, CURLOPT_URL, job.url.c_str());
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // Keeps curl from using signals for time-outs, which do not mix with several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, job.timeoutMs);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, job.timeoutMs);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collectReply);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    // curl calls checkAbort() only while progress reporting is on; without this line shutdown
    // would wait for the transfer to end.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, checkAbort);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &m_abort);
    if (job.method == HttpRequest::Method::Post) {
        const std::string contentType = std::string("Content-Type: ") + HttpRequest::kFormContentType;
        headers = curl_slist_append(headers, contentType.c_str());
        // No "Expect: 100-continue" round trip before larger bodies.
        headers = curl_slist_append(headers, "Expect:");
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        // curl does not copy the body or the header list, so both must live until
        // curl_easy_perform() returns. The explicit size lets zero bytes through.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, job.body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(job.body.size()));
    } else {
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    }

    const CURLcode result = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_slist_free_all(headers);

    response.statusCode = static_cast<int>(status);
    if (result != CURLE_OK) {
        // The size limit is tested first because curl itself reports it just as a write error.
        response.errorText = sink.tooLarge         ? "reply larger than the limit"
                             : errorBuffer[0] != 0 ? errorBuffer
                                                   : curl_easy_strerror(result);
    } else if (status < 200 || status > 299) {
        // Redirects are not followed, so 302 lands here while 204 succeeds; the body received
        // stays in the response.
        response.errorText = "HTTP status " + std::to_string(status);
    } else {
        response.succeeded = true;
    }
    return response;
}

}  // namespace engine
