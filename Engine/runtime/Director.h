#pragma once

#include <functional>
#include <vector>

#include "Engine/base/Geometry.h"
#include "Engine/base/RefCounted.h"

namespace engine {

class Scene;

// The phone's drawing surface. Frame size in pixels; the design resolution
// maps it to design points with the show-all fit: one uniform scale,
// min(w / designW, h / designH), the design area centred, the rest left as
// letterbox strips.
class GLView : public RefCounted
{
public:
    enum class Fit { ShowAll };

    // The one view of the process, created on first use.
    static GLView* shared();

    void setFrameSize(const Size& pixels);
    Size frameSize() const { return m_frameSize; }
    void setDesignResolution(const Size& points, Fit fit);
    bool hasDesignResolution() const { return m_hasDesign; }
    Size designSize() const { return m_designSize; }
    float scale() const;
    // The design area on the surface, in pixels, origin top left.
    Rect viewportPixels() const;

    // Surface pixels (origin top left, y down, as the phone reports them)
    // to design points (origin lower left).
    Point surfaceToDesign(const Point& pixels) const;
    bool isInsideDesignArea(const Point& pixels) const;

private:
    Size m_frameSize;
    Size m_designSize;
    bool m_hasDesign = false;
};

// The order of work inside one frame.
enum class FramePhase { Timelines, Particles };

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
    bool isFading() const;

    void end();
    bool hasEnded() const { return m_ended; }

    void stepFrame(float dt);
    unsigned long long frameCount() const { return m_frames; }

    void addFrameHook(FramePhase phase, std::function<void(float)> hook);

private:
    Director() = default;

    GLView* m_view = nullptr;  // retained
    float m_contentScale = 1.0f;
    bool m_displayStats = false;
    double m_animationInterval = 1.0 / 60.0;
    int m_glDefaultsCount = 0;
    bool m_ended = false;
    unsigned long long m_frames = 0;
    std::vector<std::function<void(float)>> m_timelineHooks;
    std::vector<std::function<void(float)>> m_particleHooks;
};

}  // namespace engine
