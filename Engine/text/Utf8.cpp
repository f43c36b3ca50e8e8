/*
 * Decodes UTF-8 one code point at a time, and counts code points by running the same decoder to
 * the end, so both agree on malformed input.
 */
#include "Engine/text/Utf8.h"

namespace engine {

char32_t nextCodePoint(const std::string_view text, std::size_t& pos)
{
    const auto lead = static_cast<unsigned char>(text[pos]);
    ++pos;
    if (lead < 0x80) {
        return lead;
    }
    int length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 1;
        value = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 2;
        value = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 3;
        value = lead & 0x07;
        minimum = 0x10000;
    } else {
        return kReplacementCharacter;
    }
    // Continuation bytes are read through a separate cursor, so a failure leaves pos just past the
    // lead byte and decoding resumes there.
    std::size_t cursor = pos;
    for (int i = 0; i < length; ++i, ++cursor) {
        if (cursor >= text.size()) {
            return kReplacementCharacter;
        }
        const auto next = static_cast<unsigned char>(text[cursor]);
        if ((next & 0xC0) != 0x80) {
            return kReplacementCharacter;
        }
        value = (value << 6) | (next & 0x3F);
    }
    // The bytes C0 80 give 0, below the two-byte minimum of 0x80, and are refused as overlong.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return kReplacementCharacter;
    }
    pos = cursor;
    return value;
}

std::size_t codePointCount(const std::string_view text)
{
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size(); ++count) {
        nextCodePoint(text, pos);
    }
    return count;
}

}  // namespace engine
