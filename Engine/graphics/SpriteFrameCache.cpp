/*
 * Loads atlas property lists into one name-to-frame table and remembers which sheets are in.
 * Loading resolves the path, parses the list, fetches the image through the texture cache, and
 * stores each frame through put(), which alone fills the table and takes the references. Removal
 * gives those references back, by sheet or all at once.
 */
#include "Engine/graphics/SpriteFrameCache.h"

#include <cstdio>

#include "Engine/graphics/AtlasPlist.h"
#include "Engine/graphics/ResourceFile.h"
#include "Engine/graphics/SpriteFrame.h"
#include "Engine/graphics/Texture.h"
#include "Engine/graphics/TextureCache.h"
#include "Engine/platform/DebugLog.h"

namespace engine {

SpriteFrameCache& SpriteFrameCache::shared()
{
    static SpriteFrameCache* cache = new SpriteFrameCache();
    return *cache;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistName)
{
    const std::string plistPath = resolveResourcePath(plistName);
    // Sheets are compared by resolved path, so two spellings that resolve alike count as one
    // sheet. The failure returns below leave the path unmarked, so a later call tries again.
    if (m_loadedSheets.count(plistPath) != 0) {
        return true;
    }
    const std::optional<std::vector<unsigned char>> bytes = readResourceFile(plistPath);
    if (!bytes) {
        DebugLog::print(LogPriority::Warn, "graphics", "cannot read atlas \"%s\"", plistName.c_str());
        return false;
    }
    const std::optional<AtlasPlist> atlas =
        parseAtlasPlist(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    if (!atlas) {
        DebugLog::print(LogPriority::Warn, "graphics", "\"%s\" is not an atlas property list",
                        plistName.c_str());
        return false;
    }
    for (const std::string& name : atlas->skipped) {
        DebugLog::print(LogPriority::Warn, "graphics", "atlas \"%s\": frame \"%s\" is malformed and left out",
                        plistName.c_str(), name.c_str());
    }
    // The image is named after the list and sits beside it.
    Texture* texture = TextureCache::shared().addImage(replaceExtension(plistName, ".png"));
    for (const AtlasFrameEntry& entry : atlas->frames) {
        // The new frame is only autoreleased; put() takes the reference that keeps it.
        put(entry.name, SpriteFrame::create(texture, entry.rectPx, entry.offset, entry.sourceSize),
            plistPath);
    }
    m_loadedSheets.insert(plistPath);
    return true;
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plistName)
{
    const std::string plistPath = resolveResourcePath(plistName);
    // The test is on the sheet recorded last. If sheet A and then sheet B list the same name,
    // removing A leaves that frame and removing B drops it. erase() hands back the next iterator,
    // so the walk goes on without touching the erased entry.
    for (auto it = m_frames.begin(); it != m_frames.end();) {
        if (it->second.sheet == plistPath) {
            SpriteFrame* const frame = it->second.frame;
            it = m_frames.erase(it);
            frame->release();
        } else {
            ++it;
        }
    }
    m_loadedSheets.erase(plistPath);
}

void SpriteFrameCache::removeAll()
{
    // The table is emptied by the swap before the first release, so no entry is left pointing at a
    // frame that has been destroyed.
    std::unordered_map<std::string, Entry> frames;
    frames.swap(m_frames);
    for (auto& [name, entry] : frames) {
        entry.frame->release();
    }
    m_loadedSheets.clear();
}

bool SpriteFrameCache::isSheetLoaded(const std::string& plistName) const
{
    return m_loadedSheets.count(resolveResourcePath(plistName)) != 0;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name)
{
    if (frame != nullptr) {
        put(name, frame, "");
    }
}

SpriteFrame* SpriteFrameCache::frameByName(const std::string& name) const
{
    const auto it = m_frames.find(name);
    return it != m_frames.end() ? it->second.frame : nullptr;
}

std::string SpriteFrameCache::nameOfFrame(const SpriteFrame* const frame) const
{
    std::string found;
    if (frame == nullptr) {
        return found;
    }
    for (const auto& [name, entry] : m_frames) {
        // An unordered map has no fixed walking order, so taking the smallest name keeps the
        // answer the same from run to run.
        if (entry.frame == frame && (found.empty() || name < found)) {
            found = name;
        }
    }
    return found;
}

void SpriteFrameCache::put(const std::string& name, SpriteFrame* frame, const std::string& sheet)
{
    // Retained before the old frame is released: when the same frame is put again under its name,
    // releasing first could destroy it.
    frame->retain();
    Entry& entry = m_frames[name];
    if (entry.frame != nullptr) {
        entry.frame->release();
    }
    entry.frame = frame;
    entry.sheet = sheet;
}

}  // namespace engine
