#pragma once

// The tag every debug line carries.
inline constexpr const char* kGameLogTag = "Quorvix debug info";

// Formats like printf into at most 16,384 characters (a longer message is cut there) and hands the text
// to the log sink as the message itself: a percent sign in it is never read as a format again.
void GameLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Where GameLog's lines go: standard error until the engine's debug log takes over. Null restores the
// default.
using GameLogSink = void (*)(const char* tag, const char* message);
void SetGameLogSink(GameLogSink sink);
