#pragma once

#include <jni.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "Engine/base/Geometry.h"
#include "Engine/graphics/Surface.h"
#include "Engine/input/InputTrace.h"
#include "host/HostOptions.h"
#include "host/SceneTreePrinter.h"
#include "host/SessionRecorder.h"
#include "host/SessionScript.h"

namespace host {

// The native entry points the session calls, as the Java side would.
struct EntryPoints
{
    jint (*onLoad)(JavaVM* vm, void* reserved) = nullptr;
    void (*initRenderer)(JNIEnv* env, jobject renderer, jint width, jint height) = nullptr;
};

// The first frame that starts at or after `timeSeconds`, for frames of
// `frameSeconds` starting at 0. A time within a microsecond above a frame's
// start counts as that frame's, so 0.05 s is frame 3 at 60 frames per
// second despite rounding.
std::int64_t firstFrameAtOrAfter(double timeSeconds, double frameSeconds);

// One run of the platform's part:
//  1. set the platform up from the options (language, platform, the
//     simulated clock, paths, seed, message boxes printed to `out`);
//  2. JNI_OnLoad with no VM (the recording Java bridge stays), then the
//     renderer's initialisation entry with the surface size;
//  3. frames of 1/60 s for the duration: before each frame the events due
//     are delivered; the frame is stepped unless the app is in the
//     background; the simulated clock advances by the frame's time either
//     way; the run stops after the frame in which the director ended.
// Events stamped up to the end (inclusive) are delivered after the last
// frame; later ones are dropped, each with a note. The session ends with one
// summary line on `out`. A `quit` event ends the director, as the game's own
// quit does.
class HostSession
{
public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;

    HostSession(const HostOptions& options, std::vector<ScriptEvent> events, EntryPoints entryPoints,
                std::ostream& out);

    // Replace the director for tests: how a frame is stepped and how the
    // session learns that the game ended.
    void setFrameStepper(std::function<void(float)> stepFrame) { m_stepFrame = std::move(stepFrame); }
    void setEndCheck(std::function<bool()> hasEnded) { m_hasEnded = std::move(hasEnded); }
    // Runs once the writable folder is set, before the game is loaded (the files a phone already holds);
    // false ends the session with exit 2.
    void setBeforeGame(std::function<bool()> beforeGame) { m_beforeGame = std::move(beforeGame); }
    // Lines the game adds under its own nodes in every print (the board's grid).
    void setNodeNotes(NodeNotes notes) { m_nodeNotes = std::move(notes); }

    // A live platform (the window host). Before each frame slot, `poll` appends what came since the last
    // one (the mouse, the keys, the window), stamped recordedFrameStart(frame); it is delivered after the
    // script's events due there. After each slot, stepped or passed in the background, `afterFrame` runs
    // (the window draws, shows and waits for the slot's real time).
    using LiveInput = std::function<void(std::int64_t frame, std::vector<ScriptEvent>& events)>;
    void setLiveInput(LiveInput poll) { m_pollLive = std::move(poll); }
    void setAfterFrame(std::function<void(std::int64_t frame, bool stepped)> afterFrame)
    {
        m_afterFrame = std::move(afterFrame);
    }
    // The frame a live platform shows (the window host's last shown frame), or null while none is
    // shown; when set, a screenshot writes it instead of drawing the scene anew (borrowed).
    void setShownFrame(std::function<const engine::Surface*()> shownFrame) { m_shownFrame = std::move(shownFrame); }
    // Writes every event the session is given, as it comes, and the session's end (borrowed; outlives run()).
    void setRecorder(SessionRecorder* recorder) { m_recorder = recorder; }

    // The exit status: 0; 1 when a screenshot could not be drawn or written; 2 when the writable directory
    // cannot be made, a screenshot cannot be written where it is asked (host/Screenshots.h) or the
    // before-game step fails; 3 when a file the start-up needs was missing (the engine raised its box for
    // it), or a picture under the resource root could not be read (one line on stderr names the first).
    int run();

    std::int64_t framesStepped() const { return m_framesStepped; }
    bool inBackground() const { return m_inBackground; }

private:
    bool setUpPlatform();  // false when the writable directory cannot be made
    void deliver(const ScriptEvent& event);
    void deliverTouch(const ScriptEvent& event);
    void printTree(const ScriptEvent& event, bool visibleOnly);
    void takeScreenshot(const ScriptEvent& event);
    // One "[input] ..." line: which handler took a touch or key.
    void traceInput(const engine::InputTrace& trace);

    const HostOptions m_options;
    std::vector<ScriptEvent> m_events;  // ordered by time
    const EntryPoints m_entryPoints;
    std::ostream& m_out;  // borrowed: outlives the session
    std::function<void(float)> m_stepFrame;
    std::function<bool()> m_hasEnded;
    LiveInput m_pollLive;
    std::function<void(std::int64_t, bool)> m_afterFrame;
    std::vector<ScriptEvent> m_liveEvents;  // reused from frame to frame
    SessionRecorder* m_recorder = nullptr;  // borrowed
    std::int64_t m_frame = 0;               // the frame slot the events are delivered before
    std::function<bool()> m_beforeGame;
    std::function<const engine::Surface*()> m_shownFrame;

    bool m_inBackground = false;
    bool m_touchDown = false;
    bool m_touchIgnored = false;      // the current touch began outside the design area, or was cancelled
    engine::Point m_lastTouchPixels;  // surface pixels
    std::int64_t m_framesStepped = 0;
    std::int64_t m_eventsDelivered = 0;
    std::int64_t m_eventsDropped = 0;  // input in the background, and events after the end
    std::string m_missingStartUpFile;  // the text of the first missing-file box, if any
    std::string
        m_unreadablePicture;  // the first picture under the resource root that gave no image, as named
    NodeNotes m_nodeNotes;
    engine::Surface m_surface;        // the screenshots' pixels, kept between pictures
    bool m_screenshotFailed = false;  // a picture could not be drawn or written: exit 1
};

}  // namespace host
