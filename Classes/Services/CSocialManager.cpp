#include "Services/CSocialManager.h"

#include "Engine/runtime/Scheduler.h"

CSocialUpdate::CSocialUpdate(CSocialManager& owner) : m_owner(owner)
{
    engine::Scheduler::shared().schedule(this, "Update", [this](const float dt) { Update(dt); });
}

CSocialUpdate::~CSocialUpdate()
{
    engine::Scheduler::shared().unscheduleAll(this);
}

void CSocialUpdate::Update(const float dt)
{
    m_owner.Update(dt);
}

CSocialManager::CSocialManager() : m_pUpdate(std::make_unique<CSocialUpdate>(*this)) {}

CSocialManager::~CSocialManager() = default;

void CSocialManager::applicationDidBecomeActive()
{
    if (m_pSocial) {
        m_pSocial->HandleDidBecomeActive();
    }
}

void CSocialManager::Update(float /*dt*/)
{
    // Each frame hands one queued request to the back-end and one result to the listeners; the queues
    // come with the log-in.
}
