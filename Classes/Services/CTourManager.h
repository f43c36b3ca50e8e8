#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

// What the phone keeps of the game server's weekly tournament between the player and the playing
// friends: whether the week has ended, a count-down to its end that runs between server answers, and last
// week's final scores with their ranks for the tournament-end screen.
class CTourManager
{
public:
    enum eSCORE_KIND
    {
        eSCORE_KIND_ITEM = 1,  // Blitz
        eSCORE_KIND_BOMB = 2,
    };

    // One player of last week's tournament. A score of -1 is none.
    struct stTourBestScoreInfo
    {
        std::string strID;  // server id
        int nItemScore = -1;
        int nBombScore = -1;
        int nTotal = -1;  // max(item, 0) + max(bomb, 0); -1 while both are none
        int nRank = 0;    // dense rank after the last ordering, 1 best
    };

    CTourManager() = default;
    virtual ~CTourManager() = default;
    CTourManager(const CTourManager&) = delete;
    CTourManager& operator=(const CTourManager&) = delete;

    // The start-up hook; nothing to do yet.
    void Start();

    // The server reported this many seconds until the week ends; five are added as a margin.
    void SetTourLeftTime(std::int64_t seconds);
    // Counts the seconds left down by the time since the last call (or SetTourLeftTime) and returns them;
    // 0 or negative once the week is over.
    std::int64_t GetLeftTourTime();

    // Sets a player's score of one kind (another kind sets neither score) and recomputes the total; a new
    // server id is appended. The look-up takes constant time. The list never holds more records than the
    // ids the player's data knows (its own and its play friends'), or kBestScoreRoom if that is more: at
    // the bound, a new id the data does not know is ignored, and one it knows first drops the records of
    // the ids it does not know.
    void SetBestScoreInfo(const std::string& serverId, int kind, int score);
    // The record at that position of the list, or null.
    stTourBestScoreInfo* GetBestScoreInfo(int index) const;
    // Orders the list by total, highest first (equal totals keep their order), and gives dense ranks.
    void UpdateOrderBestScoreInfo();

    // Records the list keeps before it looks for ids that are no longer known.
    static constexpr std::size_t kBestScoreRoom = 64;

    // Set when the server reports the week as ended; cleared by the tournament-end screen.
    bool m_bTourEnd = false;
    // Records owned, in insertion order until the next ordering. Read directly by the tournament screens.
    std::vector<std::unique_ptr<stTourBestScoreInfo>> m_vecBestScoreInfo;

private:
    // The record of the id, or null; the index follows the list (rebuilt when the list was reordered or
    // changed from outside).
    stTourBestScoreInfo* FindBestScoreInfo(const std::string& serverId);
    void RebuildBestScoreIndex();
    // Drops the records of ids that neither the player nor a play friend has any more.
    void DropUnknownBestScoreInfo();

    std::unordered_map<std::string, std::size_t> m_mapBestScoreIndex;  // server id -> list position
    std::int64_t m_nTimeStamp = 0;  // seconds since 1970 of the last count-down update
    std::int64_t m_nLeftTime = 0;   // seconds left at m_nTimeStamp
};
