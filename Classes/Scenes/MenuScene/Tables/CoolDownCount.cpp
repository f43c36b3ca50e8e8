/*
 * Turns the stamp of the last gift or invitation into seconds left, then counts them down from
 * frame times.
 */
#include "Scenes/MenuScene/Tables/CoolDownCount.h"

#include <cstdio>

#include "Engine/text/BitmapFontLabel.h"
#include "Framework/GameClock.h"

bool stCoolDownCount::Start(const std::int64_t stamp)
{
    // A stamp 600 seconds old leaves 3000, first shown as "49:59" because Step() subtracts before
    // it prints. A stamp an hour old leaves 0, and a future one more than 3600; both give false.
    const std::int64_t left = stamp + kSeconds - GetIntervalSecond();
    m_fSecondAccumulator = 1.0f;
    if (left >= 1 && left < kSeconds) {
        m_nLeftSeconds = static_cast<int>(left);
        return true;
    }
    m_nLeftSeconds = 0;
    return false;
}

bool stCoolDownCount::Step(const float dt, engine::BitmapFontLabel* const label)
{
    if (m_nLeftSeconds < 1) {
        return false;
    }
    m_fSecondAccumulator += dt;
    if (m_fSecondAccumulator > 1.0f) {
        --m_nLeftSeconds;
        char text[16] = {};
        std::snprintf(text, sizeof(text), "%d:%02d", m_nLeftSeconds / 60, m_nLeftSeconds % 60);
        if (label != nullptr) {
            label->setString(text);
        }
        // Reset, not reduced: a second takes a little over sixty frames at 1/60 s.
        m_fSecondAccumulator = 0.0f;
    }
    return true;
}
