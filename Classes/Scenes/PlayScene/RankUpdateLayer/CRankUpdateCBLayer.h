#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "Engine/scenefile/NodeLoader.h"
#include "Framework/CGameLayer.h"
#include "Framework/CPopupCBLayer.h"
#include "Services/CSocialDelegate.h"

namespace engine {
class ControlButton;
}

// The last screen after a game in which the player passed a friend in the friends' week ranking: two rows
// (the friend, the player) with name, week total, old and new rank and photo, and an offer to tell that
// friend on the social network for 100 coins. Its lead-on button goes to the menu.
//
// Built from "RankUpdate.ccbi" as layer tag 6 (z-order 30), shown in view 13; the rows come from the
// parent play scene's rank-up record. It binds no members; the file's root children: tags 10 (the friend)
// and 11 (the player) the rows, each with labels 10 name, 11 week total, 12 old rank, 13 new rank and the
// photo holder 14; 12 the title (text 39); 13 the menu button ("_btGotoMenu", text 4); 14 the boast button
// ("_btBoast", text 40); 15 a sprite and 16 a bitmap-font label of the boast offer; 17 a decoration that
// turns; the timeline "RankUPEvent".
//
// The share listener (key 6) belongs to the social hub; the layer removes that key when it leaves the
// running scene, so an answer that comes later is dropped.
class CRankUpdateCBLayer : public CGameLayer
{
public:
    enum eTAG : int
    {
        eTAG_FRIEND_ROW = 10,
        eTAG_MY_ROW = 11,
        eTAG_TITLE = 12,
        eTAG_GOTO_MENU = 13,
        eTAG_BOAST = 14,
        eTAG_BOAST_SPRITE = 15,
        eTAG_BOAST_LABEL = 16,
        eTAG_DECORATION = 17,
    };
    // Under a row.
    enum eROW_TAG : int
    {
        eROW_TAG_NAME = 10,
        eROW_TAG_TOTAL = 11,
        eROW_TAG_OLD_RANK = 12,
        eROW_TAG_NEW_RANK = 13,
        eROW_TAG_PHOTO = 14,
    };

    static constexpr int kTitleTextID = 39;
    static constexpr int kGotoMenuTextID = 4;
    static constexpr int kBoastTextID = 40;
    static constexpr int kBoastQuestionTextID = 124;
    static constexpr int kFeedDescriptionTextID = 67;
    static constexpr int kBoastRewardedTextID = 38;
    static constexpr int kBoastCoins = 100;
    static constexpr int kSoundShown = 19;
    static constexpr int kSoundBoastRewarded = 22;
    static constexpr std::uint8_t kPostedOpacity = 120;
    static constexpr float kPhotoScale = 0.75f;
    static constexpr float kPhotoScaleLarge = 1.5f;  // tablets and double-size content
    static constexpr const char* kTimeline = "RankUPEvent";

    CRankUpdateCBLayer() = default;

    const char* kindName() const override { return "CRankUpdateCBLayer"; }

    // To the menu scene.
    void _btGotoMenu(engine::RefCounted* sender, engine::ControlEvent event);
    // Asks whether to tell the friend of the record; nothing (one log line) when he is not among the
    // playing friends.
    void _btBoast(engine::RefCounted* sender, engine::ControlEvent event);
    void SetEanbleBoastBt(bool enable);
    // Posted: the offer greys out and stays disabled; otherwise the button is usable again.
    void CompleteBoast(bool posted);

    // Both buttons follow the layer. Each showing runs the timeline, fills the rows and their photos,
    // turns the decoration and plays the sound.
    void SetEnableImpl(bool enable) override;
    // Leaving the running scene ends the wait for a share answer.
    void onExitImpl() override;

    engine::ControlHandler resolveControlHandler(engine::RefCounted* target,
                                                 const std::string& name) override;
    void nodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;

private:
    engine::ControlButton* ButtonOfTag(int tag) const;
    void FillRow(int rowTag, const std::string& name, int total, int oldRank, int newRank,
                 const std::string& socialId);
};

// The answer to the question whether to tell the friend.
class CFriendBoast_PopupDelegate : public CPopupDelegate
{
public:
    CFriendBoast_PopupDelegate(std::string friendId, CRankUpdateCBLayer* owner)
        : m_strFriendID(std::move(friendId)), m_pOwner(owner)
    {
    }

    // Posts the feed on the friend's wall and waits for its answer under key 6.
    void OK() override;
    // The boast button is usable again.
    void Cancel() override;

private:
    // The owner while it is still the current scene's rank-up layer, else none.
    CRankUpdateCBLayer* LiveOwner() const;

    std::string m_strFriendID;
    CRankUpdateCBLayer* m_pOwner;  // borrowed; checked against the current scene before use
};

// The share's answer (key 6, one-shot): 10 posted, 12 error, 13 cancelled.
class CShare_SocialDelegate : public CSocialDelegate
{
public:
    CShare_SocialDelegate(std::string friendId, CRankUpdateCBLayer* owner)
        : CSocialDelegate(true), m_strFriendID(std::move(friendId)), m_pOwner(owner)
    {
    }

    void SocialMessage(CSocialMessage* message) override;
    bool EndsWait(int kind) const override;

private:
    std::string m_strFriendID;
    CRankUpdateCBLayer* m_pOwner;  // borrowed; the layer removes this listener when it leaves
};

// The rank-up layer's loader, registered under "CRankUpdateCBLayer".
class CRankUpdateCBLayerLoader : public engine::LayerLoader
{
public:
    engine::Node* createNode(engine::Node* parent, engine::SceneFileReader& reader) override;
};
