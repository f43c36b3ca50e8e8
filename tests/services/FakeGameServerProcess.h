/*
 * Runs a server binary as a child process and gives tests a blocking HTTP client to reach it. The
 * constructor spawns the child with its standard output on a pipe and waits for the first line,
 * from which it takes the port that baseUrl needs. Both stop and waitForExit end in reap, which
 * collects the exit status and closes the pipe. The destructor calls stop, which does nothing once
 * the child has been reaped.
 */
#pragma once

#ifndef QVX_FAKE_SERVER
#error "QVX_FAKE_SERVER names the fake game server binary (set in tests/CMakeLists.txt)"
#endif

// Starts the fake game server (tools/fake_game_server) on 127.0.0.1 on a free port for one test and
// stops it again, and talks to it with plain blocking libcurl. Nothing but loopback is contacted.

#include <curl/curl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

class FakeGameServerProcess
{
public:
    static constexpr int kStartPatienceMs = 10'000;

    explicit FakeGameServerProcess(const std::vector<std::string>& options = {})
    {
        int out[2];
        if (pipe(out) != 0) {
            throw std::runtime_error("fake server: no pipe");
        }
        // Port 0 lets the system choose a free port, so the real number is known only from the
        // line the server prints.
        std::vector<std::string> args{QVX_FAKE_SERVER, "--port", "0"};
        args.insert(args.end(), options.begin(), options.end());
        std::vector<char*> argv;
        // argv holds pointers into the strings of args, so args must stay unchanged until the
        // spawn is done.
        for (std::string& arg : args) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child runs these actions in the order they are added: the write end must become
        // standard output before both original pipe descriptors are closed.
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addclose(&actions, out[1]);
        const int spawned = posix_spawn(&m_pid, args[0].c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        // The parent drops its copy of the write end. Otherwise a child that dies early would
        // never cause an end of file, and readLine would wait out its full time.
        close(out[1]);
        m_output = out[0];
        if (spawned != 0) {
            close(m_output);
            throw std::runtime_error("fake server: cannot start " + args[0]);
        }
        m_firstLine = readLine();
        const std::string marker = "http://127.0.0.1:";
        const std::size_t at = m_firstLine.find(marker);
        if (at == std::string::npos) {
            // The destructor does not run when a constructor throws, so the child has to be
            // stopped and reaped here.
            stop();
            throw std::runtime_error("fake server: unexpected first line: " + m_firstLine);
        }
        // atoi stops at the first character that is not a digit, so a rest of the line such as
        // 4711/ gives 4711.
        m_port = std::atoi(m_firstLine.c_str() + at + marker.size());
    }

    FakeGameServerProcess(const FakeGameServerProcess&) = delete;
    FakeGameServerProcess& operator=(const FakeGameServerProcess&) = delete;

    ~FakeGameServerProcess() { stop(); }

    int port() const { return m_port; }
    const std::string& firstLine() const { return m_firstLine; }
    // The base address of the game's requests; command names are appended.
    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/"; }

    // Stops the server with SIGTERM (SIGKILL after a patience) and returns its exit status as waitpid
    // gives it; -1 when it was stopped already.
    int stop()
    {
        if (m_pid <= 0) {
            return -1;
        }
        kill(m_pid, SIGTERM);
        return reap();
    }

    // Waits for a server that ends by itself (the quit endpoint).
    int waitForExit() { return reap(); }

private:
    // Polls every 5 ms without blocking, so that a child still running after 10 seconds can be
    // killed; the second waitpid then blocks until it is collected. Setting m_pid to -1 makes a
    // later stop return at once, so the pipe is not closed twice and a reused process id is not
    // signalled.
    int reap()
    {
        int status = 0;
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (waitpid(m_pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > limit) {
                kill(m_pid, SIGKILL);
                waitpid(m_pid, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        m_pid = -1;
        close(m_output);
        return status;
    }

    // Reads byte by byte up to the newline, which is left out. Each poll waits 50 ms at most so
    // that the overall limit is checked again. A closed pipe or a time-out returns what has
    // arrived so far, possibly nothing.
    std::string readLine()
    {
        std::string line;
        const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartPatienceMs);
        while (std::chrono::steady_clock::now() < limit) {
            pollfd p{m_output, POLLIN, 0};
            if (poll(&p, 1, 50) <= 0) {
                continue;
            }
            char c = 0;
            if (read(m_output, &c, 1) != 1 || c == '\n') {
                break;
            }
            line += c;
        }
        return line;
    }

    pid_t m_pid = -1;
    int m_output = -1;
    int m_port = 0;
    std::string m_firstLine;
};

// One blocking HTTP exchange with plain libcurl, straight to the address (no proxy).
struct PlainHttpResult
{
    CURLcode code = CURLE_OK;
    long status = 0;
    std::string body;
};

// Returning the full byte count tells libcurl that the data was taken; a smaller number would
// abort the transfer.
inline std::size_t plainHttpAppend(char* data, std::size_t size, std::size_t count, void* target)
{
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

inline PlainHttpResult plainHttp(const std::string& url, const std::string* postBody,
                                 const long timeoutMs = 10'000)
{
    PlainHttpResult result;
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROXY, "");
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, plainHttpAppend);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &result.body);
    if (postBody != nullptr) {
        // libcurl does not copy this buffer, so postBody must live until the transfer ends. The
        // explicit size lets the body contain zero bytes.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, postBody->data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(postBody->size()));
    }
    result.code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
    curl_easy_cleanup(curl);
    return result;
}

inline PlainHttpResult plainPost(const std::string& url, const std::string& body,
                                 const long timeoutMs = 10'000)
{
    return plainHttp(url, &body, timeoutMs);
}

inline PlainHttpResult plainGet(const std::string& url)
{
    return plainHttp(url, nullptr);
}
