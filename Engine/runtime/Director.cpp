/*
 * Maps window pixels to design points, and runs the game's frame in two parts: a step that
 * advances time and scene changes, and a draw that renders what is on screen. A scene change waits
 * in a single pending slot and is taken up near the end of a step; the fade's first half covers
 * the leaving scene, its second half uncovers the incoming one. Input stays blocked from the
 * request until no fade is running or queued. Drawing collects commands from the scene, the fade's
 * cover and the message box, then rasterizes them into the same viewport that touches are mapped
 * through.
 */
#include "Engine/runtime/Director.h"

#include <algorithm>
#include <cmath>

#include "Engine/actions/ActionManager.h"
#include "Engine/graphics/DrawContext.h"
#include "Engine/graphics/ScreenRasterizer.h"
#include "Engine/graphics/Sprite.h"
#include "Engine/graphics/Surface.h"
#include "Engine/graphics/Texture.h"
#include "Engine/platform/MessageBox.h"
#include "Engine/input/KeyDispatcher.h"
#include "Engine/input/TouchDispatcher.h"
#include "Engine/runtime/Scheduler.h"
#include "Engine/scene/Layer.h"

namespace engine {

namespace {
// Summed frame times drift from exact multiples; a fade's marks count as
// reached within this margin, so 15 frames of 1/60 s make 0.25 s.
constexpr double kFadeMarginSeconds = 1e-5;
// Room made up front so that recording a dropped touch seldom allocates; it is not a limit.
constexpr std::size_t kTouchesReserved = 16;
}  // namespace

// ---------------------------------------------------------------- GLView

GLView* GLView::shared()
{
    static GLView* view = new GLView();
    return view;
}

GLView::GLView()
{
    m_droppedTouches.reserve(kTouchesReserved);
}

void GLView::setFrameSize(const Size& pixels)
{
    m_frameSize = pixels;
}

void GLView::setDesignResolution(const Size& points, Fit /*fit*/)
{
    // Written as a negated test so that NaN is refused as well; the previous resolution then stays
    // in force.
    if (!(points.width > 0.0f && points.height > 0.0f)) {
        return;
    }
    m_designSize = points;
    m_hasDesign = true;
}

// Pixels per design point, the smaller ratio so the whole design area fits: a 960 by 720 frame
// with a 480 by 320 design gives min(2, 2.25) = 2. It is 0 for a frame without area, which callers
// must check before dividing.
float GLView::scale() const
{
    if (!(m_frameSize.width > 0.0f && m_frameSize.height > 0.0f)) {
        return 0.0f;
    }
    if (!m_hasDesign) {
        return 1.0f;
    }
    return std::min(m_frameSize.width / m_designSize.width, m_frameSize.height / m_designSize.height);
}

Rect GLView::viewportPixels() const
{
    if (!m_hasDesign) {
        return {Point(), m_frameSize};
    }
    const float s = scale();
    const Size area(m_designSize.width * s, m_designSize.height * s);
    return {Point((m_frameSize.width - area.width) / 2.0f, (m_frameSize.height - area.height) / 2.0f), area};
}

// Surface y grows downwards and design y upwards, hence the subtraction from maxY. With a 960 by
// 720 frame and a 480 by 320 design, the viewport spans y 40 to 680, so pixel (0, 40) becomes (0,
// 320) and pixel (0, 680) becomes (0, 0).
Point GLView::surfaceToDesign(const Point& pixels) const
{
    const float s = scale();
    if (s <= 0.0f) {
        return {};
    }
    const Rect area = viewportPixels();
    return {(pixels.x - area.minX()) / s, (area.maxY() - pixels.y) / s};
}

Point GLView::designToSurface(const Point& points) const
{
    const float s = scale();
    const Rect area = viewportPixels();
    return {area.minX() + points.x * s, area.maxY() - points.y * s};
}

bool GLView::isInsideDesignArea(const Point& pixels) const
{
    return scale() > 0.0f && viewportPixels().containsPoint(pixels);
}

bool GLView::forgetDropped(const int id)
{
    const auto it = std::find(m_droppedTouches.begin(), m_droppedTouches.end(), id);
    if (it == m_droppedTouches.end()) {
        return false;
    }
    m_droppedTouches.erase(it);
    return true;
}

void GLView::handleTouchBegan(const int id, const Point& pixels)
{
    // A stale drop of the same id (its end never came) is over now.
    forgetDropped(id);
    // A touch that starts in the strips is dropped for its whole life: its id is remembered, so
    // the dispatcher gets no move or end for a touch whose beginning it was not told of.
    if (!isInsideDesignArea(pixels)) {
        m_droppedTouches.push_back(id);
        return;
    }
    TouchDispatcher::shared().touchBegan(id, surfaceToDesign(pixels));
}

void GLView::handleTouchMoved(const int id, const Point& pixels)
{
    if (std::find(m_droppedTouches.begin(), m_droppedTouches.end(), id) != m_droppedTouches.end()) {
        return;
    }
    TouchDispatcher::shared().touchMoved(id, surfaceToDesign(pixels));
}

void GLView::handleTouchEnded(const int id, const Point& pixels)
{
    if (forgetDropped(id)) {
        return;
    }
    TouchDispatcher::shared().touchEnded(id, surfaceToDesign(pixels));
}

void GLView::handleTouchCancelled(const int id, const Point& pixels)
{
    if (forgetDropped(id)) {
        return;
    }
    TouchDispatcher::shared().touchCancelled(id, surfaceToDesign(pixels));
}

// ---------------------------------------------------------------- Director

Director& Director::shared()
{
    static Director* director = new Director();
    return *director;
}

void Director::setGLView(GLView* view)
{
    if (view == m_view) {
        return;
    }
    if (view != nullptr) {
        view->retain();
    }
    if (m_view != nullptr) {
        m_view->release();
    }
    m_view = view;
}

Size Director::windowSize() const
{
    if (m_view == nullptr) {
        return {};
    }
    return m_view->hasDesignResolution() ? m_view->designSize() : m_view->frameSize();
}

void Director::setGLDefaultValues()
{
    ++m_glDefaultsCount;
}

void Director::runWithScene(Scene* scene)
{
    if (scene == nullptr) {
        return;
    }
    // Only the very first scene enters at once. Later ones queue as a fade of length 0, which
    // takes effect in the next step.
    if (m_scene != nullptr || m_pending != nullptr) {
        replaceSceneWithFade(scene, 0.0f, Color3{0, 0, 0});
        return;
    }
    scene->retain();
    m_scene = scene;
    scene->onEnter();
}

// The pending slot owns one reference, which passes to m_scene when the fade starts, to m_leaving
// when that scene is replaced, and is released in endFade(). The newest request wins: a second one
// made before the first starts takes its place. A NaN or infinite duration counts as 0.
void Director::replaceSceneWithFade(Scene* scene, const float durationSeconds, const Color3& color)
{
    if (scene == nullptr) {
        return;
    }
    const Scene* const heading = m_pending != nullptr ? m_pending : m_scene;
    if (scene == heading) {
        return;
    }
    scene->retain();
    if (m_pending != nullptr) {
        // Superseded before it entered. Dropped at the frame's end rather
        // than now: the caller may be in the middle of a callback that
        // still reaches it.
        m_pending->autorelease();
    }
    m_pending = scene;
    m_pendingSeconds = std::isfinite(durationSeconds) ? std::max(durationSeconds, 0.0f) : 0.0f;
    m_pendingColor = color;
    blockInput();
}

void Director::blockInput()
{
    TouchDispatcher& touches = TouchDispatcher::shared();
    // Touches in progress are cancelled while dispatch is still on, before both dispatchers are
    // switched off.
    touches.cancelAllTouches();
    touches.setDispatchEnabled(false);
    KeyDispatcher::shared().setDispatchEnabled(false);
    m_inputBlocked = true;
}

// m_scene is already the incoming scene from the fade's start, so until the swap the scene on
// screen is m_leaving.
Scene* Director::runningScene() const
{
    return (m_fading && !m_swapped) ? m_leaving : m_scene;
}

bool Director::isFading() const
{
    return m_fading || m_pending != nullptr;
}

Scene* Director::incomingScene() const
{
    return m_fading ? m_scene : nullptr;
}

// Rises to 255 at the halfway mark and falls back after the swap. For a 0.5 s fade, 0.1 s gives
// 0.1 / 0.25 = 0.4, so 102; 0.4 s gives (0.5 - 0.4) / 0.25, again 102. The clamp absorbs a step
// that overshoots.
std::uint8_t Director::fadeOpacity() const
{
    if (!m_fading || m_fadeSeconds <= 0.0) {
        return 0;
    }
    const double half = m_fadeSeconds / 2.0;
    const double f = m_swapped ? (m_fadeSeconds - m_fadeElapsed) / half : m_fadeElapsed / half;
    return static_cast<std::uint8_t>(std::lround(std::clamp(f, 0.0, 1.0) * 255.0));
}

void Director::end()
{
    m_ended = true;
}

// Scenes switch after the scheduler, actions and hooks, so a change requested by any of them is
// taken up in the same step. The pool drains last, which keeps a superseded scene alive until
// then.
void Director::stepFrame(const float dt)
{
    ++m_frames;
    Scheduler::shared().tick(dt);
    ActionManager::shared().update(dt);
    runHooks(m_timelineHooks, dt);
    runHooks(m_particleHooks, dt);
    switchScenes(dt);
    AutoreleasePool::shared().drain();
}

void Director::runHooks(std::deque<std::function<void(float)>>& hooks, const float dt)
{
    // The count is fixed first, so a hook added by a running hook waits for the next frame.
    // Appending to a deque leaves references to its elements valid, so the running hook is not
    // moved.
    const std::size_t count = hooks.size();
    for (std::size_t i = 0; i < count; ++i) {
        hooks[i](dt);
    }
}

void Director::addFrameHook(const FramePhase phase, std::function<void(float)> hook)
{
    // Calling an empty std::function throws, so one is never stored.
    if (!hook) {
        return;
    }
    (phase == FramePhase::Timelines ? m_timelineHooks : m_particleHooks).push_back(std::move(hook));
}

void Director::switchScenes(const float dt)
{
    if (m_fading) {
        advanceFade(dt);
    }
    // The step at which a fade ends may start the one queued behind it.
    if (!m_fading && m_pending != nullptr) {
        startFade();
    }
    // A request made during a fade keeps m_pending set, so input stays blocked across back-to-back
    // fades.
    if (m_inputBlocked && !m_fading && m_pending == nullptr) {
        m_inputBlocked = false;
        TouchDispatcher::shared().setDispatchEnabled(true);
        KeyDispatcher::shared().setDispatchEnabled(true);
    }
}

void Director::startFade()
{
    Scene* const incoming = m_pending;
    m_pending = nullptr;
    // Happens when A runs, B is requested and then A again before the next step. The request's
    // extra reference is given back, since m_scene holds its own.
    if (incoming == m_scene) {
        // Asked back to the scene that is running by now: nothing to fade.
        incoming->release();
        return;
    }
    if (m_scene == nullptr) {
        // Nothing to fade from.
        m_scene = incoming;
        incoming->onEnter();
        return;
    }
    m_leaving = m_scene;
    m_scene = incoming;
    m_fading = true;
    m_swapped = false;
    m_fadeElapsed = 0.0;
    m_fadeSeconds = m_pendingSeconds;
    m_fadeColor = m_pendingColor;
    // The fade's state is complete before this call, so a scene that requests another change from
    // onEnter() queues it behind this fade. The leaving scene has not had onExit() yet.
    incoming->onEnter();
    // A fade of length 0 swaps and ends at once.
    advanceFade(0.0);
}

// One long step can pass both marks, swapping and ending the fade in the same call.
void Director::advanceFade(const double dt)
{
    m_fadeElapsed += dt;
    if (!m_swapped && m_fadeElapsed + kFadeMarginSeconds >= m_fadeSeconds / 2.0) {
        m_swapped = true;
    }
    if (m_fadeElapsed + kFadeMarginSeconds >= m_fadeSeconds) {
        endFade();
    }
}

// The fade's members are cleared before the callbacks, so onExit() and cleanup() already see the
// new scene as the running one. The release comes last because it may destroy the scene.
void Director::endFade()
{
    Scene* const leaving = m_leaving;
    m_leaving = nullptr;
    m_fading = false;
    m_swapped = false;
    leaving->onExit();
    leaving->cleanup();
    leaving->release();
}

namespace {

// What drawing frames keeps between frames, made on the first draw so a
// session that never draws pays nothing: one context whose containers stay
// warm, the fade's cover and the message box's nodes.
struct FrameDrawing
{
    DrawContext context;
    Sprite* fadeCover = nullptr;  // retained
    Node* boxView = nullptr;      // retained; null while no box shows
    unsigned long long boxChanges = 0;

    FrameDrawing()
    {
        Texture* const texel = Texture::createBlank(1, 1);
        std::fill(texel->writablePixels().begin(), texel->writablePixels().end(), std::uint8_t{255});
        fadeCover = Sprite::createWithTexture(texel);
        fadeCover->retain();
    }
};

FrameDrawing& frameDrawing()
{
    static FrameDrawing* drawing = new FrameDrawing();
    return *drawing;
}

// The box on screen, rebuilt only when it changed.
Node* messageBoxView(FrameDrawing& drawing, const Size& designSize)
{
    const unsigned long long changes = MessageBox::screenChanges();
    // Both counters start at 0, so nothing is built before the first box. A dismissal changes the
    // count too, which brings back the box underneath.
    if (changes != drawing.boxChanges) {
        drawing.boxChanges = changes;
        if (drawing.boxView != nullptr) {
            drawing.boxView->release();
            drawing.boxView = nullptr;
        }
        if (MessageBox::isShowing()) {
            drawing.boxView = MessageBox::buildView(MessageBox::onScreen(), designSize);
            // The view arrives autoreleased; without this reference the drain at the end of a step
            // could destroy it between draws.
            drawing.boxView->retain();
        }
    }
    return drawing.boxView;
}

}  // namespace

// Returns false without a view, leaving `out` untouched, and false without a scene, after clearing
// it.
bool Director::drawFrame(Surface& out)
{
    if (m_view == nullptr) {
        return false;
    }
    m_drawnPixels = 0;
    const Size frame = m_view->frameSize();
    out.resize(static_cast<int>(std::lround(frame.width)), static_cast<int>(std::lround(frame.height)));
    clearScreen(out);
    Scene* const scene = runningScene();
    if (scene == nullptr) {
        return false;
    }
    const float scale = m_view->scale();
    if (!(scale > 0.0f)) {
        return true;  // a frame without area shows nothing
    }

    FrameDrawing& drawing = frameDrawing();
    DrawContext& context = drawing.context;
    context.reset(scale);
    scene->visit(context);

    // The fade's cover lies over the scene on screen (the director draws
    // it, as a transition would).
    const Size design = windowSize();
    if (const std::uint8_t cover = fadeOpacity(); cover > 0) {
        Sprite& fade = *drawing.fadeCover;
        fade.setScaleX(design.width);
        fade.setScaleY(design.height);
        fade.setPosition(design.width / 2.0f, design.height / 2.0f);
        fade.setColor(m_fadeColor);
        fade.setOpacity(cover);
        fade.visit(context);
    }
    if (Node* const box = messageBoxView(drawing, design)) {
        box->visit(context);
    }

    // The viewport as the input side maps it: window pixels start at the
    // design area's lower-left corner; nothing lands in the strips.
    const Rect viewport = m_view->viewportPixels();
    ScreenPlacement placement;
    placement.left = viewport.minX();
    placement.bottom = viewport.maxY();
    // ceil(edge - 0.5) is the first pixel whose centre lies at or beyond the edge. An edge at 40.6
    // gives 41, because the centre of pixel 40 is at 40.5; an edge at 40 gives 40.
    placement.clipX0 = static_cast<int>(std::ceil(viewport.minX() - 0.5f));
    placement.clipX1 = static_cast<int>(std::ceil(viewport.maxX() - 0.5f));
    placement.clipY0 = static_cast<int>(std::ceil(viewport.minY() - 0.5f));
    placement.clipY1 = static_cast<int>(std::ceil(viewport.maxY() - 0.5f));
    for (const DrawCommand& command : context.commands()) {
        m_drawnPixels += rasterizeToScreen(command, out, placement);
    }
    // Let go of the textures until the next frame.
    context.clearCommands();
    return true;
}

}  // namespace engine
