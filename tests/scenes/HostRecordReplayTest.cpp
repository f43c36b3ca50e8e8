/*
 * Runs the host through RunHost and compares what comes back: exit status, both output streams and
 * the files on disk. The first test depends on its order, because the first run writes the
 * recording that the second run takes as its script. Each run has its own writable folder under
 * one temporary folder, so the two trees can be compared by relative path. The second test asks
 * for a recording that cannot be opened and expects no trace of a session.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "scenes/support/HostRun.h"

#ifdef QVX_HOST_BINARY

// A headless session with --event input besides its script, recorded with --record and replayed with
// --script: the replay prints the same, ends the same and leaves the same files.

namespace {

using host_test::HostResult;
using host_test::TemporaryFolder;

std::string ReadWhole(const std::filesystem::path& path)
{
    // Binary mode keeps line ends as they are on disk, so the comparison is byte for byte. A file
    // that cannot be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::pair<std::string, std::string>> FilesUnder(const std::filesystem::path& folder)
{
    std::vector<std::pair<std::string, std::string>> files;
    // Folders themselves are not listed, so an empty one goes unnoticed. A missing root makes the
    // iterator throw instead of giving an empty list.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            // Paths relative to the root let the same file under "played" and "replayed" compare
            // equal.
            files.emplace_back(std::filesystem::relative(entry.path(), folder).string(), ReadWhole(entry.path()));
        }
    }
    // Directory iteration has no fixed order; without sorting, equal trees could differ as
    // vectors.
    std::sort(files.begin(), files.end());
    return files;
}

// The summary line's "; script options ..." names the script played: the original's own, the replay's
// the recording's. Everything before it is the session's.
std::string WithoutScriptOptions(const std::string& out)
{
    const std::size_t at = out.rfind("; script options");
    // The cut takes the final newline with it, so it is put back: "ended; script options --seed
    // 7\n" becomes "ended\n".
    return at == std::string::npos ? out : out.substr(0, at) + "\n";
}

}  // namespace

TEST(HostRecordReplayTest, ARecordedSessionWithEventOptionsReplaysWithTheSamePrintsSummaryAndFiles)
{
    const TemporaryFolder folder;
    // Beside "played", not inside it, or the recording itself would show up as a difference
    // between the trees.
    const std::filesystem::path recording = folder.path() / "recording.txt";
    host_test::HostOptions original = host_test::ScriptsOwnSession(
        std::filesystem::path(QVX_SOURCE_DIR) / "sessions" / "guest-blitz-bomb.txt", folder.path() / "played");
    original.extraArguments = {"--record", recording.string(), "--trace-input",
                               // A finger on the Blitz board and keys, at times inside frames.
                               "--event", "40.0123, touch, 100, 500", "--event", "40.1, move, 180, 520",
                               "--event", "40.2071, release, 180, 520", "--event", "41.333, menu",
                               "--event", "41.9, print visible",
                               // After the end: dropped, in both.
                               "--event", "170, print"};
    const HostResult played = RunHost(original);
    ASSERT_EQ(played.exitStatus, 0) << played.err;

    const std::string recorded = ReadWhole(recording);
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // recording opens with these option lines.
    EXPECT_EQ(recorded.rfind("#! --surface 640x960 --language korean --platform phone --seed 7 "
                             "--clock-start 2027-03-01T10:00:00Z --utc-offset +00:00\n#! --duration 160 ",
                             0),
              0u)
        << recorded;
    EXPECT_NE(recorded.find("\n40.0123, touch, 100, 500\n40.1, move, 180, 520\n40.2071, release, 180, 520\n"),
              std::string::npos);
    // 170 lies beyond the 160 s duration, yet the event is recorded, so the replay has to drop it
    // too.
    EXPECT_NE(recorded.find("\n170, print\n"), std::string::npos);

    const HostResult replayed =
        RunHost([&] {
            host_test::HostOptions replay = host_test::ScriptsOwnSession(recording, folder.path() / "replayed");
            // No --event here: the touches and keys can reach the replay only through the
            // recording. The trace is on in both runs, since its lines are part of the compared
            // output.
            replay.extraArguments = {"--trace-input"};
            return replay;
        }());
    ASSERT_EQ(replayed.exitStatus, 0) << replayed.err;
    EXPECT_EQ(host_test::FirstDifference(WithoutScriptOptions(played.out), WithoutScriptOptions(replayed.out)), "");
    // Two outputs without any traced input would also be equal; this shows that the menu event
    // arrived.
    EXPECT_NE(played.out.find("[input] menu key: "), std::string::npos);
    EXPECT_NE(replayed.out.find("; script options --surface 640x960 --language korean --platform phone --seed 7 "
                                "--clock-start 2027-03-01T10:00:00Z --utc-offset +00:00 --duration 160\n"),
              std::string::npos);
    const auto playedFiles = FilesUnder(folder.path() / "played");
    // Guards the next check, which two empty trees would pass.
    EXPECT_FALSE(playedFiles.empty());
    EXPECT_EQ(playedFiles, FilesUnder(folder.path() / "replayed"));
}

TEST(HostRecordReplayTest, ARecordingThatCannotBeWrittenEndsWithStatusTwoBeforeTheSession)
{
    const TemporaryFolder folder;
    host_test::HostOptions options;
    options.script = std::filesystem::path(QVX_SOURCE_DIR) / "sessions" / "guest-blitz-bomb.txt";
    options.writable = folder.path() / "played";
    // Nothing creates "no-such-folder", so the file cannot be opened for writing.
    const std::filesystem::path recording = folder.path() / "no-such-folder" / "recording.txt";
    options.extraArguments = {"--record", recording.string()};
    const HostResult result = RunHost(options);
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find("quorvix: cannot write the recording \"" + recording.string() + "\""),
              std::string::npos)
        << result.err;
    // Not even the writable folder was made, so the refusal comes before the session touches the
    // disk.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "played"));
}

#endif
