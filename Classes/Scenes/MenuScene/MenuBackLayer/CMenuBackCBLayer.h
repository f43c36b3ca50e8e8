#pragma once

#include "Engine/base/RefCounted.h"
#include "Engine/scenefile/NodeLoader.h"
#include "Framework/CGameLayer.h"
#include "Framework/CPopupCBLayer.h"

namespace engine {
class BitmapFontLabel;
class ControlButton;
}  // namespace engine

class CGameScene;
class CMenuBackCBLayer;

// The daily reward's answer: OK credits the coins (up to the cap), saves and plays the coin sound; the top
// bar counts what was added.
class CDailyCoin_PopupDelegate : public CPopupDelegate
{
public:
    explicit CDailyCoin_PopupDelegate(const int coins) : m_nCoin(coins) {}
    void OK() override;

private:
    int m_nCoin;
};

// The one-time reward for the social-network log-in. OK credits only while the reward flag is unset, so
// a second popup that slipped into the queue pays nothing; it then sets the flag and saves. While it
// lives the frame asks for no second one.
class CFacebookCoin_PopupDelegate : public CPopupDelegate
{
public:
    CFacebookCoin_PopupDelegate(int coins, CMenuBackCBLayer* frame);
    // Tells the frame, while it exists, that its reward popup is gone.
    ~CFacebookCoin_PopupDelegate() override;
    void OK() override;

private:
    int m_nCoin;
    // Weak: the popup layer, and this answer with it, may outlive the frame at a scene change.
    engine::WeakHandle<CMenuBackCBLayer> m_frame;
};

// Layer 1 of the menu scene: the frame behind the main menus, mode select and item set-up (views 3 to 6),
// with the buttons to settings, friends, the message box, the gift shop and the news, the badge of waiting
// gifts and the marker for unseen news. Each enabling hands out the pending rewards (daily coins, the
// social log-in reward, the coins for collected stars) and may open the news by itself on the next frame.
// It also takes the replies of the tournament check and of the previous-week scores that follow a
// finished tournament.
//
// Built from "MenuBack.ccbi": buttons 16 "_btSet", 17 "_btInviteFriend", 18 "_btMessageBox", 21
// "_btGift", 22 "_btNews" (in guest play 18, 21 and 22 stay hidden and off); 19 the gift count (a bitmap-
// font label) and 20 its badge; 23 and 24 the news marker; the member "m_pStarChargeTimeLabel".
class CMenuBackCBLayer : public CGameLayer
{
public:
    enum eTAG : int
    {
        eTAG_SET = 16,
        eTAG_INVITE_FRIEND = 17,
        eTAG_MESSAGE_BOX = 18,
        eTAG_GIFT_COUNT = 19,
        eTAG_GIFT_BADGE = 20,
        eTAG_GIFT = 21,
        eTAG_NEWS = 22,
        eTAG_NEWS_MARK = 23,
        eTAG_NEWS_MARK_TEXT = 24,
    };

    static constexpr int kDailyCoins = 50;
    static constexpr int kFacebookCoins = 1000;
    static constexpr int kCoinsPerStar = 100;
    // Above this the stars would overflow their coins; such a count can only come from a damaged file.
    static constexpr int kMaxStarsCounted = 10'000;
    static constexpr int kCoinSound = 22;
    static constexpr int kDailyTextID = 120;
    static constexpr int kFacebookTextID = 99;
    static constexpr int kStarTextID = 121;
    static constexpr int kAskFacebookTextID = 94;
    static constexpr int kWaitTextID = 26;

    CMenuBackCBLayer() = default;
    ~CMenuBackCBLayer() override;

    const char* kindName() const override { return "CMenuBackCBLayer"; }

    void _btSet(engine::RefCounted* sender, engine::ControlEvent event);
    void _btInviteFriend(engine::RefCounted* sender, engine::ControlEvent event);
    void _btMessageBox(engine::RefCounted* sender, engine::ControlEvent event);
    void _btGift(engine::RefCounted* sender, engine::ControlEvent event);
    void _btNews(engine::RefCounted* sender, engine::ControlEvent event);

    // Opens the news asked for by the last enabling, once the frame is enabled under views 3 to 6.
    void Update(float dt) override;
    // The buttons follow the layer (a guest's 18, 21 and 22 stay off); an enabling then runs the rewards,
    // the badge, the news marker and the automatic news.
    void SetEnableImpl(bool enable) override;
    void ServerRecvData(const CServerMessage* message, const CServerParser* parser) override;

    bool bindMember(engine::RefCounted* target, const std::string& name, engine::Node* node) override;

    std::span<const char* const> BoundMemberNames() const override;
    engine::ControlHandler resolveControlHandler(engine::RefCounted* target,
                                                 const std::string& name) override;
    void nodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;

    // The social log-in reward's popup waits in the queue; its answer clears this when it goes.
    bool IsFacebookRewardQueued() const { return m_bFacebookRewardQueued; }
    void ClearFacebookRewardQueued() { m_bFacebookRewardQueued = false; }
    bool IsNewsRequested() const { return m_bNewsRequested; }

    engine::BitmapFontLabel* m_pStarChargeTimeLabel = nullptr;  // retained

private:
    CGameScene* Scene() const;
    engine::ControlButton* Button(int tag) const;
    void SetNodeVisible(int tag, bool visible) const;
    void ShowDailyCoin();
    void ShowFacebookReward();
    void UpdateGiftBadge() const;
    void ChargeStars();

    bool m_bFacebookRewardQueued = false;
    bool m_bNewsRequested = false;  // the automatic news waits for the next frame
};

// The frame's loader, registered under "CMenuBackCBLayer".
class CMenuBackCBLayerLoader : public engine::LayerLoader
{
public:
    engine::Node* createNode(engine::Node* parent, engine::SceneFileReader& reader) override;
};
