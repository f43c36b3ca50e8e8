#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Engine/base/Geometry.h"
#include "Engine/base/RefCounted.h"
#include "Engine/text/BitmapFontParser.h"

namespace engine {

class Texture;

// A parsed bitmap font: line height and glyph metrics for measuring text,
// and the pictures of its pages for drawing it. Shared between the labels
// that use it through BitmapFontCache.
class BitmapFont : public RefCounted
{
public:
    // Autoreleased, or null when the text is not a font. Its page files are
    // looked up in `directory` (ending in '/', or empty for resource names).
    static BitmapFont* createFromText(std::string_view text, const std::string& directory = {});

    explicit BitmapFont(const BitmapFontDescription& description, std::string directory = {});
    ~BitmapFont() override;

    int lineHeight() const { return m_lineHeight; }
    int base() const { return m_base; }
    const std::string& face() const { return m_face; }
    const std::vector<BitmapFontPage>& pages() const { return m_pages; }
    std::size_t glyphCount() const { return m_glyphs.size(); }

    // Null when the font has no glyph for the code point.
    const BitmapFontGlyph* glyph(char32_t id) const;
    // 0 when the pair has no kerning.
    int kerning(char32_t first, char32_t second) const;

    // The size of a UTF-8 text in the font's pixels. Each line ('\n') is as
    // wide as the advances of its glyphs plus the kerning between
    // neighbours; the widest line gives the width, never below 0. The
    // height is the line count times the line height; an empty text has no
    // line. A code point without a glyph takes no room and does not break
    // kerning between its neighbours. Does not allocate.
    Size measure(std::string_view text) const;

    // The picture of the page with that id: the texture cache's picture of
    // the page file beside the font file, asked for at the first call (the
    // first draw) and kept. Null for a page id the font does not list; a
    // page picture that cannot be read is an empty texture (it draws
    // nothing).
    Texture* pageTexture(int pageId);

private:
    static std::uint64_t pairKey(const char32_t first, const char32_t second)
    {
        return (static_cast<std::uint64_t>(first) << 32) | second;
    }

    std::string m_face;
    int m_lineHeight = 0;
    int m_base = 0;
    std::vector<BitmapFontPage> m_pages;
    std::string m_directory;
    std::vector<Texture*> m_pageTextures;  // beside m_pages; retained once asked for, else null
    std::unordered_map<char32_t, BitmapFontGlyph> m_glyphs;
    std::unordered_map<std::uint64_t, int> m_kernings;
};

}  // namespace engine
