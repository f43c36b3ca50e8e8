#pragma once

#include <map>
#include <memory>

// The item records: what each item costs, what kind it is and which icon shows it, plus the translation
// between item ids and the block types that carry items on the board. Filled once at start-up and only
// read afterwards.
class CItemDataManager
{
public:
    enum eITEM_ID
    {
        eITEM_ID_BLACKHOLE = 1,
        eITEM_ID_LASER = 2,
        eITEM_ID_PAINT = 3,
        eITEM_ID_METEOR = 4,
        eITEM_ID_NUCLEAR = 5,
        eITEM_ID_TIME = 6,
        eITEM_ID_FEVERFAST = 7,
        eITEM_ID_BOMB_1 = 8,
        eITEM_ID_BOMB_2 = 9,
        eITEM_ID_BOMB_3 = 10,
        eITEM_ID_UNKNOWN = 11,  // only the game-over reward box gives it
    };

    struct stItemInfo
    {
        int nID = 0;
        int nKind = 0;   // 1 board or Bomb item, 2 Blitz start item, 3 the unknown item
        int nPrice = 0;  // coins for one
        int nIconSpriteID = 0;
    };

    CItemDataManager() = default;
    virtual ~CItemDataManager() = default;
    CItemDataManager(const CItemDataManager&) = delete;
    CItemDataManager& operator=(const CItemDataManager&) = delete;

    // Keeps a copy under its id; an id already registered keeps its first record.
    void AddItemInfo(const stItemInfo& info);
    // The record of an id, or null when the id was never registered.
    const stItemInfo* GetItemInfo(int id) const;

    // The block type that stands for an item on the board: 1 (a plain block) for an item without one.
    static int GetItemIDToBlockType(int itemId);
    // The item an item block stands for: 0 for a block type that carries no item.
    static int GetBlockTypeToItemID(int blockType);

private:
    std::map<int, std::unique_ptr<stItemInfo>> m_mapItemInfo;  // records owned, by item id
};
