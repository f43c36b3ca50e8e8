/*
 * Maps each resolved file path to one retained texture, so requests for the same file share an
 * object. addImage fills the map from the file's bytes and header size; a decode that fails later
 * comes back through forgetUndecodable, which takes the entry out again. Reloading changes the
 * textures in place, so pointers handed out earlier stay good. Failed loads and failed decodes
 * both end at the one observer.
 */
#include "Engine/graphics/TextureCache.h"

#include "Engine/graphics/Image.h"
#include "Engine/graphics/ResourceFile.h"
#include "Engine/graphics/Texture.h"
#include "Engine/platform/DebugLog.h"
#include "Engine/platform/GLContext.h"

namespace engine {

TextureCache& TextureCache::shared()
{
    // The lambda runs once, so the hooks are registered once. Neither may fire before it returns:
    // both call shared(), and re-entering a static's initialiser is undefined.
    static TextureCache* cache = [] {
        auto* created = new TextureCache();
        // A re-created GL context needs every texture uploaded again.
        GLContext::shared().addTextureReloader(created, [] { TextureCache::reloadAllTextures(); });
        Texture::setDecodeFailureHandler(&TextureCache::forgetUndecodable);
        return created;
    }();
    return *cache;
}

void TextureCache::reloadAllTextures()
{
    shared().reloadAll();
}

Texture* TextureCache::addImage(const std::string& nameOrPath)
{
    const std::string path = resolveResourcePath(nameOrPath);
    // Names that resolve to the same path share one entry, which keeps the name of the first
    // request.
    if (const auto it = m_textures.find(path); it != m_textures.end()) {
        return it->second.texture;
    }
    // The path is resolved: read it as it stands. Only the header is read
    // now; the pixels wait for the first draw.
    std::optional<std::vector<unsigned char>> bytes = readResourceFile(path);
    int widthPx = 0;
    int heightPx = 0;
    const bool readable = bytes.has_value();
    if (!readable) {
        DebugLog::print(LogPriority::Warn, "graphics", "cannot read image \"%s\"", path.c_str());
    } else if (!Image::readPngSize(bytes->data(), bytes->size(), widthPx, heightPx)) {
        DebugLog::print(LogPriority::Warn, "graphics", "\"%s\" is not a readable PNG", path.c_str());
    }
    // A file that could not be read leaves both sides at 0 and lands here, before bytes is
    // dereferenced below.
    if (widthPx <= 0 || heightPx <= 0) {
        if (m_unreadableObserver) {
            m_unreadableObserver(nameOrPath, path);
        }
        return Texture::createEmpty();
    }
    Texture* texture = Texture::createFromPng(std::move(*bytes), widthPx, heightPx);
    texture->setSourcePath(path);
    // This reference belongs to the map entry; whichever method erases the entry must give it up.
    texture->retain();
    m_textures.emplace(path, Entry{texture, nameOrPath});
    return texture;
}

// Searches by pointer, so a texture that is not in the cache matches nothing and the observer is
// not told.
void TextureCache::forgetUndecodable(Texture& texture)
{
    TextureCache& cache = shared();
    for (auto it = cache.m_textures.begin(); it != cache.m_textures.end(); ++it) {
        if (it->second.texture != &texture) {
            continue;
        }
        // Copied because erase destroys the map node. The observer runs after the erase, so an
        // addImage from inside it loads the file afresh.
        const Entry entry = it->second;
        const std::string path = it->first;
        cache.m_textures.erase(it);
        // The texture is being read right now: its reference goes at the
        // end of the frame, not here.
        entry.texture->autorelease();
        if (cache.m_unreadableObserver) {
            cache.m_unreadableObserver(entry.name, path);
        }
        return;
    }
}

Texture* TextureCache::textureForKey(const std::string& nameOrPath) const
{
    const auto it = m_textures.find(resolveResourcePath(nameOrPath));
    return it != m_textures.end() ? it->second.texture : nullptr;
}

void TextureCache::removeTexture(const Texture* texture)
{
    for (auto it = m_textures.begin(); it != m_textures.end(); ++it) {
        if (it->second.texture == texture) {
            Texture* const removed = it->second.texture;
            // The entry goes before the release, which may destroy the texture, so the map never
            // holds a dead pointer.
            m_textures.erase(it);
            removed->release();
            return;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& nameOrPath)
{
    const auto it = m_textures.find(resolveResourcePath(nameOrPath));
    if (it != m_textures.end()) {
        Texture* const removed = it->second.texture;
        m_textures.erase(it);
        removed->release();
    }
}

void TextureCache::removeAll()
{
    // The swap empties the member map before the first release, so code run by a release sees an
    // empty cache.
    std::map<std::string, Entry> textures;
    textures.swap(m_textures);
    for (auto& [path, entry] : textures) {
        entry.texture->release();
    }
}

void TextureCache::reloadAll()
{
    ++m_reloadCount;
    for (auto& [path, entry] : m_textures) {
        Texture& texture = *entry.texture;
        if (texture.isDecoded()) {
            texture.replaceWith(Image::loadPngFile(path));
            continue;
        }
        // If the file or its header no longer reads, the texture keeps its old bytes, and the
        // observer is not told.
        std::optional<std::vector<unsigned char>> bytes = readResourceFile(path);
        int widthPx = 0;
        int heightPx = 0;
        if (bytes && Image::readPngSize(bytes->data(), bytes->size(), widthPx, heightPx)) {
            texture.replaceWithPng(std::move(*bytes), widthPx, heightPx);
        }
    }
}

}  // namespace engine
