#include "Engine/graphics/TextureCache.h"

#include "Engine/graphics/Image.h"
#include "Engine/graphics/ResourceFile.h"
#include "Engine/graphics/Texture.h"
#include "Engine/platform/GLContext.h"

namespace engine {

TextureCache& TextureCache::shared()
{
    static TextureCache* cache = [] {
        auto* created = new TextureCache();
        // A re-created GL context needs every texture uploaded again.
        GLContext::shared().addTextureReloader(created, [] { TextureCache::reloadAllTextures(); });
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
    if (const auto it = m_textures.find(path); it != m_textures.end()) {
        return it->second;
    }
    // The path is resolved: read it as it stands.
    std::optional<Image> image = Image::loadPngFile(path);
    if (!image) {
        if (m_unreadableObserver) {
            m_unreadableObserver(nameOrPath, path);
        }
        return Texture::createEmpty();
    }
    Texture* texture = Texture::create(std::move(image));
    texture->setSourcePath(path);
    texture->retain();
    m_textures.emplace(path, texture);
    return texture;
}

Texture* TextureCache::textureForKey(const std::string& nameOrPath) const
{
    const auto it = m_textures.find(resolveResourcePath(nameOrPath));
    return it != m_textures.end() ? it->second : nullptr;
}

void TextureCache::removeTexture(const Texture* texture)
{
    for (auto it = m_textures.begin(); it != m_textures.end(); ++it) {
        if (it->second == texture) {
            Texture* const removed = it->second;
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
        Texture* const removed = it->second;
        m_textures.erase(it);
        removed->release();
    }
}

void TextureCache::removeAll()
{
    std::map<std::string, Texture*> textures;
    textures.swap(m_textures);
    for (auto& [path, texture] : textures) {
        texture->release();
    }
}

void TextureCache::reloadAll()
{
    ++m_reloadCount;
    for (auto& [path, texture] : m_textures) {
        texture->replaceWith(Image::loadPngFile(path));
    }
}

}  // namespace engine
