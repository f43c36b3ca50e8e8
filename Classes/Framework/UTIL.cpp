/*
 * Supplies random draws, number and time texts, checked text formats and fixed colours. The random
 * getters all go through Draw, which serves queued replay values first and the C library's
 * generator after them. The formatters that return const char* build their result in the one
 * shared m_strTemp, so a pointer holds its text only until the next such call; copy it before
 * formatting a second number. FormatWithText returns a string of its own and leaves the shared
 * text alone.
 */
#include "Framework/UTIL.h"

#include <array>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <utility>

#include "Engine/platform/RandomSeedHook.h"
#include "Framework/GameClock.h"
#include "Framework/GameLog.h"

namespace UTIL {

std::string m_strTemp;

namespace {

// Raw values queued for Draw, with nNext the next to serve. nDraws counts past the end of the
// queue too: after five draws on two queued values, nNext is 2 and nDraws is 5.
struct RandReplay
{
    bool bActive = false;
    std::vector<long> vecValue;
    std::size_t nNext = 0;
    std::size_t nDraws = 0;
};

RandReplay g_replay;

long Draw()
{
    if (g_replay.bActive) {
        ++g_replay.nDraws;
        if (g_replay.nNext < g_replay.vecValue.size()) {
            // Kept in the generator's range, so a result is never negative.
            return g_replay.vecValue[g_replay.nNext++] & 0x7FFFFFFFL;
        }
    }
    return ::lrand48();
}

// Enough for any int, and for any float written in plain digits (at most 39 digits and a sign).
using NumberBuffer = std::array<char, 64>;

// The view points into the caller's buffer, so it must not outlive it.
std::string_view WriteInt(NumberBuffer& buffer, const int value)
{
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return {buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data())};
}

// Casting a float that int cannot hold is undefined, so such values are clamped and NaN becomes 0.
int TruncateToInt(const float value)
{
    if (std::isnan(value)) {
        return 0;
    }
    // INT_MAX has no exact float and rounds up to 2147483648, so the test must be >=, not >.
    if (value >= static_cast<float>(INT_MAX)) {
        return INT_MAX;
    }
    if (value <= static_cast<float>(INT_MIN)) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

// Narrowing a double beyond the float range is undefined, hence the infinities. NaN fails both
// comparisons and passes through as NaN.
float ToFloatSaturating(const double value)
{
    if (value > static_cast<double>(FLT_MAX)) {
        return HUGE_VALF;
    }
    if (value < -static_cast<double>(FLT_MAX)) {
        return -HUGE_VALF;
    }
    return static_cast<float>(value);
}

// The width is a minimum: 42 at width 5 with '0' gives "00042", while a longer number is kept
// whole. A minus sign counts toward the width.
const char* Padded(const int width, const int value, const char fill)
{
    NumberBuffer buffer;
    const std::string_view text = WriteInt(buffer, value);
    m_strTemp.clear();
    if (width > 0 && static_cast<std::size_t>(width) > text.size()) {
        m_strTemp.append(static_cast<std::size_t>(width) - text.size(), fill);
    }
    m_strTemp.append(text);
    return m_strTemp.c_str();
}

// Needs a value below 100; a larger one would push a character that is not a digit.
void AppendTwoDigits(std::string& out, const unsigned int value)
{
    out.push_back(static_cast<char>('0' + value / 10));
    out.push_back(static_cast<char>('0' + value % 10));
}

}  // namespace

// A value outside the enum falls to white.
engine::Color3 GetColor(const eColor color)
{
    switch (color) {
        case eCOLOR_BLUE:
            return {0, 127, 255};
        case eCOLOR_CYAN:
            return {0, 255, 255};
        case eCOLOR_GREEN:
            return {90, 186, 71};
        case eCOLOR_YELLOW:
            return {255, 204, 0};
        case eCOLOR_RED:
            return {255, 51, 51};
        case eCOLOR_WHITE:
        default:
            return {255, 255, 255};
    }
}

void ResetRand()
{
    // A seed from the hook wins over the clock, which makes a run repeatable. Seeding from the
    // clock gives the same sequence for two resets within one second.
    if (const std::optional<std::uint64_t> seed = engine::RandomSeedHook::providedSeed()) {
        SeedRand(*seed);
        return;
    }
    ::srand48(static_cast<long>(GetIntervalSecond()));
}

void SeedRand(const std::uint64_t seed)
{
    // The generator keeps 48 bits: fold the top 16 in, so seeds that differ only there differ too.
    const std::uint64_t folded = seed ^ (seed >> 48);
    // seed48 takes the lowest 16 bits first.
    unsigned short state[3] = {static_cast<unsigned short>(folded & 0xFFFF),
                               static_cast<unsigned short>((folded >> 16) & 0xFFFF),
                               static_cast<unsigned short>((folded >> 32) & 0xFFFF)};
    ::seed48(state);
}

int GetRand1000()
{
    // Draw is never negative, so the remainder is 0 to 999; a replayed 1234 gives 234.
    return static_cast<int>(Draw() % 1000);
}

int GetRand100()
{
    return static_cast<int>(Draw() % 100);
}

long GetRandRaw()
{
    return Draw();
}

const char* GetNumberString(const int value)
{
    NumberBuffer buffer;
    m_strTemp.assign(WriteInt(buffer, value));
    return m_strTemp.c_str();
}

const char* GetNumberStringByComma(const int value)
{
    NumberBuffer buffer;
    const std::string_view text = WriteInt(buffer, value);
    m_strTemp.clear();
    // Zero and negative numbers leave ungrouped, so the grouping below never meets a minus sign.
    if (value <= 0) {
        m_strTemp.append(text);
        return m_strTemp.c_str();
    }
    // The first group takes the digits left over from groups of three: 1234567 starts with "1" and
    // gives "1,234,567". A length divisible by three starts with a full group, so no comma comes
    // first.
    const std::size_t firstGroup = text.size() % 3 == 0 ? 3 : text.size() % 3;
    m_strTemp.append(text.substr(0, firstGroup));
    for (std::size_t at = firstGroup; at < text.size(); at += 3) {
        m_strTemp.push_back(',');
        m_strTemp.append(text.substr(at, 3));
    }
    return m_strTemp.c_str();
}

const char* GetNumberStringBySpace(const int width, const int value)
{
    return Padded(width, value, ' ');
}

const char* GetNumberStringByZero(const int width, const int value)
{
    return Padded(width, value, '0');
}

// The parts 3 and 12 give "ds03_12".
const char* GetMapFileName(const int first, const int second)
{
    // Each part is copied out of the shared text before the next formatter call overwrites it.
    std::string name = "ds";
    name += GetNumberStringByZero(2, first);
    name += "_";
    name += GetNumberStringByZero(2, second);
    m_strTemp = std::move(name);
    return m_strTemp.c_str();
}

// True when the format's conversions are exactly the given letters in order: "%d of %s" matches
// "ds". "%%" is plain text, and a width or flag, as in "%5d", is refused.
bool IsFormatOf(const char* const format, const std::string_view conversions)
{
    if (format == nullptr) {
        return false;
    }
    std::size_t found = 0;
    for (const char* p = format; *p != '\0'; ++p) {
        if (*p != '%') {
            continue;
        }
        ++p;
        if (*p == '%') {
            continue;
        }
        // A lone '%' at the end is refused here too, before the loop could step past the closing
        // zero.
        if (found == conversions.size() || *p != conversions[found]) {
            return false;
        }
        ++found;
    }
    return found == conversions.size();
}

std::string FormatWithText(const char* const format, const std::string& argument)
{
    // A bad format is logged and still shown, followed by a space and the argument, so the caller
    // gets a readable text either way.
    if (!IsFormatOf(format, "s")) {
        GameLog("text \"%s\" is not a format of one text", format != nullptr ? format : "");
        return std::string(format != nullptr ? format : "") + " " + argument;
    }
    std::string text;
    for (const char* p = format; *p != '\0'; ++p) {
        if (*p != '%') {
            text += *p;
            continue;
        }
        ++p;
        if (*p == 's') {
            text += argument;
        } else {
            // Can only be "%%", since the check above refused every other conversion.
            text += '%';
        }
    }
    return text;
}

// Scales the value by a power of ten, rounds it, writes it as a whole number and puts the point
// back by position: 12.34 with 1 decimal becomes 123, then "12.3".
const char* GetDecimalString(const float value, const int digits)
{
    // Without decimals the value is truncated, not rounded: 2.9 gives "2".
    if (digits <= 0) {
        return GetNumberString(TruncateToInt(value));
    }
    float product = ToFloatSaturating(static_cast<double>(value) * std::pow(10.0, digits));
    if (!std::isfinite(product)) {
        m_strTemp = std::isnan(product) ? "nan" : (product > 0 ? "inf" : "-inf");
        return m_strTemp.c_str();
    }

    // A product with a fraction of its own would get a second point
    // ("123..4" for 12.34 with 1 decimal): keep its whole part, rounded.
    product = std::round(product);

    NumberBuffer buffer;
    char* const end = buffer.data() + buffer.size();
    // Six significant digits write whole products below 1000000 plainly; larger ones get an
    // exponent and are written again. For 12345.678 with 2 decimals the product 1234568 takes that
    // second path and gives "12345.68".
    auto written = std::to_chars(buffer.data(), end, product, std::chars_format::general, 6);
    if (std::string_view(buffer.data(), static_cast<std::size_t>(written.ptr - buffer.data())).find('e') !=
        std::string_view::npos) {
        // Never an exponent: such a product is written as its whole number in plain digits.
        written = std::to_chars(buffer.data(), end, product, std::chars_format::fixed, 0);
    }
    std::string_view text(buffer.data(), static_cast<std::size_t>(written.ptr - buffer.data()));

    // The sign stays in front; the point goes among the digits, which get zeros in front when they are
    // fewer than the decimals (0.05 with 2 decimals gives .05).
    m_strTemp.clear();
    if (!text.empty() && text.front() == '-') {
        m_strTemp.push_back('-');
        text.remove_prefix(1);
    }
    const auto decimals = static_cast<std::size_t>(digits);
    if (text.size() < decimals) {
        m_strTemp.push_back('.');
        m_strTemp.append(decimals - text.size(), '0');
        m_strTemp.append(text);
        return m_strTemp.c_str();
    }
    m_strTemp.append(text.substr(0, text.size() - decimals));
    m_strTemp.push_back('.');
    m_strTemp.append(text.substr(text.size() - decimals));
    return m_strTemp.c_str();
}

// 93784 seconds give "1Day 02:03:04"; under a day the prefix is left out, so 3661 gives
// "01:01:01".
const char* GetTimeString(const unsigned int seconds)
{
    constexpr unsigned int kSecondsPerDay = 86400;
    m_strTemp.clear();
    const unsigned int days = seconds / kSecondsPerDay;
    const unsigned int rest = seconds % kSecondsPerDay;
    if (days > 0) {
        NumberBuffer buffer;
        const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), days);
        m_strTemp.append(buffer.data(), written.ptr);
        m_strTemp.append("Day ");
    }
    AppendTwoDigits(m_strTemp, rest / 3600);
    m_strTemp.push_back(':');
    AppendTwoDigits(m_strTemp, rest % 3600 / 60);
    m_strTemp.push_back(':');
    AppendTwoDigits(m_strTemp, rest % 60);
    return m_strTemp.c_str();
}

// Replaces any earlier queue and restarts the count. An empty list still turns counting on while
// the values come from the generator.
void ReplayRandForTest(std::vector<long> rawValues)
{
    g_replay.bActive = true;
    g_replay.vecValue = std::move(rawValues);
    g_replay.nNext = 0;
    g_replay.nDraws = 0;
}

// Clears the draw count as well, so read it before stopping.
void StopRandReplayForTest()
{
    g_replay = RandReplay{};
}

std::size_t GetRandDrawCountForTest()
{
    return g_replay.nDraws;
}

}  // namespace UTIL
