#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Engine/graphics/DrawContext.h"
#include "Engine/graphics/Image.h"
#include "Engine/graphics/PngWriter.h"
#include "Engine/graphics/Surface.h"
#include "Engine/input/TouchDispatcher.h"
#include "Engine/runtime/Director.h"
#include "Engine/scene/Layer.h"
#include "Engine/scenefile/SceneFileNames.h"
#include "Engine/widgets/ControlButton.h"
#include "Engine/widgets/Menu.h"
#include "Engine/widgets/MenuItem.h"
#include "host/SceneTreePrinter.h"
#include "scenes/support/ScreenSession.h"

// What the eye sees on each screen of the gallery (tests/screens/screens.txt), from the frame the
// director draws at the listed moment of a sample session, played in this process:
//  - the picture matches its stored copy (tests/screens/NAME.png, a quarter of each side, box-filtered);
//  - the picture is no blank: at five points where only the screen's background shows, worked out from
//    the background's own draws (its frame's texels, tint and opacity), the picture has those texels;
//  - every shown, enabled button can be seen where it is tapped (see HitAreasAreSeen below).
// The tolerances: a stored copy matches when its pixels differ from the new one's by at most 1.0 on
// average per channel and at most 0.5 % of them by more than 24 in a channel, which lets a rounding change
// of the rasteriser through and stops any moved, missing or recoloured node; a background point matches
// when each channel is within 12 of the range its texel and its eight neighbours give, the room linear
// filtering takes at twice the design size.
// QVX_UPDATE_SCREENS=1 (scripts/screens --tests) writes the stored copies instead; each is looked at before
// it is committed.

namespace {

using screen_test::DrawnNode;
using screen_test::ListedScreen;
using screen_test::Rgba;

constexpr int kWidthPx = 640;  // every listed session runs at twice the design size, without strips
constexpr int kHeightPx = 960;
constexpr int kStoredFactor = 4;

// A pixel's centre, surface pixels (y down), in the window's pixels (y up) that draws use.
engine::Point WindowPoint(const int x, const int y)
{
    return {static_cast<float>(x) + 0.5f, static_cast<float>(kHeightPx - y) - 0.5f};
}

std::string FileName(const std::string& name)
{
    return std::string(QVX_SOURCE_DIR "/tests/screens/") + name + ".png";
}

// A node that takes the touches at its place before what lies behind it: a touch-enabled layer, or a
// handler the dispatcher serves (a popup's layer, which claims every touch over the screen).
bool TakesTheTouch(const engine::Node& node)
{
    if (const auto* const layer = dynamic_cast<const engine::Layer*>(&node); layer != nullptr && layer->isTouchEnabled()) {
        return true;
    }
    const auto* const handler = dynamic_cast<const engine::TouchHandler*>(&node);
    return handler != nullptr && engine::TouchDispatcher::shared().isRegistered(handler);
}

bool IsAncestorOf(const engine::Node& ancestor, const engine::Node& node)
{
    for (const engine::Node* above = node.parent(); above != nullptr; above = above->parent()) {
        if (above == &ancestor) {
            return true;
        }
    }
    return false;
}

// A node drawn over the button that lies in a layer taking the touches there, which the button's own layers
// do not: the button is under a popup, and the eye sees that too.
bool InATakingLayerAbove(const engine::Node& over, const engine::Node& button)
{
    for (const engine::Node* node = &over; node != nullptr; node = node->parent()) {
        if (TakesTheTouch(*node) && !IsAncestorOf(*node, button) && node != &button) {
            return true;
        }
    }
    return false;
}

// A button a touch can run: a control button or an item of a menu, enabled (and its menu too).
bool IsEnabledButton(const engine::Node& node)
{
    if (const auto* const button = dynamic_cast<const engine::ControlButton*>(&node)) {
        return button->isEnabled() && button->isTouchEnabled();
    }
    if (const auto* const item = dynamic_cast<const engine::MenuItem*>(&node)) {
        const auto* const menu = dynamic_cast<const engine::Menu*>(item->parent());
        return item->isEnabled() && (menu == nullptr || menu->isEnabled());
    }
    return false;
}

// The commands of a node's whole subtree: they are recorded one after the other.
std::pair<std::size_t, std::size_t> SubtreeCommands(const std::vector<DrawnNode>& order, const std::size_t at)
{
    const DrawnNode& node = order[at];
    return {order[node.subtreeBegin].firstCommand, order[node.subtreeEnd - 1].endCommand};
}

// Draws that cover (nearly) the whole window: the screen's background, with a dimming layer over it.
bool CoversTheWindow(const engine::DrawCommand& command)
{
    const engine::Rect& r = command.windowRect;
    const float inside = std::max(0.0f, std::min(r.maxX(), float(kWidthPx)) - std::max(r.minX(), 0.0f)) *
                         std::max(0.0f, std::min(r.maxY(), float(kHeightPx)) - std::max(r.minY(), 0.0f));
    return inside >= 0.9f * kWidthPx * kHeightPx;
}

void CheckBackground(const engine::Surface& surface, const std::vector<DrawnNode>& order,
                     const std::vector<engine::DrawCommand>& commands)
{
    std::vector<bool> background(commands.size(), false);
    for (std::size_t i = 0; i < commands.size(); ++i) {
        background[i] = CoversTheWindow(commands[i]);
    }
    (void)order;
    // The cells' centres of an 8 x 12 grid where no other draw puts a pixel.
    std::vector<std::pair<int, int>> free;
    for (int row = 0; row < 12; ++row) {
        for (int column = 0; column < 8; ++column) {
            const int x = 40 + 80 * column;
            const int y = 40 + 80 * row;
            bool covered = false;
            for (std::size_t i = 0; i < commands.size() && !covered; ++i) {
                covered = !background[i] && screen_test::CommandAt(commands[i], WindowPoint(x, y)).a > 0;
            }
            if (!covered) {
                free.emplace_back(x, y);
            }
        }
    }
    ASSERT_GE(free.size(), 5u) << "fewer than five points of the background show";
    std::set<std::uint32_t> colours;
    for (int k = 0; k < 5; ++k) {
        // Spread over the free points: the first, the last and three between.
        const auto [x, y] = free[static_cast<std::size_t>(k) * (free.size() - 1) / 4];
        SCOPED_TRACE("background point (" + std::to_string(x) + ", " + std::to_string(y) + ") px");
        Rgba low{255, 255, 255, 255};
        Rgba high{0, 0, 0, 0};
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                Rgba under{0, 0, 0, 255};  // the frame starts black
                for (std::size_t i = 0; i < commands.size(); ++i) {
                    if (background[i]) {
                        under = screen_test::Composite(commands, i, i + 1, WindowPoint(x + dx, y + dy), under);
                    }
                }
                low = {std::min(low.r, under.r), std::min(low.g, under.g), std::min(low.b, under.b), 255};
                high = {std::max(high.r, under.r), std::max(high.g, under.g), std::max(high.b, under.b), 255};
            }
        }
        const std::uint8_t* const p = surface.pixel(x, y);
        const float got[3] = {float(p[0]), float(p[1]), float(p[2])};
        const float lows[3] = {low.r, low.g, low.b};
        const float highs[3] = {high.r, high.g, high.b};
        for (int c = 0; c < 3; ++c) {
            EXPECT_GE(got[c], lows[c] - 12) << "channel " << c;
            EXPECT_LE(got[c], highs[c] + 12) << "channel " << c;
        }
        colours.insert(std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2]);
    }
    // A picture of one colour throughout is no screen, whatever its background says.
    std::set<std::uint32_t> all;
    for (int y = 0; y < surface.heightPx && all.size() < 2; y += 7) {
        for (int x = 0; x < surface.widthPx && all.size() < 2; x += 7) {
            const std::uint8_t* const p = surface.pixel(x, y);
            all.insert(std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2]);
        }
    }
    EXPECT_GE(all.size(), 2u) << "the picture is a single colour";
}

void ComparePicture(const std::string& name, const engine::Surface& surface)
{
    const engine::Surface small = screen_test::Downscaled(surface, kStoredFactor);
    const std::string stored = FileName(name);
    std::string error;
    if (std::getenv("QVX_UPDATE_SCREENS") != nullptr) {
        ASSERT_TRUE(engine::writePngFile(stored, small.widthPx, small.heightPx, small.rgba, error)) << error;
        std::printf("wrote %s: look at it before committing it\n", stored.c_str());
        return;
    }
    const std::optional<engine::Image> want = engine::Image::loadPngFile(stored);
    ASSERT_TRUE(want.has_value()) << "no stored picture " << stored << ": make it with scripts/screens --tests";
    ASSERT_EQ(want->widthPx(), small.widthPx);
    ASSERT_EQ(want->heightPx(), small.heightPx);
    std::vector<std::uint8_t> difference(small.rgba.size());
    double total = 0;
    int far = 0;
    const std::vector<std::uint8_t>& wanted = want->pixels();
    for (std::size_t i = 0; i < small.rgba.size(); i += 4) {
        int worst = 0;
        for (std::size_t c = 0; c < 4; ++c) {
            const int d = std::abs(int(small.rgba[i + c]) - int(wanted[i + c]));
            total += d;
            worst = std::max(worst, d);
            // Four times the difference, so that small ones show.
            difference[i + c] = c == 3 ? 255 : static_cast<std::uint8_t>(std::min(255, d * 4));
        }
        far += worst > 24 ? 1 : 0;
    }
    const double mean = total / double(small.rgba.size());
    const int allowedFar = small.widthPx * small.heightPx / 200;
    if (mean > 1.0 || far > allowedFar) {
        const std::string got = name + ".got.png";
        const std::string diff = name + ".diff.png";
        engine::writePngFile(got, small.widthPx, small.heightPx, small.rgba, error);
        engine::writePngFile(diff, small.widthPx, small.heightPx, difference, error);
        ADD_FAILURE() << "the picture differs from " << stored << ": " << mean << " on average per channel, "
                      << far << " pixel(s) by more than 24 (at most 1.0 and " << allowedFar << "); see "
                      << (std::filesystem::current_path() / got).string() << " and its difference "
                      << (std::filesystem::current_path() / diff).string();
    }
}

}  // namespace

namespace {

// Buttons of the game's content whose hit area the eye does not see, found by this test and left to the
// content's owners: each is named by its handler and its title, and the test fails once it is mended, so
// that its row goes with the fault.
struct KnownFault
{
    const char* layer;  // the game's layer the button lies in
    const char* handler;
    const char* title;
    const char* why;
};

constexpr KnownFault kKnownFaults[] = {
    {"CGuestMenuCBLayer", "_btGotoItemSetScene", "시작",
     "the guest menu's start button shows a 55 x 27 point picture in its 160 x 48 point hit area"},
    {"CMenuCBLayer", "_btGotoItemSetScene", "시작",
     "the main menu's start button shows a 55 x 27 point picture in its 160 x 48 point hit area"},
    {"CPopupCBLayer", "_btOK", "확인", "the popups' buttons draw their titles only, no background"},
    {"CPopupCBLayer", "_btCancel", "취소", "the popups' buttons draw their titles only, no background"},
    {"CProtectionCBLayer", "_btCheck", "위 내용에 동의합니다", "the consent page's agreement is a title without a background"},
};

const KnownFault* KnownFaultOf(const engine::Node& node)
{
    const engine::SceneFileNames* const names = node.sceneFileNames();
    const std::string handler = names != nullptr ? names->handler : std::string();
    const std::string title = node.debugText();
    std::string layer;
    for (const engine::Node* above = node.parent(); above != nullptr && layer.empty(); above = above->parent()) {
        const std::string kind = above->kindName();
        if (kind.size() > 7 && kind[0] == 'C' && kind.compare(kind.size() - 7, 7, "CBLayer") == 0) {
            layer = kind;
        }
    }
    for (const KnownFault& fault : kKnownFaults) {
        if (layer == fault.layer && handler == fault.handler && title == fault.title) {
            return &fault;
        }
    }
    return nullptr;
}

}  // namespace

// What a touch hits is what the eye sees, on the running scene of this moment: for every shown, enabled
// button (a control button or a menu item), a quarter of its hit area (the rectangle the print gives) at
// least is covered by its own pixels (its subtree's draws) with alpha 128 or more, its centre among them;
// and no node drawn after it covers its centre, unless that node lies in a layer that takes the touch
// there (then the button is under a popup, which is what the eye sees too) or lies wholly on the button
// (its face: an icon on a slot). A button drawn fully transparent is not shown.
void CheckHitAreas(const std::vector<DrawnNode>& order, const std::vector<engine::DrawCommand>& commands,
                   int& buttons)
{
    for (std::size_t at = 0; at < order.size(); ++at) {
        const engine::Node& node = *order[at].node;
        if (!IsEnabledButton(node)) {
            continue;
        }
        const auto [first, end] = SubtreeCommands(order, at);
        const bool drawnClear = first < end && std::all_of(commands.begin() + long(first), commands.begin() + long(end),
                                                           [](const engine::DrawCommand& c) { return c.color.a == 0; });
        if (drawnClear) {
            continue;
        }
        const std::optional<engine::Rect> rect = host::surfaceRect(node);
        ASSERT_TRUE(rect.has_value());
        SCOPED_TRACE(host::describeNode(node));
        ++buttons;
        const int left = int(std::floor(rect->minX()));
        const int top = int(std::floor(rect->minY()));
        const int right = int(std::ceil(rect->maxX()));
        const int bottom = int(std::ceil(rect->maxY()));
        int area = 0;
        int seen = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                ++area;
                seen += screen_test::Composite(commands, first, end, WindowPoint(x, y), {}).a >= 128 ? 1 : 0;
            }
        }
        const int centreX = int(std::floor((rect->minX() + rect->maxX()) / 2));
        const int centreY = int(std::floor((rect->minY() + rect->maxY()) / 2));
        const engine::Point centre = WindowPoint(centreX, centreY);
        const bool quarterSeen = seen * 4 >= area;
        const bool centreSeen = screen_test::Composite(commands, first, end, centre, {}).a >= 128;
        if (const KnownFault* const fault = KnownFaultOf(node)) {
            // Still as it was found: once it is mended, its row goes.
            EXPECT_FALSE(quarterSeen && centreSeen)
                << "the known fault \"" << fault->why << "\" is mended: remove its row";
        } else {
            EXPECT_TRUE(quarterSeen) << seen << " of the hit area's " << area << " pixels are the button's own";
            EXPECT_TRUE(centreSeen) << "the centre (" << centreX << ", " << centreY
                                    << ") px is not the button's own";
        }
        for (std::size_t later = order[at].subtreeEnd; later < order.size(); ++later) {
            const DrawnNode& over = order[later];
            const bool covers =
                screen_test::Composite(commands, over.firstCommand, over.endCommand, centre, {}).a >= 128;
            if (covers && InATakingLayerAbove(*over.node, node)) {
                break;
            }
            // A node that lies wholly on the button (an item's icon on its slot) is seen as the button's
            // face, and a touch on it goes to the button.
            const std::optional<engine::Rect> overRect = host::surfaceRect(*over.node);
            if (covers && overRect && overRect->minX() >= rect->minX() - 0.5f &&
                overRect->maxX() <= rect->maxX() + 0.5f && overRect->minY() >= rect->minY() - 0.5f &&
                overRect->maxY() <= rect->maxY() + 0.5f) {
                continue;
            }
            EXPECT_FALSE(covers) << "its centre is covered by " << host::describeNode(*over.node)
                                 << ", drawn after it";
        }
    }
}

namespace {

void LookAtScreen(const ListedScreen& screen)
{
    engine::Director& director = engine::Director::shared();
    engine::Surface surface;
    ASSERT_TRUE(director.drawFrame(surface));
    ASSERT_EQ(surface.widthPx, kWidthPx);
    ASSERT_EQ(surface.heightPx, kHeightPx);
    engine::DrawContext context(2.0f);
    const std::vector<DrawnNode> order = screen_test::DrawOrder(*director.runningScene(), context);
    {
        SCOPED_TRACE("the stored picture");
        ComparePicture(screen.name, surface);
    }
    {
        SCOPED_TRACE("the background");
        CheckBackground(surface, order, context.commands());
    }
    int buttons = 0;
    CheckHitAreas(order, context.commands(), buttons);
}

std::vector<ListedScreen> Listed(const bool toCome)
{
    std::vector<ListedScreen> chosen;
    for (const ListedScreen& screen : screen_test::ReadScreenList()) {
        if ((screen.atSeconds < 0) == toCome) {
            chosen.push_back(screen);
        }
    }
    return chosen;
}

std::string TestName(const ::testing::TestParamInfo<ListedScreen>& info)
{
    std::string name = info.param.name;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

class ScreenPictures : public ::testing::TestWithParam<ListedScreen>
{
};

class ScreenPicturesToCome : public ::testing::TestWithParam<ListedScreen>
{
};

}  // namespace

TEST_P(ScreenPictures, TheFrameIsTheStoredPictureOverItsBackgroundAndItsButtonsAreSeenWhereTapped)
{
    const ListedScreen& screen = GetParam();
    SCOPED_TRACE(screen.title + ": sessions/" + screen.session + " at " + std::to_string(screen.atSeconds) + " s");
    bool looked = false;
    std::string error;
    ASSERT_TRUE(screen_test::PlaySession(screen.session, {screen.atSeconds},
                                         [&](double) {
                                             looked = true;
                                             LookAtScreen(screen);
                                         },
                                         error))
        << error;
    EXPECT_TRUE(looked);
}

TEST_P(ScreenPicturesToCome, ItsSessionIsStillToCome)
{
    const ListedScreen& screen = GetParam();
    GTEST_SKIP() << screen.title << ": no sample session reaches this screen yet";
}

INSTANTIATE_TEST_SUITE_P(Listed, ScreenPictures, ::testing::ValuesIn(Listed(false)), TestName);
INSTANTIATE_TEST_SUITE_P(Listed, ScreenPicturesToCome, ::testing::ValuesIn(Listed(true)), TestName);

// Every scene file the game loads in the sample sessions is held to the same hit-area rule at every moment
// the sessions print (their settled screens), so that a screen added to a session is checked too. One
// session a test: the game's managers live once a process.
namespace {

std::vector<std::string> SampleSessions()
{
    std::vector<std::string> sessions;
    for (const auto& entry : std::filesystem::directory_iterator(QVX_SOURCE_DIR "/sessions")) {
        const std::filesystem::path& path = entry.path();
        if (path.extension() != ".txt") {
            continue;
        }
        std::ifstream in(path);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A session played on another's folder is left to that order of play.
        if (text.find("\n#: after ") == std::string::npos) {
            sessions.push_back(path.filename().string());
        }
    }
    std::sort(sessions.begin(), sessions.end());
    return sessions;
}

std::string SessionTestName(const ::testing::TestParamInfo<std::string>& info)
{
    std::string name = info.param.substr(0, info.param.size() - 4);
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

class ScreenHitAreas : public ::testing::TestWithParam<std::string>
{
};

}  // namespace

TEST_P(ScreenHitAreas, EveryShownButtonIsSeenWhereItIsTappedAtEveryPrintedMoment)
{
    const std::string& session = GetParam();
    const std::vector<double> moments = screen_test::PrintTimes(session);
    ASSERT_FALSE(moments.empty());
    int buttons = 0;
    int looks = 0;
    std::string error;
    ASSERT_TRUE(screen_test::PlaySession(session, moments,
                                         [&](const double at) {
                                             SCOPED_TRACE("at " + std::to_string(at) + " s");
                                             ++looks;
                                             engine::Director& director = engine::Director::shared();
                                             // The frame as the eye sees it; its pictures are decoded.
                                             engine::Surface surface;
                                             ASSERT_TRUE(director.drawFrame(surface));
                                             engine::DrawContext context(2.0f);
                                             const std::vector<DrawnNode> order =
                                                 screen_test::DrawOrder(*director.runningScene(), context);
                                             CheckHitAreas(order, context.commands(), buttons);
                                         },
                                         error))
        << error;
    EXPECT_EQ(looks, int(moments.size()));
    EXPECT_GT(buttons, 0);
    std::printf("%s: %d moment(s), %d shown button(s) checked\n", session.c_str(), looks, buttons);
}

INSTANTIATE_TEST_SUITE_P(Sessions, ScreenHitAreas, ::testing::ValuesIn(SampleSessions()), SessionTestName);
