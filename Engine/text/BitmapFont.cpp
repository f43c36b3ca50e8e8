/*
 * Turns a parsed BMFont description into lookup tables for glyphs and kerning, measures text with
 * them, and fetches page pictures on demand. The tables are filled in the constructor and stay
 * unchanged afterwards, while page textures are added by pageTexture(). Measuring needs only the
 * tables, so it loads no picture.
 */
#include "Engine/text/BitmapFont.h"

#include <algorithm>
#include <utility>

#include "Engine/graphics/Texture.h"
#include "Engine/graphics/TextureCache.h"
#include "Engine/text/Utf8.h"

namespace engine {

BitmapFont* BitmapFont::createFromText(const std::string_view text, const std::string& directory)
{
    const std::optional<BitmapFontDescription> description = parseBitmapFont(text);
    if (!description) {
        return nullptr;
    }
    BitmapFont* font = new BitmapFont(*description, directory);
    font->autorelease();
    return font;
}

// m_pageTextures gets one null slot per page, so an index into m_pages also selects its texture.
// This relies on m_pages being declared, and so initialised, first.
BitmapFont::BitmapFont(const BitmapFontDescription& description, std::string directory)
    : m_face(description.face),
      m_lineHeight(description.lineHeight),
      m_base(description.base),
      m_pages(description.pages),
      m_directory(std::move(directory)),
      m_pageTextures(m_pages.size(), nullptr)
{
    m_glyphs.reserve(description.glyphs.size());
    for (const BitmapFontGlyph& g : description.glyphs) {
        m_glyphs.insert_or_assign(g.id, g);  // a repeated id: the later line wins
    }
    m_kernings.reserve(description.kernings.size());
    for (const BitmapFontKerning& k : description.kernings) {
        // The order of a pair matters: (65, 86) and (86, 65) give different keys, since the first
        // id fills the upper 32 bits. A repeated pair keeps its last amount.
        m_kernings.insert_or_assign(pairKey(k.first, k.second), k.amount);
    }
}

BitmapFont::~BitmapFont()
{
    // Slots of pages that were never asked for are still null and hold no reference.
    for (Texture* const texture : m_pageTextures) {
        if (texture != nullptr) {
            texture->release();
        }
    }
}

Texture* BitmapFont::pageTexture(const int pageId)
{
    // Page ids come from the file and need not match positions, so they are searched for. With a
    // duplicate id the first page wins.
    for (std::size_t i = 0; i < m_pages.size(); ++i) {
        if (m_pages[i].id != pageId) {
            continue;
        }
        if (m_pageTextures[i] == nullptr) {
            Texture* const texture = TextureCache::shared().addImage(m_directory + m_pages[i].file);
            texture->retain();
            m_pageTextures[i] = texture;
        }
        return m_pageTextures[i];
    }
    return nullptr;
}

const BitmapFontGlyph* BitmapFont::glyph(const char32_t id) const
{
    const auto found = m_glyphs.find(id);
    // Points into the table, so it is valid only while the font lives.
    return found != m_glyphs.end() ? &found->second : nullptr;
}

int BitmapFont::kerning(const char32_t first, const char32_t second) const
{
    if (m_kernings.empty()) {
        return 0;
    }
    const auto found = m_kernings.find(pairKey(first, second));
    return found != m_kernings.end() ? found->second : 0;
}

Size BitmapFont::measure(const std::string_view text) const
{
    if (text.empty()) {
        return {};
    }
    // 64-bit sums: a hostile font's advances cannot overflow them.
    long long widest = 0;
    long long width = 0;
    long long lines = 1;
    char32_t previous = 0;
    bool hasPrevious = false;
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t c = nextCodePoint(text, pos);
        if (c == U'\n') {
            // With advances A = 10, B = 12 and kerning(A, B) = -1, "A\nAB" closes its first line
            // at 10; the second reaches 21.
            widest = std::max(widest, width);
            width = 0;
            hasPrevious = false;
            ++lines;
            continue;
        }
        const BitmapFontGlyph* const g = glyph(c);
        if (g == nullptr) {
            continue;
        }
        if (hasPrevious) {
            width += kerning(previous, c);
        }
        width += g->xAdvance;
        previous = c;
        hasPrevious = true;
    }
    // The last line has no '\n' to close it, so its width is compared here.
    widest = std::max(widest, width);
    return {static_cast<float>(widest), static_cast<float>(lines * m_lineHeight)};
}

}  // namespace engine
