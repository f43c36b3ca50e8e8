#include "Framework/GameLog.h"

#include <array>
#include <cstdarg>
#include <cstdio>

namespace {

void WriteToStandardError(const char* const tag, const char* const message)
{
    std::fprintf(stderr, "%s: %s\n", tag, message);
}

GameLogSink g_sink = &WriteToStandardError;

}  // namespace

void GameLog(const char* const format, ...)
{
    std::array<char, 16385> text{};
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text.data(), text.size(), format, arguments);
    va_end(arguments);
    g_sink(kGameLogTag, text.data());
}

void SetGameLogSink(const GameLogSink sink)
{
    g_sink = sink != nullptr ? sink : &WriteToStandardError;
}
