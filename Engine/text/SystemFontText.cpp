#include "Engine/text/SystemFontText.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "Engine/text/SystemFonts.h"
#include "Engine/text/Utf8.h"

namespace engine {

namespace {

struct Line
{
    std::size_t begin = 0;  // into the code points
    std::size_t end = 0;
    std::int32_t width26d6 = 0;
};

bool isSpace(const char32_t c)
{
    return c == U' ' || c == U'\t';
}

// Control characters take no room and draw nothing.
bool isDrawn(const char32_t c)
{
    return c >= 0x20 && c != 0x7F;
}

class Layout
{
public:
    // The advances are written into `advances`, whose room is kept from one text to the next.
    Layout(SystemFonts& fonts, const int face, const std::vector<char32_t>& codePoints, const float sizePx,
           std::vector<std::int32_t>& advances)
        : m_codePoints(codePoints), m_advances(advances)
    {
        m_advances.clear();
        for (const char32_t c : codePoints) {
            m_advances.push_back(isDrawn(c) ? fonts.advance26d6(face, c, sizePx) : 0);
        }
    }

    // Lines of the text; with a width above 0, each paragraph breaks at its
    // last space that keeps a line within the width, or inside a word that is
    // wider than the line on its own.
    void lines(const std::int32_t maxWidth26d6, std::vector<Line>& out) const
    {
        out.clear();
        std::size_t start = 0;
        const std::size_t count = m_codePoints.size();
        while (start <= count) {
            std::size_t paragraphEnd = start;
            while (paragraphEnd < count && m_codePoints[paragraphEnd] != U'\n') {
                ++paragraphEnd;
            }
            breakParagraph(start, paragraphEnd, maxWidth26d6, out);
            start = paragraphEnd + 1;
        }
    }

private:
    std::int32_t width(const std::size_t begin, const std::size_t end) const
    {
        std::int32_t sum = 0;
        for (std::size_t i = begin; i < end; ++i) {
            sum += m_advances[i];
        }
        return sum;
    }

    void breakParagraph(std::size_t begin, const std::size_t end, const std::int32_t maxWidth26d6,
                        std::vector<Line>& out) const
    {
        while (true) {
            std::size_t lineEnd = end;
            std::size_t next = end;
            if (maxWidth26d6 > 0) {
                std::int32_t run = 0;
                std::size_t lastSpace = end;
                for (std::size_t i = begin; i < end; ++i) {
                    const char32_t c = m_codePoints[i];
                    if (isSpace(c)) {
                        lastSpace = i;
                    } else if (run + m_advances[i] > maxWidth26d6 && i > begin) {
                        if (lastSpace != end && lastSpace > begin) {
                            lineEnd = lastSpace;
                            next = lastSpace + 1;
                        } else {
                            lineEnd = i;
                            next = i;
                        }
                        break;
                    }
                    run += m_advances[i];
                }
            }
            std::size_t trimmed = lineEnd;
            if (lineEnd != end) {
                while (trimmed > begin && isSpace(m_codePoints[trimmed - 1])) {
                    --trimmed;
                }
            }
            out.push_back({begin, trimmed, width(begin, trimmed)});
            if (lineEnd == end) {
                return;
            }
            while (next < end && isSpace(m_codePoints[next])) {
                ++next;
            }
            begin = next;
        }
    }

    const std::vector<char32_t>& m_codePoints;
    std::vector<std::int32_t>& m_advances;
};

constexpr float kLineHeightPerPx = SystemFontLabel::kLineHeightPerPoint;

}  // namespace

SystemTextCoverage renderSystemText(SystemFonts& fonts, const SystemTextRequest& request)
{
    SystemTextCoverage out;
    renderSystemText(fonts, request, out);
    return out;
}

void renderSystemText(SystemFonts& fonts, const SystemTextRequest& request, SystemTextCoverage& out)
{
    out.widthPx = 0;
    out.heightPx = 0;
    out.alpha.clear();
    out.lineCount = 0;
    out.sizePx = 0.0f;
    if (request.boxWidthPx <= 0 || request.boxHeightPx <= 0 || request.text.empty() ||
        !(request.sizePx > 0.0f)) {
        return;
    }
    const int face = fonts.faceFor(request.fontName);
    if (face < 0) {
        return;
    }

    // The working lists keep their room between texts (labels render on the thread that draws), so a
    // label whose text changes every frame allocates nothing once its longest text has been seen.
    thread_local std::vector<char32_t> codePoints;
    thread_local std::vector<Line> lines;
    thread_local std::vector<std::int32_t> advances;
    codePoints.clear();
    for (std::size_t pos = 0; pos < request.text.size();) {
        codePoints.push_back(nextCodePoint(request.text, pos));
    }

    // The last glyph's anti-aliased edge may reach half a pixel past its
    // advance once the pen is rounded: lines keep one pixel of room for it.
    const std::int32_t boxWidth26d6 = std::max(request.boxWidthPx - 1, 1) * 64;
    const std::int32_t wrapWidth26d6 = request.wraps ? boxWidth26d6 : 0;

    // Shrink until the lines fit the box; a few rounds settle it, since
    // unhinted advances scale with the size and wrapping only gets easier.
    // A line is size x 1.2 tall, so no size above that of one line filling
    // the box can fit; starting there also bounds the glyphs FreeType renders.
    float sizePx = std::min(request.sizePx, static_cast<float>(request.boxHeightPx) / kLineHeightPerPx);
    for (int round = 0;; ++round) {
        const Layout layout(fonts, face, codePoints, sizePx, advances);
        layout.lines(wrapWidth26d6, lines);
        std::int32_t widest26d6 = 0;
        for (const Line& line : lines) {
            widest26d6 = std::max(widest26d6, line.width26d6);
        }
        const float blockHeight = static_cast<float>(lines.size()) * sizePx * kLineHeightPerPx;
        float fit = 1.0f;
        if (widest26d6 > boxWidth26d6) {
            fit = static_cast<float>(boxWidth26d6) / static_cast<float>(widest26d6);
        }
        if (blockHeight > static_cast<float>(request.boxHeightPx) + 0.01f) {
            fit = std::min(fit, static_cast<float>(request.boxHeightPx) / blockHeight);
        }
        if (fit >= 1.0f || round == 4) {
            break;
        }
        const float smaller = std::floor(sizePx * fit * 64.0f) / 64.0f;
        if (smaller < 1.0f) {
            break;
        }
        sizePx = smaller;
    }

    out.widthPx = request.boxWidthPx;
    out.heightPx = request.boxHeightPx;
    out.alpha.assign(static_cast<std::size_t>(out.widthPx) * static_cast<std::size_t>(out.heightPx), 0);
    out.lineCount = static_cast<int>(lines.size());
    out.sizePx = sizePx;

    const float lineHeight = sizePx * kLineHeightPerPx;
    const float ascender = static_cast<float>(fonts.ascender26d6(face, sizePx)) / 64.0f;
    const float descender = static_cast<float>(fonts.descender26d6(face, sizePx)) / 64.0f;
    const float blockHeight = static_cast<float>(lines.size()) * lineHeight;
    const float boxWidth = static_cast<float>(out.widthPx);
    const float boxHeight = static_cast<float>(out.heightPx);
    float top = 0.0f;
    if (request.vertical == VerticalAlignment::Center) {
        top = (boxHeight - blockHeight) * 0.5f;
    } else if (request.vertical == VerticalAlignment::Bottom) {
        top = boxHeight - blockHeight;
    }

    GlyphCoverage glyph;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const Line& line = lines[k];
        // The face's ascent and descent centred in the line's height.
        const float lineTop = top + static_cast<float>(k) * lineHeight;
        const int baseline =
            static_cast<int>(std::lround(lineTop + (lineHeight - (ascender - descender)) * 0.5f + ascender));
        const float lineWidth = static_cast<float>(line.width26d6) / 64.0f;
        float left = 0.0f;
        if (request.horizontal == HorizontalAlignment::Center) {
            left = (boxWidth - lineWidth) * 0.5f;
        } else if (request.horizontal == HorizontalAlignment::Right) {
            left = boxWidth - 1.0f - lineWidth;  // the pixel of room the line keeps
        }
        std::int64_t pen26d6 = std::lround(left * 64.0f);
        for (std::size_t i = line.begin; i < line.end; ++i) {
            const char32_t c = codePoints[i];
            if (isDrawn(c) && !isSpace(c) && fonts.renderGlyph(face, c, sizePx, glyph)) {
                // Whole-pixel pen positions: the same text gives the same pixels.
                const int originX = static_cast<int>((pen26d6 + 32) >> 6) + glyph.left;
                const int originY = baseline - glyph.top;
                for (int row = 0; row < glyph.rows; ++row) {
                    const int y = originY + row;
                    if (y < 0 || y >= out.heightPx) {
                        continue;
                    }
                    const std::uint8_t* const source =
                        glyph.buffer + static_cast<std::ptrdiff_t>(row) * glyph.pitch;
                    std::uint8_t* const target = out.alpha.data() + static_cast<std::size_t>(y) * out.widthPx;
                    for (int column = 0; column < glyph.widthPx; ++column) {
                        const int x = originX + column;
                        if (x >= 0 && x < out.widthPx) {
                            target[x] = std::max(target[x], source[column]);
                        }
                    }
                }
            }
            pen26d6 += advances[i];
        }
    }
}

}  // namespace engine
