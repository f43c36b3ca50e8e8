/*
 * Checks through the scheduler's callback count that a social hub registers one pump and removes
 * it when destroyed, and that becoming active without a back end leaves no trace.
 */
#include <gtest/gtest.h>

#include "Engine/platform/JavaBridge.h"
#include "Engine/platform/RecordingJavaBridge.h"
#include "Engine/runtime/Scheduler.h"
#include "Framework/CSingleton.h"
#include "Services/CServerManager.h"
#include "Services/CSocialManager.h"

namespace {

TEST(SocialManager, TheHubRegistersOnePumpForItsLifetime)
{
    engine::Scheduler& scheduler = engine::Scheduler::shared();
    // Counted before the first GetSingleton, since the hub must be created here for the count to
    // rise by one.
    const std::size_t before = scheduler.callbackCount();
    CSingleton<CSocialManager>::GetSingleton();
    CSingleton<CSocialManager>::GetSingleton();
    EXPECT_EQ(scheduler.callbackCount(), before + 1);
    {
        const CSocialManager other;
        EXPECT_EQ(scheduler.callbackCount(), before + 2);
    }
    EXPECT_EQ(scheduler.callbackCount(), before + 1)
        << "a pump that outlived its hub would run on a dead one";
    scheduler.tick(1.0f / 60.0f);
}

// No social type, no new pump, no Java call, no server message: nothing at all happens.
TEST(SocialManager, BecomingActiveWithoutABackEndDoesNothing)
{
    // Fetching the hub first puts its own pump into the count taken below.
    CSocialManager* const social = CSingleton<CSocialManager>::GetSingleton();
    engine::JavaBridge::install(nullptr);
    engine::RecordingJavaBridge::standIn().clearRecord();
    engine::Scheduler& scheduler = engine::Scheduler::shared();
    const std::size_t callbacks = scheduler.callbackCount();

    social->applicationDidBecomeActive();
    social->applicationDidBecomeActive();
    scheduler.tick(1.0f / 60.0f);

    EXPECT_EQ(social->GetSocialType(), eSOCIAL_TYPE_NONE);
    EXPECT_EQ(scheduler.callbackCount(), callbacks);
    EXPECT_TRUE(engine::RecordingJavaBridge::standIn().calls().empty());
    // A null instance shows that the server manager was not even created.
    EXPECT_EQ(CSingleton<CServerManager>::m_pInstance, nullptr);
}

}  // namespace
