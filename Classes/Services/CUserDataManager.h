#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

// The one record of the player on this phone and the owner of the player's save files: coins, experience
// and level, owned and equipped items, the bests of both modes, the friends of the social network with
// their scores and cool-down times, the ranking list and a few one-time flags.
//
// The state is public: the screens read and change it directly, keeping the rules stated with each
// member. Every change of saved data is saved at once by the operation that made it or by its caller.
//
// Files, all in the writable folder and named after the save name except "user":
//   "user"              raw: 50 bytes save name padded with zero bytes, 1 byte privacy consent
//   save name + ".u2"   the record (scrambled storage file)
//   save name + "i"     stars waiting to be exchanged; read and emptied, never written with a count
//   save name + ".f"    friend infos: server ids and the request and gift-request times
//   save name + ".if"   invited friends and the time of each invitation
//   any save file + ".damaged"  the bytes of that file when it last read as damaged (see CGameFile)
// Except for the user file and the guest take-over, every load and save does nothing while the save
// name is empty.
//
// Game thread only; no lock.
class CUserDataManager
{
public:
    // One player: the player himself or a friend.
    struct stUserInfo
    {
        std::string strFBID;        // id at the social network; the save name of a social player
        std::string strDBID = "0";  // id at the game server; "0" means none
        std::string strName;        // display name
        int nLevel = 1;             // 1 to MAX_LEVEL
        int nRank = 0;              // place in the last ranking; 1 is best
        int nTotal = -1;            // week total of both modes; -1 none
        int nItemBestScore = -1;    // all-time best in Blitz
        int nItemWeekBestScore = -1;
        int nBombBestScore = -1;  // all-time best in Bomb
        int nBombWeekBestScore = -1;
    };

    // What is stored per friend in the friends file. Times are whole seconds since 1970.
    struct stFriendInfo
    {
        std::string strDBID = "0";
        std::int64_t nRequestCheckTime = 0;
        std::int64_t nGiftRequestCheckTime = 0;
    };

    enum eRANK_SORT : int
    {
        eRANK_SORT_TOTAL = 1,
        eRANK_SORT_ITEM = 2,
        eRANK_SORT_BOMB = 3,
    };

    // The save name of guest play.
    static const std::string GUEST_NAME;

    static constexpr int MAX_LEVEL = 99;
    static constexpr int MAX_COIN = 1'000'000;
    static constexpr int START_COIN = 500;
    static constexpr int ITEM_ID_COUNT = 11;  // item ids 1 to 11
    static constexpr int EQUIP_SLOT_COUNT = 3;
    // The user file's name field; a save name is at most this minus one bytes, so the field always ends
    // with a zero byte.
    static constexpr int USER_FILE_NAME_BYTES = 50;
    static constexpr int MAX_SAVE_NAME_BYTES = USER_FILE_NAME_BYTES - 1;

    CUserDataManager();
    virtual ~CUserDataManager();
    CUserDataManager(const CUserDataManager&) = delete;
    CUserDataManager& operator=(const CUserDataManager&) = delete;

    // ---- Save name -------------------------------------------------------------------------------------

    // The save name of a social id. A safe name (letters, digits, '_', '-', '.', not starting with '.',
    // at most MAX_SAVE_NAME_BYTES) comes back unchanged, with two exceptions that are mapped like any
    // other id: the id "Guest", which must not share the guest's files, and a safe id of the form of a
    // mapped name (ending in '-' and 16 lower-case hex digits), which could otherwise take the files of the
    // id that maps to it ("a_b-e620c3190468cf61" those of "a/b"). A mapped name has at most
    // MAX_SAVE_NAME_BYTES and is never "Guest": the id's safe characters, a '-' and a hash of the whole
    // id, the same on every run and build. The empty id stays empty (nobody logged in). Numeric ids keep
    // their names, and a save name already stored in the user file is used as it stands.
    static std::string GetSaveNameOfSocialId(const std::string& socialId);
    // Whether a file of the writable folder is one the game saves: "user", "set", "news.n", or a save
    // name (possibly empty) followed by ".u2", "i", ".f", ".if" or ".trl".
    static bool IsGameSaveFileName(const std::string& fileName);
    // Sets the save name from a social id through GetSaveNameOfSocialId. The log-in reply calls it
    // before SaveUserFile and LoadUserData.
    void SetSaveNameFromSocialId(const std::string& socialId);

    // ---- Files -----------------------------------------------------------------------------------------

    // Only while the save name is empty: reads the user file as one 51-byte item. A whole item sets the
    // save name (up to the first zero byte of the first 50) and the consent (the 51st byte); a missing or
    // short file leaves the name empty and the consent unchanged.
    void LoadUserFile();
    // Writes the user file, also with an empty save name (then the name field is all zero bytes).
    void SaveUserFile();
    // Loads the record and the star file of the save name, taking over the guest's data when a social
    // player has no record of his own (see the definition). A key missing from the file leaves its member
    // unchanged, but only within one record: loading the record of another save name than the one the
    // members hold (the guest after a social player, or the reverse) first returns them to a new
    // player's values, so one account's coins never pass to another. A record that exists but cannot be
    // read is never taken for a missing one: no take-over, the values in memory stay (a new player's when
    // they were another account's), and SaveUserData refuses to write that record for the rest of the
    // run, so a passing fault never costs the account. A record that does not parse reads as empty, and
    // its bytes are kept beside it (see CGameFile).
    void LoadUserData();
    void SaveUserData();
    // Empties the star file; the caller clears m_nStarCount itself.
    void RemoveStarCount();
    // A fresh start after a social log-out. Saves nothing.
    void ResetMyInfo();

    // ---- Experience and levels -------------------------------------------------------------------------

    // The score bonus of the own level: 0.01 at level 1, up to 0.2 from level 39.
    float GetCurrentLevelBonusRate() const;
    // How far the experience has come from the own level's threshold towards the next: [0, 1).
    float GetExpRate() const;
    // At MAX_LEVEL nothing changes and the result is false; otherwise adds the experience and returns
    // CheckLevelUP(). Saves nothing.
    bool AddExpAndLevelUp(int exp);
    // Raises the level to the highest one the experience has reached; true when it rose. Saves nothing.
    bool CheckLevelUP();

    // ---- Scores and bests ------------------------------------------------------------------------------

    // Applies a finished game of a mode (2 Blitz, 4 Bomb) with the level bonus; true for a new week best.
    // The total is recomputed in every case. Saves nothing.
    bool SetMyScoreAndBestCheck(int score, int mode);
    // The week bests the game server holds for the player.
    void SetMyUserItemBestScore(int score);
    void SetMyUserBombBestScore(int score);
    // A new tournament week: the week bests and the total become -1.
    void ResetMyUserBestScores();

    // ---- Items and equip slots -------------------------------------------------------------------------

    int GetItemCount(int id) const;
    void AddItem(int id, int count);
    // Lowers an owned count by the amount, never below 0; nothing without stock.
    void UseItem(int id, int count);
    bool CheckAlreadySetItem(int id) const;
    void EquipSlotItem(int id);
    void UnequipSlotItemAtItemID(int id);
    // Remembers the three equip slots for the next visit of the item set-up.
    void SetEquipSlotItem();
    int GetEquipSlotItem(int slot) const;
    // Appends "_<id>" to the played items ("none" is dropped first).
    void AddPlayItem(int id);

    // ---- Coins -----------------------------------------------------------------------------------------

    // Adds a gain of coins, never past MAX_COIN, and returns what was actually added (0 for an amount of 0
    // or less, or at the cap). Every credit goes through it and hands its result to the top bar's
    // UpdateCoinLabel, so the bar ends on the stored coins. Saves nothing.
    int AddCoin(int amount);
    // Coins paid for items equipped but not yet taken into a game: they have left m_nCoin but belong to
    // the player until the game starts, so every save writes them back (capped at MAX_COIN) and a killed
    // app loses nothing. Changed by the delta, never below 0 nor above MAX_COIN.
    void AddPendingSpend(int delta);

    // ---- Reward counters -------------------------------------------------------------------------------

    // Counts a qualifying game; true on every third one until the review is written. Saves.
    bool IsReviewRequest(bool qualifying);
    // The review is written: 1000 coins, once counted. Saves.
    void WriteReview();
    // True (and saves the new date) when today's local date differs from the stored one in any way.
    bool CheckDaliyCoin();

    // ---- Friends ---------------------------------------------------------------------------------------

    // A friend who does not play; ignored when the social id is already listed.
    void AddFriendInfo(const stUserInfo& info);
    // A friend who plays; ignored when the social id is known. The copy starts with server id "0" (or the
    // one stored in the friend infos) and rank 0, and joins the rank list.
    void AddPlayFriendInfo(const stUserInfo& info);

    // Lookups; null when absent or out of range. The records stay valid until UpdateUserPlayFriendData
    // deletes them or ResetFriendInfo runs.
    stUserInfo* GetPlayFriendInfoAtFBID(const std::string& socialId);
    stUserInfo* GetPlayFriendInfoAtDBID(const std::string& serverId);
    stUserInfo* GetPlayFriendInfoAtIndex(int n);
    stUserInfo* GetFriendInfoAtIndex(int n);
    stUserInfo* GetRankUserAtIndex(int n);

    // After the server-id answers: drops every rank entry and deletes every play friend without a server
    // id ("0"), then saves the friends file.
    void UpdateUserPlayFriendData();
    // A new tournament week for the friends; not saved.
    void ResetFriendScore();
    // Social log-out: every friend and friend info goes, the rank list holds only the own record. The
    // invited friends stay.
    void ResetFriendInfo();

    // ---- Cool-down times (whole seconds since 1970) ----------------------------------------------------

    void SetInviteFriendCheckTime(const std::string& socialId, std::int64_t time);
    std::int64_t GetInviteFriendCheckTime(const std::string& socialId) const;
    void SetFirendGiftRequestCheckTime(const std::string& socialId, std::int64_t time);
    void SetFirendRequestCheckTime(const std::string& socialId, std::int64_t time);
    std::int64_t GetFirendGiftRequestCheckTime(const std::string& socialId) const;

    void LoadUserFriendData();
    void SaveUserFriendData();
    void LoadInvitedFriendData();
    void SaveInvitedFriendData();

    // ---- Ranking ---------------------------------------------------------------------------------------

    // Orders the rank list by the sort kind, highest first, and gives dense ranks (equal values share a
    // rank, no gaps). Another kind keeps the order and gives every entry rank 1.
    void UpdateRank(eRANK_SORT sort);
    static bool TotalRankSort(const stUserInfo* first, const stUserInfo* second);
    static bool ItemRankSort(const stUserInfo* first, const stUserInfo* second);
    static bool BombRankSort(const stUserInfo* first, const stUserInfo* second);

    // ---- State -----------------------------------------------------------------------------------------

    stUserInfo m_MyInfo;
    int m_nCoin = START_COIN;  // never above MAX_COIN
    // Paid for equipped, unstarted items (see AddPendingSpend); 0 to MAX_COIN, changed only through
    // AddPendingSpend. LoadUserData and ResetMyInfo set it to 0: it never passes to another record.
    int m_nPendingSpendCoin = 0;
    int m_nExp = 0;            // total experience; m_MyInfo.nLevel follows from it
    int m_nStarCount = 0;
    std::array<int, MAX_LEVEL + 1> m_arrLevelExp{};      // index = level
    std::array<int, MAX_LEVEL + 1> m_arrLevelBonus{};    // index = level, in percent
    std::array<int, EQUIP_SLOT_COUNT> m_arrEquipSlot{};  // item ids; 0 empty
    std::map<int, int> m_mapItemCount;                   // item id -> owned count
    // Social id -> friend who plays. Map nodes never move, so the rank list can point into it.
    std::map<std::string, stUserInfo> m_mapPlayFriend;
    // Friends who do not play, in arrival order; owned, boxed so that handed-out records never move.
    std::vector<std::unique_ptr<stUserInfo>> m_listFriend;
    // Borrowed: m_MyInfo and records of m_mapPlayFriend, in ranking order. Owns nothing.
    std::vector<stUserInfo*> m_listRank;
    int m_nCheckBestCount = 0;  // qualifying games counted for the review request
    bool m_bRiviewWrite = false;
    std::map<std::string, stFriendInfo> m_mapFriendInfo;     // social id -> stored data
    std::map<std::string, std::int64_t> m_mapInvitedFriend;  // social id -> time of the last invitation
    std::map<int, int> m_mapSaveEquipSlot;                   // slot (0 to 2) -> remembered item id
    std::string m_strPlayItem = "none";                      // "_<id>" per item taken into a game
    int m_nDailyCoinYear = 0;
    int m_nDailyCoinMonth = 0;
    int m_nDailyCoinDay = 0;
    std::string m_strSaveName;  // "Guest", a social player's save name, or empty when nobody is logged in
    int m_nFacebookLogin = 0;   // login type: 1 the player chose the social-network log-in
    bool m_bCheckFirstPlay = false;  // the first game-over reward box was opened
    bool m_bCheckFirstStar = false;  // stored and loaded unchanged
    bool m_bAgreePrivacy = false;    // privacy consent, kept in the user file
    bool m_bFacebookLoginReward = false;

private:
    void DropPendingSpend();
    // The save name whose record the members hold: the last one LoadUserData loaded, empty before the
    // first load. ResetMyInfo does not change it, as it resets only part of the record.
    std::string m_strRecordInMemory;
    std::string m_strUnreadableRecord;  // the save name whose record could not be read this run; not saved
    bool m_bRefusedSaveLogged = false;  // the first refused save of that record was logged

    // Clamps what a record file may hold to the record's ranges, logging each value it moves.
    void ClampLoadedValues();
    // Before the record of `name` is read: when the members hold another save name's record, they return
    // to a new player's values (the log-in type stays: it is how this phone logs in, just chosen).
    void StartRecordOf(const std::string& name);
    void ReadRecordFile(const std::string& name);
    bool ReadStarFile(const std::string& name);  // true when the file held data
    void RebuildLevelFromExp();
    int LevelOfExp(int exp) const;
    void RecomputeTotal();
};
