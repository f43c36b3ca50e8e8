#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>

namespace engine {

class Texture;

// The process's loaded pictures, keyed by the full path of their file.
// addImage reads the file and its PNG header (the texture's size); the
// pixels are decoded once, when first drawn or read, and kept until the
// texture is removed. A session that draws nothing decodes nothing.
class TextureCache
{
public:
    static TextureCache& shared();
    // What the graphics-context re-creation runs: every texture is loaded
    // again from its file.
    static void reloadAllTextures();

    // The cached texture of the file, loading it on first use; owned by the
    // cache. A file that gives no image is not cached (it may appear later,
    // a download for instance): the call gives a new autoreleased empty
    // texture, which draws nothing.
    Texture* addImage(const std::string& nameOrPath);
    // The cached texture of the file, or null.
    Texture* textureForKey(const std::string& nameOrPath) const;

    void removeTexture(const Texture* texture);
    void removeTextureForKey(const std::string& nameOrPath);
    void removeAll();

    // Reads every cached file again into the same texture objects, so
    // sprites keep working; a file that no longer reads keeps its pixels. A
    // texture already decoded is decoded again at once; one not yet drawn
    // takes the new bytes and stays undecoded.
    void reloadAll();
    int reloadCount() const { return m_reloadCount; }

    // Told of every file that gives no image when addImage loads it (it
    // cannot be read, or its header is not a PNG's), and of a cached file
    // whose pixels fail to decode when first read (the cache then forgets
    // it): the name as asked for and the full path read. The cache itself stays
    // silent beyond the image's warning; the platform decides whether a
    // missing picture is fatal. An empty observer removes it.
    using UnreadableObserver = std::function<void(const std::string& name, const std::string& path)>;
    void setUnreadableObserver(UnreadableObserver observer) { m_unreadableObserver = std::move(observer); }
    std::size_t textureCount() const { return m_textures.size(); }

private:
    TextureCache() = default;
    static void forgetUndecodable(Texture& texture);

    struct Entry
    {
        Texture* texture = nullptr;  // retained
        std::string name;            // as first asked for
    };
    std::map<std::string, Entry> m_textures;  // by full path
    int m_reloadCount = 0;
    UnreadableObserver m_unreadableObserver;
};

}  // namespace engine
