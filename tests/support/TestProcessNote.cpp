/*
 * Judges a test filter by its text alone, without asking whether such a test exists, and holds the
 * warning text for shared runs.
 */
#include "support/TestProcessNote.h"

namespace qvxtest {

bool FilterNamesOneTest(const std::string_view filter)
{
    // Exactly one dot with text on both sides passes: "A.b" does; "A.", ".b", "A.b.c" and
    // "A.b:C.d" don't.
    const std::size_t dot = filter.find('.');
    return dot != std::string_view::npos && dot > 0 && dot + 1 < filter.size() &&
           filter.find_first_of("*?:-") == std::string_view::npos && filter.find('.', dot + 1) == std::string_view::npos;
}

const char* const kWholeRunNote =
    "note: this program runs several tests in one process. The game's managers and the engine's shared\n"
    "objects live for the whole process by design, so a test may start from what an earlier one left and\n"
    "fail where it passes alone. CTest runs every test in a process of its own: use\n"
    "  ctest --preset ci -R <name>      or      <this program> --gtest_filter=<Suite>.<Test>\n";

}  // namespace qvxtest
