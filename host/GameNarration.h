#pragma once

#include <cstdint>
#include <ostream>
#include <string>

namespace host {

// What someone watching the screen would tell: which screen is up (the running scene and the layers it
// shows), the top bar's coins and the score of a play or end screen. A line is said when that changes
// and has stayed so for a quarter of a second, so a fade or a counting label gives one line with the
// value it settles on, stamped with the time the change began:
//   [screen] 8.35 s CMenuScene (CMenuBackCBLayer, CGuestMenuCBLayer, CTopInfoCBLayer); coins 550
// It reads the game's layers, so it lives in the program, not in host_support.
class GameNarration
{
public:
    static constexpr int kSettleFrames = 15;

    // `out` is borrowed and outlives the narration; `clockStart` is the session's, in seconds since 1970.
    GameNarration(std::ostream& out, std::int64_t clockStart);

    // After each stepped frame.
    void afterFrame();

private:
    std::string describeScreen() const;
    double sessionSeconds() const;

    std::ostream& m_out;  // borrowed
    const std::int64_t m_clockStart;
    std::string m_said;     // the last line said
    std::string m_pending;  // a different screen, waiting to settle
    double m_pendingSince = 0.0;
    int m_pendingFrames = 0;
};

}  // namespace host
