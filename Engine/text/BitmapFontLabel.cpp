#include "Engine/text/BitmapFontLabel.h"

#include "Engine/text/BitmapFont.h"
#include "Engine/text/BitmapFontCache.h"

namespace engine {

BitmapFontLabel* BitmapFontLabel::create(const std::string& text, const std::string& fontFile)
{
    BitmapFontLabel* label = new BitmapFontLabel();
    if (!label->initWithFont(text, fontFile)) {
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

}  // namespace engine
