#include <gtest/gtest.h>

#include <string>

#include "Engine/base/RefCounted.h"
#include "Engine/net/HttpRequest.h"
#include "Engine/net/ScriptedHttpClient.h"
#include "Engine/runtime/Director.h"
#include "Engine/scene/Layer.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// A scene that builds its layer when it enters, as game scenes do.
class BuildingScene : public Scene
{
public:
    void onEnter() override
    {
        Scene::onEnter();
        if (childCount() == 0) {
            addChild(Layer::create());
        }
    }
};

// What a reply's callback saw of the scene it was meant for.
struct Sighting
{
    bool delivered = false;
    unsigned long long frame = 0;
    std::size_t children = 0;
    bool running = false;
    bool onScreen = false;
};

// The sender of a request: it keeps the scene the game counts as current
// (switched at the replace call, before the director takes it), and its
// callback looks at that scene.
class Sender : public RefCounted
{
public:
    void onReply(HttpResponse& /*response*/)
    {
        seen.delivered = true;
        seen.frame = Director::shared().frameCount();
        seen.children = current->childCount();
        seen.running = current->isRunning();
        seen.onScreen = Director::shared().runningScene() == current;
    }
    Scene* current = nullptr;  // borrowed: the director holds it
    Sighting seen;
};

class FrameDelivery : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GLView* view = GLView::shared();
        view->setFrameSize({320, 480});
        view->setDesignResolution({320, 480}, GLView::Fit::ShowAll);
        Director::shared().setGLView(view);
        Director::shared().runWithScene(Scene::create());
        Director::shared().stepFrame(kDt);
        sender = new Sender();
    }
    void TearDown() override
    {
        client.shutdown();
        sender->release();
        AutoreleasePool::shared().drain();
    }

    // Between frames (as from a touch handler): a request whose reply is due
    // `afterFrames` ticks later, then a switch to a new scene.
    BuildingScene* sendThenSwitch(const int afterFrames)
    {
        client.script("load_friends", {.body = "{}", .afterFrames = afterFrames});
        auto* request = new HttpRequest();
        request->setUrl("https://game.invalid/api/load_friends");
        request->setResponseCallback(sender, &Sender::onReply);
        client.send(request);
        request->release();

        auto* next = new BuildingScene();
        Director::shared().replaceSceneWithFade(next, 0.5f, {0, 0, 0});
        next->release();  // the director holds it
        sender->current = next;
        return next;
    }

    ScriptedHttpClient client;
    Sender* sender = nullptr;  // owned
};

}  // namespace

TEST_F(FrameDelivery, AReplyInTheFrameOfTheSwitchReachesTheNewSceneWhileItHasNoChildren)
{
    BuildingScene* next = sendThenSwitch(1);
    const unsigned long long switchFrame = Director::shared().frameCount() + 1;
    Director::shared().stepFrame(kDt);

    ASSERT_TRUE(sender->seen.delivered);
    EXPECT_EQ(sender->seen.frame, switchFrame);
    EXPECT_EQ(sender->seen.children, 0u) << "the scheduler tick runs before the switch step";
    EXPECT_FALSE(sender->seen.running);
    EXPECT_FALSE(sender->seen.onScreen);
    // The same frame's switch step let it enter and build its layer.
    EXPECT_TRUE(next->isRunning());
    EXPECT_EQ(next->childCount(), 1u);
    EXPECT_EQ(Director::shared().incomingScene(), next);
}

TEST_F(FrameDelivery, AReplyOneFrameLaterFindsTheNewSceneBuiltThoughStillBehindTheFade)
{
    BuildingScene* next = sendThenSwitch(2);
    Director::shared().stepFrame(kDt);
    EXPECT_FALSE(sender->seen.delivered);
    Director::shared().stepFrame(kDt);

    ASSERT_TRUE(sender->seen.delivered);
    EXPECT_EQ(sender->seen.children, 1u);
    EXPECT_TRUE(sender->seen.running);
    EXPECT_FALSE(sender->seen.onScreen) << "the outgoing scene is on screen until half time";
    EXPECT_TRUE(next->isRunning());
}
