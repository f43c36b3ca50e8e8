#include "host/HostSession.h"

#include <cmath>
#include <cstdio>

#include "Engine/input/KeyDispatcher.h"
#include "Engine/platform/Application.h"
#include "Engine/platform/AudioEngine.h"
#include "Engine/platform/DebugLog.h"
#include "Engine/platform/FileUtils.h"
#include "Engine/platform/GLContext.h"
#include "Engine/platform/MessageBox.h"
#include "Engine/platform/RandomSeedHook.h"
#include "Engine/platform/WallClock.h"
#include "Engine/runtime/Director.h"
#include "Engine/scene/Layer.h"
#include "host/SceneTreePrinter.h"

namespace host {

namespace {

// The phone numbers its fingers from 0; the script has one finger.
constexpr int kTouchId = 0;

}  // namespace

std::int64_t firstFrameAtOrAfter(const double timeSeconds, const double frameSeconds)
{
    if (timeSeconds <= 0.0) {
        return 0;
    }
    return static_cast<std::int64_t>(std::ceil(timeSeconds / frameSeconds - 1e-6 / frameSeconds));
}

HostSession::HostSession(const HostOptions& options, std::vector<ScriptEvent> events,
                         const EntryPoints entryPoints, std::ostream& out)
    : m_options(options),
      m_events(std::move(events)),
      m_entryPoints(entryPoints),
      m_out(out),
      m_stepFrame([](const float dt) { engine::Director::shared().stepFrame(dt); }),
      m_hasEnded([] { return engine::Director::shared().hasEnded(); })
{
}

void HostSession::setUpPlatform()
{
    engine::Application::setDeviceLanguage(m_options.language);
    engine::Application::setDevicePlatform(m_options.platform);
    engine::WallClock::shared().useSimulatedTime(m_options.clockStart, m_options.utcOffsetSeconds);

    engine::FileUtils& files = engine::FileUtils::shared();
    files.setWritablePath(m_options.writableDir);
    if (!files.createWritableDirectory()) {
        engine::DebugLog::print(engine::LogPriority::Warn, "host", "cannot create the writable directory %s",
                                files.writablePath().c_str());
    }
    files.setResourceRoot(m_options.resourceRoot);

    engine::MessageBox::setPresenter([this](const engine::MessageBox::Shown& box) {
        m_out << "[message box] " << box.title << ": " << box.text << '\n';
    });
    // Nothing reads the sound record here; it would only grow.
    engine::AudioEngine::shared().setRecording(false);
    // Always a seed: without --seed the fixed default, so two sessions of one script agree.
    engine::RandomSeedHook::provideSeed(m_options.seed.value_or(kDefaultSeed));
}

int HostSession::run()
{
    setUpPlatform();
    if (m_entryPoints.onLoad != nullptr) {
        m_entryPoints.onLoad(nullptr, nullptr);
    }
    if (m_entryPoints.initRenderer != nullptr) {
        m_entryPoints.initRenderer(nullptr, nullptr, m_options.surfaceWidth, m_options.surfaceHeight);
    }

    const auto totalFrames =
        static_cast<std::int64_t>(std::llround(m_options.durationSeconds / kFrameSeconds));
    std::size_t next = 0;
    const auto deliverDue = [&](const std::int64_t frame) {
        while (next < m_events.size() &&
               firstFrameAtOrAfter(m_events[next].timeSeconds, kFrameSeconds) <= frame) {
            deliver(m_events[next], frame);
            ++next;
        }
    };

    bool ended = false;
    for (std::int64_t frame = 0; frame < totalFrames && !ended; ++frame) {
        deliverDue(frame);
        // An end requested between frames (from an event) stops at once.
        if (m_hasEnded()) {
            ended = true;
            break;
        }
        if (!m_inBackground) {
            m_stepFrame(static_cast<float>(kFrameSeconds));
            ++m_framesStepped;
        }
        engine::WallClock::shared().advance(kFrameSeconds);
        ended = m_hasEnded();
    }
    if (!ended) {
        deliverDue(totalFrames);
    }
    if (next < m_events.size()) {
        std::fprintf(stderr, "quorvix: %zu event(s) after the end of the session were not delivered\n",
                     m_events.size() - next);
    }
    m_out << "session ended after " << m_framesStepped << " frame(s)" << (ended ? " (the game ended)" : "")
          << '\n';
    m_out.flush();
    engine::MessageBox::setPresenter({});
    return 0;
}

void HostSession::deliver(const ScriptEvent& event, const std::int64_t frame)
{
    const bool input = event.action == ScriptAction::Touch || event.action == ScriptAction::Move ||
                       event.action == ScriptAction::Release || event.action == ScriptAction::Back ||
                       event.action == ScriptAction::Menu;
    // An app off the screen gets no input.
    if (input && m_inBackground) {
        std::fprintf(stderr, "quorvix: %s at %g s dropped: the app is in the background\n",
                     scriptActionName(event.action), event.timeSeconds);
        return;
    }
    engine::Application* const app = engine::Application::shared();
    switch (event.action) {
        case ScriptAction::Touch:
        case ScriptAction::Move:
        case ScriptAction::Release:
            deliverTouch(event);
            break;
        case ScriptAction::Back:
            engine::KeyDispatcher::shared().backKey();
            break;
        case ScriptAction::Menu:
            engine::KeyDispatcher::shared().menuKey();
            break;
        case ScriptAction::Background:
            if (m_inBackground) {
                break;
            }
            m_inBackground = true;
            // Leaving the screen ends the finger's touch for the game.
            if (m_touchDown && !m_touchIgnored) {
                engine::GLView::shared()->handleTouchCancelled(kTouchId, m_lastTouchPixels);
                m_touchIgnored = true;
            }
            if (app != nullptr) {
                app->applicationDidEnterBackground();
            }
            break;
        case ScriptAction::Foreground:
            if (!m_inBackground) {
                break;
            }
            m_inBackground = false;
            if (app != nullptr) {
                app->applicationWillEnterForeground();
            }
            break;
        case ScriptAction::Context:
            // Everything drawn into GL objects is gone; then the renderer
            // makes its surface again and calls the initialisation entry.
            engine::GLContext::shared().notifyContextLost();
            if (m_entryPoints.initRenderer != nullptr) {
                m_entryPoints.initRenderer(nullptr, nullptr, m_options.surfaceWidth, m_options.surfaceHeight);
            }
            break;
        case ScriptAction::Print: {
            char header[96];
            std::snprintf(header, sizeof header, "--- scene tree at %.3f s (frame %lld) ---",
                          event.timeSeconds, static_cast<long long>(frame));
            m_out << header << '\n';
            printSceneTree(engine::Director::shared().runningScene(), m_out);
            break;
        }
    }
}

void HostSession::deliverTouch(const ScriptEvent& event)
{
    // The view turns surface pixels into design points and drops a touch
    // that begins in a letterbox strip, with its moves and release.
    engine::GLView* const view = engine::GLView::shared();
    const engine::Point pixels(event.x, event.y);
    if (event.action == ScriptAction::Touch) {
        m_touchDown = true;
        m_touchIgnored = !view->isInsideDesignArea(pixels);
        if (m_touchIgnored) {
            std::fprintf(stderr, "quorvix: touch at (%g, %g) begins outside the design area: ignored\n",
                         static_cast<double>(event.x), static_cast<double>(event.y));
        }
        m_lastTouchPixels = pixels;
        view->handleTouchBegan(kTouchId, pixels);  // dropped by the view when outside
        return;
    }
    if (!m_touchDown) {
        return;
    }
    m_lastTouchPixels = pixels;
    if (event.action == ScriptAction::Move) {
        if (!m_touchIgnored) {
            view->handleTouchMoved(kTouchId, pixels);
        }
        return;
    }
    if (!m_touchIgnored) {
        view->handleTouchEnded(kTouchId, pixels);
    }
    m_touchDown = false;
    m_touchIgnored = false;
}

}  // namespace host
