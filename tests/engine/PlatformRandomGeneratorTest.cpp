/*
 * These tests check the engine's own random generator, the hook that passes a seed on to the game,
 * and the rule that engine code leaves the C library's generators alone. The generator tests
 * compare known outputs and sample the ranges many times with fixed seeds, so their results
 * repeat. The hook keeps its seed in static state, which makes the order of providing a seed and
 * registering a hook matter. The last tests scan the engine's sources line by line with a small
 * word scanner, which is itself tested first.
 */
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "Engine/platform/RandomGenerator.h"
#include "Engine/platform/RandomSeedHook.h"

using namespace engine;

TEST(PlatformRandomGenerator, FollowsTheSplitMix64Sequence)
{
    // The published SplitMix64 outputs for seed 0.
    RandomGenerator random(0);
    EXPECT_EQ(random.next(), 0xE220A8397B1DCDAFull);
    EXPECT_EQ(random.next(), 0x6E789E6AA1B965F4ull);
    EXPECT_EQ(random.next(), 0x06C45D188009454Full);
}

TEST(PlatformRandomGenerator, ReseedingRestartsTheSequence)
{
    RandomGenerator a(42);
    const std::uint64_t first = a.next();
    // A second draw moves the state further on, so the match below can come only from the
    // reseeding.
    a.next();
    a.seed(42);
    EXPECT_EQ(a.next(), first);
}

TEST(PlatformRandomGenerator, IntegersCoverTheWholeClosedRange)
{
    RandomGenerator random(7);
    std::array<int, 5> seen{};
    for (int i = 0; i < 5000; ++i) {
        const std::int32_t v = random.nextInt(-2, 2);
        ASSERT_GE(v, -2);
        ASSERT_LE(v, 2);
        // Shifts the values -2 to 2 onto the indices 0 to 4. The assertions above stop the test
        // before an index could leave the array.
        ++seen[static_cast<std::size_t>(v + 2)];
    }
    for (const int count : seen) {
        // 1000 expected each; far outside this the draw is biased.
        EXPECT_GT(count, 850);
        EXPECT_LT(count, 1150);
    }
    // A range of one value gives that value, and a reversed range gives its first argument.
    EXPECT_EQ(random.nextInt(3, 3), 3);
    EXPECT_EQ(random.nextInt(5, 1), 5);
    // This range holds 2^32 values, one more than fits in an unsigned 32-bit width, so it
    // exercises the case where a 32-bit count would wrap to zero.
    const std::int32_t full = random.nextInt(INT32_MIN, INT32_MAX);
    EXPECT_GE(full, INT32_MIN);
}

TEST(PlatformRandomGenerator, FloatsStayInsideTheirHalfOpenRanges)
{
    RandomGenerator random(99);
    for (int i = 0; i < 10000; ++i) {
        const float unit = random.nextFloat();
        ASSERT_GE(unit, 0.0f);
        // The upper bound is strict, which rules out a draw so close to 1 that it rounds up to
        // 1.0f.
        ASSERT_LT(unit, 1.0f);
        const float signedUnit = random.nextSigned();
        ASSERT_GE(signedUnit, -1.0f);
        ASSERT_LT(signedUnit, 1.0f);
        const float ranged = random.nextInRange(10.0f, 20.0f);
        ASSERT_GE(ranged, 10.0f);
        ASSERT_LT(ranged, 20.0f);
    }
}

TEST(PlatformRandomSeedHook, ASeedProvidedBeforeTheHookIsHandedOverAtRegistration)
{
    // Holds only while no seed has been provided in this process, because the seed is static
    // state.
    EXPECT_FALSE(RandomSeedHook::providedSeed().has_value());
    RandomSeedHook::provideSeed(1234);
    std::uint64_t received = 0;
    // Registration itself hands over the waiting 1234. A seed provided later, such as 99 below,
    // reaches the hook at once.
    RandomSeedHook::setHook([&](const std::uint64_t seed) { received = seed; });
    EXPECT_EQ(received, 1234u);
    RandomSeedHook::provideSeed(99);
    EXPECT_EQ(received, 99u);
    EXPECT_EQ(RandomSeedHook::providedSeed(), 99u);
}

TEST(PlatformRandomSeedHook, AHookWithoutASeedIsNotCalled)
{
    bool called = false;
    // Relies on no seed having been provided earlier in the process, as one would be handed over
    // right here.
    RandomSeedHook::setHook([&](std::uint64_t) { called = true; });
    EXPECT_FALSE(called);
}

namespace {

// The names of the C library's generators called in one line of code
// (comments stripped): an identifier from the list followed by '('.
std::vector<std::string> generatorCallsIn(std::string line)
{
    // Static, so the set is built once and not for each scanned line.
    static const std::set<std::string> kForbidden = {
        "rand",      "srand",     "rand_r",    "random",   "srandom",   "random_r",  "srandom_r",
        "initstate", "setstate",  "drand48",   "erand48",  "lrand48",   "nrand48",   "mrand48",
        "jrand48",   "srand48",   "seed48",    "lcong48",  "drand48_r", "erand48_r", "lrand48_r",
        "nrand48_r", "mrand48_r", "jrand48_r", "srand48_r"};
    const std::size_t comment = line.find("//");
    if (comment != std::string::npos) {
        line.erase(comment);
    }
    std::vector<std::string> found;
    std::size_t i = 0;
    // The cast matters: isalnum is undefined for negative values, which a plain char can hold for
    // bytes outside ASCII.
    const auto isWord = [](const char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    while (i < line.size()) {
        if (!isWord(line[i])) {
            ++i;
            continue;
        }
        // Whole words are cut out before the lookup, so "operand" is never mistaken for the "rand"
        // at its end.
        const std::size_t begin = i;
        while (i < line.size() && isWord(line[i])) {
            ++i;
        }
        const std::string word = line.substr(begin, i - begin);
        // Blanks between name and bracket are skipped, which lets "lrand48 (" count as a call.
        std::size_t after = i;
        while (after < line.size() && line[after] == ' ') {
            ++after;
        }
        // A member access (x.random()) is some object's own function.
        const bool member =
            begin > 0 && (line[begin - 1] == '.' || (begin > 1 && line.compare(begin - 2, 2, "->") == 0));
        // A name behind "." or "->" is left out, while one behind "std::" still counts. The bounds
        // test stands before the access to line[after], since the word may end the line.
        if (!member && after < line.size() && line[after] == '(' && kForbidden.count(word) != 0) {
            found.push_back(word);
        }
    }
    return found;
}

}  // namespace

TEST(PlatformRandomGenerator, TheSourceScanFindsGeneratorCalls)
{
    EXPECT_EQ(generatorCallsIn("int x = rand();"), (std::vector<std::string>{"rand"}));
    EXPECT_EQ(generatorCallsIn("v = std::lrand48 ();"), (std::vector<std::string>{"lrand48"}));
    // Covers three near misses: a member whose name contains "random", a longer word ending in
    // "rand", and a call inside a comment.
    EXPECT_TRUE(generatorCallsIn("m_random.next(); operand(1); // rand()").empty());
}

// The C library's generators belong to the game's random sequence: an
// engine call to one of them would shift every number the game draws.
TEST(PlatformRandomGenerator, NoEngineSourceCallsTheCLibraryGenerators)
{
    int files = 0;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(std::string(QVX_SOURCE_DIR) + "/Engine")) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".cpp" && ext != ".h") {
            continue;
        }
        // Counted so that the check at the end fails if the walk found next to nothing. Without
        // it, an empty folder would pass.
        ++files;
        std::ifstream in(entry.path());
        std::string line;
        int number = 0;
        while (std::getline(in, line)) {
            ++number;
            EXPECT_TRUE(generatorCallsIn(line).empty()) << entry.path() << ":" << number << ": " << line;
        }
    }
    EXPECT_GT(files, 10);
}
