#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Engine/base/Geometry.h"
#include "Engine/base/RefCounted.h"

namespace engine {

class Node;

// Told when a timeline sequence has played to its end.
class AnimationDelegate
{
public:
    virtual ~AnimationDelegate() = default;
    virtual void animationSequenceEnded(const std::string& sequenceName) = 0;
};

// What a timeline track animates.
enum class TimelineProperty { Position, Scale, Rotation, Opacity, Visible, Color, DisplayFrame };

struct TimelineKeyframe
{
    float timeSeconds = 0.0f;
    float values[3] = {0.0f, 0.0f, 0.0f};  // x,y / sx,sy / degrees / opacity / visible / r,g,b
    std::string sheet;                      // display frames
    std::string frame;
};

struct TimelineTrack
{
    WeakHandle<Node> node;
    TimelineProperty property = TimelineProperty::Position;
    std::vector<TimelineKeyframe> keyframes;  // by time
};

struct TimelineSequence
{
    std::string name;
    float durationSeconds = 0.0f;
    std::vector<TimelineTrack> tracks;
};

// Plays the named timelines of one scene file.
//
// The manager keeps its own clock and is stepped in the frame's timeline
// phase, not through the nodes' actions: stopping a node's actions never
// cancels a timeline or its end report. It holds weak references to its
// nodes and skips those that died.
//
// One sequence runs at a time: a new run replaces the running one without
// an end report. A run is first advanced in the next timeline phase, by
// that frame's dt. When a sequence reaches its end, its last values are
// applied, the running name is cleared and the delegate is told the name;
// the delegate may start another sequence from there. An unknown name is
// logged and reported as ended in the next timeline phase, so a game never
// hangs waiting for a timeline. The delegate is never called after it was
// set to none.
class AnimationManager : public RefCounted
{
public:
    AnimationManager();
    ~AnimationManager() override;

    void addSequence(TimelineSequence sequence);
    bool hasSequence(const std::string& name) const;
    std::vector<std::string> sequenceNames() const;

    // tweenSeconds > 0 first moves each animated property from its current
    // value to the sequence's first keyframe over that time.
    void runAnimations(const std::string& name, float tweenSeconds = 0.0f);
    // Empty while none runs.
    const std::string& runningSequenceName() const { return m_runningName; }

    void setDelegate(AnimationDelegate* delegate) { m_delegate = delegate; }
    AnimationDelegate* delegate() const { return m_delegate; }

    // The sequence a file asks to play as soon as it is read, or empty.
    const std::string& autoPlaySequence() const { return m_autoPlay; }
    void setAutoPlaySequence(const std::string& name) { m_autoPlay = name; }

    // Steps every manager that has something to do; the director's timeline
    // phase calls it.
    static void stepAll(float dt);
    // How display-frame keyframes are applied (set by the sprite code).
    using DisplayFrameSetter = std::function<void(Node*, const std::string& sheet, const std::string& frame)>;
    static void setDisplayFrameSetter(DisplayFrameSetter setter);

private:
    struct TrackStart
    {
        float values[3] = {0.0f, 0.0f, 0.0f};
    };

    void step(float dt);
    void applyAt(float seconds);
    void captureTweenStarts();
    void enlist();
    void delist();

    std::vector<TimelineSequence> m_sequences;
    const TimelineSequence* m_running = nullptr;  // into m_sequences
    static constexpr std::size_t kNameRoom = 64;
    std::string m_runningName;
    std::string m_endedName;  // the timeline that just ended, while its delegate is told
    std::string m_pendingUnknownEnd;
    bool m_hasPendingUnknownEnd = false;
    std::string m_autoPlay;
    float m_elapsed = 0.0f;
    float m_tweenSeconds = 0.0f;
    std::vector<TrackStart> m_tweenStarts;
    unsigned long long m_firstPhase = 0;
    AnimationDelegate* m_delegate = nullptr;  // borrowed: the owner clears it before it goes
    bool m_enlisted = false;
};

}  // namespace engine
