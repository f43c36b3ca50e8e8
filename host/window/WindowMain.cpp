/*
 * Starts the windowed host by wrapping a GameWindow around the shared host's session. main first
 * strips the window's own speed option from the arguments, then passes the rest to host::hostMain
 * with a HostProgram whose run function opens the window, connects it to the session through three
 * callbacks and runs the session. Input reaches the session through poll(), and each finished
 * frame comes back through afterFrame(). Failures found here are printed to stderr and give status
 * 2; otherwise the run function returns the session's status.
 */
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "host/HostMain.h"
#include "host/HostOptions.h"
#include "host/window/GameWindow.h"

namespace {

constexpr const char* kProgram = "quorvix-window";

const char* const kHelp = R"(quorvix-window: the game in a desktop window, played with the mouse.

Usage: quorvix-window [options]

It takes the options of the headless host (quorvix --help) where they mean
the same: --surface, --language, --platform, --clock-start, --utc-offset,
--seed, --writable, --resources, --server-url, --script, --event,
--print-at, --print-visible-at, --narrate, --trace-input, --record,
--screenshot, --screenshots, --screenshot-every (a picture is the frame the
window shows), --social, --with-fake-server, --duration (default: until the
window is closed). Its own:

  --speed FACTOR       real time runs FACTOR times as fast (default 1:
                       60 frames a second); 0 runs as fast as it can

The window shows the surface, scaled down to fit the display; scripts and
recordings name surface pixels. Frames are exactly 1/60 s of simulated time.

  mouse button down, moves, up    the finger: touch, move, release (a
                                  second button while one is down is
                                  ignored)
  Escape or Backspace             the phone's Back key
  F1 or M                         the Menu key
  minimised or focus lost         the app goes to the background; back
                                  when restored or focused
  closing the window              the app is closed: the game ends as by
                                  its own quit

Sound is not played. After the session's summary line a second line gives
the frames shown, the frames late (over their 1/60 s) and the heaviest
frame. Exit status as quorvix's; 2 also when no window can be opened.
)";

// Takes --speed out of the arguments, which are then the headless host's.
bool takeSpeed(std::vector<const char*>& arguments, double& speed, std::string& error)
{
    // Starts past the program name. Without the option, speed keeps the caller's value; when it is
    // repeated, the last one wins.
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string argument = arguments[i];
        std::string value;
        std::size_t taken = 1;
        if (argument == "--speed") {
            if (i + 1 >= arguments.size()) {
                error = "--speed needs a value";
                return false;
            }
            value = arguments[i + 1];
            taken = 2;
        } else if (argument.rfind("--speed=", 0) == 0) {
            // 8 is the length of "--speed=", so "--speed=2.5" leaves "2.5".
            value = argument.substr(8);
        } else {
            continue;
        }
        char* end = nullptr;
        speed = std::strtod(value.c_str(), &end);
        // The end check refuses trailing text: for "2x" strtod stops at the x. An empty value
        // passes that check with speed 0, so only isDecimalNumber can refuse it. Writing !(speed
        // >= 0.0) also refuses NaN, which speed < 0.0 would let through.
        if (!host::isDecimalNumber(value) || end != value.c_str() + value.size() || !(speed >= 0.0) ||
            speed > 1000.0) {
            error = "bad value \"" + value + "\" for --speed (a factor, 0 to 1000; 0: as fast as it can)";
            return false;
        }
        arguments.erase(arguments.begin() + static_cast<std::ptrdiff_t>(i),
                        arguments.begin() + static_cast<std::ptrdiff_t>(i + taken));
        // The next argument has moved into this slot, so step back before the loop's increment.
        // With "--speed 2 --seed 5", erasing two entries at 1 puts --seed at 1; i goes to 0 and
        // returns to 1. As i is at least 1 here, it cannot wrap.
        --i;
    }
    return true;
}

}  // namespace

// The leak check of the sanitizer builds: the session bus library that SDL opens keeps a buffer for the
// process's life.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions()
{
    // LeakSanitizer reads one suppression per line, a type and a pattern, hence the newline.
    return "leak:libdbus-1.so\n";
}

int main(const int argc, char** argv)
{
    std::vector<const char*> arguments(argv, argv + argc);
    double speed = 1.0;
    std::string error;
    // Runs before hostMain, so a bad speed ends the program even when --help is also given.
    if (!takeSpeed(arguments, speed, error)) {
        std::fprintf(stderr, "%s: %s (see --help)\n", kProgram, error.c_str());
        return 2;
    }
    host::HostProgram program;
    program.name = kProgram;
    program.helpText = kHelp;
    program.untilClosed = true;
    program.run = [speed](host::HostSession& session, const host::HostOptions& options) {
        // The callbacks hold this local window by reference, so they are valid only until this
        // function returns; session.run() has to stay inside it.
        host::GameWindow window(options.surfaceWidth, options.surfaceHeight, speed);
        std::string openError;
        if (!window.open(openError)) {
            std::fprintf(stderr, "%s: %s\n", kProgram, openError.c_str());
            return 2;
        }
        session.setLiveInput([&window](const std::int64_t frame, std::vector<host::ScriptEvent>& events) {
            window.poll(frame, events);
        });
        session.setAfterFrame([&window](const std::int64_t frame, const bool stepped) {
            window.afterFrame(frame, stepped);
            // Someone may be reading along (a terminal, a test): what the frame printed goes out with it.
            std::cout.flush();
        });
        // A screenshot is the frame the window shows, as a person would take it.
        session.setShownFrame([&window] { return window.shownFrame(); });
        const int status = session.run();
        // Read after the run, so that the totals cover the whole session.
        std::cout << window.summary() << '\n';
        std::cout.flush();
        return status;
    };
    return host::hostMain(static_cast<int>(arguments.size()), arguments.data(), program);
}
