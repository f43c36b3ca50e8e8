#include <cjson/cJSON.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

// The host sessions under sessions/ touch the screens at surface points worked out from the
// scene files (at 640 x 960, exactly twice the design size: x = 2 x_design, y = 960 - 2 y_design). A
// moved button would leave a session touching nothing, and the session would only fail far later. Each
// touch and move names its target in the comment line right above it, and the point must lie inside:
//   # on <file> <path>        a button of a scene file; the path goes down from the file's root by
//                              child tags and member names ("10/11/10", "m_pChallengeNode/1/6")
//   # on item card N          the Nth card of item set-up's list (at (30, 145), cards 70 x 80)
//   # on block C R            the Blitz board's cell (27 + 44.5 C, 68 + 44.5 R), 44.5 square
//   # on invite button of row K  the invitation list's button in row K from the top (the list's top at
//                              362, rows 50 high, the 56 x 28 button centred at x 264 and the row's middle)
//   # on recipient row K       the gift shop's friend list, row K from the top (top at 391, x 14 to 307)
//   # on gift card N           the gift shop's Nth item card (at (30, 105), cards 70 x 80)
//   # on the tutorial overlay  anywhere on the screen
// A release must come where the finger last was.

namespace {

struct Box
{
    double left = 0;
    double bottom = 0;
    double right = 0;
    double top = 0;

    bool Contains(const double x, const double y) const
    {
        return left < x && x < right && bottom < y && y < top;
    }
};

constexpr double kDesignWidth = 320;
constexpr double kDesignHeight = 480;

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

double Number(const cJSON* const array, const int index, const double fallback)
{
    const cJSON* const item = cJSON_GetArrayItem(array, index);
    return cJSON_IsNumber(item) ? item->valuedouble : fallback;
}

const cJSON* Property(const cJSON* const node, const char* const name)
{
    return cJSON_GetObjectItemCaseSensitive(cJSON_GetObjectItemCaseSensitive(node, "properties"), name);
}

// A child of the node by its tag ("12") or the member it is bound to ("m_pStartCtrlBt").
const cJSON* Child(const cJSON* const node, const std::string& step)
{
    const bool byTag = !step.empty() && step.find_first_not_of("0123456789") == std::string::npos;
    const cJSON* child = nullptr;
    cJSON_ArrayForEach(child, cJSON_GetObjectItemCaseSensitive(node, "children"))
    {
        if (byTag) {
            const cJSON* const tag = Property(child, "tag");
            if (cJSON_IsNumber(tag) && tag->valueint == std::atoi(step.c_str())) {
                return child;
            }
            continue;
        }
        const cJSON* const name =
            cJSON_GetObjectItemCaseSensitive(cJSON_GetObjectItemCaseSensitive(child, "member"), "name");
        if (cJSON_IsString(name) && step == name->valuestring) {
            return child;
        }
    }
    return nullptr;
}

// The button's box in design points: the holders above it add the place of their lower left corner
// (position less anchor times size, the anchor (0, 0) unless the file says otherwise), the button spans
// its preferred size around its anchor (the centre unless the file says otherwise). Holders that scale
// or turn are not taken: the sessions' buttons have none.
std::optional<Box> ButtonBox(const std::string& file, const std::string& path, std::string& fault)
{
    cJSON* const document =
        cJSON_Parse(ReadFile(std::filesystem::path(QVX_SOURCE_DIR) / "Resources/ccb" / file).c_str());
    if (document == nullptr) {
        fault = "cannot read " + file;
        return std::nullopt;
    }
    const cJSON* node = cJSON_GetObjectItemCaseSensitive(document, "root");
    double x = 0;
    double y = 0;
    std::istringstream steps(path);
    std::string step;
    std::optional<Box> box;
    while (std::getline(steps, step, '/')) {
        const cJSON* const scale = Property(node, "scale");
        if (cJSON_GetObjectItemCaseSensitive(node, "children") != nullptr && scale != nullptr &&
            !(cJSON_IsNumber(scale) && scale->valuedouble == 1.0)) {
            fault = file + " " + path + ": a holder that scales";
            break;
        }
        const cJSON* const position = Property(node, "position");
        const cJSON* const size = Property(node, "contentSize");
        const cJSON* const anchor = Property(node, "anchorPoint");
        x += Number(position, 0, 0) - Number(anchor, 0, 0) * Number(size, 0, 0);
        y += Number(position, 1, 0) - Number(anchor, 1, 0) * Number(size, 1, 0);
        node = Child(node, step);
        if (node == nullptr) {
            fault = file + " has no " + path;
            break;
        }
    }
    if (node != nullptr && fault.empty()) {
        const cJSON* const size = Property(node, "preferredSize");
        if (!cJSON_IsArray(size)) {
            fault = file + " " + path + " is not a button with a size";
        } else {
            const cJSON* const position = Property(node, "position");
            const cJSON* const anchor = Property(node, "anchorPoint");
            const double cx = x + Number(position, 0, 0);
            const double cy = y + Number(position, 1, 0);
            const double w = Number(size, 0, 0);
            const double h = Number(size, 1, 0);
            const double ax = Number(anchor, 0, 0.5);
            const double ay = Number(anchor, 1, 0.5);
            box = Box{cx - ax * w, cy - ay * h, cx + (1 - ax) * w, cy + (1 - ay) * h};
        }
    }
    cJSON_Delete(document);
    return box;
}

// The box a target comment names, or a fault.
std::optional<Box> TargetBox(const std::string& target, std::string& fault)
{
    std::istringstream words(target);
    std::string first;
    words >> first;
    if (target == "the tutorial overlay") {
        return Box{0, 0, kDesignWidth, kDesignHeight};
    }
    if (first == "item") {
        std::string card;
        int n = 0;
        words >> card >> n;
        // The list shows 260 points of 70-point cards: three whole ones.
        if (card != "card" || n < 1 || n * 70 > 260) {
            fault = "no whole card: " + target;
            return std::nullopt;
        }
        return Box{30.0 + 70.0 * (n - 1), 145, 30.0 + 70.0 * n, 225};
    }
    if (first == "block") {
        int column = -1;
        int row = -1;
        words >> column >> row;
        if (column < 0 || column > 6 || row < 0 || row > 7) {
            fault = "no cell: " + target;
            return std::nullopt;
        }
        const double x = 27 + 44.5 * column;
        const double y = 68 + 44.5 * row;
        return Box{x - 22.25, y - 22.25, x + 22.25, y + 22.25};
    }
    if (first == "invite" || first == "recipient") {
        std::string word;
        int row = -1;
        while (words >> word && word != "row") {
        }
        words >> row;
        // Three whole rows show in each list.
        if (word != "row" || row < 0 || row > 2) {
            fault = "no whole row: " + target;
            return std::nullopt;
        }
        if (first == "invite") {
            const double middle = 337.0 - 50.0 * row;
            return Box{236, middle - 14, 292, middle + 14};
        }
        return Box{14, 341.0 - 50.0 * row, 307, 391.0 - 50.0 * row};
    }
    if (first == "gift") {
        std::string card;
        int n = 0;
        words >> card >> n;
        if (card != "card" || n < 1 || n * 70 > 260) {
            fault = "no whole gift card: " + target;
            return std::nullopt;
        }
        return Box{30.0 + 70.0 * (n - 1), 105, 30.0 + 70.0 * n, 185};
    }
    std::string path;
    words >> path;
    if (first.find(".ccbi") == std::string::npos || path.empty()) {
        fault = "no target: " + target;
        return std::nullopt;
    }
    return ButtonBox(first, path, fault);
}

struct ScriptLine
{
    int number = 0;
    std::string action;
    double x = 0;
    double y = 0;
};

std::optional<ScriptLine> PointLine(const std::string& line, const int number)
{
    std::string fields = line;
    for (char& c : fields) {
        if (c == ',') {
            c = ' ';
        }
    }
    std::istringstream words(fields);
    std::string time;
    ScriptLine parsed;
    parsed.number = number;
    words >> time;
    if (time == "at") {
        words >> time;
    }
    words >> parsed.action;
    if (parsed.action != "touch" && parsed.action != "move" && parsed.action != "release") {
        return std::nullopt;
    }
    words >> parsed.x >> parsed.y;
    return parsed;
}

TEST(SessionScriptPoints, EveryScriptedTouchLiesInsideTheButtonItNames)
{
    const std::filesystem::path folder = std::filesystem::path(QVX_SOURCE_DIR) / "sessions";
    int scripts = 0;
    int checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".txt") {
            continue;
        }
        ++scripts;
        const std::string name = entry.path().filename().string();
        std::istringstream lines(ReadFile(entry.path()));
        std::string line;
        std::string target;
        std::optional<ScriptLine> last;
        int number = 0;
        while (std::getline(lines, line)) {
            ++number;
            if (line.rfind("# on ", 0) == 0) {
                target = line.substr(5);
                continue;
            }
            if (line.empty() || line[0] == '#') {
                continue;
            }
            const std::optional<ScriptLine> point = PointLine(line, number);
            if (!point) {
                target.clear();
                continue;
            }
            SCOPED_TRACE(name + ":" + std::to_string(number));
            if (point->action == "release") {
                ASSERT_TRUE(last.has_value()) << "a release without a touch";
                EXPECT_EQ(point->x, last->x);
                EXPECT_EQ(point->y, last->y);
                last.reset();
                continue;
            }
            ASSERT_FALSE(target.empty()) << "a " << point->action << " that names no target";
            std::string fault;
            const std::optional<Box> box = TargetBox(target, fault);
            ASSERT_TRUE(box.has_value()) << fault;
            const double x = point->x / 2;
            const double y = (960 - point->y) / 2;
            EXPECT_TRUE(box->Contains(x, y))
                << target << ": (" << x << ", " << y << ") lies outside (" << box->left << ", " << box->bottom
                << ") to (" << box->right << ", " << box->top << ")";
            last = point;
            target.clear();
            ++checked;
        }
    }
    EXPECT_GE(scripts, 5);
    EXPECT_GE(checked, 90);
}

}  // namespace
