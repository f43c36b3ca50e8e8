#pragma once

// Runs the headless host `quorvix` as a process, the way a player's session is replayed, and reads the
// scene trees it prints. Only for test programs built with the host's path (QVX_HOST_BINARY).

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/TemporaryFolder.h"

namespace host_test {

// The host's options for one run. A script with option lines sets the session itself: an option left
// empty here is not passed, so the script's own (or the host's default) holds.
struct HostOptions
{
    std::filesystem::path script;
    std::filesystem::path writable;  // made by the host when missing
    std::optional<std::string> surface = "640x960";
    std::optional<std::string> language = "ko";
    std::optional<std::string> seed = "1";
    std::optional<std::string> clockStart = "2024-01-01T00:00:00Z";
    std::optional<double> durationSeconds = 10;
    std::vector<std::string> extraArguments;  // "--narrate", ...
    // The resource root as given on the command line, relative to the working directory below; empty
    // gives no --resources, so the host picks its default.
    std::string resources = QVX_SOURCE_DIR "/Resources";
    // Where the host runs; empty: the test's own working directory.
    std::filesystem::path workingDirectory;
};

// Options that pass nothing a script's option lines set: the session is the script's own.
HostOptions ScriptsOwnSession(const std::filesystem::path& script, const std::filesystem::path& writable);

struct HostResult
{
    int exitStatus = -1;
    std::string out;  // prints, message boxes and the summary line
    std::string err;  // the debug log and the host's notes
    double wallSeconds = 0;
};

// Runs the host, by default with the game's own Resources/ as the root; the exit status is the
// process's.
HostResult RunHost(const HostOptions& options);

// The first line where two outputs differ, as "line N: expected "...", got "..."" (a missing line
// reads "(end of output)"); empty when they are the same.
std::string FirstDifference(const std::string& expected, const std::string& got);

using test_support::TemporaryFolder;

// One printed node: "Kind tag=T pos=(x, y) visible|hidden [opacity=N] [frame=NAME|file=NAME] size=WxH
// [member=NAME] [handler=NAME] [rect=(x0,y0)-(x1,y1)] [tap=(x,y)] ["text"]", and the game's "| " notes below
// it.
struct PrintedNode
{
    std::string kind;
    int tag = -1;  // -1 for no tag
    float x = 0;
    float y = 0;
    float width = 0;  // content size, design points
    float height = 0;
    bool visible = false;
    int opacity = 255;
    std::string frame;     // the frame or picture file a sprite shows
    std::string member;    // the scene file's member name
    std::string handler;   // the scene file's handler of a tap
    bool hasRect = false;  // the rectangle on the surface, pixels: top left, bottom right
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
    bool hasTap = false;  // a button's or menu item's tap point, pixels
    float tapX = 0;
    float tapY = 0;
    std::string text;
    std::vector<std::string> notes;  // the "| " lines under the node, without the mark
    std::vector<std::unique_ptr<PrintedNode>> children;
    const PrintedNode* parent = nullptr;

    // The first child that matches: "Kind", "Kind#tag", "#tag", "Kind@x,y" (its position) or "Kind$member"
    // ("$member" alone for any kind).
    const PrintedNode* Child(const std::string& selector) const;
    // This node and every one below it, in print order.
    void Walk(std::vector<const PrintedNode*>& into) const;
    std::vector<const PrintedNode*> ChildrenOfKind(const std::string& kind) const;
    // Drawn: visible with some opacity, and so is every node above it.
    bool Shown() const;
};

// The scene tree printed at a time of the session ("7.400"), or a null root when there is no such print.
class TreePrint
{
public:
    TreePrint(const std::string& output, const std::string& time);

    const PrintedNode* root() const { return m_root.get(); }
    const std::string& text() const { return m_text; }
    // Follows selectors from the root (the scene) down; null when one matches nothing.
    const PrintedNode* Find(const std::vector<std::string>& path) const;
    // The kinds of the scene's children that are visible, in child order.
    std::vector<std::string> VisibleLayers() const;

private:
    std::string m_text;
    std::unique_ptr<PrintedNode> m_root;
};

}  // namespace host_test
