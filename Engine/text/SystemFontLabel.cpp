#include "Engine/text/SystemFontLabel.h"

#include <algorithm>
#include <cmath>

#include "Engine/graphics/DrawContext.h"
#include "Engine/graphics/Texture.h"
#include "Engine/text/SystemFontText.h"
#include "Engine/text/SystemFonts.h"
#include "Engine/text/Utf8.h"

namespace engine {

namespace {

// NaN and infinity give 0 as negatives do, so neither reaches the size arithmetic.
float nonNegative(const float value)
{
    return std::isfinite(value) && value > 0.0f ? value : 0.0f;
}

// A label's picture is at most this wide and tall; a larger box is drawn
// at fewer pixels per point rather than allocating without bound.
constexpr float kMaxTextSidePx = 2048.0f;

}  // namespace

SystemFontLabel* SystemFontLabel::create(const std::string& text, const std::string& fontName,
                                         const float fontSize)
{
    return create(text, fontName, fontSize, Size(), HorizontalAlignment::Left, VerticalAlignment::Top);
}

SystemFontLabel* SystemFontLabel::create(const std::string& text, const std::string& fontName,
                                         const float fontSize, const Size& dimensions,
                                         const HorizontalAlignment horizontal,
                                         const VerticalAlignment vertical)
{
    SystemFontLabel* label = new SystemFontLabel();
    // Until autorelease is called the label belongs to this function, so a failed init deletes it
    // directly.
    if (!label->initWithFont(text, fontName, fontSize, dimensions, horizontal, vertical)) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

SystemFontLabel::SystemFontLabel()
{
    setAnchorPoint(Point(0.5f, 0.5f));
}

SystemFontLabel::~SystemFontLabel()
{
    if (m_textTexture != nullptr) {
        m_textTexture->release();
    }
}

bool SystemFontLabel::initWithFont(const std::string& text, const std::string& fontName, const float fontSize,
                                   const Size& dimensions, const HorizontalAlignment horizontal,
                                   const VerticalAlignment vertical)
{
    if (!init()) {
        return false;
    }
    m_text = text;
    m_fontName = fontName;
    m_fontSize = nonNegative(fontSize);
    m_dimensions = Size(nonNegative(dimensions.width), nonNegative(dimensions.height));
    m_horizontal = horizontal;
    m_vertical = vertical;
    updateContentSize();
    return true;
}

void SystemFontLabel::setString(const std::string& text)
{
    m_text = text;
    updateContentSize();
}

void SystemFontLabel::setFontName(const std::string& fontName)
{
    m_fontName = fontName;
    m_textRendered = false;
}

void SystemFontLabel::setHorizontalAlignment(const HorizontalAlignment alignment)
{
    m_horizontal = alignment;
    m_textRendered = false;
}

void SystemFontLabel::setVerticalAlignment(const VerticalAlignment alignment)
{
    m_vertical = alignment;
    m_textRendered = false;
}

void SystemFontLabel::draw(DrawContext& context)
{
    if (!m_textRendered || m_renderedPixelsPerPoint != context.pixelsPerPoint() ||
        !(m_renderedBox == contentSize())) {
        renderText(context.pixelsPerPoint());
    }
    if (m_textTexture == nullptr) {
        return;
    }
    DrawCommand command;
    command.texture = m_textTexture;
    command.textureRectPx = Rect(0.0f, 0.0f, static_cast<float>(m_textTexture->widthPx()),
                                 static_cast<float>(m_textTexture->heightPx()));
    command.quad = Rect(0.0f, 0.0f, contentSize().width, contentSize().height);
    command.visible = command.quad;
    command.color = {color().r, color().g, color().b, opacity()};
    context.record(command);
}

void SystemFontLabel::renderText(const float pixelsPerPoint)
{
    m_textRendered = true;
    m_renderedPixelsPerPoint = pixelsPerPoint;
    m_renderedBox = contentSize();
    const Size& box = contentSize();
    // One request and one coverage for every label, kept from one render to the next so that their
    // strings and pixels keep their room: a score or a timer re-rendered every frame allocates nothing.
    thread_local SystemTextRequest request;
    thread_local SystemTextCoverage coverage;
    coverage.widthPx = 0;
    coverage.heightPx = 0;
    coverage.alpha.clear();
    if (!m_text.empty() && box.width > 0.0f && box.height > 0.0f && pixelsPerPoint > 0.0f) {
        const float scale = std::min(pixelsPerPoint, kMaxTextSidePx / std::max(box.width, box.height));
        request.text = m_text;
        request.fontName = m_fontName;
        request.sizePx = m_fontSize * scale;
        request.boxWidthPx = std::max(1, static_cast<int>(std::lround(box.width * scale)));
        request.boxHeightPx = std::max(1, static_cast<int>(std::lround(box.height * scale)));
        request.wraps = m_dimensions.width > 0.0f;
        // A fitted side is only an estimate of the text's extent: the text
        // sits in its middle, where the real label's box would be.
        request.horizontal = m_dimensions.width > 0.0f ? m_horizontal : HorizontalAlignment::Center;
        request.vertical = m_dimensions.height > 0.0f ? m_vertical : VerticalAlignment::Center;
        renderSystemText(SystemFonts::shared(), request, coverage);
    }

    // The old picture is written over only when no recorded draw still
    // holds it (a draw shows what was drawn, not what the label shows now)
    // and it has the right size: a score that changes every frame then
    // keeps one texture.
    const bool reusable = m_textTexture != nullptr && m_textTexture->referenceCount() == 1 &&
                          m_textTexture->widthPx() == coverage.widthPx &&
                          m_textTexture->heightPx() == coverage.heightPx;
    if (!reusable && m_textTexture != nullptr) {
        m_textTexture->release();
        m_textTexture = nullptr;
    }
    if (coverage.alpha.empty()) {
        return;
    }
    if (m_textTexture == nullptr) {
        m_textTexture = Texture::createBlank(coverage.widthPx, coverage.heightPx);
        m_textTexture->retain();
    }
    std::vector<std::uint8_t>& pixels = m_textTexture->writablePixels();
    for (std::size_t i = 0; i < coverage.alpha.size(); ++i) {
        pixels[i * 4u] = 255;
        pixels[i * 4u + 1u] = 255;
        pixels[i * 4u + 2u] = 255;
        pixels[i * 4u + 3u] = coverage.alpha[i];
    }
}

void SystemFontLabel::setFontSize(const float fontSize)
{
    m_fontSize = nonNegative(fontSize);
    updateContentSize();
}

void SystemFontLabel::setDimensions(const Size& dimensions)
{
    m_dimensions = Size(nonNegative(dimensions.width), nonNegative(dimensions.height));
    updateContentSize();
}

void SystemFontLabel::updateContentSize()
{
    const float charWidth = m_fontSize * kCharWidthPerPoint;
    const bool wraps = m_dimensions.width > 0.0f && charWidth > 0.0f;
    const double charsPerLine =
        wraps ? std::max(1.0, std::floor(static_cast<double>(m_dimensions.width / charWidth))) : 0.0;

    std::size_t longest = 0;
    double lines = 0.0;
    // Every '\n' starts a line, so "a\n" has two; an empty text has none.
    for (std::size_t start = 0; start <= m_text.size() && !m_text.empty();) {
        const std::size_t end = std::min(m_text.find('\n', start), m_text.size());
        const std::size_t count = codePointCount(std::string_view(m_text).substr(start, end - start));
        longest = std::max(longest, count);
        lines += wraps ? std::max(1.0, std::ceil(static_cast<double>(count) / charsPerLine)) : 1.0;
        start = end + 1;
    }

    const float width =
        m_dimensions.width > 0.0f ? m_dimensions.width : static_cast<float>(longest) * charWidth;
    const float height = m_dimensions.height > 0.0f
                             ? m_dimensions.height
                             : static_cast<float>(lines) * m_fontSize * kLineHeightPerPoint;
    setContentSize(Size(width, height));
    m_textRendered = false;
}

}  // namespace engine
