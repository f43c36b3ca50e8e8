/*
 * Turns sprite ids into frames and sprites, and keeps track of which sheets are loaded and which
 * batch nodes draw from them. An id leads to a frame name in m_mapSpriteInfo, and the name to a
 * frame in the engine's cache, so a sheet has to be loaded before its sprites are asked for. Batch
 * nodes are found by their own ids and tied to a sheet only through its image. Unloading one sheet
 * also takes its batches off the screen, while RemoveAllSpriteFrames only forgets them.
 */
#include "Framework/CSpriteManager.h"

#include <algorithm>

#include "Engine/graphics/Sprite.h"
#include "Engine/graphics/SpriteBatchNode.h"
#include "Engine/graphics/SpriteFrameCache.h"
#include "Engine/graphics/TextureCache.h"
#include "Engine/scene/Node.h"

namespace {

// A sheet is named without extension: "Menu" stands for the frame list "Menu.plist" and, through
// ImageOf, the image "Menu.png".
std::string PlistOf(const std::string& sheetName)
{
    return sheetName + ".plist";
}

std::string ImageOf(const std::string& sheetName)
{
    return sheetName + ".png";
}

}  // namespace

void CSpriteManager::AddSpriteInfo(const int spriteId, const std::string& frameName)
{
    m_mapSpriteInfo.emplace(spriteId, frameName);
}

void CSpriteManager::AddAnimationID(const int animationId, const std::string& name)
{
    m_mapAnimationID.emplace(animationId, name);
}

std::string CSpriteManager::GetAnimationIDName(const int animationId) const
{
    const auto found = m_mapAnimationID.find(animationId);
    return found != m_mapAnimationID.end() ? found->second : std::string();
}

engine::SpriteFrame* CSpriteManager::GetSpriteFrame(const int spriteId) const
{
    const auto found = m_mapSpriteInfo.find(spriteId);
    if (found == m_mapSpriteInfo.end()) {
        return nullptr;
    }
    return engine::SpriteFrameCache::shared().frameByName(found->second);
}

engine::Sprite* CSpriteManager::CreateSprite(const std::string& frameName) const
{
    return engine::Sprite::createWithFrameName(frameName);
}

engine::Sprite* CSpriteManager::CreateSprite(const int spriteId) const
{
    const auto found = m_mapSpriteInfo.find(spriteId);
    if (found == m_mapSpriteInfo.end()) {
        return nullptr;
    }
    return CreateSprite(found->second);
}

engine::Sprite* CSpriteManager::CreateSprite(const int spriteId, const int batchId, const int zOrder) const
{
    // The id and the batch are both checked first, so no sprite is created that would have nowhere
    // to go.
    if (m_mapSpriteInfo.find(spriteId) == m_mapSpriteInfo.end()) {
        return nullptr;
    }
    engine::SpriteBatchNode* const batch = FindBatchNode(batchId);
    if (batch == nullptr) {
        return nullptr;
    }
    engine::Sprite* const sprite = CreateSprite(spriteId);
    if (sprite == nullptr) {
        return nullptr;
    }
    batch->addChild(sprite, zOrder);
    // A batch refuses a sprite of another image; a sprite that is in no tree would be gone after the
    // frame, so the caller gets none rather than one it cannot keep.
    return sprite->parent() == batch ? sprite : nullptr;
}

void CSpriteManager::CreateSpriteFrames(const std::string& sheetName, bool /*unused*/)
{
    // Loading a sheet twice is a no-op, and loads are not counted: a single RemoveSpriteFrames
    // unloads it however often it was requested.
    if (m_mapLoadedSheet.find(sheetName) != m_mapLoadedSheet.end()) {
        return;
    }
    engine::SpriteFrameCache::shared().addSpriteFramesWithFile(PlistOf(sheetName));
    m_mapLoadedSheet.emplace(sheetName, true);
}

void CSpriteManager::RemoveSpriteFrames(const std::string& sheetName)
{
    const auto loaded = m_mapLoadedSheet.find(sheetName);
    if (loaded == m_mapLoadedSheet.end()) {
        return;
    }
    // Batches are matched by texture because their entries do not record a sheet name. If the
    // image is not in the cache, no batch matches and only empty entries are dropped.
    const engine::Texture* const image = engine::TextureCache::shared().textureForKey(ImageOf(sheetName));
    for (auto it = m_mapBatchNode.begin(); it != m_mapBatchNode.end();) {
        engine::SpriteBatchNode* const batch = it->second.get();
        if (batch == nullptr) {
            // erase returns the following entry, so the loop advances only in the branch that
            // keeps one.
            it = m_mapBatchNode.erase(it);
        } else if (image != nullptr && batch->texture() == image) {
            batch->removeFromParent(false);
            it = m_mapBatchNode.erase(it);
        } else {
            ++it;
        }
    }
    engine::SpriteFrameCache::shared().removeSpriteFramesFromFile(PlistOf(sheetName));
    m_mapLoadedSheet.erase(loaded);
}

// Batches stay in their parents' trees here, so an outgoing scene keeps its nodes. Their ids
// become free for the next scene.
void CSpriteManager::RemoveAllSpriteFrames()
{
    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::shared();
    for (const auto& [sheetName, loaded] : m_mapLoadedSheet) {
        frames.removeSpriteFramesFromFile(PlistOf(sheetName));
    }
    m_mapLoadedSheet.clear();
    m_mapBatchNode.clear();
}

void CSpriteManager::CreateSpriteBatchNode(const int batchId, engine::Node* const parent,
                                           const std::string& sheetName, const int zOrder, const int capacity)
{
    if (FindBatchNode(batchId) != nullptr || parent == nullptr) {
        return;
    }
    // A negative capacity becomes 0 first; cast directly, -1 would turn into the largest
    // std::size_t.
    engine::SpriteBatchNode* const batch =
        engine::SpriteBatchNode::create(ImageOf(sheetName), static_cast<std::size_t>(std::max(capacity, 0)));
    if (batch == nullptr) {
        return;
    }
    // Assigned rather than emplaced, since the id may still have an entry without a node, which
    // emplace would leave in place.
    m_mapBatchNode[batchId] = batch;
    parent->addChild(batch, zOrder);
}

// Gives null both for an unknown id and for an entry whose node is gone, so callers treat the two
// alike.
engine::SpriteBatchNode* CSpriteManager::FindBatchNode(const int batchId) const
{
    const auto found = m_mapBatchNode.find(batchId);
    return found != m_mapBatchNode.end() ? found->second.get() : nullptr;
}
