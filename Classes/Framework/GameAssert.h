#pragma once

// Where a check failed. CurrentSourcePlace() in a default argument gives the caller's place, as
// std::source_location::current() would; the compilers' builtins serve here because libstdc++ 12's
// source_location does not build with the clang of the fuzzing preset.
struct stSourcePlace
{
    const char* szFile = "";
    const char* szFunction = "";
    int nLine = 0;
};

constexpr stSourcePlace CurrentSourcePlace(const char* const file = __builtin_FILE(),
                                           const char* const function = __builtin_FUNCTION(),
                                           const int line = __builtin_LINE())
{
    return {file, function, line};
}

// A failed check of the game's own: shows the platform's message box "Assert error" with the text
// "<file> function:<function> line:<line>" and returns, so the caller carries on.
void GameAssertFailed(const stSourcePlace& where = CurrentSourcePlace());
