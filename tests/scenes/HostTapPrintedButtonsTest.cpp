#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "scenes/support/HostRun.h"

#ifdef QVX_HOST_BINARY

// A button's tap point is read off a print: on the log-in, menu and play screens, every button and menu
// item the print shows with a handler is tapped at the centre of its printed rectangle, in a session of
// its own (a tap changes the screen), with --trace-input; the trace must name the same node, member and
// handler as the print. Once at 640 x 960 (twice the design size) and once on a letterboxed 720 x 1280,
// where the pixels of a point are neither doubled nor free of an offset.

namespace {

using host_test::HostOptions;
using host_test::HostResult;
using host_test::PrintedNode;
using host_test::TemporaryFolder;
using host_test::TreePrint;

// A Korean guest's first day in the pixels of 640 x 960, up to each screen: the consent page accepted, the
// guest start, the daily popup closed, then the Blitz game set up and started.
constexpr const char* kToLogin = R"(
4.5, touch, 200, 880
4.55, release, 200, 880
5.0, touch, 320, 730
5.05, release, 320, 730
5.5, touch, 200, 880
5.55, release, 200, 880
)";
constexpr const char* kToMenu = R"(
6.25, touch, 320, 720
6.3, release, 320, 720
7.9, touch, 320, 630
7.95, release, 320, 630
)";
constexpr const char* kToPlay = R"(
8.9, touch, 320, 800
8.95, release, 320, 800
9.6, touch, 470, 352
9.65, release, 470, 352
10.3, touch, 320, 480
10.35, release, 320, 480
12.0, touch, 450, 790
12.05, release, 450, 790
13.5, touch, 320, 480
13.55, release, 320, 480
14.5, touch, 320, 688
14.55, release, 320, 688
)";

// A surface and how a point of 640 x 960 maps onto it: the design point (x / 2, 480 - y / 2) at the
// surface's scale, below its top strip.
struct Surface
{
    const char* size;
    float scale;     // pixels per design point
    float topStrip;  // pixels above the design area
};

// The road's touches moved onto the surface.
std::string OnSurface(const std::string& events, const Surface& surface)
{
    std::string moved;
    std::size_t start = 0;
    while (start < events.size()) {
        const std::size_t end = std::min(events.find('\n', start), events.size());
        const std::string line = events.substr(start, end - start);
        start = end + 1;
        char action[16] = {};
        double t = 0;
        float x = 0;
        float y = 0;
        if (std::sscanf(line.c_str(), "%lf, %15[a-z], %f, %f", &t, action, &x, &y) != 4) {
            moved += line + "\n";
            continue;
        }
        char text[96];
        std::snprintf(text, sizeof text, "%.3f, %s, %g, %g\n", t, action,
                      static_cast<double>(x * surface.scale / 2),
                      static_cast<double>(surface.topStrip + y * surface.scale / 2));
        moved += text;
    }
    return moved;
}

struct Screen
{
    const char* name;
    std::string events;  // the road to the screen
    double printAt;      // the screen is settled: no fade runs
};

HostResult RunTraced(const std::string& script, const double seconds, const std::filesystem::path& folder,
                     const Surface& surface)
{
    const std::filesystem::path file = folder / "script.txt";
    std::ofstream(file) << script;
    HostOptions options;
    options.script = file;
    options.writable = folder / "writable";
    options.seed = "7";
    options.clockStart = "2027-03-01T10:00:00Z";
    options.durationSeconds = seconds;
    options.surface = surface.size;
    options.extraArguments = {"--trace-input"};
    return RunHost(options);
}

// "Kind member=M handler=H tag=T", as a trace names a node.
std::string TraceName(const PrintedNode& node)
{
    std::string name = node.kind;
    if (!node.member.empty()) {
        name += " member=" + node.member;
    }
    name += " handler=" + node.handler;
    if (node.tag != -1) {
        name += " tag=" + std::to_string(node.tag);
    }
    return name;
}

// What the trace says took the last touch that began, after "px: ".
std::string LastTaker(const std::string& out)
{
    const std::size_t line = out.rfind("[input] touch began at");
    if (line == std::string::npos) {
        return "(no touch traced)";
    }
    const std::size_t end = out.find('\n', line);
    const std::string text = out.substr(line, end - line);
    const std::size_t colon = text.find("px: ");
    return colon == std::string::npos ? text : text.substr(colon + 4);
}

}  // namespace

TEST(HostTapPrintedButtons, EveryShownButtonTappedAtItsPrintedCentreIsTakenByTheHandlerThePrintNames)
{
    const std::string login = kToLogin;
    const std::string menu = login + kToMenu;
    const std::string play = menu + kToPlay;
    // 720 x 1280: min(720 / 320, 1280 / 480) = 2.25, the 1080 px high area 100 px down.
    const Surface surfaces[] = {{"640x960", 2.0f, 0.0f}, {"720x1280", 2.25f, 100.0f}};
    const Screen screens[] = {{"log-in", login, 5.75}, {"menu", menu, 8.5}, {"play", play, 17.0}};
    for (const Surface& surface : surfaces) {
        for (const Screen& road : screens) {
            const Screen screen{road.name, OnSurface(road.events, surface), road.printAt};
            SCOPED_TRACE(std::string(surface.size) + " " + screen.name);
            const TemporaryFolder folder;
            char print[48];
            std::snprintf(print, sizeof print, "%.3f, print\n", screen.printAt);
            const HostResult shown = RunTraced(screen.events + print, screen.printAt, folder.path(), surface);
            ASSERT_EQ(shown.exitStatus, 0) << shown.err;
            char time[16];
            std::snprintf(time, sizeof time, "%.3f", screen.printAt);
            const TreePrint tree(shown.out, time);
            ASSERT_NE(tree.root(), nullptr) << shown.out;

            std::vector<const PrintedNode*> nodes;
            tree.root()->Walk(nodes);
            int tapped = 0;
            for (const PrintedNode* const node : nodes) {
                if (!node->hasTap || node->handler.empty() || !node->Shown()) {
                    continue;
                }
                const std::string name = TraceName(*node);
                SCOPED_TRACE(name);
                // The centre is the midpoint of the printed corners, and the print's own tap point.
                EXPECT_FLOAT_EQ(node->tapX, (node->left + node->right) / 2);
                EXPECT_FLOAT_EQ(node->tapY, (node->top + node->bottom) / 2);
                char tap[128];
                std::snprintf(tap, sizeof tap, "%.3f, touch, %g, %g\n%.3f, release, %g, %g\n",
                              screen.printAt + 0.25, static_cast<double>(node->tapX),
                              static_cast<double>(node->tapY), screen.printAt + 0.3,
                              static_cast<double>(node->tapX), static_cast<double>(node->tapY));
                const TemporaryFolder again;
                const HostResult result =
                    RunTraced(screen.events + tap, screen.printAt + 0.5, again.path(), surface);
                ASSERT_EQ(result.exitStatus, 0) << result.err;
                const std::string taker = LastTaker(result.out);
                // A menu's item is named after its menu: "Menu ... > MenuItemImage ...".
                EXPECT_TRUE(taker == name || (taker.size() > name.size() + 3 &&
                                              taker.compare(taker.size() - name.size() - 3, std::string::npos,
                                                            " > " + name) == 0))
                    << "the trace says " << taker;
                ++tapped;
            }
            EXPECT_GT(tapped, 0) << "a screen without a button to tap";
            std::printf("%s %s: %d button(s) tapped\n", surface.size, screen.name, tapped);
        }
    }
}

#endif
