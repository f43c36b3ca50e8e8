#pragma once

#include <string>

#include "Engine/scenefile/NodeLoader.h"
#include "Framework/CGameLayer.h"
#include "Scenes/MenuScene/PendingItemPayment.h"
#include "Scenes/MenuScene/Tables/CGiftItemTableLayer.h"

class CUserCardTableLayer;

namespace engine {
class ControlButton;
}

// The gift shop (menu scene layer 11, view 16, under the top bar), from "GiftShop.ccbi": 10 "_btSendGift",
// 11 the caption, 12 "_btBack", 13 the holder of both lists. The player picks a friend who plays and an
// item and sends the item: an owned one from the stock, an unowned one paid for in coins when it is
// picked (the user data's pending spend until the send succeeds; refunded when the pick changes or the
// screen is disabled).
//
// A send: the question (lists locked, the key-7 listener waiting), its OK (overlay up, Back and both
// buttons off: the send is in flight), the app request's result (the gift posted to the game server), and
// the server's reply to that post, which alone completes it. The picks of the OK are the send's; a
// background return during the flight keeps them, the locks and the overlay. Leaving the menu during the
// flight ends it: before the post it is refunded, after it it is final.
//
// A background return applies view 16 again (its disable, then its enable). While the question shows,
// that re-apply keeps the picks, their payment and the key-7 listener; a real leave (another view, or the
// scene left) drops them as ever, and the question's OK then sends nothing.
class CGiftShopCBLayer : public CGameLayer, public CGiftItemTableOwner
{
public:
    enum eTAG : int
    {
        eTAG_SEND = 10,
        eTAG_CAPTION = 11,
        eTAG_BACK = 12,
        eTAG_LIST_HOLDER = 13,
    };

    CGiftShopCBLayer() = default;
    ~CGiftShopCBLayer() override;

    const char* kindName() const override { return "CGiftShopCBLayer"; }

    void SetEnableImpl(bool enable) override;
    // Only the reply to the gift's post ends a send; every other reply is left to other layers.
    void ServerRecvData(const CServerMessage* message, const CServerParser* parser) override;
    void backKeyPressed() override;

    // CGiftItemTableOwner
    int GetItemOwnCount(int itemId) override;
    bool IsSelectedItem(int itemId) override;
    // Takes the current pick back, then picks the touched item when it is another one that can be sent
    // and afforded. Items without a gift id are refused without a change.
    void SelectItem(int itemId) override;

    // The recipient's server id.
    bool IsSelectedUser(const std::string& serverId) const;
    void SelectUser(const std::string& serverId);

    // Applies a pick (select set) or its undoing to the coins (an unowned item) or the shown stock.
    void UpdateUserItemInfo(int itemId, bool select);

    void _btSendGift(engine::RefCounted* sender, engine::ControlEvent event);
    void _btBack(engine::RefCounted* sender, engine::ControlEvent event);

    // The question's OK: the picks become the send's and the screen locks under the overlay. Refused
    // (false, and the listener dropped) unless the question still holds a picked item and friend.
    bool BeginSend();
    // The app request went out and the gift is queued for the server: the send can no longer be undone.
    void SetGiftPosted();
    // Ends a send, or the question's Cancel. Success uses up the send's item (or keeps its payment), saves,
    // stamps its friend when he is still known, reports it and clears the picks; `silent` leaves out the
    // sound (a send ended by leaving the menu). In every case the lists unlock and a send in flight ends
    // with the overlay down and Back as it was before it.
    void SendComplete(bool success, bool silent = false);
    bool IsSending() const { return m_bSending; }

    CGiftItemTableLayer* GetGiftItemTable() const { return m_pGiftItemTableLayer; }
    CUserCardTableLayer* GetUserCardTable() const { return m_pUserCardTableLayer; }
    int GetSelectedItem() const { return m_nSelectItemID; }
    const std::string& GetSelectedUser() const { return m_strSelectUser; }

    engine::ControlHandler resolveControlHandler(engine::RefCounted* target,
                                                 const std::string& name) override;
    void nodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;

private:
    void CreateGiftItemTable();
    void CreateUserCardTable();
    void RemoveGiftItemTable();
    void RemoveUserCardItemTable();
    void SetListsLocked(bool locked);
    // The lists of a re-applied view with a question or a send holding the picks: the shown stock less
    // an owned pick, both lists, locked.
    void RebuildListsLocked();
    void ReloadLists();
    // Back key and buttons 10 and 12.
    void SetControlsEnabled(bool enable);
    engine::Node* ListHolder();
    // Removes the send's listener while it waits for an answer no one will act on.
    static void RemoveSendListener();

    CGiftItemTableLayer* m_pGiftItemTableLayer = nullptr;  // borrowed: a child of the holder while enabled
    CUserCardTableLayer* m_pUserCardTableLayer = nullptr;  // borrowed: a child of the holder while enabled
    int m_nSelectItemID = 0;
    std::string m_strSelectUser;            // the recipient's server id; empty for none
    CShownItemStock m_ShownStock;
    int m_nPickPaidCoin = 0;                // coins the current pick took (0 for an owned item)

    // The send question shows, from Send to its OK or Cancel (or a real leave).
    bool m_bAsking = false;
    // The send in flight, from the question's OK to its end.
    bool m_bSending = false;
    bool m_bGiftPosted = false;
    bool m_bBackKeyBeforeSend = false;
    int m_nSendItemID = 0;
    std::string m_strSendUser;
    int m_nSendPaidCoin = 0;
};

// The gift shop's loader, registered under "CGiftShopCBLayer".
class CGiftShopCBLayerLoader : public engine::LayerLoader
{
public:
    engine::Node* createNode(engine::Node* parent, engine::SceneFileReader& reader) override;
};
