/*
 * Plays the two sequences of a small scene text through an AnimationManager and checks what the
 * star node ends up with and which names the delegate hears. SetUp reads the text, keeps the root
 * and borrows the star and the manager; a test then starts a sequence by name and advances time in
 * fixed steps of kDt. Most tests step the manager directly through stepAll, while the last goes
 * through the Director's frame. The delegate's list of ended names is the main evidence, so both
 * its content and its length matter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/actions/ActionManager.h"
#include "Engine/runtime/Director.h"
#include "Engine/scene/Node.h"
#include "Engine/scenefile/AnimationManager.h"
#include "Engine/scenefile/NodeLoaderLibrary.h"
#include "Engine/scenefile/SceneFileReader.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60.0f;

struct RecordingDelegate : AnimationDelegate
{
    std::vector<std::string> ended;
    void animationSequenceEnded(const std::string& name) override { ended.push_back(name); }
};

// Slide moves the star to (100, 50) over 0.5 s and shows it from 0.25 s on; Fade takes its opacity
// from 255 to 0 in 0.2 s. The tag of 1 is what SetUp finds the star by.
const char* const kFile = R"({
  "root": { "class": "Node", "children": [ { "class": "Node", "id": "star", "properties": { "tag": 1 } } ] },
  "sequences": [
    { "name": "Slide", "duration": 0.5, "tracks": [
      { "node": "star", "property": "position",
        "keyframes": [ { "time": 0, "value": [0, 0] }, { "time": 0.5, "value": [100, 50] } ] },
      { "node": "star", "property": "visible",
        "keyframes": [ { "time": 0, "value": false }, { "time": 0.25, "value": true } ] } ] },
    { "name": "Fade", "duration": 0.2, "tracks": [
      { "node": "star", "property": "opacity", "keyframes": [ { "time": 0, "value": 255 }, { "time": 0.2, "value": 0 } ] } ] }
  ]
})";

// Frames needed to reach `duration`, summing dt as the manager does.
int framesToReach(const float duration)
{
    float elapsed = 0.0f;
    int frames = 0;
    // Adding floats one by one can land just under the duration, so the count comes from the same
    // summing and not from duration / kDt, which could be one frame short.
    while (elapsed < duration) {
        elapsed += kDt;
        ++frames;
    }
    return frames;
}

class TimelineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        reader = new SceneFileReader(NodeLoaderLibrary::createWithDefaults());
        root = reader->readNodeGraphFromText(kFile, nullptr);
        ASSERT_NE(root, nullptr);
        // Balanced by the release in TearDown; star stays valid only while root holds it.
        root->retain();
        star = root->childByTag(1);
        manager = reader->animationManager();
        manager->setDelegate(&delegate);
    }
    void TearDown() override
    {
        // Goes before the reader's release, because the manager is borrowed from the reader and
        // the delegate is a member of this fixture.
        manager->setDelegate(nullptr);
        root->release();
        reader->release();
        AutoreleasePool::shared().drain();
    }

    SceneFileReader* reader = nullptr;
    Node* root = nullptr;
    Node* star = nullptr;                  // borrowed from root
    AnimationManager* manager = nullptr;   // borrowed from reader
    RecordingDelegate delegate;
};

}  // namespace

TEST_F(TimelineTest, SequenceInterpolatesAndReportsItsEndOnce)
{
    manager->runAnimations("Slide");
    EXPECT_EQ(manager->runningSequenceName(), "Slide");
    const int frames = framesToReach(0.5f);
    // Stops one frame short of the end: past 0.25 s, so the star is visible, but x is still below
    // 100 and no end is reported.
    for (int i = 0; i < frames - 1; ++i) {
        AnimationManager::stepAll(kDt);
    }
    EXPECT_TRUE(delegate.ended.empty());
    EXPECT_TRUE(star->isVisible());
    EXPECT_LT(star->position().x, 100.0f);
    AnimationManager::stepAll(kDt);
    EXPECT_EQ(delegate.ended, (std::vector<std::string>{"Slide"}));
    EXPECT_EQ(star->position(), Point(100, 50));
    EXPECT_EQ(manager->runningSequenceName(), "");
    for (int i = 0; i < 10; ++i) {
        AnimationManager::stepAll(kDt);
    }
    EXPECT_EQ(delegate.ended.size(), 1u);
}

TEST_F(TimelineTest, NewRunReplacesTheRunningOneWithoutAnEndReport)
{
    manager->runAnimations("Slide");
    AnimationManager::stepAll(kDt);
    manager->runAnimations("Fade");
    // Runs past the 0.5 s at which Slide would have ended, so a leftover Slide would show up in
    // the list.
    for (int i = 0; i < framesToReach(0.5f) + 5; ++i) {
        AnimationManager::stepAll(kDt);
    }
    EXPECT_EQ(delegate.ended, (std::vector<std::string>{"Fade"}));
    EXPECT_EQ(star->opacity(), 0);
}

TEST_F(TimelineTest, UnknownNameIsReportedEndedOnTheNextFrame)
{
    manager->runAnimations("Nowhere");
    EXPECT_TRUE(delegate.ended.empty());
    AnimationManager::stepAll(kDt);
    EXPECT_EQ(delegate.ended, (std::vector<std::string>{"Nowhere"}));
}

TEST_F(TimelineTest, StoppingTheNodesActionsDoesNotCancelTheTimeline)
{
    manager->runAnimations("Fade");
    // The timeline is stepped by the manager and is not one of the nodes' actions, so Fade still
    // reaches its end.
    star->stopAllActions();
    root->stopAllActions();
    for (int i = 0; i < framesToReach(0.2f); ++i) {
        AnimationManager::stepAll(kDt);
    }
    EXPECT_EQ(delegate.ended, (std::vector<std::string>{"Fade"}));
}

TEST_F(TimelineTest, DelegateClearedMidSequenceIsNeverCalled)
{
    manager->runAnimations("Fade");
    AnimationManager::stepAll(kDt);
    manager->setDelegate(nullptr);
    for (int i = 0; i < framesToReach(0.2f); ++i) {
        AnimationManager::stepAll(kDt);
    }
    EXPECT_TRUE(delegate.ended.empty());
}

TEST_F(TimelineTest, ADeadNodeIsSkipped)
{
    manager->runAnimations("Slide");
    // Both Slide tracks aim at the star, which is borrowed from root and so must not be used after
    // this.
    root->removeAllChildren();
    for (int i = 0; i < framesToReach(0.5f); ++i) {
        AnimationManager::stepAll(kDt);
    }
    EXPECT_EQ(delegate.ended, (std::vector<std::string>{"Slide"}));
}

TEST_F(TimelineTest, DirectorFrameStepsTimelinesAfterActions)
{
    manager->runAnimations("Fade");
    for (int i = 0; i < framesToReach(0.2f); ++i) {
        Director::shared().stepFrame(kDt);
    }
    EXPECT_EQ(delegate.ended, (std::vector<std::string>{"Fade"}));
}
