#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Engine/actions/TransformActions.h"
#include "Engine/base/RefCounted.h"
#include "Engine/data/DataDictionary.h"
#include "Engine/graphics/Image.h"
#include "Engine/particles/ParticleSystem.h"
#include "Engine/platform/FileUtils.h"
#include "Engine/runtime/Director.h"
#include "Engine/scene/Layer.h"
#include "Engine/scene/Node.h"
#include "Framework/CEffectManager.h"
#include "Framework/CSingleton.h"
#include "TempStorageFolders.h"

using engine::Director;
using engine::Node;
using engine::ParticleSystem;
using engine::Point;

namespace {

constexpr float kQuarter = 0.25f;  // exact in binary, so the countdown reaches exactly zero
constexpr float kFrame = 1.0f / 60;

// Description text with the keys our particle systems read.
std::string Description(const double duration, const double life, const double rate)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>duration</key><real>" +
           std::to_string(duration) + "</real><key>particleLifespan</key><real>" + std::to_string(life) +
           "</real><key>emissionRate</key><real>" + std::to_string(rate) + "</real></dict></plist>";
}

// Emits until stopped: four particles a second, each living one second.
const std::string kForever = Description(-1.0, 1.0, 4.0);
// Emits for one second, four particles a second, each living one second: stops in the 4th quarter-second
// step and is finished (and gone, when it removes itself) in the 8th.
const std::string kOneSecondBurst = Description(1.0, 1.0, 4.0);

// A running scene with one plain node to hold the effects, descriptions in a temporary resource folder.
class EffectManagerTest : public TempStorageFolders
{
protected:
    void SetUp() override
    {
        TempStorageFolders::SetUp();
        m_pScene = engine::Scene::create();
        Director::shared().runWithScene(m_pScene);
        m_pBoard = Node::create();
        m_pScene->addChild(m_pBoard);
        m_pManager = CSingleton<CEffectManager>::GetSingleton();
    }

    void PutDescription(const std::string& file, const std::string& text)
    {
        WriteBytes(ResourcePath("Particles/" + file), text);
    }

    void RemoveDescription(const std::string& file)
    {
        std::filesystem::remove(ResourcePath("Particles/" + file));
    }

    static void Step(const float dt, const int frames = 1)
    {
        for (int i = 0; i < frames; ++i) {
            Director::shared().stepFrame(dt);
        }
    }

    engine::Scene* m_pScene = nullptr;  // held by the director
    Node* m_pBoard = nullptr;           // held by the scene
    CEffectManager* m_pManager = nullptr;
};

// A system that stopped with no particle alive has already removed itself, so it is looked at through a
// handle.
bool IsEmitting(const engine::WeakHandle<ParticleSystem>& system)
{
    return system && system->isActive();
}

bool IsChildOf(const Node* child, const Node* parent)
{
    for (const Node* node : parent->children()) {
        if (node == child) {
            return true;
        }
    }
    return false;
}

}  // namespace

TEST_F(EffectManagerTest, IdsOutsideTheTableMakeNothing)
{
    for (const int id : {0, 21, -1}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(m_pManager->GetParticleData(id), nullptr);
        EXPECT_EQ(m_pManager->CreateParticleEffect(m_pBoard, id, 0, 0.0f), nullptr);
        EXPECT_EQ(m_pManager->CreateParticleEffect(m_pBoard, id, Point(10, 10), 0, 1.0f), nullptr);
    }
    EXPECT_EQ(m_pBoard->childCount(), 0u);
}

TEST_F(EffectManagerTest, DescriptionIsReadOnceAndKeptAfterItsFileIsGone)
{
    PutDescription("EF_Boom001.plist", kOneSecondBurst);
    m_pManager->PreLoad(CEffectManager::eEFFECT_ID_BOOM_001);
    RemoveDescription("EF_Boom001.plist");

    const engine::DataDictionary* const description =
        m_pManager->GetParticleData(CEffectManager::eEFFECT_ID_BOOM_001);
    ASSERT_NE(description, nullptr);
    EXPECT_DOUBLE_EQ(description->realFor("duration"), 1.0);
    EXPECT_EQ(m_pManager->GetParticleData(CEffectManager::eEFFECT_ID_BOOM_001), description);
    EXPECT_NE(m_pManager->CreateParticleEffect(m_pBoard, CEffectManager::eEFFECT_ID_BOOM_001, 0, 0.0f),
              nullptr);
}

TEST_F(EffectManagerTest, UnreadableDescriptionIsRememberedAndNeverReadAgain)
{
    EXPECT_EQ(m_pManager->GetParticleData(CEffectManager::eEFFECT_ID_POP), nullptr);
    PutDescription("EF_Pop.plist", kOneSecondBurst);
    EXPECT_EQ(m_pManager->GetParticleData(CEffectManager::eEFFECT_ID_POP), nullptr);
    EXPECT_EQ(m_pManager->CreateParticleEffect(m_pBoard, CEffectManager::eEFFECT_ID_POP, 0, 0.0f), nullptr);
}

TEST_F(EffectManagerTest, DescriptionTheEngineRefusesMakesNoEffectButStaysCached)
{
    PutDescription("EF_Laser.plist",
                   "<plist version=\"1.0\"><dict><key>duration</key><real>1</real></dict></plist>");
    EXPECT_EQ(m_pManager->CreateParticleEffect(m_pBoard, CEffectManager::eEFFECT_ID_LASER, 0, 1.0f), nullptr);
    EXPECT_NE(m_pManager->GetParticleData(CEffectManager::eEFFECT_ID_LASER), nullptr);
    EXPECT_EQ(m_pBoard->childCount(), 0u);
}

TEST_F(EffectManagerTest, NullParentGivesNullButTheDescriptionIsReadAllTheSame)
{
    PutDescription("EF_Meteor.plist", kForever);
    PutDescription("EF_Nuclear.plist", kForever);
    EXPECT_EQ(m_pManager->CreateParticleEffect(nullptr, CEffectManager::eEFFECT_ID_METEOR, 0, 1.0f), nullptr);
    EXPECT_EQ(
        m_pManager->CreateParticleEffect(nullptr, CEffectManager::eEFFECT_ID_NUCLEAR, Point(5, 5), 0, 0.0f),
        nullptr);
    RemoveDescription("EF_Meteor.plist");
    RemoveDescription("EF_Nuclear.plist");
    EXPECT_NE(m_pManager->GetParticleData(CEffectManager::eEFFECT_ID_METEOR), nullptr);
    EXPECT_NE(m_pManager->GetParticleData(CEffectManager::eEFFECT_ID_NUCLEAR), nullptr);
    Step(kQuarter, 8);  // no record was made for the null parent
}

TEST_F(EffectManagerTest, EffectStandsUnderItsParentAtItsZOrderAndPosition)
{
    PutDescription("EF_BlackHole.plist", kForever);
    ParticleSystem* const system = m_pManager->CreateParticleEffect(
        m_pBoard, CEffectManager::eEFFECT_ID_BLACKHOLE, Point(120, 200), 5, 0.0f);
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->parent(), m_pBoard);
    EXPECT_EQ(system->zOrder(), 5);
    EXPECT_FLOAT_EQ(system->position().x, 120.0f);
    EXPECT_FLOAT_EQ(system->position().y, 200.0f);
    EXPECT_TRUE(system->isAutoRemoveOnFinish());
}

TEST_F(EffectManagerTest, StopTimeEndsTheEmissionInTheTickItRunsOut)
{
    struct Case
    {
        float stopSeconds;
        int activeFrames;  // quarter-second frames after which the system still emits
    };
    // 1 s reaches exactly zero in the 4th tick; 0.6 s goes below zero in the 3rd; 0.25 s ends in the
    // first tick, before anything was emitted.
    for (const Case& c : {Case{1.0f, 3}, Case{0.6f, 2}, Case{0.25f, 0}}) {
        SCOPED_TRACE(c.stopSeconds);
        PutDescription("EF_Fever_1.plist", kForever);
        const engine::WeakHandle<ParticleSystem> system(
            m_pManager->CreateParticleEffect(m_pBoard, CEffectManager::eEFFECT_ID_FEVER_1, 0, c.stopSeconds));
        ASSERT_TRUE(system);
        Step(kQuarter, c.activeFrames);
        EXPECT_TRUE(IsEmitting(system));
        Step(kQuarter);
        EXPECT_FALSE(IsEmitting(system));
        // Its last particles finish their one-second lives, then it leaves the board.
        Step(kQuarter, 4);
        EXPECT_FALSE(system);
        EXPECT_EQ(m_pBoard->childCount(), 0u);
    }
}

TEST_F(EffectManagerTest, WithoutStopTimeTheDescriptionDecidesTheEnd)
{
    for (const float stopSeconds : {0.0f, -1.0f}) {
        SCOPED_TRACE(stopSeconds);
        PutDescription("EF_Fever_2.plist", kForever);
        PutDescription("EF_Boom002.plist", kOneSecondBurst);
        ParticleSystem* const forever =
            m_pManager->CreateParticleEffect(m_pBoard, CEffectManager::eEFFECT_ID_FEVER_2, 1000, stopSeconds);
        ParticleSystem* const burst = m_pManager->CreateParticleEffect(
            m_pBoard, CEffectManager::eEFFECT_ID_BOOM_002, 1000, stopSeconds);
        ASSERT_NE(forever, nullptr);
        ASSERT_NE(burst, nullptr);
        const engine::WeakHandle<ParticleSystem> burstHandle(burst);
        Step(kQuarter, 3);
        EXPECT_TRUE(burst->isActive());
        Step(kQuarter);
        EXPECT_FALSE(burst->isActive());
        Step(kQuarter, 3);
        EXPECT_TRUE(burstHandle);
        Step(kQuarter);
        EXPECT_FALSE(burstHandle);
        Step(kQuarter, 40);
        EXPECT_TRUE(forever->isActive());
        EXPECT_EQ(forever->parent(), m_pBoard);
        m_pBoard->removeAllChildren();
    }
}

TEST_F(EffectManagerTest, TwoStopTimesCountDownIndependently)
{
    PutDescription("EF_Laser.plist", kForever);
    const auto make = [&](const float stopSeconds) {
        return engine::WeakHandle<ParticleSystem>(
            m_pManager->CreateParticleEffect(m_pBoard, CEffectManager::eEFFECT_ID_LASER, 5, stopSeconds));
    };
    const engine::WeakHandle<ParticleSystem> first = make(0.5f);
    const engine::WeakHandle<ParticleSystem> second = make(0.75f);
    const engine::WeakHandle<ParticleSystem> third = make(0.5f);
    ASSERT_TRUE(first && second && third);
    Step(kQuarter);
    EXPECT_TRUE(IsEmitting(first));
    // The first and the third are dropped in the same tick; the second, between them, is still counted
    // down in it and stops one tick later.
    Step(kQuarter);
    EXPECT_FALSE(IsEmitting(first));
    EXPECT_TRUE(IsEmitting(second));
    EXPECT_FALSE(IsEmitting(third));
    Step(kQuarter);
    EXPECT_FALSE(IsEmitting(second));
}

TEST_F(EffectManagerTest, EffectThatLeftBeforeItsStopTimeIsDroppedWithoutHarm)
{
    PutDescription("EF_Nuclear.plist", kForever);
    ParticleSystem* const removed =
        m_pManager->CreateParticleEffect(m_pBoard, CEffectManager::eEFFECT_ID_NUCLEAR, Point(1, 1), 5, 1.0f);
    ASSERT_NE(removed, nullptr);
    const engine::WeakHandle<ParticleSystem> handle(removed);
    removed->removeFromParent();
    // The record keeps the system alive until its stop time, then lets it go.
    Step(kQuarter, 3);
    EXPECT_TRUE(handle);
    Step(kQuarter);
    EXPECT_FALSE(handle);
}

TEST_F(EffectManagerTest, SceneSwitchLeavesTimedEffectsToTheirStopTime)
{
    PutDescription("EF_Meteor.plist", kForever);
    ParticleSystem* const system =
        m_pManager->CreateParticleEffect(m_pBoard, CEffectManager::eEFFECT_ID_METEOR, 5, 1.0f);
    ASSERT_NE(system, nullptr);
    const engine::WeakHandle<ParticleSystem> handle(system);
    const engine::WeakHandle<engine::Scene> oldScene(m_pScene);
    Director::shared().replaceSceneWithFade(engine::Scene::create(), 0.0f, engine::Color3{0, 0, 0});
    Step(kQuarter, 2);
    EXPECT_FALSE(oldScene);
    EXPECT_TRUE(IsEmitting(handle));
    Step(kQuarter, 2);
    EXPECT_FALSE(handle);
}

TEST_F(EffectManagerTest, CarrierRunsItsActionAndTheEffectFollowsIt)
{
    PutDescription("EF_Meteor.plist", kForever);
    // A meteor falling from the top of the screen to its target in one second; it stops emitting after
    // 0.4 s and its particles live one second.
    ParticleSystem* const system =
        m_pManager->CreateActionParticleEffect(m_pBoard, CEffectManager::eEFFECT_ID_METEOR, Point(100, 480),
                                               engine::MoveTo::create(1.0f, Point(100, 80)), 5, 0.4f);
    ASSERT_NE(system, nullptr);
    Node* const carrier = system->parent();
    ASSERT_NE(carrier, nullptr);
    EXPECT_EQ(carrier->parent(), m_pBoard);
    EXPECT_EQ(carrier->zOrder(), 5);
    EXPECT_EQ(system->zOrder(), 0);
    EXPECT_FLOAT_EQ(carrier->position().y, 480.0f);
    EXPECT_FLOAT_EQ(system->position().x, 0.0f);
    EXPECT_FLOAT_EQ(system->position().y, 0.0f);

    Step(kFrame, 30);
    const Point halfway = system->convertToWorldSpace(Point(0, 0));
    EXPECT_NEAR(halfway.x, 100.0f, 1e-3);
    EXPECT_NEAR(halfway.y, 280.0f, 1.0f);
    EXPECT_FLOAT_EQ(halfway.y, carrier->convertToWorldSpace(Point(0, 0)).y);
    EXPECT_FALSE(system->isActive());  // its stop time has passed, its particles still live

    const engine::WeakHandle<ParticleSystem> handle(system);
    Step(kFrame, 60);
    EXPECT_FALSE(handle);
    // The carrier reached the target and stays, empty, under the board.
    EXPECT_TRUE(IsChildOf(carrier, m_pBoard));
    EXPECT_EQ(carrier->childCount(), 0u);
    EXPECT_FLOAT_EQ(carrier->position().y, 80.0f);
}

TEST_F(EffectManagerTest, CarrierWithoutAnEffectStaysAndStillMoves)
{
    const ParticleSystem* const system = m_pManager->CreateActionParticleEffect(
        m_pBoard, 21, Point(0, 0), engine::MoveBy::create(0.5f, Point(40, 0)), 3, 1.0f);
    EXPECT_EQ(system, nullptr);
    ASSERT_EQ(m_pBoard->childCount(), 1u);
    Node* const carrier = m_pBoard->childAt(0);
    EXPECT_EQ(carrier->childCount(), 0u);
    Step(kQuarter, 2);
    EXPECT_FLOAT_EQ(carrier->position().x, 40.0f);
}

TEST_F(EffectManagerTest, CarrierWithNullParentIsNotMade)
{
    PutDescription("EF_Meteor.plist", kForever);
    EXPECT_EQ(
        m_pManager->CreateActionParticleEffect(nullptr, CEffectManager::eEFFECT_ID_METEOR, Point(0, 480),
                                               engine::MoveTo::create(1.0f, Point(0, 0)), 5, 1.0f),
        nullptr);
    RemoveDescription("EF_Meteor.plist");
    EXPECT_NE(m_pManager->GetParticleData(CEffectManager::eEFFECT_ID_METEOR), nullptr);
    Step(kQuarter, 5);
}

// The shipped descriptions: every id makes a textured system; the board items and the fever effects emit
// until they are stopped (by their stop time or by the play layer), and the explosions, which are shown
// without a stop time, end by themselves.
TEST(EffectDescriptions, EveryIdMakesATexturedSystemThatEndsAsItsUseNeeds)
{
    engine::FileUtils::shared().setResourceRoot(std::string(QVX_SOURCE_DIR) + "/Resources");
    engine::Scene* const scene = engine::Scene::create();
    Director::shared().runWithScene(scene);
    CEffectManager* const manager = CSingleton<CEffectManager>::GetSingleton();
    for (int id = 1; id <= 20; ++id) {
        SCOPED_TRACE(id);
        ParticleSystem* const system = manager->CreateParticleEffect(scene, id, 0, 0.0f);
        ASSERT_NE(system, nullptr);
        ASSERT_TRUE(system->hasTexture());
        EXPECT_TRUE(engine::Image::loadPng(system->texturePath()).has_value());
        const bool stoppedFromOutside =
            id >= CEffectManager::eEFFECT_ID_FEVER_1 && id <= CEffectManager::eEFFECT_ID_NUCLEAR;
        EXPECT_EQ(system->emitsForever(), stoppedFromOutside);
        EXPECT_GT(system->emissionRate(), 0.0f);
        EXPECT_GT(system->particleLifeSeconds(), 0.0f);
    }
    // The explosions are gone within two seconds; the rest go on.
    for (int frame = 0; frame < 120; ++frame) {
        Director::shared().stepFrame(kFrame);
    }
    EXPECT_EQ(scene->childCount(), 10u);
}
