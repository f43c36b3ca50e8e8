#pragma once

// An analytics tracker that keeps each event as "category|action|label|value" (the names of the analytics
// tables, "<none>" for no label), in place of the platform's tracker.

#include <string>
#include <vector>

#include "Services/CAnalytics.h"

namespace screens_test {

class RecordingAnalytics : public CAnalytics
{
public:
    explicit RecordingAnalytics(std::vector<std::string>& log) : m_log(log) {}

    void Start() override {}
    void TrackView(const char* /*screenName*/) override {}
    void TrackEvent(const char* category, const char* action, const char* label, const int value) override
    {
        m_log.push_back(Text(category) + "|" + Text(action) + "|" + Text(label) + "|" +
                        std::to_string(value));
    }
    void TrackTransaction(const char*, const char*, const char*, const char*, float) override {}

private:
    static std::string Text(const char* const text) { return text != nullptr ? text : "<none>"; }

    std::vector<std::string>& m_log;  // borrowed from the fixture
};

}  // namespace screens_test
