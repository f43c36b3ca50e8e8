#pragma once

// A small world for the action tests: a probe action that writes what the
// engine does to it into a record the test owns (so the record outlives the
// action), and the frame steps the director will run.

#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "Engine/actions/Action.h"
#include "Engine/actions/ActionManager.h"
#include "Engine/base/RefCounted.h"
#include "Engine/runtime/Scheduler.h"
#include "Engine/scene/Node.h"

namespace engine::testing {

struct ProbeRecord
{
    int starts = 0;
    int stops = 0;
    std::vector<float> fractions;
};

// Formats a fraction the way the event logs show it ("0.5", "1").
inline std::string fractionText(const float fraction)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(fraction));
    return text;
}

// An interval action built like the game's own (start, update and stop
// overridden), recording every call. With a log it also appends
// "<name> start", "<name> <fraction>" and "<name> stop".
class Probe : public IntervalAction
{
public:
    static Probe* create(const float seconds, ProbeRecord* record, std::vector<std::string>* log = nullptr,
                         std::string name = "probe")
    {
        auto* probe = new Probe();
        probe->initWithDuration(seconds);
        probe->m_record = record;
        probe->m_log = log;
        probe->m_name = std::move(name);
        probe->autorelease();
        return probe;
    }

    void startWithTarget(Node* target) override
    {
        IntervalAction::startWithTarget(target);
        ++m_record->starts;
        write("start");
    }
    void update(const float fraction) override
    {
        m_record->fractions.push_back(fraction);
        write(fractionText(fraction));
        if (m_onUpdate) {
            m_onUpdate(m_target, fraction);
        }
    }
    void stop() override
    {
        ++m_record->stops;
        write("stop");
        IntervalAction::stop();
    }

    // Called after each update is recorded, with the node and the fraction.
    Probe* onUpdate(std::function<void(Node*, float)> hook)
    {
        m_onUpdate = std::move(hook);
        return this;
    }

private:
    void write(const std::string& what)
    {
        if (m_log != nullptr) {
            m_log->push_back(m_name + " " + what);
        }
    }

    ProbeRecord* m_record = nullptr;            // borrowed: the test's
    std::vector<std::string>* m_log = nullptr;  // borrowed: the test's
    std::string m_name;
    std::function<void(Node*, float)> m_onUpdate;
};

// One frame as the director steps it: callbacks, actions, pool drain.
inline void stepFrame(const float dt)
{
    Scheduler::shared().tick(dt);
    ActionManager::shared().update(dt);
    AutoreleasePool::shared().drain();
}

// Frames an interval action of `seconds` needs when stepped by `dt`: it ends
// in the step where its elapsed time, summed in float as the engine sums it,
// reaches its duration; a zero-length one ends in its first step.
inline int framesToEnd(const float seconds, const float dt)
{
    float elapsed = 0.0f;
    int frames = 0;
    do {
        elapsed += dt;
        ++frames;
    } while (elapsed < seconds);
    return frames;
}

// A running root that holds the nodes of a test.
class ActionWorld : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root = new Node();
        root->onEnter();
    }
    void TearDown() override
    {
        root->onExit();
        root->cleanup();
        root->release();
        AutoreleasePool::shared().drain();
    }
    Node* addNode(const int tag = Node::kNoTag)
    {
        Node* node = new Node();
        root->addChild(node, 0, tag);
        node->release();
        return node;
    }
    // Records and the event log outlive the test body: TearDown still
    // stops probes that are running.
    ProbeRecord& newRecord() { return records.emplace_back(); }

    Node* root = nullptr;  // owned
    std::deque<ProbeRecord> records;
    std::vector<std::string> log;
};

}  // namespace engine::testing
