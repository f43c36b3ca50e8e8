#pragma once

#include <string>

// The player's side of gifts between friends: the gift ids that travel over the game server for the
// items, and the number of gifts waiting on the server for the player.
class CGiftManager
{
public:
    enum eGIFT_ID
    {
        eGIFT_ID_COIN = 10,        // 100 coins; only the game server creates it
        eGIFT_ID_ITEM_FIRST = 11,  // item 1; gift id = item id + 10 up to item 7
        eGIFT_ID_ITEM_LAST = 17,
        eGIFT_ID_NONE = 1000,  // an item without a gift id, and the item of any other gift id
    };

    CGiftManager() = default;
    virtual ~CGiftManager() = default;
    CGiftManager(const CGiftManager&) = delete;
    CGiftManager& operator=(const CGiftManager&) = delete;

    // 11 to 17 for items 1 to 7, else eGIFT_ID_NONE.
    static int GetGiftID(int itemId);
    // Items 1 to 7 for gift ids 11 to 17, else eGIFT_ID_NONE.
    static int GetItemID(int giftId);

    // The three gift requests, queued with the server manager (which owns them from there on and drops
    // them in guest play). SendGift carries the payload "<own server id>_<gift id>"; the text stays with
    // the message and never travels.
    void SendGift(const std::string& receiverServerId, const std::string& text, int giftId);
    // The gifts waiting for the player, and receiving them all; both by the own server id.
    void GetGiftList();
    void GetAllGift();

    // The player logged out: nothing is waiting any more.
    void Reset();

    // Gifts waiting on the server, set by the log-in reply and the message box; in memory only.
    int m_nGiftCount = 0;
};
