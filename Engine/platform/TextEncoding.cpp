/*
 * Converts whole texts between UTF-8 bytes and UTF-16 units by way of single code points. One
 * direction decodes a character at a time and appends a unit or a surrogate pair; the other joins
 * pairs and appends one to four bytes. The append helpers check nothing, so the decoding side must
 * hand them valid code points or the replacement character.
 */
#include "Engine/platform/TextEncoding.h"

namespace engine {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

void appendUtf8(std::string& out, const char32_t c)
{
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        // U+20AC lands here: its top 4, middle 6 and low 6 bits are 0x2, 0x02 and 0x2C, giving E2
        // 82 AC.
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

void appendUtf16(std::vector<std::uint16_t>& out, const char32_t c)
{
    if (c < 0x10000) {
        out.push_back(static_cast<std::uint16_t>(c));
    } else {
        // U+1F600 leaves v = 0xF600, whose upper bits 0x3D and lower ten bits 0x200 give the pair
        // D83D DE00.
        const char32_t v = c - 0x10000;
        out.push_back(static_cast<std::uint16_t>(0xD800 + (v >> 10)));
        out.push_back(static_cast<std::uint16_t>(0xDC00 + (v & 0x3FF)));
    }
}

// Decodes one character at `at`, moving `at` past it. A malformed sequence
// gives U+FFFD and moves past its valid prefix only (at least one byte).
char32_t decodeUtf8(const std::string_view text, std::size_t& at)
{
    // Plain char may be signed; without the cast, bytes from 0x80 up could be negative and miss
    // the range tests below.
    const auto byte = [&](const std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) {
        ++at;
        return lead;
    }
    int length = 0;
    char32_t c = 0;
    char32_t minimum = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        c = lead & 0x1F;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        c = lead & 0x0F;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        c = lead & 0x07;
        minimum = 0x10000;
    } else {
        ++at;
        return kReplacement;
    }
    std::size_t i = at + 1;
    for (int k = 1; k < length; ++k, ++i) {
        if (i >= text.size() || (byte(i) & 0xC0) != 0x80) {
            // The offending byte is not consumed, so in E2 82 41 the 41 is decoded next as "A".
            at = i;
            return kReplacement;
        }
        c = (c << 6) | (byte(i) & 0x3F);
    }
    at = i;
    // Overlong forms, surrogates and values past U+10FFFF are not characters.
    if (c < minimum || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
        return kReplacement;
    }
    return c;
}

}  // namespace

std::vector<std::uint16_t> utf8ToUtf16(const std::string_view utf8)
{
    std::vector<std::uint16_t> out;
    // Enough for the whole result: no character gives more units than it has bytes.
    out.reserve(utf8.size());
    std::size_t at = 0;
    while (at < utf8.size()) {
        appendUtf16(out, decodeUtf8(utf8, at));
    }
    return out;
}

std::string utf16ToUtf8(const std::uint16_t* const units, const std::size_t count)
{
    std::string out;
    out.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const char32_t unit = units[i];
        // The i + 1 test keeps a high surrogate in the last place from reading past the end; it
        // becomes U+FFFD below.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < count && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            appendUtf8(out, kReplacement);
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

}  // namespace engine
