// fake_game_server: the game server of the tests, on 127.0.0.1 only.
//
//   fake_game_server [--port N] [--mode NAME] [--delay-ms N] [--hold-ms N]
//                    [--week-seconds N] [--clock N] [--news-k N] [--news-e N] [--first-id N]
//
// Prints "fake_game_server listening on http://127.0.0.1:<port>/" once it accepts connections; stops on
// SIGINT, SIGTERM or POST /_control/quit. See FakeGameServer.h for the control endpoints.

#include <pthread.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "FakeGameServer.h"

namespace {

void printUsage()
{
    std::fputs(
        "usage: fake_game_server [--port N] [--mode normal|error|error_nonid|garbage|never|slow|fail]\n"
        "                        [--delay-ms N] [--hold-ms N] [--week-seconds N] [--clock N]\n"
        "                        [--news-k N] [--news-e N] [--first-id N]\n",
        stderr);
}

bool readInteger(const char* text, long long low, long long high, long long& out)
{
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || value < low || value > high) {
        return false;
    }
    out = value;
    return true;
}

bool parseOptions(const int argc, char** argv, int& port, fakeserver::FakeGameServer::Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (name == "--help" || name == "-h") {
            return false;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "fake_game_server: %s needs a value\n", name.c_str());
            return false;
        }
        const char* value = argv[++i];
        long long number = 0;
        bool ok = true;
        if (name == "--mode") {
            ok = fakeserver::parseReplyMode(value, options.mode);
        } else if (name == "--port") {
            ok = readInteger(value, 0, 65535, number);
            port = static_cast<int>(number);
        } else if (name == "--delay-ms") {
            ok = readInteger(value, 0, 600'000, number);
            options.delayMs = static_cast<int>(number);
        } else if (name == "--hold-ms") {
            ok = readInteger(value, 0, 3'600'000, number);
            options.holdMs = static_cast<int>(number);
        } else if (name == "--week-seconds") {
            ok = readInteger(value, 1, 1'000'000'000, number);
            options.world.weekSeconds = number;
        } else if (name == "--clock") {
            ok = readInteger(value, 0, 1'000'000'000'000, number);
            options.world.clockSeconds = number;
        } else if (name == "--news-k") {
            ok = readInteger(value, 0, 1'000'000'000, number);
            options.world.newsVersionKorean = static_cast<int>(number);
        } else if (name == "--news-e") {
            ok = readInteger(value, 0, 1'000'000'000, number);
            options.world.newsVersionOther = static_cast<int>(number);
        } else if (name == "--first-id") {
            ok = readInteger(value, 1, 1'000'000'000'000, number);
            options.world.firstServerId = number;
        } else {
            std::fprintf(stderr, "fake_game_server: unknown option %s\n", name.c_str());
            return false;
        }
        if (!ok) {
            std::fprintf(stderr, "fake_game_server: bad value for %s: %s\n", name.c_str(), value);
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    int port = 0;
    fakeserver::FakeGameServer::Options options;
    if (!parseOptions(argc, argv, port, options)) {
        printUsage();
        return 2;
    }

    // The signals are taken by one thread of our own, so stopping never runs inside a signal handler.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    fakeserver::FakeGameServer server(options);
    const int bound = server.bind(port);
    if (bound <= 0) {
        std::fprintf(stderr, "fake_game_server: cannot listen on 127.0.0.1:%d\n", port);
        return 1;
    }

    // A stop that comes before the server has started listening is repeated until run() has returned.
    std::atomic<bool> finished = false;
    std::thread signalWaiter([&server, &finished, signals] {
        int received = 0;
        sigwait(&signals, &received);
        while (!finished) {
            server.stop();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });

    std::printf("fake_game_server listening on http://127.0.0.1:%d/\n", bound);
    std::fflush(stdout);
    const bool ran = server.run();
    finished = true;
    pthread_kill(signalWaiter.native_handle(), SIGTERM);  // wakes the waiter when no signal came
    signalWaiter.join();
    return ran ? 0 : 1;
}
