#pragma once

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "Engine/scene/Layer.h"
#include "Engine/scenefile/SceneFileInterfaces.h"
#include "Framework/GameAssert.h"

namespace engine {
class AnimationManager;
}

class CServerMessage;
class CServerParser;

// The base of every screen layer.
//
// A layer is switched on and off by its scene: SetEnable shows or hides it, gates its touch hooks and decides
// whether the scene passes it game-server replies. The base never switches touch or key input itself; a
// subclass does that in SetEnableImpl, together with its buttons.
//
// Touch: the layer registers as a single-touch handler with m_nTouchPriority and m_bSwallowTouch as they are
// at registration time. It claims every touch offered to it, also while disabled (so a swallowing layer
// hides touches from everything behind it even then), but its hooks run only while it is enabled. Hook
// locations are design points with the origin at the lower left, not converted into the layer's space.
//
// Entering the running scene: the engine's entering first, then onEnterImpl. Leaving: the engine's leaving,
// then the animation manager is let go (its delegate cleared first), then onExitImpl, so a subclass deletes
// the animation delegate it gave the manager in onExitImpl.
//
// Scene-file layers ("C" + screen + "CBLayer") are built by a loader deriving from engine::LayerLoader and
// answer the reader's binding, handler and loaded calls through the interfaces below; the base binds and
// resolves nothing. Their node-loaded hook runs before SetAnimationManager and before the layer has a parent.
//
// Members: a layer names the members it binds in BoundMemberNames, and the scene that reads its file calls
// CheckBoundMembers once the file is read. A member the file never offered fails the same assertion as one
// of the wrong kind, at the layer's own binding line, so a broken file is reported whichever way it broke.
class CGameLayer : public engine::Layer,
                   public engine::MemberBinder,
                   public engine::ControlHandlerResolver,
                   public engine::MenuHandlerResolver,
                   public engine::NodeLoadedListener
{
public:
    CGameLayer() = default;
    ~CGameLayer() override;

    const char* kindName() const override { return "CGameLayer"; }

    // Nothing when the value is the current one; otherwise stores it, shows or hides the layer, then
    // SetEnableImpl.
    void SetEnable(bool enable);
    // Stores the flag, then SetPauseImpl, also when the value did not change.
    void SetPause(bool pause);
    // Keeps one reference to `manager` (may be none), lets go of a different one held so far, then
    // SetAnimationManagerImpl, also for none.
    void SetAnimationManager(engine::AnimationManager* manager);
    engine::AnimationManager* GetAnimationManager() const { return m_pAnimationManager; }

    // The hooks through which scenes and the engine reach a screen; all empty here.
    virtual void Init() {}
    // Runs only for a layer that scheduled it itself.
    virtual void Update(float /*dt*/) {}
    virtual void TouchBegan(const engine::Point& /*location*/) {}
    virtual void TouchEnded(const engine::Point& /*location*/) {}
    virtual void TouchMoved(const engine::Point& /*location*/) {}
    virtual void TouchsBegan(const engine::Point& /*location*/, int /*touchId*/) {}
    virtual void TouchsEnded(const engine::Point& /*location*/, int /*touchId*/) {}
    virtual void TouchsMoved(const engine::Point& /*location*/, int /*touchId*/) {}
    virtual void SetBackground(bool /*background*/) {}
    virtual void onEnterImpl() {}
    virtual void onExitImpl() {}
    virtual void SetEnableImpl(bool /*enable*/) {}
    virtual void SetPauseImpl(bool /*pause*/) {}
    virtual void SetAnimationManagerImpl(engine::AnimationManager* /*manager*/) {}
    // Both objects are valid only during the call; the layer keeps neither.
    virtual void ServerRecvData(const CServerMessage* /*message*/, const CServerParser* /*parser*/) {}

    // engine::Node / engine::Layer
    void onEnter() override;
    void onExit() override;
    void registerWithTouchDispatcher() override;
    bool touchBegan(engine::Touch& touch) override;
    void touchMoved(engine::Touch& touch) override;
    void touchEnded(engine::Touch& touch) override;
    void touchesBegan(engine::Touch* const* touches, int count) override;
    void touchesMoved(engine::Touch* const* touches, int count) override;
    void touchesEnded(engine::Touch* const* touches, int count) override;

    // The members the layer binds from its scene file, each of which the file must hold; none here.
    virtual std::span<const char* const> BoundMemberNames() const { return {}; }
    // Once the scene file is read: shows the assertion box, once, for each member of BoundMemberNames
    // the file did not offer (a member refused for its kind has had its box already); the members stay
    // as they are. Only the first call after a read checks.
    void CheckBoundMembers();

    // Scene-file roles: the base binds no member and resolves no handler.
    bool bindMember(engine::RefCounted* target, const std::string& name, engine::Node* node) override;
    engine::ControlHandler resolveControlHandler(engine::RefCounted* target,
                                                 const std::string& name) override;
    engine::MenuHandler resolveMenuHandler(engine::RefCounted* target, const std::string& name) override;
    void nodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;

    // Read by the scene's reply fan-out; written only through SetEnable.
    bool m_bEnable = true;
    // Written only through SetPause; the base never reads it.
    bool m_bPause = false;

protected:
    // Binds a named member node: `node` must be of the member's kind T. A node of another kind, or none,
    // shows the assertion box and leaves the member empty; reading goes on. The bound node gets one
    // reference and the node it replaces loses one. Answers true: the name was the member's.
    //
    // While CheckBoundMembers asks, it only reports a member the file never offered.
    template <class T>
    bool BindMemberNode(T*& member, engine::Node* node, const stSourcePlace& where = CurrentSourcePlace())
    {
        const void* const slot = &member;
        const bool offered = std::find(m_vecOfferedMembers.begin(), m_vecOfferedMembers.end(), slot) !=
                             m_vecOfferedMembers.end();
        if (m_bCheckingMembers) {
            if (!offered) {
                GameAssertFailed(where);
            }
            return true;
        }
        if (!offered) {
            m_vecOfferedMembers.push_back(slot);
        }
        T* const bound = dynamic_cast<T*>(node);
        if (bound == nullptr) {
            GameAssertFailed(where);
        }
        if (bound != member) {
            if (bound != nullptr) {
                bound->retain();
            }
            if (member != nullptr) {
                member->release();
            }
            member = bound;
        }
        return true;
    }

    // For destructors: lets go of a bound member node.
    template <class T>
    static void ReleaseMemberNode(T*& member)
    {
        if (member != nullptr) {
            member->release();
            member = nullptr;
        }
    }

    // A control-button handler that runs `method` on `layer`.
    template <class L>
    static engine::ControlHandler MakeControlHandler(L* layer, void (L::*method)(engine::RefCounted*,
                                                                                 engine::ControlEvent))
    {
        return {layer, [layer, method](engine::RefCounted* sender, const engine::ControlEvent event) {
                    (layer->*method)(sender, event);
                }};
    }

    // Copied at each registration with the touch dispatch: set them before touch input is switched on.
    int m_nTouchPriority = 0;
    bool m_bSwallowTouch = false;

private:
    void ReleaseAnimationManager();

    // The addresses of the member fields the scene file offered, compared only with each other; emptied
    // by CheckBoundMembers.
    std::vector<const void*> m_vecOfferedMembers;
    bool m_bCheckingMembers = false;
    bool m_bMembersChecked = false;

    engine::AnimationManager* m_pAnimationManager = nullptr;  // retained
};
