#pragma once

#include <cstdint>

namespace engine {
class BitmapFontLabel;
}  // namespace engine

// The hour a friend must wait between two invitations or two gifts, counted down on his row once a
// second. Plain state of the row's cell: the cell schedules the frames and shows or hides the label.
struct stCoolDownCount
{
    static constexpr int kSeconds = 3600;

    // From the stamp of the last invitation or gift: true while the hour since it runs, and the count
    // starts; false when it is over, and nothing is left. A stamp of this very second leaves exactly an
    // hour, which counts as no cool-down, as for no stamp at all.
    bool Start(std::int64_t stamp);
    // One frame of the count: on each second the label (which may be null) shows the time left as
    // "m:ss". False once nothing is left, and the cell ends the count.
    bool Step(float dt, engine::BitmapFontLabel* label);

    int m_nLeftSeconds = 0;
    // Starts full, so the first frame shows the time at once.
    float m_fSecondAccumulator = 1.0f;
};
