#pragma once

#include "Engine/scenefile/NodeLoader.h"
#include "Framework/CGameLayer.h"
#include "Services/CSocialDelegate.h"

namespace engine {
class ControlButton;
}

class CLoginCBLayer;

// The log-in layer's listener under key 1: walks the social steps of the log-in (log-in, own profile,
// playing friends), answering a step itself when the player data already knows it, and hands over to the
// server log-in. It stays registered for the layer's lifetime.
class CLogin_SocialDelegate : public CSocialDelegate
{
public:
    explicit CLogin_SocialDelegate(CLoginCBLayer* owner) : m_pOwner(owner) {}

    void SocialMessage(CSocialMessage* message) override;

private:
    CLoginCBLayer* m_pOwner;  // borrowed: the layer removes this listener when it goes
};

// View 1 of the log-in scene: one start button, and the whole log-in behind it. A guest (login type 0)
// starts at once on the guest's files; a social player (login type 1) connects: the social steps, then
// the server log-in with the automatic friend queries, which ends in the menu scene when the friends'
// Blitz bests (or, after a finished tournament, their previous-week Blitz scores) have arrived.
//
// Built from "Login.ccbi" as tag 1: node 10 the connecting notice (a label), node 11 the start button
// ("_btStart"). While connecting the button is hidden and the notice pulses.
class CLoginCBLayer : public CGameLayer
{
public:
    enum eTAG : int
    {
        eTAG_NOTICE = 10,
        eTAG_START = 11,
    };

    static constexpr int kStartTextID = 97;
    static constexpr int kNoticeTextID = 17;
    static constexpr int kErrorTextID = 34;

    // Registers the listener under key 1 (a taken key is logged).
    CLoginCBLayer();
    // Removes key 1 when it is still this layer's listener.
    ~CLoginCBLayer() override;

    const char* kindName() const override { return "CLoginCBLayer"; }

    // The connecting look: the notice pulses, the button is gone.
    void ShowLoading();
    // Back to idle: the button returns, the notice hides.
    void HideLoading();
    // Starts a connection attempt: the connecting look and the social log-in request.
    void Connect();
    // Queues the server log-in (by the server id, or by the social id for a first log-in) and the
    // automatic friend queries of server ids, Bomb bests and Blitz bests.
    void ServerLogin();

    void _btStart(engine::RefCounted* sender, engine::ControlEvent event);

    // The Back key ends the application.
    void backKeyPressed() override;
    // The Back key follows the layer; an enabled layer connects at once for a social player who needs no
    // consent first, else shows the button.
    void SetEnableImpl(bool enable) override;
    // The server log-in's replies: errors, and the last chunks that end the log-in.
    void ServerRecvData(const CServerMessage* message, const CServerParser* parser) override;

    engine::ControlHandler resolveControlHandler(engine::RefCounted* target,
                                                 const std::string& name) override;
    void nodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;

private:
    engine::Node* Notice() const;
    engine::ControlButton* StartButton() const;

    CLogin_SocialDelegate* m_pDelegate = nullptr;  // owned by the social hub while registered, else null
    // A connection attempt retries a "nonID" log-in once, by the social id; a second one is an error.
    bool m_bNonIDRetried = false;
};

// The log-in layer's loader, registered under "CLoginCBLayer".
class CLoginCBLayerLoader : public engine::LayerLoader
{
public:
    engine::Node* createNode(engine::Node* parent, engine::SceneFileReader& reader) override;
};
