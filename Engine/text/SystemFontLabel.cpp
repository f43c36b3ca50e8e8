/*
 * Keeps a label's content size in step with its text, font size and dimensions. The setters here
 * store a cleaned value and then call updateContentSize, which works from the fields alone, so the
 * fields must be written first. Creation goes through initWithFont, which fills all the fields and
 * measures once.
 */
#include "Engine/text/SystemFontLabel.h"

#include <algorithm>
#include <cmath>

#include "Engine/text/Utf8.h"

namespace engine {

namespace {

// NaN and infinity give 0 as negatives do, so neither reaches the size arithmetic.
float nonNegative(const float value)
{
    return std::isfinite(value) && value > 0.0f ? value : 0.0f;
}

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
    // A font size of 0 makes charWidth 0; wrapping is then off, which keeps the division below
    // from dividing by zero.
    const bool wraps = m_dimensions.width > 0.0f && charWidth > 0.0f;
    // At size 10 a character is 6 wide, so a width of 100 holds floor(16.67) = 16. A width below
    // one character still holds 1, so the line count stays finite.
    const double charsPerLine =
        wraps ? std::max(1.0, std::floor(static_cast<double>(m_dimensions.width / charWidth))) : 0.0;

    std::size_t longest = 0;
    double lines = 0.0;
    // Every '\n' starts a line, so "a\n" has two; an empty text has none.
    for (std::size_t start = 0; start <= m_text.size() && !m_text.empty();) {
        // With no newline left, find gives npos and min turns it into the text's end; start then
        // becomes size + 1 and the loop stops.
        const std::size_t end = std::min(m_text.find('\n', start), m_text.size());
        const std::size_t count = codePointCount(std::string_view(m_text).substr(start, end - start));
        longest = std::max(longest, count);
        // At 16 per line, 40 code points take ceil(2.5) = 3 lines; an empty line gives 0, raised
        // to 1.
        lines += wraps ? std::max(1.0, std::ceil(static_cast<double>(count) / charsPerLine)) : 1.0;
        start = end + 1;
    }

    const float width =
        m_dimensions.width > 0.0f ? m_dimensions.width : static_cast<float>(longest) * charWidth;
    const float height = m_dimensions.height > 0.0f
                             ? m_dimensions.height
                             : static_cast<float>(lines) * m_fontSize * kLineHeightPerPoint;
    setContentSize(Size(width, height));
}

}  // namespace engine
