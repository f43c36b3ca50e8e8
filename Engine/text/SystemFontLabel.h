#pragma once

#include <string>

#include "Engine/scene/Node.h"
#include "Engine/text/TextLabel.h"

namespace engine {

class Texture;

enum class HorizontalAlignment
{
    Left,
    Center,
    Right
};
enum class VerticalAlignment
{
    Top,
    Center,
    Bottom
};

// A label in a font of the platform, named by a font file or family name
// and a size in points. The content size is an estimate made without
// opening a font, so that laying out a scene never needs one:
//  - a dimension given as 0 is fitted to the text: the width is the longest
//    line's code-point count x size x 0.6, the height the line count x
//    size x 1.2 ('\n' separates lines; an empty text has none);
//  - with only the width given, each line wraps at
//    max(1, floor(width / (size x 0.6))) code points for the height;
//  - a dimension above 0 is the content size as it stands.
// It draws its text with FreeType inside that box (SystemFontText.h):
// placed by the alignments in a given dimension and centred in a fitted one,
// wrapped at spaces when the width is given. The text's picture is made when
// the label is first drawn after a change and kept until the next one.
// Anchored at its centre.
class SystemFontLabel : public Node, public TextLabel
{
public:
    static constexpr float kCharWidthPerPoint = 0.6f;
    static constexpr float kLineHeightPerPoint = 1.2f;

    // Autoreleased. A negative or non-finite size counts as 0, a negative
    // dimension as 0 (fitted).
    static SystemFontLabel* create(const std::string& text, const std::string& fontName, float fontSize);
    static SystemFontLabel* create(const std::string& text, const std::string& fontName, float fontSize,
                                   const Size& dimensions, HorizontalAlignment horizontal,
                                   VerticalAlignment vertical);

    SystemFontLabel();
    ~SystemFontLabel() override;
    bool initWithFont(const std::string& text, const std::string& fontName, float fontSize,
                      const Size& dimensions, HorizontalAlignment horizontal, VerticalAlignment vertical);

    const char* kindName() const override { return "SystemFontLabel"; }
    std::string debugText() const override { return m_text; }
    void draw(DrawContext& context) override;

    void setString(const std::string& text) override;
    const std::string& string() const override { return m_text; }
    Node* asNode() override { return this; }
    const Node* asNode() const override { return this; }

    void setFontName(const std::string& fontName);
    const std::string& fontName() const { return m_fontName; }
    void setFontSize(float fontSize);
    float fontSize() const { return m_fontSize; }
    // 0 x 0 fits the text.
    void setDimensions(const Size& dimensions);
    const Size& dimensions() const { return m_dimensions; }
    void setHorizontalAlignment(HorizontalAlignment alignment);
    HorizontalAlignment horizontalAlignment() const { return m_horizontal; }
    void setVerticalAlignment(VerticalAlignment alignment);
    VerticalAlignment verticalAlignment() const { return m_vertical; }

    using Node::anchorPoint;
    using Node::color;
    using Node::opacity;
    using Node::scale;
    using Node::setAnchorPoint;
    using Node::setColor;
    using Node::setOpacity;
    using Node::setScale;

    // The picture of the text as last drawn (white, alpha = coverage), or
    // null before the first draw or when nothing shows; a change shows at
    // the next draw.
    Texture* textTexture() const { return m_textTexture; }

private:
    void updateContentSize();
    void renderText(float pixelsPerPoint);

    std::string m_text;
    std::string m_fontName;
    float m_fontSize = 0.0f;
    Size m_dimensions;
    HorizontalAlignment m_horizontal = HorizontalAlignment::Left;
    VerticalAlignment m_vertical = VerticalAlignment::Top;

    Texture* m_textTexture = nullptr;  // retained; the text's picture at m_renderedPixelsPerPoint
    bool m_textRendered = false;       // false after any change to what the picture shows
    float m_renderedPixelsPerPoint = 0.0f;
    Size m_renderedBox;  // the content size the picture was made for
};

}  // namespace engine
