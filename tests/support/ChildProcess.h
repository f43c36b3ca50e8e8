#pragma once

// The game starts once per process, so a test that plays a whole session runs it in a child of its own:
// the text the child writes comes back, and the test's own process never starts the game.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <functional>
#include <string>

namespace test_support {

inline std::string InChildProcess(const std::function<std::string()>& body)
{
    int pipeEnds[2] = {-1, -1};
    if (::pipe(pipeEnds) != 0) {
        ADD_FAILURE() << "no pipe";
        return {};
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        const std::string text = body();
        std::size_t written = 0;
        while (written < text.size()) {
            const ssize_t step = ::write(pipeEnds[1], text.data() + written, text.size() - written);
            if (step <= 0) {
                ::_exit(3);
            }
            written += static_cast<std::size_t>(step);
        }
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    std::string text;
    char buffer[512];
    for (ssize_t got = 0; (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the session's process failed";
    return text;
}

}  // namespace test_support
