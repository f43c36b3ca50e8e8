#pragma once

#include <vector>

// The player's few settings, kept in the scrambled storage file "set" of the writable folder: sound
// effects and music on or off, the leaderboard flag and the data version. Values are not clamped: any
// nonzero switch counts as on.
//
// SetValue applies the two sound switches to the sound manager at once but never saves; every caller
// that changes a value calls Save afterwards.
class CConfigManager
{
public:
    enum eCONFIG_INDEX
    {
        eCONFIG_INDEX_NONE = 0,        // not used by anything
        eCONFIG_INDEX_VERSION = 1,     // data version, shown on the settings screen; never read back
        eCONFIG_INDEX_SOUND = 2,       // sound effects: nonzero on
        eCONFIG_INDEX_BGM = 3,         // music: nonzero on
        eCONFIG_INDEX_GAMECENTER = 4,  // 1 once the player has used a leaderboard button
        eCONFIG_INDEX_MAX = 5,
    };

    // Defaults: version 202, sound and music on, leaderboard flag 0. Reads no file.
    CConfigManager();
    virtual ~CConfigManager() = default;
    CConfigManager(const CConfigManager&) = delete;
    CConfigManager& operator=(const CConfigManager&) = delete;

    // -1 for an index outside 0 to 4 (negative ones included).
    int GetValue(int index) const;
    // Ignored outside 0 to 4. The sound index mutes the effects exactly when the value is 0, the music
    // index mutes the music exactly when it is 0.
    void SetValue(int index, int value);

    // Reads "set" and applies sound, music and the leaderboard flag through SetValue. A missing or empty
    // file, and a file whose text yields no root object, change nothing; a member missing from a parsed
    // file reads as 0.
    void Load();
    // Writes version, sound, bgm and gamecenter, in this order.
    void Save() const;

private:
    std::vector<int> m_vecValue;  // indexed by eCONFIG_INDEX
};
