#pragma once

#include <string>

#include "Engine/scene/Node.h"
#include "Engine/text/TextLabel.h"

namespace engine {

class BitmapFont;

// A label in a bitmap font (BMFont text format). Its content size is the
// text measured in the font (BitmapFont::measure). A code point the font
// lacks is skipped. Anchored at its centre.
//
// Drawing: each glyph is its rectangle of its page's picture, tinted with
// the label's colour at its opacity. Lines ('\n') run from the top of the
// content down, one line height each, every line starting at the left edge
// (the label has no alignment of its own). On a line the pen starts at 0;
// a glyph's top-left corner lies at (pen + xoffset, line top - yoffset); the
// pen then moves by the glyph's advance, and by the kerning of each pair of
// neighbours before the second is placed, as the measure counts them.
class BitmapFontLabel : public Node, public TextLabel
{
public:
    // Autoreleased, or null (with a log line) when the font file is missing
    // or is not a font.
    static BitmapFontLabel* create(const std::string& text, const std::string& fontFile);

    BitmapFontLabel();
    ~BitmapFontLabel() override;
    bool initWithFont(const std::string& text, const std::string& fontFile);

    const char* kindName() const override { return "BitmapFontLabel"; }
    std::string debugText() const override { return m_text; }

    void setString(const std::string& text) override;
    const std::string& string() const override { return m_text; }
    Node* asNode() override { return this; }
    const Node* asNode() const override { return this; }

    // Switches to another font and re-measures. When the new file cannot be
    // loaded the label keeps its font and file name and gives false.
    bool setFontFile(const std::string& fontFile);
    // Switches to a font the caller already holds, under its file name, with no look-up (a label that
    // changes fonts in play allocates nothing). A null font changes nothing.
    void setFont(BitmapFont* font, const std::string& fontFile);
    const std::string& fontFile() const { return m_fontFile; }
    BitmapFont* font() const { return m_font; }

    void draw(DrawContext& context) override;

    using Node::anchorPoint;
    using Node::color;
    using Node::opacity;
    using Node::scale;
    using Node::setAnchorPoint;
    using Node::setColor;
    using Node::setOpacity;
    using Node::setScale;

private:
    void updateContentSize();

    std::string m_text;
    std::string m_fontFile;
    BitmapFont* m_font = nullptr;  // retained; shared with the font cache
};

}  // namespace engine
