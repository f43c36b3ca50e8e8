#pragma once

#include <functional>

#include "host/HostOptions.h"
#include "host/HostSession.h"

namespace host {

// What sets one program of the host apart from the other; the rest of main is shared.
struct HostProgram
{
    const char* name = "quorvix";  // in messages and in a recording's comment
    const char* helpText = nullptr;
    // No --duration on the command line or in the script's option lines: the longest session (the window
    // runs until it is closed), not the headless default.
    bool untilClosed = false;
    // Runs the session made ready (the window host opens its window around it); the exit status.
    std::function<int(HostSession& session, const HostOptions& options)> run;
};

// The programs' main: reads the command line and the script, opens the recording (a recording that
// cannot be written ends here, with status 2), adds the screenshots asked for, prepares the social
// player's Java side and fake server (--social, --with-fake-server), sets the server address, makes the
// session with the game's entry points, narration, social hooks and board notes, and hands it to
// `program.run`.
int hostMain(int argc, const char* const* argv, const HostProgram& program);

}  // namespace host
