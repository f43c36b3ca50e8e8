/*
 * Draws UTF-8 text as one textured quad per glyph, using a font shared through the cache. Changing
 * the text or the font re-measures the content size at once, and draw() starts from that height,
 * walking the text by the same pen rules as BitmapFont::measure. The two walks must stay in step,
 * or glyphs would leave the measured box.
 */
#include "Engine/text/BitmapFontLabel.h"

#include "Engine/graphics/DrawContext.h"
#include "Engine/text/BitmapFont.h"
#include "Engine/text/BitmapFontCache.h"
#include "Engine/text/Utf8.h"

namespace engine {

BitmapFontLabel* BitmapFontLabel::create(const std::string& text, const std::string& fontFile)
{
    BitmapFontLabel* label = new BitmapFontLabel();
    if (!label->initWithFont(text, fontFile)) {
        // Not yet autoreleased, so it is deleted directly; the destructor accepts a label whose
        // font was never set.
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

BitmapFontLabel::BitmapFontLabel()
{
    setAnchorPoint(Point(0.5f, 0.5f));
}

BitmapFontLabel::~BitmapFontLabel()
{
    if (m_font != nullptr) {
        m_font->release();
    }
}

bool BitmapFontLabel::initWithFont(const std::string& text, const std::string& fontFile)
{
    // The font comes first, so a failed load leaves the text unset and setString() measures with
    // the font in place.
    if (!init() || !setFontFile(fontFile)) {
        return false;
    }
    setString(text);
    return true;
}

void BitmapFontLabel::setString(const std::string& text)
{
    m_text = text;
    updateContentSize();
}

void BitmapFontLabel::setFont(BitmapFont* const font, const std::string& fontFile)
{
    if (font == nullptr) {
        return;
    }
    // Retaining before releasing matters when the same font is passed again: if the label held the
    // last reference, releasing first would destroy it.
    font->retain();
    if (m_font != nullptr) {
        m_font->release();
    }
    m_font = font;
    m_fontFile = fontFile;
    updateContentSize();
}

bool BitmapFontLabel::setFontFile(const std::string& fontFile)
{
    BitmapFont* const font = BitmapFontCache::shared().fontFor(fontFile);
    if (font == nullptr) {
        return false;
    }
    setFont(font, fontFile);
    return true;
}

void BitmapFontLabel::updateContentSize()
{
    setContentSize(m_font != nullptr ? m_font->measure(m_text) : Size());
}

void BitmapFontLabel::draw(DrawContext& context)
{
    if (m_font == nullptr || m_text.empty()) {
        return;
    }
    // y grows upwards. Two lines of height 20 give a content height of 40, so the line tops are 40
    // and 20 and the last line ends at 0.
    const float top = contentSize().height;
    const float lineHeight = static_cast<float>(m_font->lineHeight());
    // One command serves all glyphs: the colour is set once, the texture and rectangles anew for
    // each.
    DrawCommand command;
    command.color = {color().r, color().g, color().b, opacity()};
    float penX = 0.0f;
    float lineTop = top;
    char32_t previous = 0;
    bool hasPrevious = false;
    const std::string_view text = m_text;
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t c = nextCodePoint(text, pos);
        if (c == U'\n') {
            penX = 0.0f;
            lineTop -= lineHeight;
            hasPrevious = false;
            continue;
        }
        const BitmapFontGlyph* const g = m_font->glyph(c);
        if (g == nullptr) {
            continue;
        }
        if (hasPrevious) {
            penX += static_cast<float>(m_font->kerning(previous, c));
        }
        Texture* const page = m_font->pageTexture(g->page);
        // A glyph whose page the font does not list draws nothing, yet the pen still advances
        // below, as it does in the measure.
        if (page != nullptr) {
            const auto width = static_cast<float>(g->width);
            const auto height = static_cast<float>(g->height);
            command.texture = page;
            command.textureRectPx = Rect(static_cast<float>(g->x), static_cast<float>(g->y), width, height);
            // The quad's origin is its lower left corner, hence the subtracted height: line top
            // 40, yOffset 3 and height 12 put it at y = 25, with the upper edge at 37.
            command.quad = Rect(penX + static_cast<float>(g->xOffset),
                                lineTop - static_cast<float>(g->yOffset) - height, width, height);
            command.visible = command.quad;
            context.record(command);  // an empty glyph (a space) is dropped there
        }
        penX += static_cast<float>(g->xAdvance);
        previous = c;
        hasPrevious = true;
    }
}

}  // namespace engine
