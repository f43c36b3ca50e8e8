// libFuzzer target for the BMFont text parser and the measuring of text in
// whatever font it accepts.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "Engine/text/BitmapFont.h"
#include "Engine/text/BitmapFontParser.h"
#include "QuietLog.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, const std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto description = engine::parseBitmapFont(input);
    if (!description) {
        return 0;
    }
    // Owned here and released at once, so nothing waits in the release pool.
    engine::BitmapFont* const font = new engine::BitmapFont(*description);
    // The input's last bytes double as the text to measure: random UTF-8 and
    // code points the font may or may not have.
    const std::string_view text = input.substr(size > 64 ? size - 64 : 0);
    const engine::Size measured = font->measure(text);
    if (measured.width < 0.0f || measured.height < 0.0f) {
        __builtin_trap();
    }
    font->release();
    return 0;
}
