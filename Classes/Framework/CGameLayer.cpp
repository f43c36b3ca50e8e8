#include "Framework/CGameLayer.h"

#include "Engine/input/TouchDispatcher.h"
#include "Engine/scenefile/AnimationManager.h"

CGameLayer::~CGameLayer()
{
    // A layer that never left a running scene still holds its manager; dropping it here keeps it from
    // leaking.
    ReleaseAnimationManager();
}

void CGameLayer::SetEnable(const bool enable)
{
    if (enable == m_bEnable) {
        return;
    }
    // Stored before the hook runs, so a SetEnable with the same value from inside SetEnableImpl
    // returns at once.
    m_bEnable = enable;
    setVisible(enable);
    SetEnableImpl(enable);
}

void CGameLayer::SetPause(const bool pause)
{
    m_bPause = pause;
    SetPauseImpl(pause);
}

void CGameLayer::SetAnimationManager(engine::AnimationManager* const manager)
{
    // The same manager handed in again keeps its one reference.
    if (manager != m_pAnimationManager) {
        // The new manager is retained before the old one is released, so whatever that release
        // tears down cannot take the new one with it.
        if (manager != nullptr) {
            manager->retain();
        }
        if (m_pAnimationManager != nullptr) {
            m_pAnimationManager->release();
        }
        m_pAnimationManager = manager;
    }
    SetAnimationManagerImpl(manager);
}

void CGameLayer::ReleaseAnimationManager()
{
    if (m_pAnimationManager == nullptr) {
        return;
    }
    // Another owner may keep the manager alive after the release; without a delegate it cannot
    // call into one that the subclass deletes in onExitImpl.
    m_pAnimationManager->setDelegate(nullptr);
    m_pAnimationManager->release();
    // Cleared so that the destructor, running after onExit, does not release a second time.
    m_pAnimationManager = nullptr;
}

void CGameLayer::onEnter()
{
    engine::Layer::onEnter();
    onEnterImpl();
}

void CGameLayer::onExit()
{
    engine::Layer::onExit();
    ReleaseAnimationManager();
    onExitImpl();
}

void CGameLayer::registerWithTouchDispatcher()
{
    engine::TouchDispatcher::shared().addTargetedHandler(this, this, m_nTouchPriority, m_bSwallowTouch);
}

bool CGameLayer::touchBegan(engine::Touch& touch)
{
    if (m_bEnable) {
        TouchBegan(touch.location());
    }
    // Claimed also while disabled: a swallowing layer keeps covering what lies behind it.
    return true;
}

void CGameLayer::touchMoved(engine::Touch& touch)
{
    if (m_bEnable) {
        TouchMoved(touch.location());
    }
}

void CGameLayer::touchEnded(engine::Touch& touch)
{
    if (m_bEnable) {
        TouchEnded(touch.location());
    }
}

void CGameLayer::touchesBegan(engine::Touch* const* const touches, const int count)
{
    if (m_bEnable && count > 0) {
        // Only the first touch of the batch is passed on, with its id; the count check guards
        // touches[0].
        TouchsBegan(touches[0]->location(), touches[0]->id());
    }
}

void CGameLayer::touchesMoved(engine::Touch* const* const touches, const int count)
{
    if (m_bEnable && count > 0) {
        TouchsMoved(touches[0]->location(), touches[0]->id());
    }
}

void CGameLayer::touchesEnded(engine::Touch* const* const touches, const int count)
{
    if (m_bEnable && count > 0) {
        TouchsEnded(touches[0]->location(), touches[0]->id());
    }
}

void CGameLayer::CheckBoundMembers()
{
    if (m_bMembersChecked) {
        return;
    }
    m_bMembersChecked = true;
    // Each name is offered once more with no node: BindMemberNode, in checking mode, reports a member
    // that was never offered at the binding line of the layer, and changes nothing.
    m_bCheckingMembers = true;
    for (const char* const name : BoundMemberNames()) {
        bindMember(this, name, nullptr);
    }
    m_bCheckingMembers = false;
    m_vecOfferedMembers.clear();
    m_vecOfferedMembers.shrink_to_fit();
}

bool CGameLayer::bindMember(engine::RefCounted* /*target*/, const std::string& /*name*/,
                            engine::Node* /*node*/)
{
    return false;
}

engine::ControlHandler CGameLayer::resolveControlHandler(engine::RefCounted* /*target*/,
                                                         const std::string& /*name*/)
{
    return {};
}

engine::MenuHandler CGameLayer::resolveMenuHandler(engine::RefCounted* /*target*/,
                                                   const std::string& /*name*/)
{
    return {};
}

void CGameLayer::nodeLoaded(engine::Node* /*node*/, engine::NodeLoader* /*loader*/) {}
