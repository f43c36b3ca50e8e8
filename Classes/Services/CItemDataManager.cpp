#include "Services/CItemDataManager.h"

namespace {

constexpr int kPlainBlockType = 1;
constexpr int kNoItem = 0;

}  // namespace

void CItemDataManager::AddItemInfo(const stItemInfo& info)
{
    if (m_mapItemInfo.find(info.nID) != m_mapItemInfo.end()) {
        return;
    }
    m_mapItemInfo.emplace(info.nID, std::make_unique<stItemInfo>(info));
}

const CItemDataManager::stItemInfo* CItemDataManager::GetItemInfo(const int id) const
{
    const auto found = m_mapItemInfo.find(id);
    return found != m_mapItemInfo.end() ? found->second.get() : nullptr;
}

int CItemDataManager::GetItemIDToBlockType(const int itemId)
{
    // The five board items have their own blocks (types 2 to 6) and the first Bomb item has type 7; the
    // Blitz start items and the other Bomb items never lie on the board.
    switch (itemId) {
        case eITEM_ID_BLACKHOLE:
            return 2;
        case eITEM_ID_LASER:
            return 3;
        case eITEM_ID_PAINT:
            return 4;
        case eITEM_ID_METEOR:
            return 5;
        case eITEM_ID_NUCLEAR:
            return 6;
        case eITEM_ID_BOMB_1:
            return 7;
        default:
            return kPlainBlockType;
    }
}

int CItemDataManager::GetBlockTypeToItemID(const int blockType)
{
    switch (blockType) {
        case 2:
            return eITEM_ID_BLACKHOLE;
        case 3:
            return eITEM_ID_LASER;
        case 4:
            return eITEM_ID_PAINT;
        case 5:
            return eITEM_ID_METEOR;
        case 6:
            return eITEM_ID_NUCLEAR;
        case 7:
            return eITEM_ID_BOMB_1;
        default:
            return kNoItem;
    }
}
