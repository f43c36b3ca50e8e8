#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// UTF-8 <-> UTF-16, for texts crossing to and from Java. Java's own
// "modified UTF-8" (what NewStringUTF and GetStringUTFChars use) differs
// from real UTF-8 for characters beyond U+FFFF and for U+0000, so the bridge
// converts through UTF-16 itself. Malformed input (a bad byte sequence, a
// lone surrogate) becomes U+FFFD rather than failing the whole text.
std::vector<std::uint16_t> utf8ToUtf16(std::string_view utf8);
std::string utf16ToUtf8(const std::uint16_t* units, std::size_t count);

}  // namespace engine
