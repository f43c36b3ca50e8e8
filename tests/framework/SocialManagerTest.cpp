#include <gtest/gtest.h>

#include "Engine/runtime/Scheduler.h"
#include "Framework/CSingleton.h"
#include "Services/CSocialManager.h"

namespace {

TEST(SocialManager, TheHubRegistersOnePumpForItsLifetime)
{
    engine::Scheduler& scheduler = engine::Scheduler::shared();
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

TEST(SocialManager, BecomingActiveWithoutABackEndDoesNothing)
{
    CSocialManager* const social = CSingleton<CSocialManager>::GetSingleton();
    social->applicationDidBecomeActive();
    social->applicationDidBecomeActive();
    engine::Scheduler::shared().tick(1.0f / 60.0f);
}

}  // namespace
