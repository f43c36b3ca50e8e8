/*
 * Checks how the director moves from one scene to the next through a fade: when each scene enters,
 * exits and is destroyed, which input gets through meanwhile, and in what order the parts of a
 * frame run. Scenes, layers, hooks and actions write to one log, and the tests compare it line by
 * line, so the order of events is what they prove. A test creates a scene, passes it to the
 * director, gives up its own reference and then steps frames of 1/60 s, watching a weak handle to
 * see the scene go. Director, scheduler and dispatchers are shared by the whole process, so
 * callbacks scheduled by a test are removed before it ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/actions/Action.h"
#include "Engine/base/RefCounted.h"
#include "Engine/input/KeyDispatcher.h"
#include "Engine/input/TouchDispatcher.h"
#include "Engine/runtime/Director.h"
#include "Engine/runtime/Scheduler.h"
#include "Engine/scene/Layer.h"

using namespace engine;

namespace {

// A fade of 0.5 s takes 31 frames at this step: one that takes up the request with the fade at 0,
// then 30 that advance it.
constexpr float kDt = 1.0f / 60.0f;
constexpr Color3 kBlack{0, 0, 0};

// Global so that destructors and callbacks that capture nothing can write to it as well.
std::vector<std::string> g_log;

void note(const std::string& what)
{
    g_log.push_back(what);
}

// Logs its input and, optionally, builds a layer on entering (as
// scenes build their layers in their enter hook).
class InputLayer : public Layer
{
public:
    explicit InputLayer(std::string name) : m_name(std::move(name)) {}
    bool touchBegan(Touch&) override
    {
        note(m_name + " began");
        // Accepting the touch is what brings its later events to this layer. It does not keep the
        // touch from the next layer: with two layers both log "began".
        return true;
    }
    void touchMoved(Touch&) override { note(m_name + " moved"); }
    void touchEnded(Touch&) override
    {
        note(m_name + " ended");
        // Called after the event is logged, so whatever the hook sets off appears behind it. An
        // empty std::function would throw when called, hence the check.
        if (onEnded) {
            onEnded();
        }
    }
    void touchCancelled(Touch&) override { note(m_name + " cancelled"); }
    void backKeyPressed() override
    {
        note(m_name + " back");
        if (onBack) {
            onBack();
        }
    }
    void menuKeyPressed() override { note(m_name + " menu"); }

    // Hooks that let a test ask for a scene change from inside the dispatch of an event.
    std::function<void()> onEnded;
    std::function<void()> onBack;

private:
    std::string m_name;
};

class LogScene : public Scene
{
public:
    explicit LogScene(std::string name, const bool buildsLayer = false)
        : m_name(std::move(name)), m_buildsLayer(buildsLayer)
    {
    }
    ~LogScene() override { note("destroy " + m_name); }
    void onEnter() override
    {
        // The base goes first, so the scene has entered by the time its layer is added.
        Scene::onEnter();
        note("enter " + m_name);
        // Entering a second time must not build a second layer.
        if (m_buildsLayer && layer == nullptr) {
            layer = new InputLayer(m_name + ".layer");
            layer->setTouchEnabled(true);
            layer->setKeypadEnabled(true);
            addChild(layer);
            // The scene holds the layer now; giving up the reference from new leaves the scene as
            // its single owner.
            layer->release();
        }
    }
    void onExit() override
    {
        // Logged before the base exits, so this line comes ahead of anything the children do on
        // their way out.
        note("exit " + m_name);
        Scene::onExit();
    }

    InputLayer* layer = nullptr;  // borrowed: our child

private:
    std::string m_name;
    bool m_buildsLayer;
};

// A scene that only the director holds; the handle shows when it is gone.
struct HeldScene
{
    // Usable only while the handle is still true.
    LogScene* scene;
    WeakHandle<LogScene> handle;
};

// The scene comes back with a count of 1 that belongs to the test, which must pass it on with
// handOver().
HeldScene makeScene(const std::string& name, const bool buildsLayer = false)
{
    LogScene* scene = new LogScene(name, buildsLayer);
    return {scene, WeakHandle<LogScene>(scene)};
}

// Call this after the scene was given to the director. Earlier, the count would fall from 1 to 0
// and destroy it.
void handOver(LogScene* scene)
{
    scene->release();  // the director holds its own reference now
}

class DirectorScene : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GLView* view = GLView::shared();
        view->setFrameSize({720, 1280});
        view->setDesignResolution({320, 480}, GLView::Fit::ShowAll);
        Director::shared().setGLView(view);
        // Done last, so nothing logged before the test body starts is counted.
        g_log.clear();
    }
    Director& director = Director::shared();
};

void stepFrames(const int count)
{
    for (int i = 0; i < count; ++i) {
        Director::shared().stepFrame(kDt);
    }
}

}  // namespace

// The first scene needs no fade and no frame: it has entered when the call returns.
TEST_F(DirectorScene, FirstSceneEntersDuringTheRunCallAndIsHeldByTheDirector)
{
    auto [scene, handle] = makeScene("A");
    director.runWithScene(scene);
    EXPECT_TRUE(scene->isRunning());
    EXPECT_EQ(director.runningScene(), scene);
    // One reference from new and one taken by the director.
    EXPECT_EQ(scene->referenceCount(), 2);
    handOver(scene);
    EXPECT_FALSE(director.isFading());
    stepFrames(3);
    EXPECT_TRUE(handle);
    EXPECT_EQ(g_log, (std::vector<std::string>{"enter A"}));
}

TEST_F(DirectorScene, FadeEntersAtNextSwitchStepSwapsAtHalfTimeAndReleasesAtTheEnd)
{
    auto a = makeScene("A");
    auto b = makeScene("B");
    director.runWithScene(a.scene);
    handOver(a.scene);
    g_log.clear();

    director.replaceSceneWithFade(b.scene, 0.5f, kBlack);
    // The director takes its reference with the request, a frame before the scene enters, so the
    // test can let go at once.
    EXPECT_EQ(b.scene->referenceCount(), 2);
    handOver(b.scene);
    EXPECT_FALSE(b.scene->isRunning());
    EXPECT_EQ(director.runningScene(), a.scene);
    // The fade counts as begun from the request, though no frame has advanced it.
    EXPECT_TRUE(director.isFading());

    // Frame 1 takes the fade: B enters, A still on screen, the cover at 0.
    stepFrames(1);
    EXPECT_EQ(g_log, (std::vector<std::string>{"enter B"}));
    EXPECT_TRUE(b.scene->isRunning());
    EXPECT_EQ(director.runningScene(), a.scene);
    EXPECT_EQ(director.incomingScene(), b.scene);
    // The frame that takes up the request adds no time to the fade, so after n frames the fade
    // stands at (n - 1)/60 s.
    EXPECT_EQ(director.fadeOpacity(), 0);

    // 14 more frames make 14/60 s: not yet half time.
    stepFrames(14);
    EXPECT_EQ(director.runningScene(), a.scene);
    EXPECT_LT(director.fadeOpacity(), 255);
    // Frame 16: 15/60 s = 0.25 s, the swap.
    stepFrames(1);
    // The scenes change places while the cover is fully opaque, so the cut cannot be seen.
    EXPECT_EQ(director.runningScene(), b.scene);
    EXPECT_EQ(director.fadeOpacity(), 255);

    // Frame 30: 29/60 s, A still there and running.
    stepFrames(14);
    EXPECT_TRUE(a.handle);
    // The old scene is off the screen during the second half but has not exited: both scenes run
    // until the fade ends.
    EXPECT_TRUE(a.scene->isRunning());
    EXPECT_TRUE(director.isFading());
    // Frame 31: 30/60 s = 0.5 s, A exits and goes.
    stepFrames(1);
    EXPECT_FALSE(a.handle);
    EXPECT_FALSE(director.isFading());
    EXPECT_EQ(director.incomingScene(), nullptr);
    EXPECT_EQ(director.runningScene(), b.scene);
    EXPECT_EQ(g_log, (std::vector<std::string>{"enter B", "exit A", "destroy A"}));
    // Only one reference is left, so the one held for the incoming scene did not outlive the fade.
    EXPECT_EQ(b.scene->referenceCount(), 1);
}

TEST_F(DirectorScene, ReplaceFromASchedulerCallbackIsTakenInThatFramesSwitchStep)
{
    auto a = makeScene("A");
    auto b = makeScene("B", true);
    director.runWithScene(a.scene);
    handOver(a.scene);
    int tickFrame = 0;
    int dummyTarget = 0;
    // The address of the dummy serves as the key under which the callback is registered and later
    // removed.
    Scheduler::shared().schedule(&dummyTarget, "reply", [&](float) {
        if (++tickFrame == 2) {
            director.replaceSceneWithFade(b.scene, 0.5f, kBlack);
            handOver(b.scene);
            // Even inside the frame the request does not enter the scene at once; the switch step
            // does, after the callbacks.
            EXPECT_FALSE(b.scene->isRunning());
        }
    });
    stepFrames(2);
    EXPECT_TRUE(b.scene->isRunning());
    // The callback captures locals of this test by reference and must not be called once they are
    // gone.
    Scheduler::shared().unscheduleAll(&dummyTarget);
}

// The request comes before the frame here, but the frame's callbacks still run ahead of its switch
// step. A reply arriving then meets a scene that has not built its layer, so code handling replies
// cannot count on it.
TEST_F(DirectorScene, ReplyInTheFrameOfTheSwitchReachesTheNewSceneBeforeItEntered)
{
    auto a = makeScene("A");
    auto b = makeScene("B", true);
    director.runWithScene(a.scene);
    handOver(a.scene);
    stepFrames(1);
    // Asked for between frames, as from a touch handler.
    director.replaceSceneWithFade(b.scene, 0.5f, kBlack);
    handOver(b.scene);
    bool seen = false;
    int dummyTarget = 0;
    Scheduler::shared().schedule(&dummyTarget, "reply", [&](float) {
        // Checks the first tick only; after the switch step the scene is running and has its
        // child.
        if (!seen) {
            seen = true;
            EXPECT_FALSE(b.scene->isRunning());
            EXPECT_EQ(b.scene->childCount(), 0u);
        }
    });
    stepFrames(1);
    EXPECT_TRUE(seen);
    EXPECT_TRUE(b.scene->isRunning());
    EXPECT_EQ(b.scene->childCount(), 1u);
    Scheduler::shared().unscheduleAll(&dummyTarget);
}

TEST_F(DirectorScene, NoInputReachesAnySceneDuringTheFadeAndATouchInProgressIsCancelled)
{
    auto a = makeScene("A", true);
    auto b = makeScene("B", true);
    director.runWithScene(a.scene);
    handOver(a.scene);
    TouchDispatcher& touches = TouchDispatcher::shared();
    KeyDispatcher& keys = KeyDispatcher::shared();
    // Begun and not ended, so it is in progress when the fade is asked for.
    touches.touchBegan(1, {10, 10});
    g_log.clear();

    director.replaceSceneWithFade(b.scene, 0.5f, kBlack);
    handOver(b.scene);
    // The cancel comes inside the request itself, before any frame is stepped.
    EXPECT_EQ(g_log, (std::vector<std::string>{"A.layer cancelled"}));
    // The cancelled touch's moves and end are forgotten, new input dropped.
    touches.touchMoved(1, {20, 20});
    touches.touchEnded(1, {20, 20});
    keys.backKey();
    // All 30 frames lie within the fade. Each uses a new touch id, so the events are dropped for
    // being new input and not for belonging to the cancelled touch.
    for (int frame = 1; frame <= 30; ++frame) {
        stepFrames(1);
        touches.touchBegan(100 + frame, {50, 50});
        touches.touchEnded(100 + frame, {50, 50});
        keys.backKey();
        keys.menuKey();
    }
    // B's layer exists and has touch and keys enabled since frame 1, yet it has logged nothing.
    EXPECT_EQ(g_log, (std::vector<std::string>{"A.layer cancelled", "enter B"}));

    // Frame 31 ends the fade; input reaches B from then on.
    stepFrames(1);
    g_log.clear();
    touches.touchBegan(2, {50, 50});
    touches.touchEnded(2, {50, 50});
    keys.backKey();
    EXPECT_EQ(g_log, (std::vector<std::string>{"B.layer began", "B.layer ended", "B.layer back"}));
}

TEST_F(DirectorScene, ReplaceFromATouchHandlerCancelsTheRestOfThatTouchsDispatch)
{
    auto a = makeScene("A");
    auto b = makeScene("B");
    director.runWithScene(a.scene);
    handOver(a.scene);
    InputLayer* first = new InputLayer("first");
    InputLayer* second = new InputLayer("second");
    a.scene->addChild(first);
    a.scene->addChild(second);
    first->setTouchEnabled(true);
    second->setTouchEnabled(true);
    // Runs while the end of the touch is being handed out, after the first layer got it and before
    // the second.
    first->onEnded = [&] { director.replaceSceneWithFade(b.scene, 0.5f, kBlack); };
    g_log.clear();

    TouchDispatcher::shared().touchBegan(1, {10, 10});
    TouchDispatcher::shared().touchEnded(1, {10, 10});
    // The second layer still learns that its touch is over, but as a cancel; the first, which
    // already had its end, gets no cancel on top.
    EXPECT_EQ(g_log,
              (std::vector<std::string>{"first began", "second began", "first ended", "second cancelled"}));
    // Has to wait until here: the hook passes the scene to the director during touchEnded(), and
    // before that the test holds the only reference.
    handOver(b.scene);
    first->release();
    second->release();
}

TEST_F(DirectorScene, ReplaceFromABackHandlerStopsThatKeysDispatch)
{
    auto a = makeScene("A");
    auto b = makeScene("B");
    director.runWithScene(a.scene);
    handOver(a.scene);
    InputLayer* first = new InputLayer("first");
    InputLayer* second = new InputLayer("second");
    a.scene->addChild(first);
    a.scene->addChild(second);
    first->setKeypadEnabled(true);
    second->setKeypadEnabled(true);
    first->onBack = [&] { director.replaceSceneWithFade(b.scene, 0.5f, kBlack); };
    g_log.clear();

    KeyDispatcher::shared().backKey();
    // A key press has no cancel, so the second layer hears nothing at all.
    EXPECT_EQ(g_log, (std::vector<std::string>{"first back"}));
    handOver(b.scene);
    first->release();
    second->release();
}

TEST_F(DirectorScene, TwoReplacesInOneFrameTheLastWinsAndTheFirstNeverEnters)
{
    auto a = makeScene("A");
    auto b = makeScene("B");
    auto c = makeScene("C");
    director.runWithScene(a.scene);
    handOver(a.scene);
    g_log.clear();

    director.replaceSceneWithFade(b.scene, 0.5f, kBlack);
    handOver(b.scene);
    // Takes the place of the request still waiting, so B is let go without ever having entered or
    // exited.
    director.replaceSceneWithFade(c.scene, 0.5f, kBlack);
    handOver(c.scene);
    EXPECT_TRUE(b.handle);  // goes with the frame's pool, not inside the call

    stepFrames(1);
    EXPECT_FALSE(b.handle);
    // B goes after C enters because the pool is drained behind the switch step.
    EXPECT_EQ(g_log, (std::vector<std::string>{"enter C", "destroy B"}));
    stepFrames(30);
    EXPECT_EQ(director.runningScene(), c.scene);
    EXPECT_EQ(g_log, (std::vector<std::string>{"enter C", "destroy B", "exit A", "destroy A"}));
}

TEST_F(DirectorScene, ReplaceDuringAFadeWaitsForItsEndAndStartsInThatStep)
{
    auto a = makeScene("A", true);
    auto b = makeScene("B");
    auto c = makeScene("C", true);
    director.runWithScene(a.scene);
    handOver(a.scene);
    g_log.clear();
    director.replaceSceneWithFade(b.scene, 0.5f, kBlack);
    handOver(b.scene);
    stepFrames(10);
    // Kept waiting, since a fade is under way: the incoming scene is still B.
    director.replaceSceneWithFade(c.scene, 0.5f, kBlack);
    handOver(c.scene);
    EXPECT_EQ(director.incomingScene(), b.scene);

    // The first fade runs its full course: A leaves in frame 31, and C
    // enters in that same switch step.
    stepFrames(21);
    EXPECT_FALSE(a.handle);
    // A is destroyed before C enters, so it is released directly in the switch step and not left
    // to the pool.
    EXPECT_EQ(g_log, (std::vector<std::string>{"enter B", "exit A", "destroy A", "enter C"}));
    EXPECT_EQ(director.runningScene(), b.scene);
    EXPECT_EQ(director.incomingScene(), c.scene);

    // Input stays off through the second fade, which ends in frame 61.
    stepFrames(29);
    // Frame 60, still inside the second fade. This press must leave no line, so the log ends with
    // a single "back", from the press after frame 61.
    KeyDispatcher::shared().backKey();
    EXPECT_TRUE(b.handle);
    stepFrames(1);
    EXPECT_FALSE(b.handle);
    EXPECT_FALSE(director.isFading());
    KeyDispatcher::shared().backKey();
    EXPECT_EQ(g_log, (std::vector<std::string>{"enter B", "exit A", "destroy A", "enter C", "exit B",
                                               "destroy B", "C.layer back"}));
}

TEST_F(DirectorScene, ReplaceWithTheSceneAlreadyRunningChangesNothing)
{
    auto a = makeScene("A", true);
    director.runWithScene(a.scene);
    handOver(a.scene);
    // No handOver() follows, as the director must not take a second reference; the count of 1
    // below confirms it.
    director.replaceSceneWithFade(a.scene, 0.5f, kBlack);
    EXPECT_FALSE(director.isFading());
    EXPECT_TRUE(KeyDispatcher::shared().isDispatchEnabled());
    EXPECT_EQ(a.scene->referenceCount(), 1);
}

// Entering, swapping and releasing all happen in the frame that takes up the request, and input is
// on again when it ends.
TEST_F(DirectorScene, ZeroLengthFadeSwapsAndReleasesInOneSwitchStep)
{
    auto a = makeScene("A");
    auto b = makeScene("B");
    director.runWithScene(a.scene);
    handOver(a.scene);
    g_log.clear();
    director.replaceSceneWithFade(b.scene, 0.0f, kBlack);
    handOver(b.scene);
    stepFrames(1);
    EXPECT_EQ(g_log, (std::vector<std::string>{"enter B", "exit A", "destroy A"}));
    EXPECT_EQ(director.runningScene(), b.scene);
    EXPECT_FALSE(director.isFading());
    EXPECT_TRUE(TouchDispatcher::shared().isDispatchEnabled());
}

namespace {

// Marks the action phase in the log.
class LoggingAction : public IntervalAction
{
public:
    void update(float) override { note("action"); }
};

// Marks the pool drain in the log: an autoreleased object is destroyed when the pool lets go of
// it.
class LogOnDestroy : public RefCounted
{
public:
    ~LogOnDestroy() override { note("drain"); }
};

}  // namespace

TEST_F(DirectorScene, FrameRunsTickActionsTimelinesParticlesSwitchThenDrain)
{
    auto a = makeScene("A");
    auto b = makeScene("B");
    director.runWithScene(a.scene);
    handOver(a.scene);
    // Registered against phase order, to show the phase decides.
    director.addFrameHook(FramePhase::Particles, [](float) { note("particles"); });
    // Registered after the particles hook but has to run before it.
    director.addFrameHook(FramePhase::Timelines, [](float) { note("timelines"); });
    int dummyTarget = 0;
    Scheduler::shared().schedule(&dummyTarget, "tick", [](float) {
        note("tick");
        (new LogOnDestroy())->autorelease();
    });
    LoggingAction* action = new LoggingAction();
    // Long enough not to end in the single frame this test steps.
    action->initWithDuration(10.0f);
    a.scene->runAction(action);
    // Running the action keeps it alive from here on.
    action->release();
    director.replaceSceneWithFade(b.scene, 0.5f, kBlack);
    handOver(b.scene);
    g_log.clear();

    stepFrames(1);
    // The drain comes last, so an object autoreleased in the tick can still be used in every later
    // phase of that frame, the switch step included.
    EXPECT_EQ(g_log,
              (std::vector<std::string>{"tick", "action", "timelines", "particles", "enter B", "drain"}));
    EXPECT_EQ(director.frameCount(), 1u);
    Scheduler::shared().unscheduleAll(&dummyTarget);
}

// Ending sets a flag that can be read back; the test steps no frame after it.
TEST_F(DirectorScene, EndIsRecordedAndGLDefaultsAreCounted)
{
    EXPECT_FALSE(director.hasEnded());
    director.setGLDefaultValues();
    director.end();
    EXPECT_TRUE(director.hasEnded());
    EXPECT_EQ(director.glDefaultsCount(), 1);
}
