// Particle systems made from a kept description: a system no one holds goes back to its description and
// comes out of the next create() as a new one. What reuse could break: the seed a new system draws from
// the manager's sequence (so the same script gives the same particles), and the node state a new node
// starts with (no actions, no remembered pause).
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "Engine/actions/ActionManager.h"
#include "Engine/actions/TransformActions.h"
#include "Engine/base/RefCounted.h"
#include "Engine/data/DataDictionary.h"
#include "Engine/particles/ParticleDescription.h"
#include "Engine/particles/ParticleSystem.h"
#include "Engine/particles/ParticleSystemManager.h"
#include "Engine/runtime/Scheduler.h"
#include "Engine/scene/Node.h"

using namespace engine;

namespace {

constexpr float kStep = 0.25f;

// One burst of 100 particles in the first step, each living 1 +- 0.5 s: the counts that follow depend
// on the system's seed.
DataDictionary* burstDictionary()
{
    auto* dictionary = new DataDictionary();
    dictionary->set("duration", DataValue::real(0.25));
    dictionary->set("particleLifespan", DataValue::real(1.0));
    dictionary->set("particleLifespanVariance", DataValue::real(0.5));
    dictionary->set("emissionRate", DataValue::integer(400));
    dictionary->set("maxParticles", DataValue::integer(100));
    return dictionary;
}

class ParticleReuse : public ::testing::Test
{
protected:
    ParticleReuse()
    {
        m_root->onEnter();
        DataDictionary* dictionary = burstDictionary();
        m_description = ParticleDescription::create(dictionary, "Particles/burst.plist");
        m_description->retain();
        dictionary->release();
    }
    ~ParticleReuse() override
    {
        m_root->onExit();
        m_root->release();
        AutoreleasePool::shared().drain();
        m_description->release();
    }

    // The particle counts of a system under the root over seven steps; the system is then removed
    // and dropped.
    std::vector<std::size_t> Counts(ParticleSystem* system)
    {
        m_root->addChild(system);
        AutoreleasePool::shared().drain();
        std::vector<std::size_t> counts;
        for (int i = 0; i < 7; ++i) {
            ParticleSystemManager::shared().step(kStep);
            counts.push_back(system->particleCount());
        }
        m_root->removeChild(system);
        return counts;
    }

    Node* m_root = new Node();                     // owned
    ParticleDescription* m_description = nullptr;  // retained
};

TEST_F(ParticleReuse, AReusedSystemDrawsTheSeedANewOneWouldAndGivesTheSameParticles)
{
    ParticleSystemManager::shared().setSeed(2024);
    DataDictionary* dictionary = burstDictionary();
    ParticleSystem* fresh = ParticleSystem::create(dictionary, "Particles/burst.plist");  // never pooled
    dictionary->release();
    const std::vector<std::size_t> expected = Counts(fresh);
    const std::vector<std::size_t> nextSeed = Counts(ParticleSystem::create(m_description));

    // The same script again, each system now taken from the description's spares.
    ParticleSystemManager::shared().setSeed(2024);
    ParticleSystem* first = ParticleSystem::create(m_description);
    EXPECT_EQ(Counts(first), expected);
    ASSERT_GT(m_description->spareCount(), 0u) << "the dropped system went back to its description";
    ParticleSystem* reused = ParticleSystem::create(m_description);
    EXPECT_EQ(reused, first);
    EXPECT_EQ(Counts(reused), nextSeed);
    EXPECT_NE(expected, nextSeed) << "the two seeds give different particles";
}

TEST_F(ParticleReuse, AReusedSystemIsANewNodeWithoutActionsOrARememberedPause)
{
    ParticleSystem* system = ParticleSystem::create(m_description);
    system->retain();
    system->setTag(9);
    system->setPosition(30.0f, 40.0f);
    system->setAutoRemoveOnFinish(true);
    system->runAction(MoveBy::create(10.0f, {100, 0}));
    system->pauseSchedulerAndActions();  // a pause by hand, remembered by both managers
    ASSERT_TRUE(ActionManager::shared().isTargetPaused(system));
    system->release();
    AutoreleasePool::shared().drain();
    ASSERT_EQ(m_description->spareCount(), 1u);

    ParticleSystem* reused = ParticleSystem::create(m_description);
    ASSERT_EQ(reused, system);
    EXPECT_EQ(m_description->spareCount(), 0u);
    EXPECT_EQ(reused->runningActionCount(), 0u);
    EXPECT_FALSE(ActionManager::shared().isTargetPaused(reused));
    EXPECT_FALSE(Scheduler::shared().isTargetPaused(reused));
    EXPECT_EQ(reused->tag(), Node::kNoTag);
    EXPECT_EQ(reused->position(), Point(0.0f, 0.0f));
    EXPECT_FALSE(reused->isAutoRemoveOnFinish());
    EXPECT_EQ(reused->parent(), nullptr);
    EXPECT_TRUE(reused->isActive());
    EXPECT_EQ(reused->particleCount(), 0u);

    // An action run on it while it is outside the scene waits, and moves once it enters.
    reused->runAction(MoveBy::create(kStep, {4, 0}));
    m_root->addChild(reused);
    ActionManager::shared().update(kStep);
    EXPECT_FLOAT_EQ(reused->position().x, 4.0f);
}

TEST_F(ParticleReuse, ASystemStillHeldIsNeverHandedOut)
{
    ParticleSystem* held = ParticleSystem::create(m_description);
    m_root->addChild(held);
    AutoreleasePool::shared().drain();
    ParticleSystem* other = ParticleSystem::create(m_description);
    EXPECT_NE(other, held);
    m_root->addChild(other);
    AutoreleasePool::shared().drain();
    EXPECT_EQ(m_description->spareCount(), 0u);
    EXPECT_EQ(ParticleSystemManager::shared().systemCount(), 2u);
}

// Spares made ahead (as a play screen does when it is built) draw no seed, so the script's particles are
// those it gives without them; each reserved spare comes out as a system, and all go back to the
// description, more than the default limit included.
TEST_F(ParticleReuse, ReservedSparesDrawNoSeedAndAllComeBack)
{
    ParticleSystemManager::shared().setSeed(2024);
    const std::vector<std::size_t> expected = Counts(ParticleSystem::create(m_description));
    const std::size_t reserved = ParticleDescription::kSpareLimit + 2;

    m_description->reserveSpares(reserved);
    EXPECT_EQ(m_description->spareCount(), reserved);
    EXPECT_EQ(ParticleSystemManager::shared().systemCount(), 0u) << "a spare is no live system";
    ParticleSystemManager::shared().setSeed(2024);
    EXPECT_EQ(Counts(ParticleSystem::create(m_description)), expected);

    std::vector<ParticleSystem*> taken;
    for (std::size_t i = 0; i < reserved; ++i) {
        taken.push_back(ParticleSystem::create(m_description));
        m_root->addChild(taken.back());
    }
    AutoreleasePool::shared().drain();
    EXPECT_EQ(m_description->spareCount(), 0u);
    EXPECT_EQ(ParticleSystemManager::shared().systemCount(), reserved);
    m_root->removeAllChildren();
    EXPECT_EQ(m_description->spareCount(), reserved) << "every reserved system is kept again";
}

}  // namespace
