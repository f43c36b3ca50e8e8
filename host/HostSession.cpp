#include "host/HostSession.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "Engine/graphics/TextureCache.h"
#include "Engine/input/KeyDispatcher.h"
#include "Engine/input/TouchDispatcher.h"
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
#include "Engine/widgets/ControlButton.h"
#include "Engine/widgets/Menu.h"
#include "Engine/widgets/MenuItem.h"
#include "host/SceneTreePrinter.h"
#include "host/Screenshots.h"

namespace host {

namespace {

// The phone numbers its fingers from 0; the script has one finger.
constexpr int kTouchId = 0;

// The title of the engine's box for a content file that cannot be read.
constexpr const char* kMissingFileTitle = "File missing";

// A folder as an absolute path, so every path the lookup gives is whole and reads the same from any
// working directory (and a picture of the writable folder is never taken for a resource name); an
// empty root is the working directory.
std::string absoluteFolder(const std::string& root)
{
    std::error_code failed;
    const std::filesystem::path whole =
        root.empty() ? std::filesystem::current_path(failed) : std::filesystem::absolute(root, failed);
    return failed ? root : whole.lexically_normal().string();
}

bool startsWith(const std::string& text, const std::string& prefix)
{
    return !prefix.empty() && text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

std::int64_t firstFrameAtOrAfter(const double timeSeconds, const double frameSeconds)
{
    if (timeSeconds <= 0.0) {
        return 0;
    }
    // The parsers refuse such times; a frame count beyond what int64 holds would overflow the conversion.
    const double frames = timeSeconds / frameSeconds;
    if (!(frames < 9.0e18)) {
        return INT64_MAX;
    }
    return static_cast<std::int64_t>(std::ceil(frames - 1e-6 / frameSeconds));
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

bool HostSession::setUpPlatform()
{
    engine::Application::setDeviceLanguage(m_options.language);
    engine::Application::setDevicePlatform(m_options.platform);
    engine::WallClock::shared().useSimulatedTime(m_options.clockStart, m_options.utcOffsetSeconds);

    engine::FileUtils& files = engine::FileUtils::shared();
    files.setWritablePath(m_options.writableDir.empty() ? m_options.writableDir
                                                        : absoluteFolder(m_options.writableDir));
    if (!files.createWritableDirectory()) {
        std::fprintf(stderr, "quorvix: cannot make the writable directory %s\n",
                     files.writablePath().c_str());
        return false;
    }
    files.setResourceRoot(absoluteFolder(m_options.resourceRoot));

    // A picture of the game's own files that does not load leaves a screen without it (a board without
    // blocks): the session fails as for a missing text table. Pictures of the writable folder (photos,
    // news pictures) may be missing or damaged: they are downloads.
    engine::TextureCache::shared().setUnreadableObserver(
        [this, root = files.resourceRoot(), writable = files.writablePath()](const std::string& name,
                                                                             const std::string& path) {
            if (m_unreadablePicture.empty() && startsWith(path, root) && !startsWith(path, writable)) {
                m_unreadablePicture = name;
            }
        });

    engine::MessageBox::setPresenter([this](const engine::MessageBox::Shown& box) {
        m_out << "[message box] " << box.title << ": " << box.text << '\n';
        // The only box the engine raises by itself: a content file the start-up reads is missing.
        if (box.title == kMissingFileTitle && m_missingStartUpFile.empty()) {
            m_missingStartUpFile = box.text;
        }
    });
    // Nothing reads the sound record here; it would only grow.
    engine::AudioEngine::shared().setRecording(false);
    // Always a seed: without --seed the fixed default, so two sessions of one script agree.
    engine::RandomSeedHook::provideSeed(m_options.seed.value_or(kDefaultSeed));
    if (m_options.traceInput) {
        const auto observer = [this](const engine::InputTrace& trace) { traceInput(trace); };
        engine::TouchDispatcher::shared().setObserver(observer);
        engine::KeyDispatcher::shared().setObserver(observer);
    }
    return true;
}

int HostSession::run()
{
    std::string screenshotError;
    if (!prepareScreenshots(m_options, m_events, screenshotError)) {
        std::fprintf(stderr, "quorvix: %s\n", screenshotError.c_str());
        return 2;
    }
    if (!setUpPlatform() || (m_beforeGame && !m_beforeGame())) {
        return 2;
    }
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
            deliver(m_events[next]);
            ++next;
        }
    };

    bool ended = false;
    std::int64_t slots = 0;
    for (std::int64_t frame = 0; frame < totalFrames && !ended; ++frame) {
        m_frame = frame;
        deliverDue(frame);
        if (m_pollLive) {
            m_liveEvents.clear();
            m_pollLive(frame, m_liveEvents);
            for (const ScriptEvent& event : m_liveEvents) {
                deliver(event);
            }
        }
        // An end requested between frames (from an event) stops at once.
        if (m_hasEnded()) {
            ended = true;
            break;
        }
        const bool stepped = !m_inBackground;
        if (stepped) {
            m_stepFrame(static_cast<float>(kFrameSeconds));
            ++m_framesStepped;
        }
        engine::WallClock::shared().advance(kFrameSeconds);
        ++slots;
        ended = m_hasEnded();
        if (m_afterFrame) {
            m_afterFrame(frame, stepped);
        }
    }
    // A replay of a session that ended between frames ends as it did: after its last slot.
    const bool endedInLoop = ended;
    if (!ended) {
        // The end is inclusive: everything stamped up to the duration comes, after the last frame.
        m_frame = totalFrames;
        deliverDue(totalFrames);
        while (next < m_events.size() && m_events[next].timeSeconds <= m_options.durationSeconds + 1e-6) {
            deliver(m_events[next]);
            ++next;
        }
        // An event at the very end may end the game too (a quit at the duration of a recording).
        ended = m_hasEnded();
    }
    for (; next < m_events.size(); ++next) {
        std::fprintf(stderr, "quorvix: %s at %g s comes after the end of the session: not delivered\n",
                     scriptActionName(m_events[next].action), m_events[next].timeSeconds);
        ++m_eventsDropped;
        if (m_recorder != nullptr) {
            m_recorder->recordLate(m_events[next]);
        }
    }
    std::string recordingError;
    if (m_recorder != nullptr &&
        !m_recorder->finish(endedInLoop ? recordedFrameStart(slots) : m_options.durationSeconds,
                            recordingError)) {
        std::fprintf(stderr, "quorvix: %s\n", recordingError.c_str());
    }

    const engine::Scene* const scene = engine::Director::shared().runningScene();
    // What the screen shows at the end: the scene's visible layers.
    std::string shown;
    if (scene != nullptr) {
        for (const engine::Node* const layer : scene->children()) {
            if (layer->isVisible()) {
                shown += (shown.empty() ? " showing " : ", ") + std::string(layer->kindName());
            }
        }
    }
    char summary[256];
    std::snprintf(
        summary, sizeof summary,
        "session ended after %.3f s of simulated time: %lld frame(s) stepped, %lld event(s) delivered, "
        "%lld dropped; running scene %s",
        static_cast<double>(slots) * kFrameSeconds, static_cast<long long>(m_framesStepped),
        static_cast<long long>(m_eventsDelivered), static_cast<long long>(m_eventsDropped),
        scene != nullptr ? scene->kindName() : "none");
    m_out << summary << shown << (ended ? " (the game ended)" : "");
    if (!m_options.scriptOptions.empty()) {
        m_out << "; script options " << m_options.scriptOptions;
    }
    m_out << '\n';
    m_out.flush();
    engine::MessageBox::setPresenter({});
    engine::TextureCache::shared().setUnreadableObserver({});
    if (m_options.traceInput) {
        engine::TouchDispatcher::shared().setObserver({});
        engine::KeyDispatcher::shared().setObserver({});
    }
    if (!m_missingStartUpFile.empty()) {
        std::fprintf(stderr, "quorvix: a file the start-up needs is missing (%s); is --resources right?\n",
                     m_missingStartUpFile.c_str());
        return 3;
    }
    if (!m_unreadablePicture.empty()) {
        // A name is looked for in the resource folder first, then in the root itself.
        const engine::FileUtils& files = engine::FileUtils::shared();
        const std::string folder = files.resourceFolder();
        const std::string where = folder.empty() ? std::string() : " (in " + folder + "/ or the root)";
        std::fprintf(
            stderr,
            "quorvix: the picture \"%s\" is missing or unreadable under %s%s; is --resources right?\n",
            m_unreadablePicture.c_str(), files.resourceRoot().c_str(), where.c_str());
        return 3;
    }
    return m_screenshotFailed ? 1 : 0;
}

void HostSession::deliver(const ScriptEvent& event)
{
    if (m_recorder != nullptr) {
        m_recorder->record(event, m_frame);
    }
    const bool input = event.action == ScriptAction::Touch || event.action == ScriptAction::Move ||
                       event.action == ScriptAction::Release || event.action == ScriptAction::Back ||
                       event.action == ScriptAction::Menu;
    // An app off the screen gets no input.
    if (input && m_inBackground) {
        std::fprintf(stderr, "quorvix: %s at %g s dropped: the app is in the background\n",
                     scriptActionName(event.action), event.timeSeconds);
        ++m_eventsDropped;
        return;
    }
    ++m_eventsDelivered;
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
        case ScriptAction::Print:
            printTree(event, false);
            break;
        case ScriptAction::PrintVisible:
            printTree(event, true);
            break;
        case ScriptAction::Quit:
            engine::Director::shared().end();
            break;
        case ScriptAction::Screenshot:
            takeScreenshot(event);
            break;
    }
}

void HostSession::takeScreenshot(const ScriptEvent& event)
{
    std::string error;
    const engine::Surface* const shown = m_shownFrame ? m_shownFrame() : nullptr;
    const bool written = shown != nullptr ? writeSurfacePicture(event.picture, *shown, error)
                                          : writeScreenshot(event.picture, m_surface, error);
    if (!written) {
        std::fprintf(stderr, "quorvix: screenshot at %g s: %s\n", event.timeSeconds, error.c_str());
        m_screenshotFailed = true;
        return;
    }
    const engine::Surface& picture = shown != nullptr ? *shown : m_surface;
    char line[96];
    std::snprintf(line, sizeof line, "[screenshot] at %.3f s (frame %lld), %dx%d px: ", event.timeSeconds,
                  static_cast<long long>(m_framesStepped), picture.widthPx, picture.heightPx);
    m_out << line << event.picture << '\n';
}

void HostSession::printTree(const ScriptEvent& event, const bool visibleOnly)
{
    char header[112];
    // The frames stepped so far, as the summary line counts them.
    std::snprintf(header, sizeof header, "--- scene tree at %.3f s (frame %lld)%s", event.timeSeconds,
                  static_cast<long long>(m_framesStepped), visibleOnly ? ", visible nodes" : "");
    // The pictures taken between the same frames show what this print lists.
    std::string pictures;
    const std::int64_t frame = firstFrameAtOrAfter(event.timeSeconds, kFrameSeconds);
    for (const ScriptEvent& other : m_events) {
        if (other.action == ScriptAction::Screenshot &&
            firstFrameAtOrAfter(other.timeSeconds, kFrameSeconds) == frame) {
            pictures += (pictures.empty() ? ", picture " : ", ") + other.picture;
        }
    }
    m_out << header << pictures << " ---\n";
    printSceneTree(engine::Director::shared().runningScene(), m_out, PrintOptions{visibleOnly, m_nodeNotes});
}

void HostSession::traceInput(const engine::InputTrace& trace)
{
    using Event = engine::InputTrace::Event;
    const bool touch = trace.event == Event::TouchBegan || trace.event == Event::TouchEnded ||
                       trace.event == Event::TouchCancelled;
    char head[96];
    if (touch) {
        const char* const phase = trace.event == Event::TouchBegan   ? "began"
                                  : trace.event == Event::TouchEnded ? "ended"
                                                                     : "cancelled";
        std::snprintf(head, sizeof head, "[input] touch %s at (%g, %g) px: ", phase,
                      static_cast<double>(m_lastTouchPixels.x), static_cast<double>(m_lastTouchPixels.y));
    } else {
        std::snprintf(head, sizeof head, "[input] %s key: ", trace.event == Event::BackKey ? "back" : "menu");
    }
    std::string line = head;
    if (trace.dispatchOff) {
        m_out << line << "dropped, input is off while the scene changes\n";
        return;
    }
    if (trace.takers.empty()) {
        m_out << line << "nobody took it\n";
        return;
    }
    for (std::size_t i = 0; i < trace.takers.size(); ++i) {
        const auto* const node = dynamic_cast<const engine::Node*>(trace.takers[i]);
        if (i > 0) {
            line += ", ";
        }
        if (node == nullptr) {
            line += "a handler that is not a node";
            continue;
        }
        const bool last = i + 1 == trace.takers.size();
        const auto* const menu = dynamic_cast<const engine::Menu*>(node);
        const bool widget = menu != nullptr || dynamic_cast<const engine::ControlButton*>(node) != nullptr;
        // A swallowing layer that is no widget is a modal one: it hides the touch from all below it.
        if (touch && last && trace.swallowed && !widget) {
            line += "swallowed by the modal layer ";
        }
        line += nodeName(*node);
        if (menu != nullptr) {
            if (const engine::Node* const item = menu->itemAt(trace.location)) {
                line += " > " + nodeName(*item);
            }
        }
    }
    m_out << line << '\n';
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
        if (m_touchIgnored && m_options.traceInput) {
            m_out << "[input] touch began at (" << event.x << ", " << event.y
                  << ") px: outside the design area, dropped\n";
        }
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
