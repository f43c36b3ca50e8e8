/*
 * Formats a debug line in a stack buffer and passes it with the tag to the current sink, a global
 * pointer that is never null.
 */
#include "Framework/GameLog.h"

#include <array>
#include <cstdarg>
#include <cstdio>

#include "Engine/platform/DebugLog.h"

namespace {

// The platform's debug log (stderr in the host).
void WriteToDebugLog(const char* const tag, const char* const message)
{
    engine::DebugLog::write(engine::LogPriority::Debug, tag, message);
}

GameLogSink g_sink = &WriteToDebugLog;

}  // namespace

void GameLog(const char* const format, ...)
{
    // One more than the longest message, for the closing zero.
    std::array<char, 16385> text{};
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text.data(), text.size(), format, arguments);
    va_end(arguments);
    g_sink(kGameLogTag, text.data());
}

void SetGameLogSink(const GameLogSink sink)
{
    g_sink = sink != nullptr ? sink : &WriteToDebugLog;
}
