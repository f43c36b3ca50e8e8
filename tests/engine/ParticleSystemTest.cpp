/*
 * Checks particle systems from creation out of a dictionary or file to their removal from the
 * scene. Entries are turned into a dictionary, a system is created from it and added under a
 * running root, and the manager is then stepped by hand in fixed quarter seconds, so births and
 * deaths can be counted exactly. The manager is shared by all tests, so a test has to leave no
 * system behind: the fixture exits and releases its root, then drains the autorelease pool.
 * Pointers to systems in the scene are borrowed from the tree and end with their removal.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "Engine/base/RefCounted.h"
#include "Engine/data/DataDictionary.h"
#include "Engine/particles/ParticleSystem.h"
#include "Engine/particles/ParticleSystemManager.h"
#include "Engine/scene/Node.h"

using namespace engine;

namespace {

constexpr float kStep = 0.25f;  // exact in binary, so ages add up exactly

using Entries = std::vector<std::pair<std::string, DataValue>>;

// The caller owns the returned dictionary and has to release it.
DataDictionary* description(const Entries& entries)
{
    DataDictionary* dictionary = new DataDictionary();
    for (const auto& [key, value] : entries) {
        dictionary->set(key, value);
    }
    return dictionary;
}

// Emits one particle per step of kStep, each living four steps.
Entries oneSecondBurst()
{
    // 4 a second times 0.25 s is one birth per step, for four steps; the limit of 100 is never
    // reached.
    return {{"duration", DataValue::real(1.0)},
            {"particleLifespan", DataValue::real(1.0)},
            {"emissionRate", DataValue::integer(4)},
            {"maxParticles", DataValue::integer(100)}};
}

// Works on its own copy, so calls can be nested and the base entries stay as they were. A key that
// is present is replaced in place, so it never appears twice; a missing one is added at the end.
Entries with(Entries entries, const std::string& key, DataValue value)
{
    for (auto& entry : entries) {
        if (entry.first == key) {
            entry.second = std::move(value);
            return entries;
        }
    }
    entries.emplace_back(key, std::move(value));
    return entries;
}

Entries without(Entries entries, const std::string& key)
{
    std::erase_if(entries, [&](const auto& entry) { return entry.first == key; });
    return entries;
}

ParticleSystem* createSystem(const Entries& entries, const std::string& path = "Particles/test.plist")
{
    DataDictionary* dictionary = description(entries);
    ParticleSystem* system = ParticleSystem::create(dictionary, path);
    // The test's reference is dropped whether or not creation succeeded. The system itself is not
    // owned by the caller: it lives until the pool drains unless something retains it.
    dictionary->release();
    return system;
}

// Calls the manager directly, with no scheduler between, so one call is exactly one step for the
// systems.
void step(const int frames = 1)
{
    for (int i = 0; i < frames; ++i) {
        ParticleSystemManager::shared().step(kStep);
    }
}

// A root standing in for the running scene; the pool is drained so the
// tree holds the only references.
class ParticleSystemTest : public ::testing::Test
{
protected:
    // Systems advance only under a running root, so it enters before a test adds anything. The
    // root already exists here, because members are initialised before the constructor body runs.
    ParticleSystemTest() { m_root->onEnter(); }
    ~ParticleSystemTest() override
    {
        m_root->onExit();
        m_root->release();
        // Systems created but never added to the tree are held by the pool alone and go here, so
        // the next test can count from zero.
        AutoreleasePool::shared().drain();
    }

    // The returned pointer is borrowed: once the pool is drained, a system that leaves the root is
    // destroyed. Tests that expect this watch a WeakHandle or the child count instead of the
    // pointer.
    ParticleSystem* addToScene(const Entries& entries, const bool autoRemove)
    {
        ParticleSystem* system = createSystem(entries);
        EXPECT_NE(system, nullptr);
        system->setAutoRemoveOnFinish(autoRemove);
        m_root->addChild(system);
        AutoreleasePool::shared().drain();
        return system;
    }

    Node* m_root = new Node();  // owned
};

class TempFolder
{
public:
    TempFolder()
        : m_path(std::filesystem::temp_directory_path() /
                 ("particle-test-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name()))
    {
        std::filesystem::create_directories(m_path);
    }
    ~TempFolder() { std::filesystem::remove_all(m_path); }
    std::string write(const std::string& name, const std::string& content) const
    {
        const std::filesystem::path file = m_path / name;
        // The temporary stream closes at the end of the statement, so the file is complete before
        // its path is returned.
        std::ofstream(file, std::ios::binary) << content;
        return file.string();
    }

private:
    std::filesystem::path m_path;
};

}  // namespace

TEST(ParticleSystemCreation, MissingOrUnusableRequiredValueGivesNone)
{
    // Values of the wrong type are refused, not converted: the text "1.0" is no duration and true
    // is no life. A missing rate alone is allowed, since it can be derived, so the third case has
    // to take the total away too.
    const Entries cases[] = {
        without(oneSecondBurst(), "duration"),
        without(oneSecondBurst(), "particleLifespan"),
        without(without(oneSecondBurst(), "emissionRate"), "maxParticles"),
        with(oneSecondBurst(), "duration", DataValue::string("1.0")),
        with(oneSecondBurst(), "particleLifespan", DataValue::boolean(true)),
        with(oneSecondBurst(), "particleLifespan", DataValue::real(-0.5)),
        with(oneSecondBurst(), "emissionRate", DataValue::real(-1.0)),
        with(oneSecondBurst(), "maxParticles", DataValue::integer(-3)),
        // Without a rate, one is derived from the total and the life: not from a life of 0.
        with(without(oneSecondBurst(), "emissionRate"), "particleLifespan", DataValue::integer(0)),
    };
    for (const Entries& entries : cases) {
        EXPECT_EQ(createSystem(entries), nullptr);
    }
    EXPECT_EQ(ParticleSystem::create(nullptr, "Particles/test.plist"), nullptr);
    AutoreleasePool::shared().drain();
    // A failed creation must not leave a half-made system registered with the manager.
    EXPECT_EQ(ParticleSystemManager::shared().systemCount(), 0u);
}

TEST(ParticleSystemCreation, RateComesFromTheTotalAndLifeWhenNotGiven)
{
    const ParticleSystem* system = createSystem({{"duration", DataValue::integer(-1)},
                                                 {"particleLifespan", DataValue::real(2.0)},
                                                 {"maxParticles", DataValue::integer(10)}});
    ASSERT_NE(system, nullptr);
    // 10 particles over a life of 2 s make 5 a second, which keeps the total alive at a steady
    // rate. The duration of -1 stands for no end.
    EXPECT_FLOAT_EQ(system->emissionRate(), 5.0f);
    EXPECT_EQ(system->maxParticles(), 10u);
    EXPECT_TRUE(system->emitsForever());
    EXPECT_TRUE(system->isActive());
    AutoreleasePool::shared().drain();
}

TEST(ParticleSystemCreation, MissingTextureStillMakesASystemWithoutTexture)
{
    const ParticleSystem* named =
        createSystem(with(oneSecondBurst(), "textureFileName", DataValue::string("nowhere.png")));
    ASSERT_NE(named, nullptr);
    // The name stays readable although no file was found for it; a missing picture is no reason to
    // refuse the system.
    EXPECT_EQ(named->textureFileName(), "nowhere.png");
    EXPECT_FALSE(named->hasTexture());
    EXPECT_EQ(named->texturePath(), "");

    const ParticleSystem* unnamed = createSystem(oneSecondBurst());
    ASSERT_NE(unnamed, nullptr);
    EXPECT_FALSE(unnamed->hasTexture());
    AutoreleasePool::shared().drain();
}

TEST(ParticleSystemCreation, TextureIsFoundBesideTheDescriptionFile)
{
    const TempFolder folder;
    // The content is no picture, so the checks below rest on the file being found and not on its
    // being decoded.
    const std::string texture = folder.write("spark.png", "not really a picture");
    // Only the bare file name is given for the texture, so it has to be looked up in the folder of
    // the description.
    const std::string path = folder.write("EF_Test.plist",
                                          "<plist version=\"1.0\"><dict>"
                                          "<key>duration</key><real>-1</real>"
                                          "<key>particleLifespan</key><real>0.5</real>"
                                          "<key>particleLifespanVariance</key><real>0.25</real>"
                                          "<key>emissionRate</key><real>30</real>"
                                          "<key>maxParticles</key><integer>20</integer>"
                                          "<key>textureFileName</key><string>spark.png</string>"
                                          "<key>textureImageData</key><string>H4sI</string>"
                                          "</dict></plist>");

    const ParticleSystem* system = ParticleSystem::createFromFile(path);
    ASSERT_NE(system, nullptr);
    EXPECT_TRUE(system->hasTexture());
    EXPECT_EQ(system->texturePath(), texture);
    EXPECT_TRUE(system->hasEmbeddedTextureData());
    EXPECT_FLOAT_EQ(system->particleLifeSeconds(), 0.5f);
    EXPECT_FLOAT_EQ(system->particleLifeVarianceSeconds(), 0.25f);
    EXPECT_FLOAT_EQ(system->emissionRate(), 30.0f);
    EXPECT_EQ(system->maxParticles(), 20u);

    // Text that breaks off inside a tag and a path with no file both have to end in null.
    EXPECT_EQ(ParticleSystem::createFromFile(folder.write("broken.plist", "<plist><dict><key>")), nullptr);
    EXPECT_EQ(ParticleSystem::createFromFile(path + ".missing"), nullptr);
    AutoreleasePool::shared().drain();
}

TEST_F(ParticleSystemTest, EmitsForTheDurationThenItsParticlesLiveOut)
{
    ParticleSystem* system = addToScene(oneSecondBurst(), false);
    // One particle per step for four steps; each dies four steps after its birth.
    const std::size_t expectedCounts[] = {1, 2, 3, 4, 3, 2, 1, 0, 0};
    // The fourth step brings the elapsed time to 1.0 s, the whole duration, so the system turns
    // inactive in the same step that bears its last particle.
    const bool expectedActive[] = {true, true, true, false, false, false, false, false, false};
    for (std::size_t frame = 0; frame < std::size(expectedCounts); ++frame) {
        SCOPED_TRACE(frame + 1);
        step();
        EXPECT_EQ(system->particleCount(), expectedCounts[frame]);
        EXPECT_EQ(system->isActive(), expectedActive[frame]);
    }
    // Finished means more than inactive: after step 4 the system no longer emits, but its
    // particles live on until step 8.
    EXPECT_TRUE(system->isFinished());
    EXPECT_EQ(system->parent(), m_root);  // not self-removing: it stays
}

TEST_F(ParticleSystemTest, SelfRemovingSystemLeavesItsParentInTheStepItsLastParticleDies)
{
    ParticleSystem* system = addToScene(oneSecondBurst(), true);
    const WeakHandle<ParticleSystem> handle(system);
    step(7);
    // The last particle was born in step 4 and dies in step 8. This is the last look through the
    // plain pointer, as the next step destroys the system.
    ASSERT_EQ(system->particleCount(), 1u);
    EXPECT_EQ(m_root->childCount(), 1u);
    step();
    EXPECT_EQ(m_root->childCount(), 0u);
    EXPECT_FALSE(handle);  // the parent held the last reference
    EXPECT_EQ(ParticleSystemManager::shared().systemCount(), 0u);
    step(2);  // nothing left to step
}

TEST_F(ParticleSystemTest, ForeverSystemEmitsUntilStoppedThenRemovesItself)
{
    ParticleSystem* system = addToScene(with(oneSecondBurst(), "duration", DataValue::integer(-1)), true);
    // 400 steps bear 400 particles although maxParticles is 100: the limit holds for those alive
    // at once, not for the total.
    step(400);
    EXPECT_TRUE(system->isActive());
    EXPECT_EQ(system->particleCount(), 4u);  // one born, one dying, every step

    system->stopSystem();
    EXPECT_FALSE(system->isActive());
    // The four left alive were born one step apart, so three steps leave one, and the fourth both
    // kills it and removes the system.
    step(3);
    EXPECT_EQ(system->particleCount(), 1u);
    EXPECT_EQ(m_root->childCount(), 1u);
    step();
    EXPECT_EQ(m_root->childCount(), 0u);
}

TEST_F(ParticleSystemTest, StoppedSystemWithoutParticlesRemovesItselfInTheNextStep)
{
    ParticleSystem* system = addToScene(oneSecondBurst(), true);
    // Stopped before its first step, so there is no particle whose death could set off the
    // removal.
    system->stopSystem();
    EXPECT_EQ(m_root->childCount(), 1u);  // only a step removes it
    step();
    EXPECT_EQ(m_root->childCount(), 0u);
}

TEST_F(ParticleSystemTest, MaxParticlesCapsTheCount)
{
    // Eight per second would make two per step; room for three.
    const Entries crowded = with(with(with(oneSecondBurst(), "duration", DataValue::integer(-1)),
                                      "emissionRate", DataValue::integer(8)),
                                 "maxParticles", DataValue::integer(3));
    ParticleSystem* system = addToScene(crowded, false);
    // Step 1: two born; step 2: one more fits; then full, until the two of
    // step 1 die in step 5 and two are born in their place.
    const std::size_t expectedCounts[] = {2, 3, 3, 3, 3, 3, 3};
    for (const std::size_t expected : expectedCounts) {
        step();
        EXPECT_EQ(system->particleCount(), expected);
    }
}

TEST_F(ParticleSystemTest, SystemOutsideTheRunningSceneDoesNotAdvance)
{
    ParticleSystem* system = createSystem(oneSecondBurst());
    // Never entered, so its children are not running although they have a parent.
    Node* offstage = new Node();
    offstage->addChild(system);
    step(3);
    EXPECT_EQ(system->particleCount(), 0u);
    EXPECT_EQ(system->elapsedSeconds(), 0.0);

    // The pool has not been drained in this test, so its reference keeps the system alive between
    // the two parents.
    offstage->removeChild(system, false);
    m_root->addChild(system);
    step(3);
    // Three steps on stage give three particles; the three offstage steps left no debt to catch up
    // on.
    EXPECT_EQ(system->particleCount(), 3u);
    offstage->release();
}

TEST_F(ParticleSystemTest, SystemDestroyedDuringTheStepIsNeverStepped)
{
    // The inner system is a child of the outer one and made after it; when the
    // outer one removes itself, both die before the inner one's turn.
    ParticleSystem* outer = addToScene(with(oneSecondBurst(), "duration", DataValue::integer(0)), true);
    ParticleSystem* inner = createSystem(with(oneSecondBurst(), "duration", DataValue::integer(-1)));
    outer->addChild(inner);
    // Leaves the inner system held by the outer one alone, so the two die together.
    AutoreleasePool::shared().drain();
    const WeakHandle<ParticleSystem> innerHandle(inner);
    ASSERT_EQ(ParticleSystemManager::shared().systemCount(), 2u);

    step();
    // The manager began this step with two systems and has to pass over the second, which is
    // destroyed before its turn.
    EXPECT_FALSE(innerHandle);
    EXPECT_EQ(m_root->childCount(), 0u);
    EXPECT_EQ(ParticleSystemManager::shared().systemCount(), 0u);
}

TEST_F(ParticleSystemTest, SystemMadeDuringAStepFirstAdvancesInTheNextOne)
{
    // A node that starts a new effect on the scene root when it leaves.
    class Spawner : public Node
    {
    public:
        explicit Spawner(Node* root) : m_root(root) {}
        void onExit() override
        {
            Node::onExit();
            // Runs inside the manager's step, while the outer system is being removed. The root is
            // running, so the new system enters at once and only the manager can hold it back
            // until the next step.
            m_root->addChild(createSystem(with(oneSecondBurst(), "duration", DataValue::integer(-1))));
        }

    private:
        Node* m_root;  // borrowed
    };

    ParticleSystem* outer = addToScene(with(oneSecondBurst(), "duration", DataValue::integer(0)), true);
    Spawner* spawner = new Spawner(m_root);
    outer->addChild(spawner);
    spawner->release();

    step();  // the outer system finishes at once and leaves: the spawner spawns
    ASSERT_EQ(m_root->childCount(), 1u);
    // The cast holds because the outer system took the spawner with it, leaving the new system as
    // the only child.
    ParticleSystem* spawned = static_cast<ParticleSystem*>(m_root->childAt(0));
    EXPECT_EQ(spawned->particleCount(), 0u);
    // The elapsed time is checked as well as the count, since a system could have aged without
    // bearing a particle.
    EXPECT_EQ(spawned->elapsedSeconds(), 0.0);
    step();
    EXPECT_EQ(spawned->particleCount(), 1u);
}

TEST_F(ParticleSystemTest, LifeVarianceStaysWithinItsBoundsAndRepeatsForASeed)
{
    // One burst of 100 particles in the first step, each living 1 +- 0.5 s.
    const Entries burst = {{"duration", DataValue::real(0.25)},
                           {"particleLifespan", DataValue::real(1.0)},
                           {"particleLifespanVariance", DataValue::real(0.5)},
                           {"emissionRate", DataValue::integer(400)},
                           {"maxParticles", DataValue::integer(100)}};
    ParticleSystem* a = addToScene(burst, false);
    ParticleSystem* b = addToScene(burst, false);
    ParticleSystem* c = addToScene(burst, false);
    // Seeds are set before the first step, because all the lives are drawn when the burst is born
    // there.
    a->setRandomSeed(7);
    b->setRandomSeed(7);
    c->setRandomSeed(8);

    std::vector<std::size_t> countsA;
    std::vector<std::size_t> countsB;
    std::vector<std::size_t> countsC;
    for (int frame = 1; frame <= 7; ++frame) {
        step();
        countsA.push_back(a->particleCount());
        countsB.push_back(b->particleCount());
        countsC.push_back(c->particleCount());
    }
    // Aged 0.25 s after step 2: no life is shorter than 0.5 s. Aged 1.5 s after
    // step 7: every life is shorter. In between, some have died.
    EXPECT_EQ(countsA[0], 100u);
    EXPECT_EQ(countsA[1], 100u);
    // Step 4 finds the particles aged 0.75 s, between the shortest life of 0.5 s and the longest
    // of 1.5 s.
    EXPECT_GT(countsA[3], 0u);
    EXPECT_LT(countsA[3], 100u);
    EXPECT_EQ(countsA[6], 0u);
    // Both systems were stepped in turn by the same manager, so equal counts also show that each
    // draws from its own sequence.
    EXPECT_EQ(countsA, countsB);
    EXPECT_NE(countsA, countsC);
}

TEST_F(ParticleSystemTest, ResetStartsTheEmissionOver)
{
    ParticleSystem* system = addToScene(oneSecondBurst(), false);
    // Eight steps are enough for the last particle to die; the ninth shows that a system that does
    // not remove itself stays finished and in place.
    step(9);
    ASSERT_TRUE(system->isFinished());
    system->resetSystem();
    EXPECT_TRUE(system->isActive());
    step(4);
    EXPECT_EQ(system->particleCount(), 4u);
    // Inactive again after four steps, so the reset set the elapsed time back to 0 and the full
    // duration ran once more.
    EXPECT_FALSE(system->isActive());
}
