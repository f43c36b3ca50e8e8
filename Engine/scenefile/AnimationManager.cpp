/*
 * Plays keyframed timelines on scene nodes, driven once per frame by a hook on the director.
 * Starting a timeline puts its manager on a process-wide list; each frame stepAll walks that list,
 * and every manager advances its own clock, writes interpolated values into its nodes and reports
 * the end to its delegate. Delegates may start timelines, add managers or destroy them in the
 * middle of that walk, so the list only grows or gets null entries until the walk is over, and a
 * phase number holds new runs back to the next frame.
 */
#include "Engine/scenefile/AnimationManager.h"

#include <algorithm>

#include "Engine/runtime/Director.h"
#include "Engine/scene/Node.h"
#include "Engine/scenefile/SceneFileValues.h"

namespace engine {

namespace {

// The managers with a running sequence or a pending end report. Entries of
// managers that die or go idle during a step are nulled and swept after it.
struct TimelineRegistry
{
    std::vector<AnimationManager*> managers;
    unsigned long long phase = 0;  // number of the last timeline phase begun
    // True while stepAll walks the list; delist then nulls its entry instead of erasing it, so the
    // indices still to be visited do not shift.
    bool stepping = false;
    // Set by the first enlist and never reset, so the frame hook is added only once.
    bool hooked = false;
};

TimelineRegistry& registry()
{
    // Allocated and never freed, so a manager destroyed late in process exit can still delist
    // itself.
    static TimelineRegistry* r = new TimelineRegistry();
    return *r;
}

AnimationManager::DisplayFrameSetter& displayFrameSetter()
{
    static AnimationManager::DisplayFrameSetter setter;
    return setter;
}

// How many of a keyframe's values are interpolated. Zero marks a property that switches at its
// keyframes instead of blending, which also leaves it out of the lead-in tween.
int valueCount(const TimelineProperty property)
{
    switch (property) {
        case TimelineProperty::Position:
        case TimelineProperty::Scale:
            return 2;
        case TimelineProperty::Color:
            return 3;
        case TimelineProperty::Rotation:
        case TimelineProperty::Opacity:
            return 1;
        case TimelineProperty::Visible:
        case TimelineProperty::DisplayFrame:
            return 0;
    }
    return 0;
}

// Fills only the slots that valueCount counts; for the switching properties out is left as the
// caller set it.
void readCurrent(const Node& node, const TimelineProperty property, float out[3])
{
    switch (property) {
        case TimelineProperty::Position:
            out[0] = node.position().x;
            out[1] = node.position().y;
            break;
        case TimelineProperty::Scale:
            out[0] = node.scaleX();
            out[1] = node.scaleY();
            break;
        case TimelineProperty::Rotation:
            out[0] = node.rotation();
            break;
        case TimelineProperty::Opacity:
            out[0] = node.opacity();
            break;
        case TimelineProperty::Color:
            out[0] = node.color().r;
            out[1] = node.color().g;
            out[2] = node.color().b;
            break;
        case TimelineProperty::Visible:
        case TimelineProperty::DisplayFrame:
            break;
    }
}

std::uint8_t toByte(const float v)
{
    // Adding a half before the cast cuts off the fraction rounds to nearest: 127.6 becomes 128.
    // The clamp comes before the cast because converting an out-of-range float to a byte is
    // undefined; 254.7 gives 255.2, held at 255.
    return static_cast<std::uint8_t>(std::clamp(v + 0.5f, 0.0f, 255.0f));
}

void writeValues(Node& node, const TimelineProperty property, const float v[3])
{
    switch (property) {
        case TimelineProperty::Position:
            node.setPosition(v[0], v[1]);
            break;
        case TimelineProperty::Scale:
            node.setScaleX(v[0]);
            node.setScaleY(v[1]);
            break;
        case TimelineProperty::Rotation:
            node.setRotation(v[0]);
            break;
        case TimelineProperty::Opacity:
            node.setOpacity(toByte(v[0]));
            break;
        case TimelineProperty::Color:
            node.setColor({toByte(v[0]), toByte(v[1]), toByte(v[2])});
            break;
        case TimelineProperty::Visible:
            node.setVisible(v[0] != 0.0f);
            break;
        case TimelineProperty::DisplayFrame:
            break;
    }
}

}  // namespace

AnimationManager::AnimationManager()
{
    // Timeline names are kept and handed to the delegate in these two, so a run or an end in play
    // copies into room made here.
    m_runningName.reserve(kNameRoom);
    m_endedName.reserve(kNameRoom);
}

AnimationManager::~AnimationManager()
{
    // The registry holds plain pointers, so the entry has to go before the object does.
    delist();
}

void AnimationManager::addSequence(TimelineSequence sequence)
{
    const std::string name = sequence.name;
    // Keep m_running valid: it points into the vector.
    const std::string running = m_runningName;
    m_sequences.push_back(std::move(sequence));
    if (m_running != nullptr) {
        for (const TimelineSequence& s : m_sequences) {
            if (s.name == running) {
                m_running = &s;
            }
        }
    }
}

bool AnimationManager::hasSequence(const std::string& name) const
{
    return std::any_of(m_sequences.begin(), m_sequences.end(),
                       [&](const TimelineSequence& s) { return s.name == name; });
}

std::vector<std::string> AnimationManager::sequenceNames() const
{
    std::vector<std::string> names;
    for (const TimelineSequence& s : m_sequences) {
        names.push_back(s.name);
    }
    return names;
}

void AnimationManager::runAnimations(const std::string& name, const float tweenSeconds)
{
    m_running = nullptr;
    m_runningName.clear();
    // A new run also drops an unknown name's end report that has not been delivered yet.
    m_hasPendingUnknownEnd = false;
    for (const TimelineSequence& s : m_sequences) {
        if (s.name == name) {
            m_running = &s;
            break;
        }
    }
    // Names the next phase to begin. Started from a delegate during phase 7, the run gets 8, so
    // step ignores it if the current walk still reaches this manager; started between frames after
    // phase 7, it also gets 8 and moves on the next frame.
    m_firstPhase = registry().phase + 1;
    if (m_running == nullptr) {
        scenefile::logProblem("no timeline named \"" + name + "\"; reported as ended");
        m_pendingUnknownEnd = name;
        m_hasPendingUnknownEnd = true;
    } else {
        m_runningName = name;
        m_elapsed = 0.0f;
        m_tweenSeconds = tweenSeconds > 0.0f ? tweenSeconds : 0.0f;
        captureTweenStarts();
    }
    enlist();
}

void AnimationManager::captureTweenStarts()
{
    // One start per track, under the same index. A track whose node has died keeps zeros, which
    // applyAt never reads because it skips that track.
    m_tweenStarts.assign(m_running->tracks.size(), TrackStart{});
    for (std::size_t i = 0; i < m_running->tracks.size(); ++i) {
        if (Node* node = m_running->tracks[i].node.get()) {
            readCurrent(*node, m_running->tracks[i].property, m_tweenStarts[i].values);
        }
    }
}

void AnimationManager::step(const float dt)
{
    if (m_firstPhase > registry().phase) {
        return;
    }
    // Keep ourselves alive: the delegate may drop the last reference.
    ScopedRetain keep(this);
    // The flag is cleared and the name copied before the call, since the delegate may start
    // another unknown name and set both again.
    if (m_hasPendingUnknownEnd) {
        m_hasPendingUnknownEnd = false;
        const std::string name = m_pendingUnknownEnd;
        if (m_delegate != nullptr) {
            m_delegate->animationSequenceEnded(name);
        }
        return;
    }
    if (m_running == nullptr) {
        return;
    }
    m_elapsed += dt;
    // Negative during the lead-in tween, zero at the start of the sequence proper. With a tween of
    // 0.5 s and a duration of 2 s, the end comes once 2.5 s have elapsed.
    const float sequenceTime = m_elapsed - m_tweenSeconds;
    // Applied before the end test, so a long frame that passes the end still leaves the final
    // values on the nodes.
    applyAt(sequenceTime);
    if (sequenceTime >= m_running->durationSeconds) {
        // Swapped rather than copied: each keeps its room. The delegate may run the next timeline,
        // which writes m_runningName, not the name it was handed.
        m_endedName.swap(m_runningName);
        // The run is closed before the delegate is told; clearing it afterwards would wipe out a
        // sequence the delegate had just started.
        m_running = nullptr;
        m_runningName.clear();
        if (m_delegate != nullptr) {
            const std::string& name = m_endedName;
            m_delegate->animationSequenceEnded(name);
        }
    }
}

// Writes the state of every track for one moment of the sequence. Needs m_running set and
// m_tweenStarts captured for that same sequence.
void AnimationManager::applyAt(const float seconds)
{
    for (std::size_t i = 0; i < m_running->tracks.size(); ++i) {
        const TimelineTrack& track = m_running->tracks[i];
        Node* node = track.node.get();
        if (node == nullptr || track.keyframes.empty()) {
            continue;
        }
        const int count = valueCount(track.property);
        const TimelineKeyframe& first = track.keyframes.front();
        if (seconds < 0.0f) {
            // Tweening towards the first keyframe.
            if (count == 0) {
                continue;
            }
            // Runs from 0 at the start of the tween towards 1. With a 0.5 s tween and seconds at
            // -0.3, f is 0.4, so a value going from 10 to 20 is written as 14.
            const float f = m_tweenSeconds > 0.0f ? (seconds + m_tweenSeconds) / m_tweenSeconds : 1.0f;
            float v[3] = {0, 0, 0};
            for (int k = 0; k < count; ++k) {
                v[k] = m_tweenStarts[i].values[k] + (first.values[k] - m_tweenStarts[i].values[k]) * f;
            }
            writeValues(*node, track.property, v);
            continue;
        }
        // Before its first keyframe a track leaves the node as it is.
        if (seconds < first.timeSeconds) {
            continue;
        }
        // The last keyframe at or before `seconds`, and the one after it.
        std::size_t k = 0;
        // Relies on keyframes sorted by time. Where two share a time the later one wins, which
        // makes a jump: with times 0, 1, 1, 2 and seconds at 1, k ends at 2.
        while (k + 1 < track.keyframes.size() && track.keyframes[k + 1].timeSeconds <= seconds) {
            ++k;
        }
        const TimelineKeyframe& from = track.keyframes[k];
        // Handled apart because a frame is named by strings, not values. The setter is called on
        // every step, not only when the keyframe changes, and nothing happens while none is
        // installed.
        if (track.property == TimelineProperty::DisplayFrame) {
            if (displayFrameSetter()) {
                displayFrameSetter()(node, from.sheet, from.frame);
            }
            continue;
        }
        // Visibility takes the keyframe's value unblended, and any track past its last keyframe
        // holds that one.
        if (count == 0 || k + 1 >= track.keyframes.size()) {
            writeValues(*node, track.property, from.values);
            continue;
        }
        const TimelineKeyframe& to = track.keyframes[k + 1];
        const float span = to.timeSeconds - from.timeSeconds;
        // Between 10 at 1 s and 20 at 3 s, seconds of 1.5 give f = 0.25 and a value of 12.5.
        const float f = span > 0.0f ? std::min(1.0f, (seconds - from.timeSeconds) / span) : 1.0f;
        float v[3] = {0, 0, 0};
        for (int c = 0; c < count; ++c) {
            v[c] = from.values[c] + (to.values[c] - from.values[c]) * f;
        }
        writeValues(*node, track.property, v);
    }
}

void AnimationManager::enlist()
{
    TimelineRegistry& r = registry();
    if (!r.hooked) {
        r.hooked = true;
        Director::shared().addFrameHook(FramePhase::Timelines, [](const float dt) { AnimationManager::stepAll(dt); });
    }
    // The flag keeps a manager on the list once; a second entry would advance its clock twice per
    // frame.
    if (!m_enlisted) {
        m_enlisted = true;
        r.managers.push_back(this);
    }
}

void AnimationManager::delist()
{
    if (!m_enlisted) {
        return;
    }
    m_enlisted = false;
    TimelineRegistry& r = registry();
    for (AnimationManager*& m : r.managers) {
        if (m == this) {
            m = nullptr;
        }
    }
    if (!r.stepping) {
        std::erase(r.managers, nullptr);
    }
}

void AnimationManager::stepAll(const float dt)
{
    TimelineRegistry& r = registry();
    // Raised before any manager steps, so runs started since the last phase become due in this
    // one.
    ++r.phase;
    r.stepping = true;
    // Walks by index and reads the size afresh each time, because a delegate may enlist managers
    // and make the vector reallocate. The entry is not touched again after its step, which may
    // have destroyed the manager.
    for (std::size_t i = 0; i < r.managers.size(); ++i) {
        if (AnimationManager* m = r.managers[i]) {
            m->step(dt);
        }
    }
    r.stepping = false;
    // Managers with nothing left to do leave the list.
    for (AnimationManager*& m : r.managers) {
        // Judged only after the walk, so a manager whose delegate started another timeline stays
        // listed.
        if (m != nullptr && m->m_running == nullptr && !m->m_hasPendingUnknownEnd) {
            m->m_enlisted = false;
            m = nullptr;
        }
    }
    std::erase(r.managers, nullptr);
}

void AnimationManager::setDisplayFrameSetter(DisplayFrameSetter setter)
{
    // One setter serves all managers; an empty function switches display-frame tracks off.
    displayFrameSetter() = std::move(setter);
}

}  // namespace engine
