#pragma once

#include <map>

// Which of the four tutorials the player has seen, so that each shows once, on the first visit of its
// screen. Stored per player in save name + ".trl".
class CTutorialManager
{
public:
    enum eTUTORIAL_ID
    {
        eTUTORIAL_ID_GIFT = 10,
        eTUTORIAL_ID_ITEMSET = 11,
        eTUTORIAL_ID_PLAY_ITEM = 12,  // Blitz play
        eTUTORIAL_ID_PLAY_BOMB = 13,
    };

    CTutorialManager();
    virtual ~CTutorialManager() = default;
    CTutorialManager(const CTutorialManager&) = delete;
    CTutorialManager& operator=(const CTutorialManager&) = delete;

    // False for an id that is not one of the four.
    bool IsCompleteTutorial(int id) const;
    // Marks a tutorial seen and, with save, writes the file. Ids other than the four are ignored.
    void CompleteTutorial(int id, bool save);
    // Shows the tutorial's pages over the current scene (when there is one), then marks it as above.
    void ShowTutorial(int id, bool save);

    // Both do nothing while the save name is empty. Load sets only the flags the file holds, so a player
    // without a file keeps the flags already in memory.
    void Save() const;
    void Load();

private:
    std::map<int, bool> m_mapTutorial;  // tutorial id to completed, the four ids only
};
