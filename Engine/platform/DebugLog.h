#pragma once

#include <functional>
#include <string_view>

namespace engine {

// The phone's log priorities, with the phone's numbers.
enum class LogPriority
{
    Verbose = 2,
    Debug = 3,
    Info = 4,
    Warn = 5,
    Error = 6,
    Fatal = 7
};

// The one letter a log line shows for its priority ("D" for Debug).
char logPriorityLetter(LogPriority priority);

// The debug log: lines of (priority, tag, text). By default each line goes
// to stderr as "D/tag: text"; tests install a sink to capture the lines.
// Safe to call from any thread; a sink is called under the log's lock, so it
// must not write to the log itself.
class DebugLog
{
public:
    using Sink = std::function<void(LogPriority, std::string_view tag, std::string_view text)>;

    static void write(LogPriority priority, std::string_view tag, std::string_view text);
    // printf-style; the text is cut at 4 KiB.
    static void print(LogPriority priority, const char* tag, const char* format, ...)
        __attribute__((format(printf, 3, 4)));

    // Replaces the sink; an empty sink restores the stderr default.
    static void setSink(Sink sink);
};

}  // namespace engine
