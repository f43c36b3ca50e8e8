#pragma once

#include <string_view>

namespace qvxtest {

// True when a --gtest_filter names exactly one test ("Suite.Name", no pattern, no list, no exclusion):
// the one way CTest runs a test, each in a process of its own.
bool FilterNamesOneTest(std::string_view filter);

// Printed at start-up when a test program is run with more than one test in its process.
extern const char* const kWholeRunNote;

}  // namespace qvxtest
