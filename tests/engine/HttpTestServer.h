/*
 * Serves requests on a background thread: it accepts a connection, reads one whole request, stores
 * it, asks the handler for a reply, sends that and closes. The test's thread uses url() to reach
 * the server and received() to see what arrived; the list they share is guarded by a mutex. An
 * atomic flag asks the thread to stop, and the waits for input and the reply delay look at it
 * every few milliseconds, so the destructor can join soon. The handler runs on the server's
 * thread, so whatever it captures by reference must outlive the server.
 */
#pragma once

// A small HTTP/1.1 server on 127.0.0.1 for the HTTP client tests: one
// connection at a time, one request per connection, answers from a handler
// (status, body, delay), records what it received. Nothing but loopback is
// ever bound or contacted.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

class HttpTestServer
{
public:
    struct Request
    {
        std::string method;
        std::string path;
        std::string contentType;
        std::string body;
    };
    struct Reply
    {
        int status = 200;
        std::string body;
        int delayMs = 0;
    };
    using Handler = std::function<Reply(const Request&)>;

    explicit HttpTestServer(Handler handler) : m_handler(std::move(handler))
    {
        m_listener = socket(AF_INET, SOCK_STREAM, 0);
        if (m_listener < 0) {
            throw std::runtime_error("test server: no socket");
        }
        const int yes = 1;
        setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        // Port 0 lets the system choose a free port, so tests that run side by side don't collide;
        // getsockname then reads back the port it chose.
        sockaddr_in address = loopback(0);
        if (bind(m_listener, asSockaddr(&address), sizeof address) != 0 || listen(m_listener, 16) != 0) {
            // The destructor does not run when a constructor throws, so the socket has to be
            // closed here.
            close(m_listener);
            throw std::runtime_error("test server: cannot listen on 127.0.0.1");
        }
        socklen_t length = sizeof address;
        getsockname(m_listener, asSockaddr(&address), &length);
        m_port = ntohs(address.sin_port);
        // The socket is already listening, so a client may connect as soon as the constructor
        // returns, even before the thread reaches accept.
        m_thread = std::thread([this] { run(); });
    }

    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    ~HttpTestServer()
    {
        // The order matters: the flag ends the thread's waits, join makes sure it is done, and
        // then the listener it was polling can be closed.
        m_stop = true;
        m_thread.join();
        close(m_listener);
    }

    int port() const { return m_port; }
    std::string url(const std::string& path) const
    {
        return "http://127.0.0.1:" + std::to_string(m_port) + path;
    }

    // Returns a copy made under the lock, so the caller can walk through it while the server
    // thread goes on adding.
    std::vector<Request> received() const
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_received;
    }
    std::size_t receivedCount() const
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_received.size();
    }

    // A loopback port that nothing listens on (bound, read, closed again).
    static int closedPort()
    {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address = loopback(0);
        bind(fd, asSockaddr(&address), sizeof address);
        socklen_t length = sizeof address;
        getsockname(fd, asSockaddr(&address), &length);
        close(fd);
        return ntohs(address.sin_port);
    }

private:
    static sockaddr_in loopback(const int port)
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return address;
    }
    static sockaddr* asSockaddr(sockaddr_in* address) { return reinterpret_cast<sockaddr*>(address); }

    // Waits for `fd` to become readable in short steps so a stop is seen.
    bool waitReadable(const int fd) const
    {
        while (!m_stop) {
            pollfd p{fd, POLLIN, 0};
            // The 10 ms limit is the longest a stop goes unnoticed in this wait. A closed peer
            // also makes poll return above 0, and the recv that follows then reports it.
            if (poll(&p, 1, 10) > 0) {
                return true;
            }
        }
        return false;
    }

    void run()
    {
        while (waitReadable(m_listener)) {
            const int connection = accept(m_listener, nullptr, nullptr);
            if (connection >= 0) {
                // The next connection is accepted after this one is finished; until then others
                // wait in the listen queue.
                serve(connection);
                close(connection);
            }
        }
    }

    static std::string lower(std::string text)
    {
        // The lambda takes an unsigned char because tolower is undefined for negative values other
        // than EOF.
        std::transform(text.begin(), text.end(), text.begin(),
                       [](const unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return text;
    }

    // Appends one chunk of up to 4096 bytes. False means a stop, a closed connection or an error,
    // and serve then gives up on the request.
    bool readMore(const int fd, std::string& data) const
    {
        if (!waitReadable(fd)) {
            return false;
        }
        char buffer[4096];
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) {
            return false;
        }
        data.append(buffer, static_cast<std::size_t>(n));
        return true;
    }

    // A request that breaks off before its headers or its body are complete is neither recorded
    // nor answered.
    void serve(const int fd)
    {
        std::string data;
        std::size_t headerEnd = std::string::npos;
        // The headers can arrive split at any point, even inside the blank line, so the search
        // covers all the data so far.
        while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos) {
            if (!readMore(fd, data)) {
                return;
            }
        }
        Request request;
        std::size_t contentLength = 0;
        const std::string head = data.substr(0, headerEnd);
        std::size_t lineEnd = head.find("\r\n");
        const std::string requestLine = head.substr(0, lineEnd);
        const std::size_t space1 = requestLine.find(' ');
        const std::size_t space2 = requestLine.find(' ', space1 + 1);
        request.method = requestLine.substr(0, space1);
        // For "POST /login_user HTTP/1.1" the spaces are at 4 and 16, so the path is the 11
        // characters from position 5.
        request.path = requestLine.substr(space1 + 1, space2 - space1 - 1);
        while (lineEnd != std::string::npos) {
            const std::size_t start = lineEnd + 2;
            // head stops before the blank line, so its last header has no line end after it:
            // lineEnd becomes npos, that header is still handled, and the loop ends.
            lineEnd = head.find("\r\n", start);
            const std::string line =
                head.substr(start, lineEnd == std::string::npos ? std::string::npos : lineEnd - start);
            const std::size_t colon = line.find(':');
            if (colon == std::string::npos) {
                continue;
            }
            // HTTP header names are case-insensitive, so they are compared in lower case.
            const std::string name = lower(line.substr(0, colon));
            std::string value = line.substr(colon + 1);
            value.erase(0, value.find_first_not_of(' '));
            if (name == "content-length") {
                contentLength = static_cast<std::size_t>(std::strtoul(value.c_str(), nullptr, 10));
            } else if (name == "content-type") {
                request.contentType = value;
            }
        }
        // Reading the headers may already have brought in part of the body or all of it. The body
        // starts 4 bytes after headerEnd, and without a content-length header it is empty.
        while (data.size() - (headerEnd + 4) < contentLength) {
            if (!readMore(fd, data)) {
                return;
            }
        }
        request.body = data.substr(headerEnd + 4, contentLength);
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            // Stored before the handler and the delay, so a test can see that a request has
            // arrived while its reply is still being held back.
            m_received.push_back(request);
        }
        const Reply reply = m_handler(request);
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(reply.delayMs);
        // A stop cuts the delay short, so a reply held for seconds does not hold up the
        // destructor.
        while (!m_stop && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        const std::string response = "HTTP/1.1 " + std::to_string(reply.status) +
                                     " Test\r\nContent-Length: " + std::to_string(reply.body.size()) +
                                     "\r\nConnection: close\r\n\r\n" + reply.body;
        std::size_t sent = 0;
        while (sent < response.size()) {
            // MSG_NOSIGNAL turns a write to a connection the client has dropped into an error
            // return; otherwise SIGPIPE could end the whole test process. One call may take just
            // part of the data, hence the loop.
            const ssize_t n = ::send(fd, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) {
                return;
            }
            sent += static_cast<std::size_t>(n);
        }
    }

    Handler m_handler;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stop = false;
    mutable std::mutex m_mutex;
    std::vector<Request> m_received;  // guarded by m_mutex
    std::thread m_thread;             // started last
};
