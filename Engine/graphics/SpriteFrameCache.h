#pragma once

#include <set>
#include <string>
#include <unordered_map>

namespace engine {

class SpriteFrame;

// The frames of the loaded atlases, by frame name.
//
// An atlas ("sheet") is a property list "<sheet>.plist" and, beside it, its
// image "<sheet>.png" (the texture cache loads it). Each frame remembers the
// sheet it came from, so one sheet can be unloaded alone. A frame name that
// a later sheet lists again is taken over by that sheet. Sprites hold their
// frames by reference: removing frames here never invalidates a sprite.
class SpriteFrameCache
{
public:
    static SpriteFrameCache& shared();

    // Adds the frames of a sheet's property list. A sheet already loaded is
    // not read again. False when the list cannot be read or parsed; frames
    // with malformed entries are skipped with a log. A missing image still
    // loads the frames, on an empty texture that draws nothing.
    bool addSpriteFramesWithFile(const std::string& plistName);
    // Removes the frames that came from this sheet.
    void removeSpriteFramesFromFile(const std::string& plistName);
    void removeAll();
    bool isSheetLoaded(const std::string& plistName) const;

    // Adds a frame made in code under a name (it belongs to no sheet).
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // The frame of that name, or null.
    SpriteFrame* frameByName(const std::string& name) const;
    // A name the frame is listed under (the smallest when it has several),
    // or "" when it is not in the cache. A walk over every frame: for tools
    // and tests that print a tree, not for play.
    std::string nameOfFrame(const SpriteFrame* frame) const;
    std::size_t frameCount() const { return m_frames.size(); }

private:
    SpriteFrameCache() = default;

    struct Entry
    {
        SpriteFrame* frame = nullptr;  // retained
        std::string sheet;             // full path of the property list; "" for frames made in code
    };
    void put(const std::string& name, SpriteFrame* frame, const std::string& sheet);

    std::unordered_map<std::string, Entry> m_frames;
    std::set<std::string> m_loadedSheets;  // full paths of the property lists
};

}  // namespace engine
