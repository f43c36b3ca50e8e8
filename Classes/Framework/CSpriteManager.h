#pragma once

#include <map>
#include <string>

#include "Engine/base/RefCounted.h"

namespace engine {
class Node;
class Sprite;
class SpriteBatchNode;
class SpriteFrame;
}  // namespace engine

// The registry of the game's pictures: sprite ids to frame names, the sheets (frame atlases: name +
// ".plist" beside name + ".png") loaded into the engine's frame cache, and the batch nodes in use under
// small batch ids. Sprites made here are autoreleased; the caller keeps one by adding it to the tree.
//
// The sprite-id and animation-id tables only grow, and the first registration of an id wins. Every scene
// switch unloads all sheets and frees every batch id, so each scene loads the sheets it draws from when it
// enters. Game thread only.
class CSpriteManager
{
public:
    CSpriteManager() = default;
    ~CSpriteManager() = default;
    CSpriteManager(const CSpriteManager&) = delete;
    CSpriteManager& operator=(const CSpriteManager&) = delete;

    void AddSpriteInfo(int spriteId, const std::string& frameName);
    void AddAnimationID(int animationId, const std::string& name);
    // The empty text for an id that is not registered.
    std::string GetAnimationIDName(int animationId) const;

    // Null when the id is not registered or the frame cache has no frame of its name.
    engine::SpriteFrame* GetSpriteFrame(int spriteId) const;
    // Null when the frame cache has no frame of that name.
    engine::Sprite* CreateSprite(const std::string& frameName) const;
    // Null when the id is not registered or its frame is not loaded.
    engine::Sprite* CreateSprite(int spriteId) const;
    // A sprite of the id added to the batch node of batchId at zOrder. Null, and nothing made, when either
    // id is unknown; null too when the frame is missing or lies on another image than the batch's.
    engine::Sprite* CreateSprite(int spriteId, int batchId, int zOrder) const;

    // Loads a sheet once; it then counts as loaded whatever its files held, until it is unloaded. The
    // flag has no effect.
    void CreateSpriteFrames(const std::string& sheetName, bool unused);
    // Unloads one loaded sheet and detaches (without cleanup) and forgets every batch node drawn from its
    // image. The image itself stays in the texture cache.
    void RemoveSpriteFrames(const std::string& sheetName);
    // Unloads every sheet and forgets every batch node; the nodes themselves go with their scene.
    void RemoveAllSpriteFrames();

    // Makes a batch node from the sheet's image with room for `capacity` sprites, registers it under
    // batchId and adds it to parent at zOrder. Nothing when batchId is registered already (whatever the
    // other arguments), when there is no parent or when the image gives no picture.
    void CreateSpriteBatchNode(int batchId, engine::Node* parent, const std::string& sheetName, int zOrder,
                               int capacity);

    // The high-resolution resource flag; cleared by the start-up and never set in this game.
    bool m_bHDResource = false;

private:
    // The batch node of a registered id, or null when the id is free or its node has gone.
    engine::SpriteBatchNode* FindBatchNode(int batchId) const;

    std::map<std::string, bool> m_mapLoadedSheet;  // sheet names whose frames are loaded; always true
    std::map<int, std::string> m_mapSpriteInfo;    // sprite id to frame name
    // Batch id to its node. The scene tree owns the nodes; a weak handle, so that a node that has gone
    // with its scene is never reached through a stale entry.
    std::map<int, engine::WeakHandle<engine::SpriteBatchNode>> m_mapBatchNode;
    std::map<int, std::string> m_mapAnimationID;  // animation id to name
};
