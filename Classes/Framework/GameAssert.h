#pragma once

#include <source_location>

// A failed check of the game's own: shows the platform's message box "Assert error" with the text
// "<file> function:<function> line:<line>" and returns, so the caller carries on.
void GameAssertFailed(const std::source_location& where = std::source_location::current());
