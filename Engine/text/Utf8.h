#pragma once

#include <cstddef>
#include <string_view>

namespace engine {

// Label texts are UTF-8. A malformed sequence (stray continuation byte,
// truncated or overlong sequence, surrogate, value past U+10FFFF) reads as
// one U+FFFD per offending lead byte, so measuring never stalls or skips
// the rest of the text.
inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Reads the code point at `pos` and moves `pos` past it. `pos` must be
// below text.size().
char32_t nextCodePoint(std::string_view text, std::size_t& pos);

std::size_t codePointCount(std::string_view text);

}  // namespace engine
