#pragma once

#include <memory>
#include <vector>

// The content records that say in which play modes each item is offered, in registration order (the
// order the item lists show), and the play mode the player chose on the mode-select screen.
class CContentManager
{
public:
    // Also the bits of a content record's mode mask.
    enum ePLAY_MODE
    {
        ePLAY_MODE_BLITZ = 2,
        ePLAY_MODE_BOMB = 4,
    };

    enum eCONTENT_TYPE
    {
        eCONTENT_TYPE_ANY = 1,  // only in queries
        eCONTENT_TYPE_ITEM = 2,
    };

    struct stContentInfo
    {
        int nType = 0;
        int nValue = 0;     // the item id
        int nModeMask = 0;  // ePLAY_MODE bits
    };

    CContentManager() = default;
    virtual ~CContentManager() = default;
    CContentManager(const CContentManager&) = delete;
    CContentManager& operator=(const CContentManager&) = delete;

    // Appends a record; duplicates are kept.
    void AddContenctInfo(int type, int value, int modeMask);

    // The records of the scan (see the .cpp) whose mode mask shares a bit with modeMask: how many there
    // are, and the value of the n-th of them counted from 0 (-1 when there is none).
    int GetContentTypeSize(int type, int modeMask) const;
    int GetOrderContentValue(int type, int modeMask, int n) const;

    // Whether the first record of this value and type (any type for eCONTENT_TYPE_ANY) is offered in a
    // mode of modeMask; false when there is no such record.
    bool CheckUnlock(int type, int value, int modeMask) const;

    // ePLAY_MODE of the current game; 0 until the mode-select screen writes it. Not saved.
    int m_nPlayMode = 0;

private:
    std::vector<std::unique_ptr<stContentInfo>> m_vecContentInfo;  // records owned, in registration order
};
