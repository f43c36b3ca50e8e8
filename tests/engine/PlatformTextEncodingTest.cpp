/*
 * These tests convert text between UTF-8 and UTF-16, in both directions for valid text and one
 * direction at a time for damaged text. Damaged input is never rejected: the bad part becomes
 * U+FFFD and the text around it survives.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/platform/TextEncoding.h"

using namespace engine;

TEST(PlatformTextEncoding, Utf8AndUtf16RoundTripIncludingCharactersBeyondTheBasicPlane)
{
    struct Case
    {
        const char* utf8;
        std::vector<std::uint16_t> utf16;
    };
    // The last case needs a surrogate pair: 0x1F600 - 0x10000 = 0xF600, whose upper ten bits 0x3D
    // give 0xD83D and whose lower ten bits 0x200 give 0xDE00.
    const Case cases[] = {
        {"", {}},
        {"Hi", {0x48, 0x69}},
        {"\xC3\xA9", {0x00E9}},                          // é
        {"\xED\x95\x9C\xEA\xB8\x80", {0xD55C, 0xAE00}},  // 한글
        {"\xF0\x9F\x98\x80", {0xD83D, 0xDE00}},          // U+1F600
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(utf8ToUtf16(c.utf8), c.utf16);
        EXPECT_EQ(utf16ToUtf8(c.utf16.data(), c.utf16.size()), c.utf8);
    }
}

TEST(PlatformTextEncoding, MalformedInputBecomesReplacementCharacters)
{
    struct Case
    {
        const char* what;
        std::string utf8;
        std::vector<std::uint16_t> utf16;
    };
    // The number of replacements matters too. A cut sequence gives one, while 0xC0 can never start
    // a character, so it and the byte after it give one each. The literal is split before "b"
    // because a hex escape would swallow that letter as another digit.
    const Case cases[] = {
        {"stray continuation",
         "a\x80"
         "b",
         {0x61, 0xFFFD, 0x62}},
        {"cut short", "\xE2\x82", {0xFFFD}},
        {"overlong slash", "\xC0\xAF", {0xFFFD, 0xFFFD}},
        {"encoded surrogate", "\xED\xA0\x80", {0xFFFD}},
        {"past U+10FFFF", "\xF4\x90\x80\x80", {0xFFFD}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(utf8ToUtf16(c.utf8), c.utf16);
    }
    const std::uint16_t loneHigh[] = {0x41, 0xD83D, 0x42};
    EXPECT_EQ(utf16ToUtf8(loneHigh, 3),
              "A\xEF\xBF\xBD"
              "B");
    const std::uint16_t loneLow[] = {0xDE00};
    EXPECT_EQ(utf16ToUtf8(loneLow, 1), "\xEF\xBF\xBD");
}
