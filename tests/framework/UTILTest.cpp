/*
 * Pins the exact results of the UTIL helpers for number, decimal and time texts, format checks,
 * colours and random draws. The formatting tests walk tables of inputs and compare each result
 * before the next call, because the number formatters hand out a pointer into one shared string.
 * The random tests feed draws from a replay list or from the srand48 sequence and compare them
 * with values worked out by hand or taken from lrand48 directly.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "Framework/GameClock.h"
#include "Framework/UTIL.h"

namespace {

struct IntCase
{
    int value;
    const char* text;
};

struct WidthCase
{
    // A minimum length, sign included; zero or a negative width asks for no filling.
    int width;
    int value;
    const char* byBlanks;
    const char* byZeros;
};

struct DecimalCase
{
    float value;
    // Zero or less selects whole numbers without a point.
    int digits;
    const char* text;
};

class Rand : public ::testing::Test
{
protected:
    // The replay list and the game clock outlive a test, so both are reset here; otherwise a
    // leftover value or a fixed second would decide the draws of a later test.
    void TearDown() override
    {
        UTIL::StopRandReplayForTest();
        SetGameClock({});
    }
};

}  // namespace

TEST(NumberString, PlainDecimal)
{
    for (const IntCase& c : {IntCase{0, "0"}, IntCase{-45, "-45"}, IntCase{1000000, "1000000"},
                             IntCase{INT_MIN, "-2147483648"}, IntCase{INT_MAX, "2147483647"}}) {
        EXPECT_STREQ(UTIL::GetNumberString(c.value), c.text);
    }
}

TEST(NumberString, CommaGroupsPositiveValuesOnly)
{
    // The values sit on the group boundaries: 999 takes no comma, 1000 the first and 1000000 the
    // second. A grouping loop that is off by one would put a comma in front of 100 or 100000.
    for (const IntCase& c : {IntCase{7, "7"}, IntCase{100, "100"}, IntCase{999, "999"},
                             IntCase{1000, "1,000"}, IntCase{10000, "10,000"}, IntCase{100000, "100,000"},
                             IntCase{1000000, "1,000,000"}, IntCase{2147483647, "2,147,483,647"},
                             IntCase{0, "0"}, IntCase{-1000, "-1000"}, IntCase{INT_MIN, "-2147483648"}}) {
        EXPECT_STREQ(UTIL::GetNumberStringByComma(c.value), c.text);
    }
}

TEST(NumberString, WidthFillsOnTheLeftBeforeTheSignAndNeverCuts)
{
    // The fill goes before the sign even with zeros: -12 in width 5 becomes 00-12, where printf
    // would write -0012. A number longer than the width is kept whole.
    for (const WidthCase& c :
         {WidthCase{2, 7, " 7", "07"}, WidthCase{2, 15, "15", "15"}, WidthCase{2, 123, "123", "123"},
          WidthCase{3, 0, "  0", "000"}, WidthCase{5, -12, "  -12", "00-12"}, WidthCase{0, 5, "5", "5"},
          WidthCase{-3, 5, "5", "5"}}) {
        SCOPED_TRACE(c.value);
        EXPECT_STREQ(UTIL::GetNumberStringBySpace(c.width, c.value), c.byBlanks);
        EXPECT_STREQ(UTIL::GetNumberStringByZero(c.width, c.value), c.byZeros);
    }
}

TEST(NumberString, MapFileNameJoinsTwoZeroFilledNumbers)
{
    // Two digits are the minimum for each part, so map 100 lengthens the name instead of being
    // cut.
    EXPECT_STREQ(UTIL::GetMapFileName(3, 7), "ds03_07");
    EXPECT_STREQ(UTIL::GetMapFileName(12, 100), "ds12_100");
}

TEST(NumberString, EveryFormatterSharesOneText)
{
    const char* const first = UTIL::GetNumberString(12);
    const char* const second = UTIL::GetNumberStringByComma(34);
    // The second call overwrote the text behind the first pointer, so both now read 34. A caller
    // that needs two results at once must copy the first.
    EXPECT_EQ(first, second);
    EXPECT_EQ(second, UTIL::m_strTemp.c_str());
    EXPECT_STREQ(first, "34");
}

// Decimals come from scaling by a power of ten and rounding: 0.125 with two digits scales to 12.5,
// which goes up to 13 and reads .13. In the last row the scaled value is beyond the range of
// float, hence -inf.
TEST(DecimalString, ListedResultsAndOurRulesForTheOpenCases)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (const DecimalCase& c : {
             // 12.5 with one digit scales to 125, and the point goes in before the last digit. A
             // whole part of zero is not written, so 0.5 gives .5.
             DecimalCase{12.5f, 1, "12.5"},
             DecimalCase{3.0f, 2, "3.00"},
             DecimalCase{0.5f, 1, ".5"},
             DecimalCase{-1.5f, 1, "-1.5"},
             // no decimals: truncated toward zero, clamped to int
             DecimalCase{2.9f, 0, "2"},
             DecimalCase{-2.9f, 0, "-2"},
             DecimalCase{-2.9f, -1, "-2"},
             DecimalCase{3e9f, 0, "2147483647"},
             DecimalCase{-inf, 0, "-2147483648"},
             DecimalCase{nan, 0, "0"},
             // fewer digits than decimals: zeros in front, the sign stays first
             DecimalCase{0.05f, 2, ".05"},
             DecimalCase{-0.05f, 2, "-.05"},
             DecimalCase{-0.5f, 1, "-.5"},
             // a million or more: plain digits of the rounded product, no exponent
             DecimalCase{10000.0f, 2, "10000.00"},
             DecimalCase{12345.678f, 2, "12345.68"},
             // so small that the general form would need an exponent: rounds to nothing
             DecimalCase{1e-7f, 2, ".00"},
             // six significant digits; a product that is not whole is rounded first
             DecimalCase{1234.5678f, 2, "1234.57"},
             DecimalCase{12.34f, 1, "12.3"}, DecimalCase{0.125f, 2, ".13"},
             // nothing finite to write
             DecimalCase{nan, 2, "nan"},
             DecimalCase{inf, 1, "inf"},
             DecimalCase{-1.0f, 50, "-inf"},
         }) {
        SCOPED_TRACE(std::to_string(c.value) + " " + std::to_string(c.digits));
        EXPECT_STREQ(UTIL::GetDecimalString(c.value, c.digits), c.text);
    }
}

TEST(TimeString, TwoDigitFieldsAndDaysFromADayOn)
{
    struct Case
    {
        unsigned int seconds;
        const char* text;
    };
    // 86399 is the last second without a day field. 90061 is 86400 + 3600 + 60 + 1, so every field
    // reads one. UINT_MAX is 49710 days and 23295 seconds, a count that a signed int could not
    // hold.
    for (const Case& c :
         {Case{0, "00:00:00"}, Case{59, "00:00:59"}, Case{3599, "00:59:59"}, Case{3600, "01:00:00"},
          Case{86399, "23:59:59"}, Case{86400, "1Day 00:00:00"}, Case{90061, "1Day 01:01:01"},
          Case{864000, "10Day 00:00:00"}, Case{UINT_MAX, "49710Day 06:28:15"}}) {
        EXPECT_STREQ(UTIL::GetTimeString(c.seconds), c.text);
    }
}

TEST(FormatCheck, OnlyTheExactConversionsInOrderPass)
{
    struct Case
    {
        const char* format;
        const char* conversions;
        bool accepted;
    };
    // The listed conversions must appear in that order with nothing added or left out. A doubled
    // percent sign counts as plain text, a width as in %5d is refused, and a lone percent sign at
    // the end fails even when no conversion is expected.
    const Case cases[] = {
        {"%d coins for %s", "ds", true},
        {"100%% %d", "d", true},
        {"%s then %d", "ds", false},
        {"%d", "ds", false},
        {"%d %d", "d", false},
        {"%n", "d", false},
        {"%5d", "d", false},
        {"ends in %", "", false},
        {"plain", "", true},
        {"%d:%d:%d", "ddd", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UTIL::IsFormatOf(c.format, c.conversions), c.accepted) << c.format;
    }
    // Null is refused even with an empty list, which accepts a text without conversions.
    EXPECT_FALSE(UTIL::IsFormatOf(nullptr, ""));
}

TEST(Color, TableAndWhiteForAnyOtherIndex)
{
    struct Case
    {
        int index;
        engine::Color3 color;
    };
    // The table covers 0 to 5; 6 and -1 lie just beyond its two ends and give white, the same
    // colour as entry 0.
    for (const Case& c : {Case{0, {255, 255, 255}}, Case{1, {0, 127, 255}}, Case{2, {0, 255, 255}},
                          Case{3, {90, 186, 71}}, Case{4, {255, 204, 0}}, Case{5, {255, 51, 51}},
                          Case{6, {255, 255, 255}}, Case{-1, {255, 255, 255}}}) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(UTIL::GetColor(static_cast<UTIL::eColor>(c.index)), c.color);
    }
}

TEST_F(Rand, ReplayFeedsDrawsInOrderThroughTheModulo)
{
    // Each draw uses up one value whichever range it asks for: 1234 % 100 is 34, 5678 % 1000 is
    // 678, 2147483647 % 100 is 47 and 1999 % 1000 is 999.
    UTIL::ReplayRandForTest({1234, 5678, 42, 2147483647, 1999});
    EXPECT_EQ(UTIL::GetRand100(), 34);
    EXPECT_EQ(UTIL::GetRand1000(), 678);
    EXPECT_EQ(UTIL::GetRand100(), 42);
    EXPECT_EQ(UTIL::GetRand100(), 47);
    EXPECT_EQ(UTIL::GetRand1000(), 999);
    EXPECT_EQ(UTIL::GetRandDrawCountForTest(), 5u);
}

TEST_F(Rand, DrawsPastTheReplayComeFromTheGeneratorAndAreCounted)
{
    // A fixed second makes the seed known, so the test can rebuild the same sequence with srand48.
    SetGameClock({.fnNowSeconds = [] { return std::int64_t{1700000000}; }, .fnLocalTime = {}});
    UTIL::ResetRand();
    UTIL::ReplayRandForTest({5});
    UTIL::ResetRand();  // does not end the replay
    EXPECT_EQ(UTIL::GetRand100(), 5);
    ::srand48(1700000000);
    // This draw advances the state that UTIL draws from as well, so the seed is set again
    // afterwards to rewind it.
    const long expected = ::lrand48();
    ::srand48(1700000000);
    EXPECT_EQ(UTIL::GetRand1000(), expected % 1000);
    EXPECT_EQ(UTIL::GetRandDrawCountForTest(), 2u);
}

TEST_F(Rand, ResetRandSeedsFromTheClockSoTheSameSecondRepeatsTheSequence)
{
    SetGameClock({.fnNowSeconds = [] { return std::int64_t{1357000200}; }, .fnLocalTime = {}});
    ::srand48(1357000200);
    std::vector<int> expected;
    for (int i = 0; i < 20; ++i) {
        // Takes one value per draw and alternates the ranges exactly as the loop below does; an
        // extra draw inside UTIL would shift all later numbers.
        expected.push_back(static_cast<int>(::lrand48() % (i % 2 == 0 ? 100 : 1000)));
    }
    // Rewinds the generator after the loop above used up 20 values of the shared sequence.
    UTIL::ResetRand();
    std::vector<int> drawn;
    for (int i = 0; i < 20; ++i) {
        drawn.push_back(i % 2 == 0 ? UTIL::GetRand100() : UTIL::GetRand1000());
    }
    EXPECT_EQ(drawn, expected);
}

TEST_F(Rand, DrawsStayInRange)
{
    UTIL::ResetRand();
    // The seed is whatever the clock gives, so the bounds are checked without relying on a known
    // sequence.
    for (int i = 0; i < 5000; ++i) {
        const int hundred = UTIL::GetRand100();
        const int thousand = UTIL::GetRand1000();
        ASSERT_GE(hundred, 0);
        ASSERT_LT(hundred, 100);
        ASSERT_GE(thousand, 0);
        ASSERT_LT(thousand, 1000);
    }
}

TEST_F(Rand, RawDrawsShareTheSequenceAndTheReplay)
{
    // 2147483647 is the largest value lrand48 can give; the raw draw must pass it on without a
    // modulo.
    UTIL::ReplayRandForTest({2147483647, 1234});
    EXPECT_EQ(UTIL::GetRandRaw(), 2147483647L);
    EXPECT_EQ(UTIL::GetRand100(), 34);
    EXPECT_EQ(UTIL::GetRandDrawCountForTest(), 2u);
    // With the replay over, a raw draw and a ranged draw take successive values of one lrand48
    // sequence.
    UTIL::StopRandReplayForTest();

    ::srand48(77);
    const long first = ::lrand48();
    const long second = ::lrand48();
    ::srand48(77);
    EXPECT_EQ(UTIL::GetRandRaw(), first);
    EXPECT_EQ(UTIL::GetRand1000(), second % 1000);
}
