#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "Engine/platform/HandoffQueue.h"

class CBillingManager;

// The billing manager's per-frame pump: registered with the engine's scheduler for as long as it lives.
class CBillingManagerUpdate
{
public:
    explicit CBillingManagerUpdate(CBillingManager& owner);
    ~CBillingManagerUpdate();
    CBillingManagerUpdate(const CBillingManagerUpdate&) = delete;
    CBillingManagerUpdate& operator=(const CBillingManagerUpdate&) = delete;

    // Forwards the frame to the billing manager.
    void Update(float dt);

private:
    CBillingManager& m_owner;  // borrowed: the manager owns this object
};

// The screen that waits for the result of one purchase. The billing manager owns it from the request on
// and deletes it once it has been told.
class CBillingDelegate
{
public:
    virtual ~CBillingDelegate() = default;
    virtual void ResponsePurchase(int result) = 0;
};

// The five coin packs of the store and the one purchase that may be running. A request leaves for the
// store on the frame after it was made, and the store's answer reaches the waiting screen on the frame
// after it arrived, both through the per-frame pump that Init creates.
//
// A purchase: PurchaseItem (loading overlay, listener waits) -> next frame the store is asked -> the
// store answers from its own thread (ResponsePurchase, queued) -> next frame the answer that names the
// waiting product ends the purchase (overlay hidden, listener told and deleted, coins credited on
// success). One answer is taken per frame and none is lost: a success that names no waiting purchase (a
// late or repeated delivery, another pack) still credits its pack, without listener or overlay; a failure
// then is dropped. A pack that is not registered ends with 7, and a store that could not be asked with 0,
// on the frame after PurchaseItem. A store that has not answered PURCHASE_TIMEOUT_SECONDS of stepped
// frames after it was asked ends the purchase with 0, so the shop cannot stay locked; its answer, if it
// still comes, is one with no purchase waiting. Receipts are not checked here.
class CBillingManager
{
public:
    // What a purchase ended with. Any other value is a failure the store reported.
    enum ePURCHASE_RESULT
    {
        ePURCHASE_RESULT_FAIL = 0,  // also: the store could not be asked
        ePURCHASE_RESULT_OK = 1,
        ePURCHASE_RESULT_NOT_REGISTERED = 7,  // the pack asked for is not in the table; never from the store
    };

    // How long a purchase waits for the store's answer, counted over stepped frames only: a store dialog
    // that sends the app to the background stops the frames and so the count. Twice the news download's
    // time-out, since the store waits on the player (a password, a confirmation) as well as on the
    // network; a purchase ended too early loses nothing, as its late success is still credited.
    static constexpr float PURCHASE_TIMEOUT_SECONDS = 120.0f;

    // One coin pack.
    struct stItemInfo
    {
        int nID = 0;               // 1 to 5
        std::string strProductID;  // the store's name of the pack
        float fPrice = 0.0f;       // in won on a Korean device, else in US dollars
        int nCoin = 0;
    };

    // No packs and no pump yet.
    CBillingManager();
    virtual ~CBillingManager();
    CBillingManager(const CBillingManager&) = delete;
    CBillingManager& operator=(const CBillingManager&) = delete;

    // Registers the five packs in id order, priced in the language the text manager has chosen, which
    // must be set before; then creates the pump (a second call creates no second one).
    void Init();

    // An id that is registered already keeps its first pack.
    void AddItemInfo(int id, const std::string& productId, float price, int coins);
    // The pack of an id, or null.
    const stItemInfo* GetItemInfo(int id) const;
    // The first pack in id order with that store name, or null.
    const stItemInfo* GetItemInfo(const std::string& productId) const;
    // A coins-and-price text: the text table's text `textId`, a format taking an int and a text in this
    // order, filled with `coins` and `price`. A text of another form is logged and the two values are
    // shown alone ("880 US $1.99"). The coin shop's question and the purchase notice both use it.
    static std::string CoinsAndPriceText(int textId, int coins, const std::string& price);
    // The price as the shop shows it: whole won with thousands commas ("11,000원") on a Korean device,
    // else dollars and cents ("US $9.99"). The empty text for an id without a pack.
    std::string GetPriceString(int id) const;

    // Sets up the store's bridge on the first call; the coin shop calls it each time it shows.
    void Start();
    // Starts buying a pack; the manager owns the listener from here on. Refused (the listener deleted
    // uncalled, nothing shown) while another purchase is requested or waits for its answer. A null
    // listener starts nothing.
    void PurchaseItem(int id, CBillingDelegate* delegate);
    // The store's answer (1 success, any other value a failure) for a product. Any thread: it is queued
    // for the pump.
    void ResponsePurchase(int result, const char* productId);
    // The per-frame pump: hands a waiting request to the store, then delivers one answer.
    void Update(float dt);
    // Credits the pack of the product when the answer being delivered is a success: the transaction is
    // reported, the coins added (never above CUserDataManager::MAX_COIN) and saved, the menu's top bar
    // counts what was added, a sound plays and a notice names the pack.
    void CompletePurchase(const std::string& productId);

    // The pump's address, as the scheduler knows it; null before Init.
    const CBillingManagerUpdate* GetUpdate() const { return m_pUpdate.get(); }
    // Whether a purchase is running (requested, or waiting for its answer).
    bool IsPurchasing() const { return m_pDelegate != nullptr; }

private:
    struct stPurchaseResult
    {
        int nResult = 0;
        std::string strProductID;
    };

    // Ends the waiting purchase with a result: overlay hidden, listener told and deleted.
    void EndPurchase(int result);
    void DeliverStoreResult(const stPurchaseResult& result);

    bool m_bStart = false;  // the store's bridge was set up (once, when the shop shows)
    std::map<int, std::unique_ptr<stItemInfo>> m_mapItemInfo;  // owned, by pack id
    std::unique_ptr<CBillingDelegate> m_pDelegate;             // owned; null while no purchase runs
    std::unique_ptr<CBillingManagerUpdate> m_pUpdate;          // owned; created by Init
    bool m_bRequest = false;                                   // a request waits to be handed to the store
    std::string m_strRequestProductID;  // the product of the running purchase; empty for an unknown pack
    // A result the manager gave itself (7 unknown pack, 0 store not asked), delivered by the next pump.
    std::optional<int> m_oLocalResult;
    // The store's answers, from its threads; the pump takes one per frame.
    engine::HandoffQueue<stPurchaseResult> m_queueResult;
    int m_nResult = 0;            // the result being delivered; CompletePurchase credits only a success
    double m_dWaitSeconds = 0.0;  // stepped time since the store was asked for the running purchase
};
