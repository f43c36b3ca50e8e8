/*
 * Runs a game server program as a child process and loads a social profile into it over HTTP.
 * start spawns the program with a pipe on its standard output, reads the port from its first line,
 * and then sends the friends, the player and the waiting gifts in that order through
 * plainExchange. When a step fails after the spawn, the child is stopped before start returns
 * false. stop asks the server to quit, falls back to signals, and collects the ended process.
 */
#include "host/social/FakeServerProcess.h"

#include <curl/curl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <thread>

// POSIX leaves this declaration to the program. start passes it on, so the server inherits the
// host's environment.
extern char** environ;

namespace host {

namespace {

constexpr int kStartPatienceMs = 10'000;
constexpr long kControlTimeoutMs = 10'000;

// curl takes any other return value than size * count as a write error and ends the transfer.
std::size_t appendReply(char* const data, const std::size_t size, const std::size_t count, void* const target)
{
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

// The first line the program prints, or what came before the patience ran out.
std::string readLine(const int fd)
{
    std::string line;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartPatienceMs);
    while (std::chrono::steady_clock::now() < limit) {
        pollfd waiting{fd, POLLIN, 0};
        // Waits at most 50 ms at a time, so the overall limit is checked even while the program
        // prints nothing.
        if (poll(&waiting, 1, 50) <= 0) {
            continue;
        }
        char c = 0;
        // Reading stops at the newline or at the end of the pipe, so a program that exits at once
        // does not use up the whole patience.
        if (read(fd, &c, 1) != 1 || c == '\n') {
            break;
        }
        line += c;
    }
    return line;
}

}  // namespace

// Sends a POST when postBody is given and a GET otherwise, and blocks until the reply is complete
// or timeoutMs has passed. Success needs a finished transfer and a 2xx status: 204 passes, while
// 302 or 404 gives an error text with the number. Whatever body arrived is kept in either case.
PlainExchange plainExchange(const std::string& url, const std::string* const postBody, const long timeoutMs)
{
    PlainExchange result;
    CURL* const curl = curl_easy_init();
    if (curl == nullptr) {
        result.errorText = "curl could not be initialised";
        return result;
    }
    char errorBuffer[CURL_ERROR_SIZE] = {};
    curl_slist* headers = nullptr;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // The star turns proxies off for every host, so proxy settings in the environment do not catch
    // requests meant for the local server.
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendReply);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &result.body);
    if (postBody != nullptr) {
        headers = curl_slist_append(headers, "Content-Type: application/x-www-form-urlencoded");
        // An empty Expect header keeps curl from waiting for a "100 Continue" before it sends a
        // larger body.
        headers = curl_slist_append(headers, "Expect:");
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        // curl keeps only this pointer, so the body must stay alive until curl_easy_perform
        // returns. The size is given separately, so a zero byte would not cut the body short.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, postBody->data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(postBody->size()));
    }
    const CURLcode code = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    result.statusCode = static_cast<int>(status);
    if (code != CURLE_OK) {
        // curl may leave the buffer empty on an error; the general text of the code then serves.
        result.errorText = errorBuffer[0] != 0 ? errorBuffer : curl_easy_strerror(code);
    } else if (status < 200 || status > 299) {
        result.errorText = "HTTP status " + std::to_string(status);
    } else {
        result.succeeded = true;
    }
    return result;
}

FakeServerProcess::~FakeServerProcess()
{
    stop();
}

std::string FakeServerProcess::program(const char* const hostArgv0)
{
    // A set variable wins outright, without a check that the file exists.
    if (const char* const chosen = std::getenv("QVX_FAKE_SERVER_PROGRAM")) {
        return chosen;
    }
    // The build puts the server into tools/ beside host/.
    std::error_code failed;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", failed);
    const std::filesystem::path host = failed ? std::filesystem::path(hostArgv0 != nullptr ? hostArgv0 : "") : self;
    // Goes up two levels from the executable: /build/host/app leads to /build, and so to
    // /build/tools/fake_game_server/fake_game_server.
    const std::filesystem::path beside = host.parent_path().parent_path() / "tools" / "fake_game_server" / "fake_game_server";
    if (std::filesystem::is_regular_file(beside, failed)) {
        return beside.string();
    }
#ifdef QVX_FAKE_SERVER_BUILT
    return QVX_FAKE_SERVER_BUILT;
#else
    return beside.string();
#endif
}

bool FakeServerProcess::start(const std::string& programPath, const SocialProfile& profile, std::string& error)
{
    int out[2];
    if (pipe(out) != 0) {
        error = "the fake game server cannot start: no pipe";
        return false;
    }
    // The week is running: its clock stands where the profile's time left says.
    const std::int64_t clock = profile.tournamentWeekSeconds - profile.tournamentLeftSeconds;
    // The clock is the part of the week already gone: a week of 604800 seconds with 86400 left
    // gives 518400. Port 0 leaves the choice of port open; the first line printed tells which one
    // it became.
    std::vector<std::string> args{programPath,
                                  "--port",
                                  "0",
                                  "--week-seconds",
                                  std::to_string(profile.tournamentWeekSeconds),
                                  "--clock",
                                  std::to_string(clock),
                                  "--news-k",
                                  std::to_string(profile.newsVersion),
                                  "--news-e",
                                  std::to_string(profile.newsVersion)};
    // These pointers lead into the strings of args, so args must not change before posix_spawn has
    // run. The list has to end with a null.
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The order matters in the child: the write end is first copied onto standard output, and only
    // then are both original descriptors closed.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    const int spawned = posix_spawn(&m_pid, programPath.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While the parent held a write end of its own, readLine would never see the end of the pipe
    // when the child exits.
    close(out[1]);
    m_output = out[0];
    if (spawned != 0) {
        m_pid = -1;
        close(m_output);
        m_output = -1;
        error = "the fake game server " + programPath + " cannot start";
        return false;
    }
    const std::string first = readLine(m_output);
    const std::string marker = "listening on http://127.0.0.1:";
    const std::size_t at = first.find(marker);
    if (at == std::string::npos) {
        stop();
        error = "the fake game server " + programPath + " did not start" +
                (first.empty() ? std::string() : " (it said \"" + first + "\")");
        return false;
    }
    // atoi stops at the first character that is no digit, so "43125/" after the marker gives
    // 43125. The closing slash lets endpoint names be appended directly.
    m_baseUrl = "http://127.0.0.1:" + std::to_string(std::atoi(first.c_str() + at + marker.size())) + "/";

    std::string reply;
    for (const SocialPerson& person : profile.friendsPlaying) {
        const std::string body = "social=" + person.id + "&lv=" + std::to_string(person.level) +
                                 "&bs=" + std::to_string(person.weekBlitz) + "&bb=" + std::to_string(person.weekBomb) +
                                 "&pre_bs=" + std::to_string(person.lastWeekBlitz) +
                                 "&pre_bb=" + std::to_string(person.lastWeekBomb);
        // On false, control has already set the error and stopped the server.
        if (!control("player", body, reply, error)) {
            return false;
        }
    }
    if (!control("player", "social=" + profile.player.id, reply, error)) {
        return false;
    }
    // A reply of "id=17" gives "17"; one without the prefix is taken whole. The player is
    // registered before the gifts because each gift is addressed to this id.
    const std::string playerServerId = reply.rfind("id=", 0) == 0 ? reply.substr(3) : reply;
    for (const SocialGift& gift : profile.giftsWaiting) {
        // The sender's server id, as the game itself names a sender in a gift.
        if (!control("player", "social=" + gift.from, reply, error)) {
            return false;
        }
        const std::string sender = reply.rfind("id=", 0) == 0 ? reply.substr(3) : reply;
        const std::string body = "id=" + playerServerId + "&gift=" + sender + "_" + std::to_string(gift.gift);
        const PlainExchange posted = plainExchange(m_baseUrl + "post_gift", &body, kControlTimeoutMs);
        // A 2xx status alone is not enough; the body must also be exactly "result=ok".
        if (!posted.succeeded || posted.body != "result=ok") {
            error = "the fake game server refused a waiting gift: " + posted.errorText + posted.body;
            stop();
            return false;
        }
    }
    return true;
}

// Posts to one of the server's control endpoints. On failure reply keeps its old content and the
// server is stopped, so the caller only has to return.
bool FakeServerProcess::control(const std::string& endpoint, const std::string& body, std::string& reply,
                                std::string& error)
{
    const PlainExchange answered = plainExchange(m_baseUrl + "_control/" + endpoint, &body, kControlTimeoutMs);
    if (!answered.succeeded) {
        error = "the fake game server refused /_control/" + endpoint + ": " + answered.errorText;
        stop();
        return false;
    }
    reply = answered.body;
    return true;
}

// Does nothing without a running child, so the destructor may call it after an earlier stop. The
// check also keeps 0 and -1 away from kill, where they mean whole groups of processes.
void FakeServerProcess::stop()
{
    if (m_pid <= 0) {
        return;
    }
    const std::string none;
    // Without a base URL the server never reported its port, so only the signal can reach it.
    if (m_baseUrl.empty() || !plainExchange(m_baseUrl + "_control/quit", &none, 2'000).succeeded) {
        kill(m_pid, SIGTERM);
    }
    int status = 0;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // waitpid gives 0 while the child still runs; any other result ends the loop. After five
    // seconds SIGKILL ends the child, and the blocking wait collects it so that no zombie remains.
    while (waitpid(m_pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > limit) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    m_pid = -1;
    // The read end is closed only after the child is gone; closed earlier, a late print by the
    // server could raise SIGPIPE in it.
    close(m_output);
    m_output = -1;
}

}  // namespace host
