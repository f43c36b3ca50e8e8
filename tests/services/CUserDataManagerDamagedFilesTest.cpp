// A save file of the player that does not parse reads as empty, as it always has, but is never destroyed
// without a copy: the read that finds it keeps its bytes beside it under ".damaged" and logs one line.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Framework/CGameFile.h"
#include "Framework/CSingleton.h"
#include "Framework/GameLog.h"
#include "Services/CTutorialManager.h"
#include "Services/CUserDataManager.h"
#include "UserDataFiles.h"

namespace {

std::vector<std::string>& LogLines()
{
    static std::vector<std::string> lines;
    return lines;
}

class DamagedFiles : public UserDataFiles
{
protected:
    void SetUp() override
    {
        UserDataFiles::SetUp();
        LogLines().clear();
        SetGameLogSink([](const char*, const char* message) { LogLines().emplace_back(message); });
        User().m_strSaveName = "p";
    }
    void TearDown() override
    {
        SetGameLogSink(nullptr);
        UserDataFiles::TearDown();
    }

    // The tutorial manager finds the save name in the one user manager, so every case uses that one.
    static CUserDataManager& User() { return *CSingleton<CUserDataManager>::GetSingleton(); }

    static long LinesNaming(const std::string& name)
    {
        const std::string word = " " + name + " ";
        return std::count_if(LogLines().begin(), LogLines().end(), [&word](const std::string& line) {
            return line.find(word) != std::string::npos;
        });
    }

    std::vector<std::string> SortedEntries() const
    {
        std::vector<std::string> names = SaveFolderEntries();
        std::sort(names.begin(), names.end());
        return names;
    }
};

// One save file of the record: its name for the save name "p", a whole document of it, and how its owner
// reads it and writes over it.
struct SaveFile
{
    const char* name;
    const char* wholeJson;
    void (*load)();
    void (*save)();
};

CUserDataManager& TheUser()
{
    return *CSingleton<CUserDataManager>::GetSingleton();
}

const SaveFile kSaveFiles[] = {
    {"p.u2", R"({"Coin":524,"Exp":10,"Items":[1,2]})", [] { TheUser().LoadUserData(); },
     [] { TheUser().SaveUserData(); }},
    // The star file is only ever emptied, which destroys it as surely as a save.
    {"pi", R"({"StarCount":3})", [] { TheUser().LoadUserData(); }, [] { TheUser().RemoveStarCount(); }},
    {"p.f", R"({"Friends":[{"FBID":"a","DBID":"9","RequestCheckTime":5}]})",
     [] { TheUser().LoadUserFriendData(); }, [] { TheUser().SaveUserFriendData(); }},
    {"p.if", R"({"InvitedFriends":["a"],"InvitedFriendsTime":[5]})",
     [] { TheUser().LoadInvitedFriendData(); }, [] { TheUser().SaveInvitedFriendData(); }},
    {"p.trl", R"({"gift":1,"itemset":1})", [] { CSingleton<CTutorialManager>::GetSingleton()->Load(); },
     [] { CSingleton<CTutorialManager>::GetSingleton()->Save(); }},
};

// Ways a file is damaged, as bytes on disk made from the file's whole document.
struct Damage
{
    const char* name;
    std::string (*bytes)(const std::string& scrambledWhole);
};

// Each byte XORed with the scramble byte: scrambles plain text and unscrambles a scrambled file alike.
std::string Xored(std::string bytes)
{
    for (char& c : bytes) {
        c = static_cast<char>(static_cast<unsigned char>(c) ^ kStorageScrambleByte);
    }
    return bytes;
}

const Damage kDamages[] = {
    {"cut short", [](const std::string& whole) { return whole.substr(0, whole.size() / 2); }},
    {"random bytes",
     [](const std::string&) { return std::string("\x93\x0e\xd1\x00\x5a\xff\x10\x42\x8c", 9); }},
    // A document written without the scramble: every byte is read as another one.
    {"plain text", [](const std::string& whole) { return Xored(whole); }},
    {"an array at the top", [](const std::string&) { return Xored("[1,2,3]"); }},
    {"a number at the top", [](const std::string&) { return Xored("524"); }},
};

}  // namespace

TEST_F(DamagedFiles, ReadingADamagedFileKeepsItsBytesBesideItBeforeTheFirstSaveAndLogsOnce)
{
    for (const SaveFile& file : kSaveFiles) {
        for (const Damage& damage : kDamages) {
            SCOPED_TRACE(std::string(file.name) + ", " + damage.name);
            const std::string copy = std::string(file.name) + ".damaged";
            for (const std::string& entry : SaveFolderEntries()) {
                std::filesystem::remove(SavePath(entry));
            }
            const std::string damaged = damage.bytes(Scrambled(file.wholeJson));
            WriteBytes(SavePath(file.name), damaged);
            LogLines().clear();

            file.load();
            file.load();
            EXPECT_EQ(ReadBytes(SavePath(copy)), damaged);
            file.save();

            EXPECT_EQ(ReadBytes(SavePath(copy)), damaged) << "the copy holds the original bytes";
            EXPECT_NE(ReadBytes(SavePath(file.name)), damaged) << "the owner saved over the file";
            EXPECT_EQ(LinesNaming(file.name), 1) << "one line, however often the file is read";
            EXPECT_EQ(SortedEntries(), (std::vector<std::string>{file.name, copy}));
        }
    }
}

TEST_F(DamagedFiles, AWholeOrEmptyFileIsNotCopied)
{
    for (const SaveFile& file : kSaveFiles) {
        for (const std::string& bytes : {Scrambled(file.wholeJson), std::string()}) {
            SCOPED_TRACE(std::string(file.name) + (bytes.empty() ? ", empty" : ", whole"));
            WriteBytes(SavePath(file.name), bytes);
            LogLines().clear();
            file.load();
            file.save();
            EXPECT_FALSE(Exists(std::string(file.name) + ".damaged"));
            EXPECT_EQ(LinesNaming(file.name), 0);
        }
    }
}

// At most one copy per file: a newer damage replaces the older copy and is reported again.
TEST_F(DamagedFiles, ANewerDamageReplacesTheOlderCopy)
{
    const std::string older = "\x01\x02\x03 older damage";
    const std::string newer = "\x04\x05 newer damage, longer than the older one";
    WriteBytes(SavePath("p.u2"), older);
    User().LoadUserData();
    User().m_nCoin = 640;
    User().SaveUserData();
    EXPECT_EQ(Number(ReadScrambled("p.u2").get(), "Coin"), 640);

    WriteBytes(SavePath("p.u2"), newer);
    User().LoadUserData();
    EXPECT_EQ(ReadBytes(SavePath("p.u2.damaged")), newer);
    EXPECT_EQ(LinesNaming("p.u2"), 2);
    EXPECT_EQ(SortedEntries(), (std::vector<std::string>{"p.u2", "p.u2.damaged"}));
}

// The next start finds the same damage already kept: no second copy is written and no second line logged.
TEST_F(DamagedFiles, TheSameDamageFoundByTheNextStartIsNotReportedAgain)
{
    const std::string damaged = "\x93\x0e not a record at all";
    WriteBytes(SavePath("p.u2"), damaged);
    for (int start = 0; start < 2; ++start) {
        CUserDataManager user;
        user.m_strSaveName = "p";
        user.LoadUserData();
        EXPECT_EQ(user.m_nCoin, CUserDataManager::START_COIN);
    }
    EXPECT_EQ(ReadBytes(SavePath("p.u2.damaged")), damaged);
    EXPECT_EQ(LinesNaming("p.u2"), 1);
}

// The size rule of the take-over stays: an own record of more than 10 bytes, parsed or not, may hold an
// account and blocks it; a shorter one is no record, and the guest's data moves over it.
TEST_F(DamagedFiles, AnOwnRecordOfMoreThanTenBytesThatDoesNotParseStillBlocksTheTakeOver)
{
    const struct
    {
        std::string ownBytes;
        bool takeOver;
    } cases[] = {
        {std::string("\x93\x0e\xd1\x00\x5a\xff\x10\x42\x8c\x77\x01", 11), false},
        {std::string("\x93\x0e\xd1\x00\x5a\xff\x10\x42\x8c\x77", 10), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ownBytes.size());
        PutScrambled("Guest.u2", R"({"Coin":4321})");
        WriteBytes(SavePath("p.u2"), c.ownBytes);
        CUserDataManager user;
        user.m_strSaveName = "p";
        user.LoadUserData();
        EXPECT_EQ(ReadBytes(SavePath("p.u2.damaged")), c.ownBytes);
        if (c.takeOver) {
            EXPECT_EQ(user.m_nCoin, 4321);
            EXPECT_EQ(Number(ReadScrambled("p.u2").get(), "Coin"), 4321);
            EXPECT_EQ(SizeOf("Guest.u2"), 0u);
        } else {
            EXPECT_EQ(user.m_nCoin, CUserDataManager::START_COIN);
            EXPECT_EQ(Number(ReadScrambled("Guest.u2").get(), "Coin"), 4321) << "the guest's record stays";
            user.SaveUserData();
            EXPECT_EQ(Number(ReadScrambled("p.u2").get(), "Coin"), CUserDataManager::START_COIN);
            EXPECT_EQ(ReadBytes(SavePath("p.u2.damaged")), c.ownBytes);
        }
    }
}

namespace {

bool RecordFails(const std::string& path)
{
    return path.ends_with("/p.u2");
}

}  // namespace

// A record that cannot be read at all is not damaged: it is neither copied nor saved over.
TEST_F(DamagedFiles, AnUnreadableRecordIsNotCopied)
{
    PutScrambled("p.u2", R"({"Coin":12345})");
    SetStorageReadFailureForTest(&RecordFails);
    CUserDataManager user;
    user.m_strSaveName = "p";
    user.LoadUserData();
    user.SaveUserData();
    SetStorageReadFailureForTest(nullptr);
    EXPECT_FALSE(Exists("p.u2.damaged"));
    EXPECT_EQ(Number(ReadScrambled("p.u2").get(), "Coin"), 12345);
}

// A kill while a copy is written leaves a temporary of it, which the next start removes as any other.
TEST_F(DamagedFiles, ACopyIsAGameSaveFile)
{
    EXPECT_TRUE(CUserDataManager::IsGameSaveFileName("Guest.u2.damaged"));
    EXPECT_TRUE(CUserDataManager::IsGameSaveFileName("p.trl.damaged"));
    EXPECT_TRUE(CUserDataManager::IsGameSaveFileName("set.damaged"));
    EXPECT_FALSE(CUserDataManager::IsGameSaveFileName("Guest.u2.damaged.damaged"));
    EXPECT_FALSE(CUserDataManager::IsGameSaveFileName("photo.png.damaged"));
    EXPECT_FALSE(CUserDataManager::IsGameSaveFileName(".damaged"));
}
