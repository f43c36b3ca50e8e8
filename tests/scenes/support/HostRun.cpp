/*
 * Builds a shell command from the options, runs the host through a pipe and collects its output,
 * error text, exit status and run time. A TreePrint then cuts one scene tree out of that output
 * and rebuilds it as nodes: ParseLine turns a line into a node and the indentation decides its
 * parent. Parents own their children, and the parent pointers lead back up for Shown. Tests reach
 * nodes by selectors, which Matches compares with a node's kind, tag, position or member name.
 */
#include "scenes/support/HostRun.h"

#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#ifndef QVX_HOST_BINARY
#define QVX_HOST_BINARY ""
#endif

namespace host_test {

namespace {

std::string Quoted(const std::string& text)
{
    return "'" + text + "'";
}

// A file that cannot be opened reads as an empty string.
std::string ReadWhole(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// "Kind tag=T pos=(x, y) visible ..." after the indentation.
std::unique_ptr<PrintedNode> ParseLine(const std::string& line)
{
    auto node = std::make_unique<PrintedNode>();
    std::string rest = line;
    const std::size_t quote = rest.find('"');
    // The quoted text comes off first, because it may hold spaces or words that look like fields,
    // such as "tag=9". The size check keeps a single quote at the end of the line from counting as
    // both the opening and the closing one.
    if (quote != std::string::npos && rest.size() >= quote + 2 && rest.back() == '"') {
        node->text = rest.substr(quote + 1, rest.size() - quote - 2);
        rest = rest.substr(0, quote);
    }
    std::istringstream words(rest);
    std::string word;
    words >> node->kind;
    while (words >> word) {
        if (word.rfind("tag=", 0) == 0) {
            // A dash means no tag; atoi would turn it into 0, which is a tag a node can have.
            node->tag = word == "tag=-" ? -1 : std::atoi(word.c_str() + 4);
        } else if (word.rfind("pos=(", 0) == 0) {
            // The position is printed with a space after the comma, so "pos=(12, 34)" arrives as
            // two words, "pos=(12," and "34)". strtof stops at the comma and at the bracket.
            node->x = std::strtof(word.c_str() + 5, nullptr);
            std::string y;
            words >> y;
            node->y = std::strtof(y.c_str(), nullptr);
        } else if (word == "visible" || word == "hidden") {
            node->visible = word == "visible";
        } else if (word.rfind("opacity=", 0) == 0) {
            node->opacity = std::atoi(word.c_str() + 8);
        } else if (word.rfind("frame=", 0) == 0 || word.rfind("file=", 0) == 0) {
            node->frame = word.substr(word.find('=') + 1);
        } else if (word.rfind("size=", 0) == 0) {
            node->width = std::strtof(word.c_str() + 5, nullptr);
            node->height = std::strtof(word.c_str() + word.find('x') + 1, nullptr);
        } else if (word.rfind("member=", 0) == 0) {
            node->member = word.substr(7);
        } else if (word.rfind("handler=", 0) == 0) {
            node->handler = word.substr(8);
        } else if (word.rfind("rect=(", 0) == 0) {
            // The flag is set only when all four numbers were read.
            node->hasRect = std::sscanf(word.c_str(), "rect=(%f,%f)-(%f,%f)", &node->left, &node->top,
                                        &node->right, &node->bottom) == 4;
        } else if (word.rfind("tap=(", 0) == 0) {
            node->hasTap = std::sscanf(word.c_str(), "tap=(%f,%f)", &node->tapX, &node->tapY) == 2;
        }
    }
    return node;
}

bool Matches(const PrintedNode& node, const std::string& selector)
{
    // A member selector is decided here alone; tag and position play no part in it.
    const std::size_t dollar = selector.find('$');
    if (dollar != std::string::npos) {
        return (dollar == 0 || selector.substr(0, dollar) == node.kind) &&
               selector.substr(dollar + 1) == node.member;
    }
    const std::size_t hash = selector.find('#');
    const std::size_t at = selector.find('@');
    // npos is the largest value, so the smaller of the two is the first mark present: "Sprite#7"
    // gives "Sprite", and a selector with no mark is taken whole. An empty kind, as in "#7", fits
    // any node.
    const std::string kind = selector.substr(0, std::min(hash, at));
    if (!kind.empty() && kind != node.kind) {
        return false;
    }
    if (hash != std::string::npos && std::atoi(selector.c_str() + hash + 1) != node.tag) {
        return false;
    }
    if (at != std::string::npos) {
        const std::string place = selector.substr(at + 1);
        const float x = std::strtof(place.c_str(), nullptr);
        const float y = std::strtof(place.c_str() + place.find(',') + 1, nullptr);
        // Exact comparison works because both sides come from decimal text through strtof. The
        // selector has to give the position with the value as printed.
        return node.x == x && node.y == y;
    }
    return true;
}

}  // namespace

HostResult RunHost(const HostOptions& options)
{
    HostResult result;
    // The error file lies beside the writable folder, not in it: "out/run" gives "out/run.stderr".
    // The shell opens it after changing folder but this process reads it from its own, so with a
    // working directory set the writable path must be absolute.
    const std::filesystem::path errFile = options.writable.string() + ".stderr";
    const std::string inFolder =
        options.workingDirectory.empty() ? "" : "cd " + Quoted(options.workingDirectory.string()) + " && ";
    std::string command = inFolder + Quoted(QVX_HOST_BINARY);
    const auto pass = [&command](const char* const name, const std::optional<std::string>& value) {
        if (value.has_value()) {
            command += std::string(" ") + name + " " + Quoted(*value);
        }
    };
    pass("--language", options.language);
    pass("--surface", options.surface);
    pass("--seed", options.seed);
    pass("--clock-start", options.clockStart);
    if (options.durationSeconds.has_value()) {
        char duration[32];
        // %g writes 10 as "10" and 2.5 as "2.5", without trailing zeros.
        std::snprintf(duration, sizeof duration, "%g", *options.durationSeconds);
        pass("--duration", duration);
    }
    command += " --writable " + Quoted(options.writable.string());
    if (!options.resources.empty()) {
        command += " --resources " + Quoted(options.resources);
    }
    command += " --script " + Quoted(options.script.string());
    for (const std::string& argument : options.extraArguments) {
        command += " " + Quoted(argument);
    }
    // popen hands over standard output only, so the error stream goes through a file and the two
    // stay apart.
    command += " 2>" + Quoted(errFile.string());
    const auto start = std::chrono::steady_clock::now();
    FILE* const pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        // The result keeps its exit status of -1, so a run that never started does not look like a
        // success.
        return result;
    }
    char buffer[65536];
    std::size_t read = 0;
    // Read to the end before pclose, or a host with more to print could be cut off by the closed
    // pipe.
    while ((read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        result.out.append(buffer, read);
    }
    const int status = ::pclose(pipe);
    result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // This is the shell's status: a host it cannot find gives 127, and -1 means the shell did not
    // exit normally.
    result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.err = ReadWhole(errFile);
    std::error_code ignored;
    // The overload with an error code does not throw, so a file that cannot be removed does not
    // spoil the run.
    std::filesystem::remove(errFile, ignored);
    return result;
}

HostOptions ScriptsOwnSession(const std::filesystem::path& script, const std::filesystem::path& writable)
{
    HostOptions options;
    options.script = script;
    options.writable = writable;
    // HostOptions starts with values in these fields, so each must be emptied to keep it off the
    // command line. The resource root keeps its default and is still passed.
    options.surface.reset();
    options.language.reset();
    options.seed.reset();
    options.clockStart.reset();
    options.durationSeconds.reset();
    return options;
}

std::string FirstDifference(const std::string& expected, const std::string& got)
{
    std::istringstream want(expected);
    std::istringstream have(got);
    int number = 0;
    while (true) {
        std::string wanted;
        std::string had;
        const bool moreWanted = static_cast<bool>(std::getline(want, wanted));
        const bool moreHad = static_cast<bool>(std::getline(have, had));
        ++number;
        if (!moreWanted && !moreHad) {
            return "";
        }
        if (moreWanted != moreHad || wanted != had) {
            return "line " + std::to_string(number) + ": expected " +
                   (moreWanted ? "\"" + wanted + "\"" : "(end of output)") + ", got " +
                   (moreHad ? "\"" + had + "\"" : "(end of output)");
        }
    }
}


const PrintedNode* PrintedNode::Child(const std::string& selector) const
{
    for (const std::unique_ptr<PrintedNode>& child : children) {
        if (Matches(*child, selector)) {
            return child.get();
        }
    }
    return nullptr;
}

// Adds to the list without clearing it, each parent before its children.
void PrintedNode::Walk(std::vector<const PrintedNode*>& into) const
{
    into.push_back(this);
    for (const std::unique_ptr<PrintedNode>& child : children) {
        child->Walk(into);
    }
}

std::vector<const PrintedNode*> PrintedNode::ChildrenOfKind(const std::string& kind) const
{
    std::vector<const PrintedNode*> found;
    for (const std::unique_ptr<PrintedNode>& child : children) {
        if (child->kind == kind) {
            found.push_back(child.get());
        }
    }
    return found;
}

bool PrintedNode::Shown() const
{
    for (const PrintedNode* node = this; node != nullptr; node = node->parent) {
        if (!node->visible || node->opacity == 0) {
            return false;
        }
    }
    return true;
}

TreePrint::TreePrint(const std::string& output, const std::string& time)
{
    // The time must be written as printed: "7.4" does not find "7.400", because " s" has to follow
    // it. The first print at that time is taken.
    const std::size_t start = output.find("--- scene tree at " + time + " s");
    if (start == std::string::npos) {
        return;
    }
    const std::size_t body = output.find('\n', start);
    std::size_t end = output.find("--- scene tree at", start + 1);
    // The tree ends at the next tree or at the closing summary, whichever comes first; npos from
    // both means it runs to the end of the output.
    end = std::min(end, output.find("session ended after", start));
    m_text = output.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (body == std::string::npos || body >= end) {
        return;
    }
    std::istringstream lines(output.substr(body + 1, end - body - 1));
    std::string line;
    // The open node at each depth: a line indented two spaces more is a child of the line before.
    std::vector<PrintedNode*> open;
    while (std::getline(lines, line)) {
        // The game's notes belong to the node printed last.
        const std::size_t mark = line.find_first_not_of(' ');
        if (mark != std::string::npos && line.compare(mark, 2, "| ") == 0) {
            if (!open.empty()) {
                open.back()->notes.push_back(line.substr(mark + 2));
            }
            continue;
        }
        // Message boxes, other host lines and the rest of a text with a line break are not nodes.
        if (line.find(" tag=") == std::string::npos || line.find(" pos=(") == std::string::npos) {
            continue;
        }
        // Two spaces make one level, so four leading spaces give depth 2.
        const std::size_t depth = line.find_first_not_of(' ') / 2;
        std::unique_ptr<PrintedNode> node = ParseLine(line.substr(depth * 2));
        if (depth == 0) {
            if (m_root != nullptr) {
                // A second line at depth 0 ends the reading, as the tree has one root.
                break;
            }
            m_root = std::move(node);
            open.assign(1, m_root.get());
            continue;
        }
        // No node is open one level above this line, so it has no parent to hang from. This also
        // drops indented lines before the root.
        if (depth > open.size()) {
            continue;
        }
        // Closes the nodes at this depth and below. With scene, layer and sprite open, a line at
        // depth 1 leaves only the scene, which becomes its parent.
        open.resize(depth);
        PrintedNode* const parent = open.back();
        node->parent = parent;
        parent->children.push_back(std::move(node));
        // The pointer stays good when the vector of children grows, since the nodes themselves
        // live on the heap.
        open.push_back(parent->children.back().get());
    }
}

// An empty path gives the root itself.
const PrintedNode* TreePrint::Find(const std::vector<std::string>& path) const
{
    const PrintedNode* node = m_root.get();
    for (const std::string& selector : path) {
        if (node == nullptr) {
            return nullptr;
        }
        node = node->Child(selector);
    }
    return node;
}

std::vector<std::string> TreePrint::VisibleLayers() const
{
    std::vector<std::string> kinds;
    if (m_root == nullptr) {
        return kinds;
    }
    for (const std::unique_ptr<PrintedNode>& child : m_root->children) {
        // Looks at the layer's own flag only; unlike Shown, it also lists a layer with opacity 0.
        if (child->visible) {
            kinds.push_back(child->kind);
        }
    }
    return kinds;
}

}  // namespace host_test
