#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/base/Geometry.h"

// Shared helpers: the colour table, the random numbers and the number and time texts.
//
// Every formatter writes its result into the one shared text m_strTemp and returns its characters. The
// text is valid only until the next formatter call of any kind: hand it on or copy it at once, and never
// hold two results at a time. Game thread only.
namespace UTIL {

// Despite its prefix, a namespace-scope text shared by every formatter; empty at start.
extern std::string m_strTemp;

// The index of GetColor; any other value gives white.
enum eColor : int
{
    eCOLOR_WHITE = 0,
    eCOLOR_BLUE = 1,
    eCOLOR_CYAN = 2,
    eCOLOR_GREEN = 3,
    eCOLOR_YELLOW = 4,
    eCOLOR_RED = 5,
};

engine::Color3 GetColor(eColor color);

// Random numbers from the C library's 48-bit generator, one sequence for the whole process.
// Seeds it with the seed the platform provided through engine::RandomSeedHook (the host's --seed, so a
// session replays exactly), else with the current calendar time (GetIntervalSecond), as on a phone. The
// start-up calls it once.
void ResetRand();
// Seeds the generator with a fixed seed: equal seeds give equal sequences.
void SeedRand(std::uint64_t seed);
int GetRand1000();  // the next value modulo 1000: 0 to 999
int GetRand100();   // the next value modulo 100: 0 to 99
// The next value as the generator gives it, 0 to 2^31 - 1, for callers that scale it themselves.
long GetRandRaw();

// Plain decimal: 0, -45, 1000000.
const char* GetNumberString(int value);
// Positive values grouped by "," in threes from the right (1,000,000); 0 and negatives plain.
const char* GetNumberStringByComma(int value);
// Right-aligned in a field `width` wide, filled on the left with blanks or with "0" (the fill goes before
// a minus sign: 5, -12 gives 00-12); a longer text is never cut, and a width of 0 or less adds nothing.
const char* GetNumberStringBySpace(int width, int value);
const char* GetNumberStringByZero(int width, int value);
// "ds" + the two numbers filled to two digits, joined by "_": 3, 7 gives ds03_07.
const char* GetMapFileName(int first, int second);
// digits 0 or less: the value truncated toward zero. Otherwise the value times 10^digits, written in
// general notation with six significant digits, with "." put in front of its last `digits` characters:
// 12.5, 1 gives 12.5; 3, 2 gives 3.00; 0.5, 1 gives .5; -1.5, 1 gives -1.5.
const char* GetDecimalString(float value, int digits);
// Two-digit hours, minutes and seconds joined by ":"; from a day on, the whole days and "Day " in front:
// 59 gives 00:00:59, 90061 gives 1Day 01:01:01.
const char* GetTimeString(unsigned int seconds);
// Whether a text of the tables may be printed as a format with the given arguments: its conversions,
// each a '%' and one letter ("%%" a literal per cent), are exactly `conversions`, in order ("ds": one
// number, then one text). A text that fails is never used as a format.
bool IsFormatOf(const char* format, std::string_view conversions);
// A table text of one text conversion ("%s") printed with `argument` in its place, the argument never
// read as a format. A table text of another form gives itself, a blank and the argument.
std::string FormatWithText(const char* format, const std::string& argument);

// Test-only seam: from now on every draw takes the next of `rawValues` in place of the generator's own
// value (each as the generator would give it, 0 to 2^31 - 1; GetRand100 and GetRand1000 still take it
// modulo 100 and 1000). Draws past the end of the list come from the generator again. ResetRand does not
// end a replay. Production code never calls these.
void ReplayRandForTest(std::vector<long> rawValues);
void StopRandReplayForTest();
// The draws made since ReplayRandForTest, those past the end of the list included.
std::size_t GetRandDrawCountForTest();

}  // namespace UTIL
