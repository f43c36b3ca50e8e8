#pragma once

#include <map>
#include <memory>
#include <string>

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
class CBillingManager
{
public:
    // What a purchase ended with. Any other value is a failure the store reported.
    enum ePURCHASE_RESULT
    {
        ePURCHASE_RESULT_OK = 1,
        ePURCHASE_RESULT_NOT_REGISTERED = 7,  // the pack asked for is not in the table; never from the store
    };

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
    // The price as the shop shows it: whole won with thousands commas ("11,000원") on a Korean device,
    // else dollars and cents ("US $9.99"). The empty text for an id without a pack.
    std::string GetPriceString(int id) const;

    // The per-frame pump.
    void Update(float dt);

    // The pump's address, as the scheduler knows it; null before Init.
    const CBillingManagerUpdate* GetUpdate() const { return m_pUpdate.get(); }

private:
    // The purchase state is read and written by the purchase operations, which come with the coin shop;
    // until then the scalar members are marked as unused.
    [[maybe_unused]] bool m_bStart = false;  // the store's bridge was set up (once, when the shop shows)
    std::map<int, std::unique_ptr<stItemInfo>> m_mapItemInfo;  // owned, by pack id
    std::unique_ptr<CBillingDelegate> m_pDelegate;             // owned; null while no purchase waits
    std::unique_ptr<CBillingManagerUpdate> m_pUpdate;          // owned; created by Init
    [[maybe_unused]] bool m_bRequest = false;                  // a request waits to be handed to the store
    [[maybe_unused]] bool m_bResult = false;                   // a result waits to be delivered
    std::string m_strRequestProductID;
    std::string m_strResultProductID;
    [[maybe_unused]] int m_nResult = 0;  // the store's answer to the last request
};
