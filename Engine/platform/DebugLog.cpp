/*
 * Delivers log lines to an installed sink, or to stderr when there is none. print() formats its
 * arguments and passes the text to write(), which chooses the destination while holding the mutex.
 * setSink() takes the same mutex, so a sink is not replaced while it is handling a line.
 */
#include "Engine/platform/DebugLog.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace engine {

namespace {

struct LogState
{
    std::mutex mutex;
    DebugLog::Sink sink;  // empty: stderr
};

LogState& logState()
{
    // Never deleted, so logging still works from destructors that run at program exit.
    static LogState* state = new LogState();
    return *state;
}

}  // namespace

char logPriorityLetter(const LogPriority priority)
{
    switch (priority) {
        case LogPriority::Verbose:
            return 'V';
        case LogPriority::Debug:
            return 'D';
        case LogPriority::Info:
            return 'I';
        case LogPriority::Warn:
            return 'W';
        case LogPriority::Error:
            return 'E';
        case LogPriority::Fatal:
            return 'F';
    }
    return '?';
}

void DebugLog::write(const LogPriority priority, const std::string_view tag, const std::string_view text)
{
    LogState& state = logState();
    const std::lock_guard<std::mutex> lock(state.mutex);
    if (state.sink) {
        state.sink(priority, tag, text);
        return;
    }
    // A string_view need not end in a zero byte, so each length is passed as the precision, which
    // printf expects as an int.
    std::fprintf(stderr, "%c/%.*s: %.*s\n", logPriorityLetter(priority), static_cast<int>(tag.size()),
                 tag.data(), static_cast<int>(text.size()), text.data());
}

void DebugLog::print(const LogPriority priority, const char* const tag, const char* const format, ...)
{
    // A stack buffer: logging from the frame allocates nothing.
    char buffer[4096];
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (length < 0) {
        return;
    }
    // vsnprintf returns the length the whole text needed, not what it stored. A result of 5000 is
    // therefore cut to 4095, as the buffer's last byte holds the terminator.
    const std::size_t used = static_cast<std::size_t>(length) < sizeof buffer
                                 ? static_cast<std::size_t>(length)
                                 : sizeof buffer - 1;
    write(priority, tag != nullptr ? tag : "", std::string_view(buffer, used));
}

void DebugLog::setSink(Sink sink)
{
    LogState& state = logState();
    const std::lock_guard<std::mutex> lock(state.mutex);
    state.sink = std::move(sink);
}

}  // namespace engine
