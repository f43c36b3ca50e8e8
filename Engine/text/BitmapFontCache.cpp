/*
 * Keeps one parsed font per resolved path and owns a reference to each until it is removed or the
 * cache is destroyed. A lookup resolves the name, tries the map, and only then reads and parses
 * the file, storing the font just on success.
 */
#include "Engine/text/BitmapFontCache.h"

#include <cstdio>
#include <utility>

#include "Engine/platform/DebugLog.h"
#include "Engine/text/BitmapFont.h"
#include "Engine/text/FontFiles.h"

namespace engine {

BitmapFontCache& BitmapFontCache::shared()
{
    static BitmapFontCache cache;
    return cache;
}

BitmapFontCache::~BitmapFontCache()
{
    removeAll();
}

BitmapFont* BitmapFontCache::fontFor(const std::string& fileName)
{
    const std::string path = fontFullPath(fileName);
    if (const auto found = m_fonts.find(path); found != m_fonts.end()) {
        // The caller gets a borrowed pointer and must retain it to keep the font beyond a remove()
        // or removeAll().
        return found->second;
    }
    const std::optional<std::string> text = readFontFile(path);
    if (!text) {
        DebugLog::print(LogPriority::Warn, "bitmap font", "cannot read \"%s\"", fileName.c_str());
        return nullptr;
    }
    const std::optional<BitmapFontDescription> description = parseBitmapFont(*text);
    if (!description) {
        DebugLog::print(LogPriority::Warn, "bitmap font", "\"%s\" is not a BMFont text file",
                        fileName.c_str());
        return nullptr;
    }
    // Page files are written relative to the font file.
    const auto slash = path.find_last_of('/');
    // The slash is kept because the page file name is appended directly: "fonts/a.fnt" gives
    // "fonts/", and a path without a slash gives an empty directory.
    std::string directory = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    BitmapFont* const font = new BitmapFont(*description, std::move(directory));  // the cache's reference
    m_fonts.emplace(path, font);
    return font;
}

bool BitmapFontCache::contains(const std::string& fileName) const
{
    return m_fonts.contains(fontFullPath(fileName));
}

void BitmapFontCache::remove(const std::string& fileName)
{
    const auto found = m_fonts.find(fontFullPath(fileName));
    if (found != m_fonts.end()) {
        // Released before the erase, which destroys the entry holding the pointer.
        found->second->release();
        m_fonts.erase(found);
    }
}

void BitmapFontCache::removeAll()
{
    for (auto& [path, font] : m_fonts) {
        font->release();
    }
    m_fonts.clear();
}

}  // namespace engine
