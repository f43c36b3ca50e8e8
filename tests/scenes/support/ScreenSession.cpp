/*
 * Plays a scripted session in this process, calling back at chosen moments, and works out from
 * recorded draws which colour a window pixel gets. PlaySession turns each moment into a frame
 * number and, from inside the host's frame stepper, makes the call once that many slots of the
 * simulated clock have gone by. DrawOrder walks the node tree and notes each visible node's range
 * of draw commands; CommandAt samples one command at a pixel, and Composite blends a range of
 * them.
 */
#include "scenes/support/ScreenSession.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Engine/graphics/Texture.h"
#include "Engine/platform/NativeEntryPoints.h"
#include "Engine/platform/WallClock.h"
#include "Engine/runtime/Director.h"
#include "Engine/scene/Node.h"
#include "host/HostOptions.h"
#include "host/HostSession.h"
#include "host/SessionScript.h"
#include "host/social/SocialSession.h"
#include "Framework/CSingleton.h"
#include "Services/CServiceSettings.h"

namespace screen_test {

std::vector<ListedScreen> ReadScreenList()
{
    std::vector<ListedScreen> screens;
    std::ifstream in(QVX_SOURCE_DIR "/tests/screens/screens.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        // The first three fields are single words and the title is the rest of the line, blanks
        // included: "a b.txt 2.5 Main menu" gives the title "Main menu" at 2.5 s.
        std::istringstream fields(line);
        ListedScreen screen;
        std::string at;
        fields >> screen.name >> screen.session >> at;
        std::getline(fields >> std::ws, screen.title);
        screen.atSeconds = at == "-" ? -1.0 : std::stod(at);
        screens.push_back(screen);
    }
    return screens;
}

void PrintTo(const ListedScreen& screen, std::ostream* const out)
{
    *out << screen.name << " (sessions/" << screen.session << " at " << screen.atSeconds << " s)";
}

std::vector<double> PrintTimes(const std::string& session)
{
    host::SessionScript script;
    std::string error;
    std::vector<double> times;
    // An unreadable script gives an empty list and its message is dropped, so it looks the same as
    // a session without prints.
    if (!script.addFile(QVX_SOURCE_DIR "/sessions/" + session, error)) {
        return times;
    }
    for (const host::ScriptEvent& event : script.events()) {
        if (event.action == host::ScriptAction::Print || event.action == host::ScriptAction::PrintVisible) {
            times.push_back(event.timeSeconds);
        }
    }
    return times;
}

bool PlaySession(const std::string& session, const std::vector<double>& moments,
                 const std::function<void(double)>& look, std::string& error)
{
    host::SessionScript script;
    const std::string path = QVX_SOURCE_DIR "/sessions/" + session;
    if (!script.addFile(path, error)) {
        return false;
    }
    host::HostOptions options;
    const char* const argv[] = {"quorvix"};
    if (!host::applyScriptOptions(script.optionArguments(), 1, argv, options, error) || !script.finish(error)) {
        return false;
    }
    options.resourceRoot = QVX_SOURCE_DIR "/Resources";
    options.scriptFile = path;  // a profile its option lines name lies beside it
    std::string folder = (std::filesystem::temp_directory_path() / "screen-session-XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr) {
        error = "no temporary folder";
        return false;
    }
    options.writableDir = folder + "/writable";
    // The run is cut to 0.1 s after the latest moment: moments 5 and 2 with a script length of 10
    // s give 5.1 s. A script that ends earlier keeps its own length.
    double last = 0;
    for (const double at : moments) {
        last = std::max(last, at);
    }
    // Past the last moment nothing is looked at.
    options.durationSeconds = std::min(options.durationSeconds, last + 0.1);

    // Pairs of frame number and moment, sorted so that one index can walk them. The callback gets
    // the moments in time order whatever order the caller gave, and a moment listed twice is
    // looked at twice.
    std::vector<std::pair<std::int64_t, double>> due;
    for (const double at : moments) {
        due.emplace_back(host::firstFrameAtOrAfter(at, host::HostSession::kFrameSeconds), at);
    }
    std::sort(due.begin(), due.end());
    // The social player's Java side and the game server beside the session, as the host program sets
    // them up from the script's option lines.
    host::SocialSession social;
    const char* const hostArguments[] = {"quorvix", "--script", path.c_str()};
    if (!social.prepare(options, 3, hostArguments, error)) {
        std::filesystem::remove_all(folder);
        return false;
    }
    if (!social.serverUrl().empty() &&
        !CSingleton<CServiceSettings>::GetSingleton()->SetServerUrl(social.serverUrl())) {
        error = "the fake server's address is refused";
        std::filesystem::remove_all(folder);
        return false;
    }
    std::ostringstream out;
    host::HostSession run(options, script.events(),
                          host::EntryPoints{&host::SocialSession::onLoad, &Java_org_quorvix_engine_GameRenderer_nativeInit},
                          out);
    std::size_t next = 0;
    // The frame slots gone by, from the simulated clock: a slot in the background steps no frame.
    const std::int64_t startMs = options.clockStart * 1000;
    // The clock counts whole milliseconds, so the slot count is rounded: 33 ms is 1.98 slots and
    // counts as 2, where truncation would say 1.
    const auto slotsGone = [&] {
        const double ms = double(engine::WallClock::shared().millisecondsSince1970() - startMs);
        return std::int64_t(std::llround(ms * 60.0 / 1000.0));
    };
    // A jump over several slots hands out all the moments it passed, one call for each entry.
    const auto lookDue = [&](const std::int64_t slots) {
        while (next < due.size() && due[next].first <= slots) {
            look(due[next].second);
            ++next;
        }
    };
    run.setFrameStepper([&](const float dt) {
        const std::int64_t before = slotsGone();
        lookDue(before);  // a moment at 0, or one that came in the background
        social.beforeFrame();
        engine::Director::shared().stepFrame(dt);
        // The step just taken is counted without reading the clock again: a moment due at frame 1
        // is looked at right after the first step, one due at frame 0 right before it.
        lookDue(before + 1);
    });
    const int status = run.run();
    social.finish();
    // The moments at the end come after the last frame, as the host's events do.
    while (next < due.size() && due[next].second <= options.durationSeconds + 1e-6) {
        look(due[next].second);
        ++next;
    }
    std::filesystem::remove_all(folder);
    // A moment left over is reported ahead of a bad exit status. With a script length of 4 s and a
    // moment at 5 s the length stays 4, the moment is not reached and the call fails.
    if (next < due.size()) {
        error = "the session ended before " + std::to_string(due[next].second) + " s";
        return false;
    }
    if (status != 0) {
        error = "the session ended with exit status " + std::to_string(status);
        return false;
    }
    return true;
}

namespace {

// Appends the subtree in draw order under the node's own transform. Push and pop must stay paired,
// or later siblings would get the wrong transform; an invisible node returns before the push and
// takes its children with it.
void Collect(engine::Node& node, engine::DrawContext& context, std::vector<DrawnNode>& order)
{
    if (!node.isVisible()) {
        return;
    }
    context.pushTransform(node.nodeToParentTransform());
    const std::vector<engine::Node*>& children = node.children();
    std::size_t i = 0;
    const std::size_t begin = order.size();
    // Stops at the first child with z 0 or above, so it relies on the children being sorted by z.
    for (; i < children.size() && children[i]->zOrder() < 0; ++i) {
        Collect(*children[i], context, order);
    }
    // Kept as an index because the children's entries can reallocate the vector. In an empty
    // order, a node with leaf children at z -1 and z 2 lands at 1 and its subtree is [0, 3).
    const std::size_t at = order.size();
    DrawnNode drawn;
    drawn.node = &node;
    drawn.subtreeBegin = begin;
    drawn.firstCommand = context.commands().size();
    node.draw(context);
    drawn.endCommand = context.commands().size();
    order.push_back(drawn);
    for (; i < children.size(); ++i) {
        Collect(*children[i], context, order);
    }
    // The node's subtree, its negative-z children included, ends here.
    order[at].subtreeEnd = order.size();
    context.popTransform();
}

}  // namespace

std::vector<DrawnNode> DrawOrder(engine::Node& root, engine::DrawContext& context)
{
    std::vector<DrawnNode> order;
    Collect(root, context, order);
    return order;
}

Rgba CommandAt(const engine::DrawCommand& command, const engine::Point& window)
{
    if (command.texture == nullptr || command.radial) {
        return {};
    }
    const engine::Point local = command.nodeToWindow.inverted().apply(window);
    const engine::Rect& visible = command.visible;
    if (local.x < visible.minX() || local.x >= visible.maxX() || local.y < visible.minY() ||
        local.y >= visible.maxY()) {
        return {};
    }
    // The fractions are taken over the whole quad, not the visible part, so clipping hides texels
    // without shifting or stretching the rest.
    const engine::Rect& quad = command.quad;
    float u = (local.x - quad.minX()) / quad.size.width;
    float v = (local.y - quad.minY()) / quad.size.height;
    if (command.flipX) {
        u = 1 - u;
    }
    if (!command.flipY) {
        v = 1 - v;  // texture rows run from the top down, node space up
    }
    const engine::Rect& texels = command.textureRectPx;
    const engine::Texture& texture = *command.texture;
    // A fraction of exactly 1, as a flip makes of 0, can name the texel past the texture's last
    // column; the clamp keeps it on the last one.
    const int x = std::clamp(static_cast<int>(std::floor(texels.minX() + u * texels.size.width)), 0,
                             texture.widthPx() - 1);
    const int y = std::clamp(static_cast<int>(std::floor(texels.minY() + v * texels.size.height)), 0,
                             texture.heightPx() - 1);
    const std::vector<std::uint8_t>& pixels = texture.pixels();
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(texture.widthPx()) +
                            static_cast<std::size_t>(x)) *
                           4;
    if (at + 3 >= pixels.size()) {
        return {};
    }
    // The colour is scaled by its tint but not by the opacity: a texel of 200 under a tint of 51
    // gives 40.
    return {pixels[at] * command.color.r / 255.0f, pixels[at + 1] * command.color.g / 255.0f,
            pixels[at + 2] * command.color.b / 255.0f, pixels[at + 3] * command.color.a / 255.0f};
}

Rgba Composite(const std::vector<engine::DrawCommand>& commands, const std::size_t first, const std::size_t end,
               const engine::Point& window, Rgba under)
{
    for (std::size_t i = first; i < end; ++i) {
        const Rgba over = CommandAt(commands[i], window);
        const float a = over.a / 255.0f;
        // Red 255 at alpha 51 over opaque blue 255: a is 0.2 and outA 0.2 + 0.8 = 1, so red
        // becomes 51, blue 204 and alpha 255. When both layers are transparent, the skip below
        // avoids a division by zero.
        const float outA = a + under.a / 255.0f * (1 - a);
        if (outA <= 0) {
            continue;
        }
        const auto mix = [&](const float top, const float bottom) {
            return (top * a + bottom * (under.a / 255.0f) * (1 - a)) / outA;
        };
        under = {mix(over.r, under.r), mix(over.g, under.g), mix(over.b, under.b), outA * 255.0f};
    }
    return under;
}

engine::Surface Downscaled(const engine::Surface& surface, const int factor)
{
    engine::Surface small;
    small.resize(surface.widthPx / factor, surface.heightPx / factor);
    for (int y = 0; y < small.heightPx; ++y) {
        for (int x = 0; x < small.widthPx; ++x) {
            int sum[4] = {0, 0, 0, 0};
            for (int dy = 0; dy < factor; ++dy) {
                for (int dx = 0; dx < factor; ++dx) {
                    const std::uint8_t* const p = surface.pixel(x * factor + dx, y * factor + dy);
                    for (int c = 0; c < 4; ++c) {
                        sum[c] += p[c];
                    }
                }
            }
            std::uint8_t* const q = small.pixel(x, y);
            for (int c = 0; c < 4; ++c) {
                // Half the divisor is added so that the integer division rounds to nearest: with
                // factor 2 a sum of 10 gives 12 / 4 = 3 for a mean of 2.5.
                q[c] = static_cast<std::uint8_t>((sum[c] + factor * factor / 2) / (factor * factor));
            }
        }
    }
    return small;
}

}  // namespace screen_test
