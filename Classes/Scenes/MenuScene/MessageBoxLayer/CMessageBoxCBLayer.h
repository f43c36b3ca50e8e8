#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Engine/scenefile/NodeLoader.h"
#include "Framework/CGameLayer.h"

class CMessageTableLayer;

namespace engine {
class ControlButton;
}

// The message box (menu scene layer 10, view 15), from "MessageBox.ccbi": 10 and 14 "_btOK" (close, while
// gifts wait and while none does), 11 the list holder, 12 the caption, 13 "_btAllReceive", 15 the result
// panel holding 1 "_btReciveOK" and labels 10 to 17 (received coin gifts and items 1 to 7).
//
// The gift list comes with the reply to the gift-list request the frame sends when it opens the box;
// receive-all asks the server to hand every gift out and, on its answer, credits the gifts of the list
// shown. Receiving is locked from the button to the answer (overlay up, Back and the buttons off, also
// across a re-enable); while the result panel shows only its button reacts.
class CMessageBoxCBLayer : public CGameLayer
{
public:
    // One received gift.
    struct stGiftInfo
    {
        int nGiftID = 0;  // 10 coins, 11 to 17 items 1 to 7, 1000 a gift this version does not know
        std::string strSenderDBID;
    };

    enum eTAG : int
    {
        eTAG_CLOSE = 10,
        eTAG_LIST_HOLDER = 11,
        eTAG_CAPTION = 12,
        eTAG_RECEIVE_ALL = 13,
        eTAG_CLOSE_EMPTY = 14,
        eTAG_RESULT_PANEL = 15,
    };
    enum eRESULT_TAG : int
    {
        eRESULT_TAG_OK = 1,
        eRESULT_TAG_FIRST_COUNT = 10,  // gift id 10
        eRESULT_TAG_LAST_COUNT = 17,   // gift id 17
    };

    static constexpr int kCoinsPerGift = 100;

    CMessageBoxCBLayer() = default;
    ~CMessageBoxCBLayer() override;

    const char* kindName() const override { return "CMessageBoxCBLayer"; }

    void SetEnableImpl(bool enable) override;
    void ServerRecvData(const CServerMessage* message, const CServerParser* parser) override;
    void backKeyPressed() override;

    // Every id outside the known gifts is stored as 1000 and sets the update-needed flag.
    void AddGiftInfo(const std::string& senderId, int giftId);
    void ResetGiftList();
    // Credits the gifts of the list shown and shows the result panel.
    void ReciveAllGift();
    // Offers the store page when the list holds a gift this version does not know.
    void NoticeUpdate();

    void _btOK(engine::RefCounted* sender, engine::ControlEvent event);
    void _btAllReceive(engine::RefCounted* sender, engine::ControlEvent event);
    void _btReciveOK(engine::RefCounted* sender, engine::ControlEvent event);

    CMessageTableLayer* GetTable() const { return m_pMessageTableLayer; }
    bool IsUpdateNeeded() const { return m_bUpdateNeed; }
    bool IsReceiving() const { return m_bReceiving; }

    engine::ControlHandler resolveControlHandler(engine::RefCounted* target,
                                                 const std::string& name) override;
    void nodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;

    // Read by the message list while it fills its rows; entry n is shown in row n + 2.
    std::vector<std::unique_ptr<stGiftInfo>> m_listGift;

private:
    void CreateTableLayer();
    void RemoveTableLayer();
    engine::ControlButton* Button(int tag) const;
    engine::ControlButton* ResultButton() const;
    void SetButton(int tag, bool enabled, bool visible) const;
    void HideResultPanel();
    void GoBack();

    CMessageTableLayer* m_pMessageTableLayer = nullptr;  // borrowed: a child of the holder while enabled
    bool m_bUpdateNeed = false;
    bool m_bReceiving = false;    // from the receive-all button to the server's answer
    bool m_bResultShown = false;  // the result panel shows until its button
};

// The message box's loader, registered under "CMessageBoxCBLayer".
class CMessageBoxCBLayerLoader : public engine::LayerLoader
{
public:
    engine::Node* createNode(engine::Node* parent, engine::SceneFileReader& reader) override;
};
