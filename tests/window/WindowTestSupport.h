#pragma once

// Runs the window host under a virtual display of its own (Xvfb), drives it with real X input
// (xdotool's XTest events, and the window manager's close message), and runs the headless host to
// replay what it recorded.

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/TemporaryFolder.h"

namespace window_test {

// An Xvfb server on a free display number, stopped with the object.
class VirtualDisplay
{
public:
    VirtualDisplay(int widthPx, int heightPx);
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    bool ready() const { return !m_name.empty(); }
    const std::string& name() const { return m_name; }  // ":N"

private:
    pid_t m_pid = -1;
    std::string m_name;
};

// A program started in the background with its output in files.
struct Started
{
    pid_t pid = -1;
    std::filesystem::path out;
    std::filesystem::path err;
};

// `display` empty: the program runs with no DISPLAY at all.
Started Start(const std::vector<std::string>& arguments, const std::string& display,
              const std::filesystem::path& outputStem);
// The exit status, or -1 when it had not ended within the time (it is killed then).
int WaitForExit(pid_t pid, double timeoutSeconds);
// Waits until the file holds the text; false after the time.
bool WaitForText(const std::filesystem::path& file, const std::string& text, double timeoutSeconds);

std::string ReadWhole(const std::filesystem::path& path);

// xdotool on the display; its stdout, and whether it exited 0.
bool Xdotool(const std::string& display, const std::string& arguments, std::string* output = nullptr);
// The window host's window, once it is mapped; empty after the time.
std::string FindWindow(const std::string& display, double timeoutSeconds);
// What a window manager sends when the user closes the window (WM_DELETE_WINDOW).
bool CloseWindow(const std::string& display, const std::string& window);

// The output without its window line (the window host's own, after the summary) and with the summary
// line's "; script options ..." part cut, which names the script that was played.
std::string SessionPart(const std::string& output);

// Every regular file under the folder and its bytes, by relative path; `except` left out.
std::vector<std::pair<std::string, std::string>> FilesUnder(const std::filesystem::path& folder,
                                                            const std::string& except = "");

using test_support::TemporaryFolder;

}  // namespace window_test
