/*
 * Starts child processes with controlled environments, talks to them through files, exit statuses
 * and X, and tidies their output so that runs can be compared. A VirtualDisplay supplies the
 * display name that Start, Xdotool, FindWindow and CloseWindow take. Start hands back a pid and
 * two output files, which WaitForExit and WaitForText then poll against a steady-clock deadline.
 * FindWindow returns the window number in the text form that CloseWindow parses.
 */
#include "window/WindowTestSupport.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

extern char** environ;

namespace window_test {

namespace {

using Clock = std::chrono::steady_clock;

// Copies this process's environment without the three variables that steer where a window opens,
// then adds the wanted DISPLAY. A child therefore can't land on the developer's own desktop, and
// an empty display leaves it with none.
std::vector<std::string> EnvironmentWith(const std::string& display)
{
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        // rfind with position 0 matches only at the start of the entry, so a variable that merely
        // contains one of these names is kept.
        if (text.rfind("DISPLAY=", 0) != 0 && text.rfind("WAYLAND_DISPLAY=", 0) != 0 &&
            text.rfind("SDL_VIDEODRIVER=", 0) != 0) {
            environment.push_back(text);
        }
    }
    if (!display.empty()) {
        environment.push_back("DISPLAY=" + display);
    }
    return environment;
}

// Builds the null-terminated array that posix_spawn expects. The pointers refer into the given
// strings, so those must outlive the array and stay unchanged while it is used.
std::vector<char*> Pointers(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (std::string& text : texts) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

void Pause(const double seconds)
{
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

}  // namespace

VirtualDisplay::VirtualDisplay(const int widthPx, const int heightPx)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 3);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> arguments = {"Xvfb",      "-displayfd", "3",        "-screen",
                                          "0",         std::to_string(widthPx) + "x" + std::to_string(heightPx) + "x24",
                                          "-nolisten", "tcp",        "-noreset"};
    std::vector<std::string> environment = EnvironmentWith("");
    const int failed = posix_spawnp(&m_pid, "Xvfb", &actions, nullptr, Pointers(arguments).data(),
                                    Pointers(environment).data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its own write end, or the read loop below would never see end of file
    // if the server died before writing its number.
    close(pipeEnds[1]);
    if (failed != 0) {
        // The pid is unspecified after a failed spawn; -1 keeps the destructor from signalling
        // some other process.
        m_pid = -1;
        close(pipeEnds[0]);
        return;
    }
    // The server writes its display number once it accepts clients.
    std::string number;
    char c = 0;
    while (read(pipeEnds[0], &c, 1) == 1 && c != '\n') {
        number.push_back(c);
    }
    close(pipeEnds[0]);
    // A server that ends without writing leaves the name empty, so ready() stays false. A written
    // "99" becomes ":99".
    if (!number.empty()) {
        m_name = ":" + number;
    }
}

VirtualDisplay::~VirtualDisplay()
{
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        int status = 0;
        // Waiting after the signal reaps the server, so no zombie remains and the display is gone
        // once the object is.
        waitpid(m_pid, &status, 0);
    }
}

Started Start(const std::vector<std::string>& arguments, const std::string& display,
              const std::filesystem::path& outputStem)
{
    Started started;
    started.out = outputStem.string() + ".out";
    started.err = outputStem.string() + ".err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // O_TRUNC clears the text of an earlier run with the same stem, which WaitForText could
    // otherwise match.
    posix_spawn_file_actions_addopen(&actions, 1, started.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, started.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> argv = arguments;
    std::vector<std::string> environment = EnvironmentWith(display);
    // Unlike the server's posix_spawnp, this doesn't search PATH, so the first argument must be a
    // path to the program, and the list must not be empty.
    if (posix_spawn(&started.pid, argv[0].c_str(), &actions, nullptr, Pointers(argv).data(),
                    Pointers(environment).data()) != 0) {
        started.pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    return started;
}

int WaitForExit(const pid_t pid, const double timeoutSeconds)
{
    const Clock::time_point until = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                       std::chrono::duration<double>(timeoutSeconds));
    int status = 0;
    while (Clock::now() < until) {
        if (waitpid(pid, &status, WNOHANG) == pid) {
            // Death by signal is reported the way shells do it: SIGTERM (15) gives 143.
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        Pause(0.02);
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
}

std::string ReadWhole(const std::filesystem::path& path)
{
    // A file that can't be opened reads as an empty string, so WaitForText can start polling
    // before the file exists.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool WaitForText(const std::filesystem::path& file, const std::string& text, const double timeoutSeconds)
{
    const Clock::time_point until = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                       std::chrono::duration<double>(timeoutSeconds));
    while (Clock::now() < until) {
        if (ReadWhole(file).find(text) != std::string::npos) {
            return true;
        }
        Pause(0.05);
    }
    return false;
}

bool Xdotool(const std::string& display, const std::string& arguments, std::string* const output)
{
    // The command goes through a shell, so arguments may hold several words, and patterns need
    // their own quotes.
    const std::string command = "DISPLAY=" + display + " xdotool " + arguments + " 2>/dev/null";
    FILE* const pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return false;
    }
    std::string text;
    char buffer[256];
    // A line longer than the buffer arrives in pieces, which the appending joins again.
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        text += buffer;
    }
    const int status = pclose(pipe);
    if (output != nullptr) {
        *output = text;
    }
    return status == 0;
}

std::string FindWindow(const std::string& display, const double timeoutSeconds)
{
    const Clock::time_point until = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                       std::chrono::duration<double>(timeoutSeconds));
    while (Clock::now() < until) {
        std::string found;
        if (Xdotool(display, "search --onlyvisible --name '^Quorvix$'", &found) && !found.empty()) {
            // With several matches xdotool prints one number per line; the first is taken.
            return found.substr(0, found.find('\n'));
        }
        Pause(0.1);
    }
    return "";
}

bool CloseWindow(const std::string& display, const std::string& window)
{
    Display* const connection = XOpenDisplay(display.c_str());
    if (connection == nullptr) {
        return false;
    }
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = static_cast<Window>(std::strtoul(window.c_str(), nullptr, 10));
    event.xclient.message_type = XInternAtom(connection, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(connection, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask, X delivers the event to the client that created the window. The
    // result tells only that the message was sent, not that the window closed.
    const bool sent = XSendEvent(connection, event.xclient.window, False, NoEventMask, &event) != 0;
    XFlush(connection);
    XCloseDisplay(connection);
    return sent;
}

std::string SessionPart(const std::string& output)
{
    std::string kept;
    std::size_t start = 0;
    while (start < output.size()) {
        // A last line without a newline ends at the text's size; start then passes the size and
        // the loop stops. It still gains a newline in the result.
        const std::size_t end = std::min(output.find('\n', start), output.size());
        std::string line = output.substr(start, end - start);
        start = end + 1;
        if (line.rfind("window: ", 0) == 0) {
            continue;
        }
        if (line.rfind("session ended after ", 0) == 0) {
            // "session ended after 9 turns; script options x" becomes "session ended after 9
            // turns". Without the marker, find gives npos and the whole line stays.
            line = line.substr(0, line.find("; script options"));
        }
        kept += line + "\n";
    }
    return kept;
}

std::vector<std::pair<std::string, std::string>> FilesUnder(const std::filesystem::path& folder,
                                                            const std::string& except)
{
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string relative = std::filesystem::relative(entry.path(), folder).string();
        // The exception is compared with the whole relative path, so "log.txt" doesn't leave out
        // "sub/log.txt".
        if (entry.is_regular_file() && relative != except) {
            files.emplace_back(relative, ReadWhole(entry.path()));
        }
    }
    // Directory iteration has no fixed order; sorting lets the lists of two folders be compared
    // directly.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace window_test
