#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "Engine/base/Geometry.h"
#include "Engine/base/RefCounted.h"

namespace engine {

class Scene;
struct Surface;

// The phone's drawing surface. Frame size in pixels; the design resolution
// maps it to design points with the show-all fit: one uniform scale,
// min(w / designW, h / designH), the design area centred, the rest left as
// letterbox strips.
//
// The surface's touches come in through the handleTouch... entry points
// (pixels), which transform them and hand them to the touch dispatcher. A
// touch that begins in a letterbox strip is dropped: it never reaches the
// dispatcher, and its moves and end are ignored too. A touch that began in
// the design area and moves into a strip is still delivered, at a location
// outside the design area (negative, or beyond the design size).
class GLView : public RefCounted
{
public:
    enum class Fit
    {
        ShowAll
    };

    // The one view of the process, created on first use.
    static GLView* shared();

    GLView();

    void setFrameSize(const Size& pixels);
    Size frameSize() const { return m_frameSize; }
    // A size without area is ignored.
    void setDesignResolution(const Size& points, Fit fit);
    bool hasDesignResolution() const { return m_hasDesign; }
    Size designSize() const { return m_designSize; }
    // Pixels per design point; 1 without a design resolution, 0 while the
    // frame has no area.
    float scale() const;
    // The design area on the surface, in pixels, origin top left (the whole
    // frame without a design resolution).
    Rect viewportPixels() const;

    // Surface pixels (origin top left, y down, as the phone reports them)
    // to design points (origin lower left of the design area). Without a
    // design resolution only the y axis is flipped.
    Point surfaceToDesign(const Point& pixels) const;
    // The inverse: design points to the surface pixels a touch there
    // would come at (origin top left, y down).
    Point designToSurface(const Point& points) const;
    // Edges included.
    bool isInsideDesignArea(const Point& pixels) const;

    void handleTouchBegan(int id, const Point& pixels);
    void handleTouchMoved(int id, const Point& pixels);
    void handleTouchEnded(int id, const Point& pixels);
    void handleTouchCancelled(int id, const Point& pixels);

private:
    bool forgetDropped(int id);

    Size m_frameSize;
    Size m_designSize;
    bool m_hasDesign = false;
    std::vector<int> m_droppedTouches;  // ids of touches that began in a strip
};

// The order of work inside one frame.
enum class FramePhase
{
    Timelines,
    Particles
};

// Runs scenes and steps frames.
//
// stepFrame(dt) is the whole frame, in this order:
//  1. the scheduler's tick (every per-frame callback, registration order);
//  2. actions, then the Timelines hooks, then the Particles hooks;
//  3. the scene switch: a pending scene enters, a running fade advances
//     (the two scenes swap at half time), at the fade's end the outgoing
//     scene exits and is released;
//  4. the autorelease pool is drained.
// Touches and keys are never delivered inside a frame.
//
// Scenes:
//  - runWithScene() takes a reference and the first scene enters during the
//    call; it is the running scene at once. Called while a scene runs or is
//    on its way, it acts as a replace with a fade of length 0.
//  - replaceSceneWithFade() takes a reference at the call and makes the
//    scene pending. The first switch step at which no fade runs takes it
//    (the step of the frame in progress when the call came from that
//    frame's steps 1-2, else of the next frame): the incoming scene enters
//    at once, the fade's clock starts at 0 and each later switch step adds
//    its dt. When the clock reaches half the duration the scenes swap on
//    screen; when it reaches the duration the outgoing scene exits, is
//    cleaned up and released. With nothing running the pending scene simply
//    becomes the running scene, without a fade.
//  - runningScene() is the scene on screen: during a fade the outgoing scene
//    until half time, then the incoming one (which entered at the start).
//  - A replace during a running fade waits: the running fade completes and
//    the new one starts at the same switch step as that ends.
//  - A replace while another is still pending (two in one frame) supersedes
//    it: the earlier scene never enters and its reference is handed to the
//    autorelease pool, so it goes at the end of the frame.
//  - A replace with the scene already heading the queue (the pending scene,
//    else the incoming one, else the running one) changes nothing. A
//    pending scene that is the running one by the time it is taken is just
//    released (no fade, no second enter).
//  - Input: from a replace call until the last queued fade has ended, touch
//    and key dispatch are off; the call cancels every touch in progress (a
//    dispatch under way reaches no further handler).
class Director
{
public:
    static Director& shared();

    GLView* glView() const { return m_view; }
    void setGLView(GLView* view);
    // The design size once a design resolution is set, else the frame size.
    Size windowSize() const;

    float contentScaleFactor() const { return m_contentScale; }
    void setContentScaleFactor(float factor) { m_contentScale = factor; }
    bool isDisplayingStats() const { return m_displayStats; }
    void setDisplayStats(bool on) { m_displayStats = on; }
    double animationInterval() const { return m_animationInterval; }
    void setAnimationInterval(double seconds) { m_animationInterval = seconds; }
    // Recorded only: there is no GL here.
    void setGLDefaultValues();
    int glDefaultsCount() const { return m_glDefaultsCount; }

    void runWithScene(Scene* scene);
    void replaceSceneWithFade(Scene* scene, float durationSeconds, const Color3& color);
    Scene* runningScene() const;
    // True from a replace call until its fade (and any queued after it) has
    // ended: the span in which input is blocked.
    bool isFading() const;
    // The scene a running fade brings in (it has entered), else null.
    Scene* incomingScene() const;
    // The fade colour's cover over the scene on screen: 0 at the start, 255
    // at half time, 0 again at the end; 0 with no fade.
    std::uint8_t fadeOpacity() const;
    Color3 fadeColor() const { return m_fadeColor; }

    void end();
    bool hasEnded() const { return m_ended; }

    void stepFrame(float dt);
    // Frames begun; during a frame, that frame's number (1 for the first).
    unsigned long long frameCount() const { return m_frames; }

    // A hook added during its own phase first runs in the next frame.
    void addFrameHook(FramePhase phase, std::function<void(float)> hook);

    // Sizes `out` to the GL view's frame size in pixels and draws the running
    // scene (and the message box when shown); false without a view or a
    // running scene. Drawing happens only when asked: stepFrame never draws.
    bool drawFrame(Surface& out);
    // The pixels the last drawFrame's draws covered (a pixel under two
    // draws counts twice): its cost in the benchmarks.
    long long drawnPixels() const { return m_drawnPixels; }

private:
    Director() = default;

    void switchScenes(float dt);
    void startFade();
    void advanceFade(double dt);
    void endFade();
    void blockInput();
    static void runHooks(std::deque<std::function<void(float)>>& hooks, float dt);

    GLView* m_view = nullptr;  // retained
    float m_contentScale = 1.0f;
    bool m_displayStats = false;
    double m_animationInterval = 1.0 / 60.0;
    int m_glDefaultsCount = 0;
    bool m_ended = false;
    unsigned long long m_frames = 0;
    // A deque: hooks added while the hooks run never move the one running.
    std::deque<std::function<void(float)>> m_timelineHooks;
    std::deque<std::function<void(float)>> m_particleHooks;

    Scene* m_scene = nullptr;    // retained: the running scene, or a fade's incoming one
    Scene* m_leaving = nullptr;  // retained during a fade: the outgoing scene
    Scene* m_pending = nullptr;  // retained: the scene of a replace not yet taken
    float m_pendingSeconds = 0.0f;
    Color3 m_pendingColor{0, 0, 0};
    bool m_fading = false;
    bool m_swapped = false;  // a fade past half time
    double m_fadeElapsed = 0.0;
    double m_fadeSeconds = 0.0;
    Color3 m_fadeColor{0, 0, 0};
    bool m_inputBlocked = false;
    long long m_drawnPixels = 0;
};

}  // namespace engine
