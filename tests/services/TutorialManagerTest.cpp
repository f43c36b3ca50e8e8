/*
 * Tests of the four tutorial flags, both in memory and in the per-player file named after the
 * current save name with the ending .trl. The save name lives in a singleton that outlasts a
 * single test, so tests that touch files set it first. The flag tells ShowTutorial and
 * CompleteTutorial whether to write the file at once. Load merges what the file holds into the
 * flags already in memory, which is why several tests start with flags set.
 */
#include <gtest/gtest.h>

#include <cjson/cJSON.h>

#include <string>
#include <vector>

#include "Framework/CGameFile.h"
#include "Framework/CSingleton.h"
#include "Services/CTutorialManager.h"
#include "Services/CUserDataManager.h"
#include "framework/TempStorageFolders.h"

namespace {

constexpr int kScrambledRead = 1;
constexpr int kScrambledWrite = 2;
constexpr int kGift = CTutorialManager::eTUTORIAL_ID_GIFT;
constexpr int kItemSet = CTutorialManager::eTUTORIAL_ID_ITEMSET;
constexpr int kPlayItem = CTutorialManager::eTUTORIAL_ID_PLAY_ITEM;
constexpr int kPlayBomb = CTutorialManager::eTUTORIAL_ID_PLAY_BOMB;
// The order of the results of Flags: gift, item set, play item, play bomb. The expected vectors
// below depend on it.
constexpr int kAllIds[] = {kGift, kItemSet, kPlayItem, kPlayBomb};

class TutorialManager : public TempStorageFolders
{
protected:
    static void SetSaveName(const std::string& name)
    {
        CSingleton<CUserDataManager>::GetSingleton()->m_strSaveName = name;
    }

    static std::vector<bool> Flags(const CTutorialManager& tutorials)
    {
        std::vector<bool> flags;
        for (const int id : kAllIds) {
            flags.push_back(tutorials.IsCompleteTutorial(id));
        }
        return flags;
    }

    // The members of the file's root in file order, each as "key=number".
    static std::vector<std::string> FileMembers(const std::string& name)
    {
        const CGameFile file(name, kScrambledRead, true);
        std::vector<std::string> members;
        const cJSON* const root = file.GetJsonObj("root");
        // A missing root gives an empty list instead of a crash, so a comparison with expected
        // members simply fails.
        for (const cJSON* m = root != nullptr ? root->child : nullptr; m != nullptr; m = m->next) {
            members.push_back(std::string(m->string) + "=" + std::to_string(JsonNumberToInt(m)));
        }
        return members;
    }
};

TEST_F(TutorialManager, NewPlayerHasSeenNoTutorial)
{
    const CTutorialManager tutorials;
    EXPECT_EQ(Flags(tutorials), (std::vector<bool>{false, false, false, false}));
}

TEST_F(TutorialManager, ShowingATutorialCompletesItAndWritesAllFourFlags)
{
    SetSaveName("Guest");
    CTutorialManager tutorials;

    tutorials.ShowTutorial(kItemSet, true);

    EXPECT_TRUE(tutorials.IsCompleteTutorial(kItemSet));
    EXPECT_EQ(FileMembers("Guest.trl"),
              (std::vector<std::string>{"gift=0", "itemset=1", "play_item=0", "play_bomb=0"}));
}

TEST_F(TutorialManager, FlagsAreSavedAndLoadedPerSaveName)
{
    {
        SetSaveName("alice");
        CTutorialManager tutorials;
        tutorials.CompleteTutorial(kGift, true);
    }
    {
        SetSaveName("bob");
        CTutorialManager tutorials;
        tutorials.CompleteTutorial(kPlayBomb, true);
    }

    // One manager loads both files in turn. Each file holds all four flags, so bob's zero for gift
    // clears the one that alice's file had set.
    CTutorialManager tutorials;
    SetSaveName("alice");
    tutorials.Load();
    EXPECT_EQ(Flags(tutorials), (std::vector<bool>{true, false, false, false}));
    SetSaveName("bob");
    tutorials.Load();
    EXPECT_EQ(Flags(tutorials), (std::vector<bool>{false, false, false, true}));
}

TEST_F(TutorialManager, PlayerWithoutAFileKeepsTheFlagsInMemory)
{
    SetSaveName("alice");
    CTutorialManager tutorials;
    tutorials.CompleteTutorial(kGift, true);

    SetSaveName("carol");
    tutorials.Load();

    // carol has no file, so Load leaves the flags as they were: the gift flag set under alice is
    // still there.
    EXPECT_EQ(Flags(tutorials), (std::vector<bool>{true, false, false, false}));
}

TEST_F(TutorialManager, OnlyTheKeysInTheFileChangeTheirFlags)
{
    SetSaveName("dave");
    {
        CGameFile file("dave.trl", kScrambledWrite, true);
        file.AddNumber("root", "play_item", 1);
        file.AddNumber("root", "gift", 0);
        file.AddString("root", "play_bomb", "1");  // not a number: ignored
    }
    CTutorialManager tutorials;
    // Passing false keeps these flags in memory only. With true the manager would write dave.trl
    // and replace the file prepared above.
    tutorials.CompleteTutorial(kGift, false);
    tutorials.CompleteTutorial(kItemSet, false);

    tutorials.Load();

    // gift goes from true to false by the file's 0, the item set flag has no key and stays true,
    // play_item is set by its 1, and the text "1" leaves play_bomb false.
    EXPECT_EQ(Flags(tutorials), (std::vector<bool>{false, true, true, false}));
}

TEST_F(TutorialManager, CorruptFileChangesNoFlag)
{
    SetSaveName("erin");
    WriteBytes(SavePath("erin.trl"), "\x01\x02not json at all");
    CTutorialManager tutorials;
    // Set in memory only, so that the corrupt file is still in place when Load reads it.
    tutorials.CompleteTutorial(kPlayItem, false);

    tutorials.Load();

    EXPECT_EQ(Flags(tutorials), (std::vector<bool>{false, false, true, false}));
}

TEST_F(TutorialManager, PauseHelpMarksTheFlagWithoutWritingTheFile)
{
    SetSaveName("Guest");
    CTutorialManager tutorials;
    // Puts a file on disk first, so the next step can show that its content stays the same.
    tutorials.ShowTutorial(kItemSet, true);

    tutorials.ShowTutorial(kPlayBomb, false);

    EXPECT_TRUE(tutorials.IsCompleteTutorial(kPlayBomb));
    EXPECT_EQ(FileMembers("Guest.trl"),
              (std::vector<std::string>{"gift=0", "itemset=1", "play_item=0", "play_bomb=0"}));
    // The flag was held in memory all along, so an explicit Save brings it into the file.
    tutorials.Save();
    EXPECT_EQ(FileMembers("Guest.trl"),
              (std::vector<std::string>{"gift=0", "itemset=1", "play_item=0", "play_bomb=1"}));
}

TEST_F(TutorialManager, NothingIsStoredWhileNobodyIsLoggedIn)
{
    SetSaveName("");
    CTutorialManager tutorials;

    tutorials.ShowTutorial(kGift, true);
    tutorials.Save();
    tutorials.Load();

    // Neither the show with writing requested nor the explicit Save may create a file, and the
    // Load after them must not clear the flag in memory.
    EXPECT_TRUE(SaveFolderEntries().empty());
    EXPECT_TRUE(tutorials.IsCompleteTutorial(kGift));
}

TEST_F(TutorialManager, IdsOtherThanTheFourAreNeverComplete)
{
    SetSaveName("Guest");
    CTutorialManager tutorials;

    for (const int id : {0, 9, 14, -1}) {
        tutorials.ShowTutorial(id, true);
        EXPECT_FALSE(tutorials.IsCompleteTutorial(id)) << id;
    }
    EXPECT_EQ(Flags(tutorials), (std::vector<bool>{false, false, false, false}));
    // A save name is set and writing was requested, so an empty folder shows that an unknown id
    // causes no write at all, not even of the unchanged flags.
    EXPECT_TRUE(SaveFolderEntries().empty());
}

}  // namespace
