#include <gtest/gtest.h>

#include <cstdio>

#include "support/TestProcessNote.h"

// The test programs' own entry: GoogleTest's, plus a warning when more than one test shares the process.
int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (!GTEST_FLAG_GET(list_tests) && !qvxtest::FilterNamesOneTest(GTEST_FLAG_GET(filter))) {
        std::fputs(qvxtest::kWholeRunNote, stderr);
    }
    return RUN_ALL_TESTS();
}
