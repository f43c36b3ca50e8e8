#pragma once

#include <string>
#include <unordered_map>

namespace engine {

class BitmapFont;

// Parsed fonts by full path, each read once. A font that fails to load is
// not remembered, so a file that appears later is picked up. Labels hold
// their own reference, so removing a font never invalidates a label.
class BitmapFontCache
{
public:
    static BitmapFontCache& shared();

    BitmapFontCache(const BitmapFontCache&) = delete;
    BitmapFontCache& operator=(const BitmapFontCache&) = delete;
    ~BitmapFontCache();

    // The font of a file name (resolved through fontFullPath), loading it on
    // first use; null, with a log line, when the file is missing or is not
    // a font. The cache keeps the reference.
    BitmapFont* fontFor(const std::string& fileName);
    bool contains(const std::string& fileName) const;
    void remove(const std::string& fileName);
    void removeAll();
    std::size_t size() const { return m_fonts.size(); }

private:
    BitmapFontCache() = default;

    std::unordered_map<std::string, BitmapFont*> m_fonts;  // retained
};

}  // namespace engine
