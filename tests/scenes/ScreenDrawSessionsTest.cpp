/*
 * Plays each sample day through a real host session in a child process and checks what the drawing
 * visits of that day recorded. PlayDay steps the frames, visits the running scene at intervals and
 * fills a DrawingSeen; its text form is what the child hands back, and the test parses it again
 * for the expectations. A day that builds on an earlier one has that day played first into the
 * same writable directory. When a session cannot start or ends with a nonzero status, the text
 * begins with "error" or "exit" instead of the counts, so the test looks for these before parsing.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "Board/CPlayBoard.h"
#include "Engine/graphics/DrawContext.h"
#include "Engine/graphics/RenderTarget.h"
#include "Engine/graphics/Sprite.h"
#include "Engine/graphics/Texture.h"
#include "Engine/platform/DebugLog.h"
#include "Engine/platform/NativeEntryPoints.h"
#include "Engine/runtime/Director.h"
#include "Engine/scene/Layer.h"
#include "Engine/scene/ScreenVisit.h"
#include "Scenes/PlayScene/CMaskNode.h"
#include "Scenes/TopInfoLayer/CTopInfoCBLayer.h"
#include "host/HostOptions.h"
#include "host/HostSession.h"
#include "host/SessionScript.h"
#include "scenes/support/SessionScripts.h"
#include "support/ChildProcess.h"

// The sample days, played with a screen's drawing visit every few seconds: no node kind on any screen
// they reach says it draws nothing, every visit records draws, and the game's own nodes (the board, the
// mask nodes' targets, the top bar's gauges) record theirs.

namespace {

const std::filesystem::path kSessions = std::filesystem::path(QVX_SOURCE_DIR) / "sessions";
constexpr double kVisitEverySeconds = 2.0;

using host_test::ScriptBefore;
using test_support::InChildProcess;

// What the drawing visits of one day found.
struct DrawingSeen
{
    int visits = 0;
    int emptyVisits = 0;
    // The drawn and silent counts add up over visits, not over distinct nodes: one board seen on
    // ten visits adds ten.
    int boardsDrawn = 0;
    int boardsSilent = 0;
    int masksDrawn = 0;
    int masksSilent = 0;
    // Masks below the top bar, which masksDrawn counts as well; a gauge that records nothing shows
    // up in masksSilent.
    int gaugesDrawn = 0;
    std::vector<std::string> undrawnLines;

    // The seven counts on the first line, then one line for each log text. fromText() reads them
    // by position, so both must keep the same order.
    std::string text() const
    {
        std::ostringstream out;
        out << visits << ' ' << emptyVisits << ' ' << boardsDrawn << ' ' << boardsSilent << ' ' << masksDrawn
            << ' ' << masksSilent << ' ' << gaugesDrawn << '\n';
        for (const std::string& line : undrawnLines) {
            out << line << '\n';
        }
        return out.str();
    }
    static DrawingSeen fromText(const std::string& text)
    {
        DrawingSeen seen;
        std::istringstream in(text);
        in >> seen.visits >> seen.emptyVisits >> seen.boardsDrawn >> seen.boardsSilent >> seen.masksDrawn >>
            seen.masksSilent >> seen.gaugesDrawn;
        std::string line;
        // Reading the numbers stops before the newline that ends their line. Without this getline
        // the rest of that line would come back as an empty log text and fail the day.
        std::getline(in, line);
        while (std::getline(in, line)) {
            seen.undrawnLines.push_back(line);
        }
        return seen;
    }
};

// True when visiting the node alone records a draw of `texture`.
bool DrawsTexture(engine::Node& node, const engine::Texture* texture)
{
    engine::DrawContext alone;
    node.visit(alone);
    for (const engine::DrawCommand& command : alone.commands()) {
        if (command.texture == texture) {
            return true;
        }
    }
    return false;
}

// Visits into a context of its own, so the count holds only this node's subtree and the screen's
// recorded commands stay as they were.
int DrawCount(engine::Node& node)
{
    engine::DrawContext alone;
    node.visit(alone);
    return static_cast<int>(alone.commands().size());
}

// The sprites with a picture that a visit of the node reaches.
int ShownSprites(const engine::Node& node)
{
    // A hidden node hides its children too, so nothing below it is expected to draw.
    if (!node.isVisible()) {
        return 0;
    }
    const auto* const sprite = dynamic_cast<const engine::Sprite*>(&node);
    int shown = sprite != nullptr && sprite->texture() != nullptr && !sprite->texture()->isEmpty() &&
                        sprite->textureRect().size.width > 0 && sprite->textureRect().size.height > 0
                    ? 1
                    : 0;
    for (const engine::Node* const child : node.children()) {
        shown += ShownSprites(*child);
    }
    return shown;
}

// Walks the visible tree and adds what it finds to seen. underTopBar is handed down, so a mask at
// any depth below the bar counts as a gauge.
void LookAtTheGamesNodes(engine::Node& node, const bool underTopBar, DrawingSeen& seen)
{
    if (!node.isVisible()) {
        return;
    }
    if (dynamic_cast<CPlayBoard*>(&node) != nullptr) {
        // Before the first blocks fall and after the last leave, the board holds no picture.
        const int shown = ShownSprites(node);
        // Each shown sprite should give at least one draw: with 50 shown, 50 commands or more
        // count as drawn and 49 as silent. A board showing none counts as neither.
        if (shown > 0) {
            (DrawCount(node) >= shown ? seen.boardsDrawn : seen.boardsSilent) += 1;
        }
    }
    if (auto* const mask = dynamic_cast<CMaskNode*>(&node)) {
        // A mask counts as drawn only when its own target's texture is among the draws; a mask
        // without a target is silent.
        const engine::RenderTarget* const target = mask->getMasked();
        const bool drawn = target != nullptr && DrawsTexture(node, target->texture());
        (drawn ? seen.masksDrawn : seen.masksSilent) += 1;
        seen.gaugesDrawn += drawn && underTopBar ? 1 : 0;
    }
    const bool topBar = underTopBar || dynamic_cast<CTopInfoCBLayer*>(&node) != nullptr;
    for (engine::Node* const child : node.children()) {
        LookAtTheGamesNodes(*child, topBar, seen);
    }
}

// Plays the script's day in this process (as the host does) with a screen's visit every
// kVisitEverySeconds of simulated time.
std::string PlayDay(const std::filesystem::path& script, const std::filesystem::path& writable)
{
    // argv points into these strings, so they are named locals that live as long as the session.
    const std::string scriptPath = script.string();
    const std::string writablePath = writable.string();
    const std::string resources = std::string(QVX_SOURCE_DIR) + "/Resources";
    const char* const argv[] = {"quorvix",        "--script",           scriptPath.c_str(),
                                "--writable",     writablePath.c_str(), "--resources",
                                resources.c_str()};
    const int argc = static_cast<int>(std::size(argv));
    host::HostOptions options;
    std::string error;
    host::SessionScript events;
    // The order matters: the command line gives the script's path, the script gives further
    // options, and those are applied together with the command line. The first step that fails
    // ends the chain and leaves its message in error.
    if (!host::parseHostOptions(argc, argv, options, error) || !events.addFile(options.scriptFile, error) ||
        !host::applyScriptOptions(events.optionArguments(), argc, argv, options, error) ||
        !events.finish(error)) {
        return "error " + error;
    }

    DrawingSeen seen;
    // Set before the session exists, so that lines logged while it starts are caught too.
    engine::DebugLog::setSink([&seen](engine::LogPriority, std::string_view tag, std::string_view text) {
        if (tag == "graphics" && text.find("draws nothing") != std::string_view::npos) {
            seen.undrawnLines.emplace_back(text);
        }
    });
    std::ostringstream out;
    host::HostSession session(options, events.events(),
                              {&JNI_OnLoad, &Java_org_quorvix_engine_GameRenderer_nativeInit}, out);
    engine::DrawContext screen;
    // Starts at the full interval, so the first frame with a running scene is visited. After that,
    // steps of 0.5 s give a visit on every fourth frame.
    double sinceVisit = kVisitEverySeconds;
    session.setFrameStepper([&](const float dt) {
        engine::Director::shared().stepFrame(dt);
        sinceVisit += dt;
        engine::Scene* const scene = engine::Director::shared().runningScene();
        if (sinceVisit < kVisitEverySeconds || scene == nullptr) {
            return;
        }
        // Reset only on a visit: while no scene runs the time keeps adding up, and the next scene
        // is visited at once.
        sinceVisit = 0.0;
        // Commands from the visit before would hide an empty one.
        screen.clearCommands();
        engine::visitForScreen(*scene, screen);
        ++seen.visits;
        seen.emptyVisits += screen.commands().empty() ? 1 : 0;
        LookAtTheGamesNodes(*scene, false, seen);
    });
    const int status = session.run();
    screen.clearCommands();
    // The sink holds a reference to seen, which ends with this function.
    engine::DebugLog::setSink({});
    return status == 0 ? seen.text() : "exit " + std::to_string(status);
}

struct Day
{
    const char* script;
    bool playsAGame;  // and so shows the board and the top bar's gauges
};

// GoogleTest finds this by name and shows the script in its messages instead of the bytes of the
// struct.
void PrintTo(const Day& day, std::ostream* out)
{
    *out << day.script;
}

class ScreenDrawSessions : public testing::TestWithParam<Day>
{
protected:
    void SetUp() override
    {
        // mkdtemp writes the final name over the X's, so it needs a writable string, which
        // afterwards holds the real path.
        std::string pattern = (std::filesystem::path(::testing::TempDir()) / "screen-draw-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    std::filesystem::path m_dir;
};

TEST_P(ScreenDrawSessions, EveryKindOnTheDaysScreensDrawsAndTheGamesNodesRecordTheirDraws)
{
    const std::filesystem::path script = kSessions / GetParam().script;
    const std::string before = ScriptBefore(script);
    if (!before.empty()) {
        // Each day gets its own process, so the second day meets the first through the files in
        // m_dir and not through state left in memory.
        const std::string first = InChildProcess([&] { return PlayDay(kSessions / before, m_dir); });
        // rfind with position 0 matches only at the start, which makes it a prefix test.
        ASSERT_EQ(first.rfind("exit", 0), std::string::npos) << before << ": " << first;
        ASSERT_EQ(first.rfind("error", 0), std::string::npos) << before << ": " << first;
    }
    const std::string text = InChildProcess([&] { return PlayDay(script, m_dir); });
    ASSERT_EQ(text.rfind("exit", 0), std::string::npos) << text;
    ASSERT_EQ(text.rfind("error", 0), std::string::npos) << text;
    const DrawingSeen seen = DrawingSeen::fromText(text);

    // The message is evaluated only on failure, so front() is never called on an empty list.
    EXPECT_TRUE(seen.undrawnLines.empty()) << seen.undrawnLines.front();
    EXPECT_GE(seen.visits, 3);
    EXPECT_EQ(seen.emptyVisits, 0);
    EXPECT_EQ(seen.boardsSilent, 0);
    EXPECT_EQ(seen.masksSilent, 0);
    if (GetParam().playsAGame) {
        EXPECT_GT(seen.boardsDrawn, 0);
        EXPECT_GT(seen.gaugesDrawn, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(SampleDays, ScreenDrawSessions,
                         testing::Values(Day{"guest-blitz-bomb.txt", true},
                                         Day{"guest-blitz-bomb-background.txt", true},
                                         Day{"guest-blitz-bomb-quit-cancelled.txt", true},
                                         Day{"guest-returns.txt", false}),
                         [](const testing::TestParamInfo<Day>& info) {
                             const std::string script = info.param.script;
                             // Drops the four characters of ".txt". Test names may not hold
                             // dashes, so "guest-returns.txt" becomes "guest_returns".
                             std::string name = script.substr(0, script.size() - 4);
                             for (char& c : name) {
                                 c = c == '-' ? '_' : c;
                             }
                             return name;
                         });

}  // namespace
