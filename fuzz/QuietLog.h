#pragma once

// Included once by every fuzz target: the debug log and the game's log write nothing. A target runs
// millions of inputs, most of them broken on purpose, and each would log its warnings to stderr (gigabytes
// in a long run, and the writing slows the run); what a target reports is a crash, not a warning.

#include <string_view>

#include "Engine/platform/DebugLog.h"
#include "Framework/GameLog.h"

namespace fuzz_support {

inline const bool g_logSilenced = [] {
    engine::DebugLog::setSink([](engine::LogPriority, std::string_view, std::string_view) {});
    SetGameLogSink([](const char*, const char*) {});
    return true;
}();

}  // namespace fuzz_support
