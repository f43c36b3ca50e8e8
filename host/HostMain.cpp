/*
 * Carries a session from the command line to its exit status. Options come first, then the script
 * whose option lines may change them, then the timed events, the recording, the social player and
 * the server address; only after these is the session built and given its hooks. The order
 * matters, as later steps read what earlier ones settled in `options`. Each setup failure prints a
 * message on stderr and returns 2 before the game starts.
 */
#include "host/HostMain.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "Board/CPlayBoard.h"
#include "Engine/platform/NativeEntryPoints.h"
#include "Engine/runtime/Director.h"
#include "Framework/CSingleton.h"
#include "Services/CServiceSettings.h"
#include "host/GameNarration.h"
#include "host/Screenshots.h"
#include "host/SessionRecorder.h"
#include "host/SessionScript.h"
#include "host/social/SocialSession.h"

namespace host {

namespace {

// Both spellings count, "--duration 5" and "--duration=5"; the '=' in the prefix keeps a longer
// option name from matching.
bool namesDuration(const std::string& argument)
{
    return argument == "--duration" || argument.rfind("--duration=", 0) == 0;
}

}  // namespace

int hostMain(const int argc, const char* const* const argv, const HostProgram& program)
{
    const char* const name = program.name;
    HostOptions options;
    std::string error;
    if (!parseHostOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "%s: %s (see --help)\n", name, error.c_str());
        return 2;
    }
    // Answered before the script is opened, so a missing script file cannot hide the help. A bad
    // option on the same command line still ends with status 2 above.
    if (options.help) {
        std::fputs(program.helpText != nullptr ? program.helpText : hostHelpText(), stdout);
        return 0;
    }

    // The script is read first: its option lines set the session, under the command line's options.
    SessionScript script;
    if (!options.scriptFile.empty()) {
        if (!script.addFile(options.scriptFile, error)) {
            std::fprintf(stderr, "%s: %s\n", name, error.c_str());
            return 2;
        }
        if (!applyScriptOptions(script.optionArguments(), argc, argv, options, error)) {
            std::fprintf(stderr, "%s: %s\n", name, error.c_str());
            return 2;
        }
    }
    if (program.untilClosed) {
        // The parsed value cannot tell a given 10 seconds from the default 10, so the arguments
        // themselves are searched, those of the script as well.
        bool durationGiven = false;
        for (int i = 1; i < argc; ++i) {
            durationGiven = durationGiven || namesDuration(argv[i]);
        }
        for (const std::string& argument : script.optionArguments()) {
            durationGiven = durationGiven || namesDuration(argument);
        }
        if (!durationGiven) {
            options.durationSeconds = kMaxSessionSeconds;
        }
    }
    // addText takes the same text a script file holds, option lines included. The count before the
    // --event texts shows whether one of them brought such a line, which would come too late to be
    // applied.
    const std::size_t scriptOptionCount = script.optionArguments().size();
    for (const std::string& event : options.events) {
        if (!script.addText(event, "--event", error)) {
            std::fprintf(stderr, "%s: %s\n", name, error.c_str());
            return 2;
        }
    }
    if (script.optionArguments().size() != scriptOptionCount) {
        std::fprintf(stderr, "%s: option lines belong in a script file, not in --event\n", name);
        return 2;
    }
    // Prints and pictures are added after the script and the --event texts, and finish runs once
    // all are in. Events that share a time therefore keep that order.
    for (const double at : options.printAt) {
        script.add({at, ScriptAction::Print, 0.0f, 0.0f});
    }
    for (const double at : options.printVisibleAt) {
        script.add({at, ScriptAction::PrintVisible, 0.0f, 0.0f});
    }
    std::vector<ScriptEvent> screenshots;
    if (!screenshotEvents(options, screenshots, error)) {
        std::fprintf(stderr, "%s: %s (see --help)\n", name, error.c_str());
        return 2;
    }
    for (const ScriptEvent& event : screenshots) {
        script.add(event);
    }
    if (!script.finish(error)) {
        std::fprintf(stderr, "%s: %s\n", name, error.c_str());
        return 2;
    }

    if (options.resourceRoot.empty()) {
        options.resourceRoot = defaultResourceRoot();
    }

    // A recording that cannot be written is known before anything runs. It names the profile as this
    // session read it.
    SessionRecorder recorder;
    if (!options.recordFile.empty()) {
        // The profile path is changed in a copy only, so social.prepare below still gets `options`
        // with the path as the user gave it.
        HostOptions recorded = options;
        recorded.socialProfile = SocialSession::profilePath(options, argc, argv);
        if (!recorder.open(options.recordFile, recorded, name, error)) {
            std::fprintf(stderr, "%s: %s\n", name, error.c_str());
            return 2;
        }
        if (!recorder.notice().empty()) {
            std::fprintf(stderr, "%s: %s\n", name, recorder.notice().c_str());
        }
    }

    // The social player's Java side and the game server beside the session, before anything runs.
    SocialSession social;
    if (!social.prepare(options, argc, argv, error)) {
        std::fprintf(stderr, "%s: %s\n", name, error.c_str());
        return 2;
    }
    // A server started beside the session takes the place of an address from --server-url, and it
    // then passes through the same check below.
    if (!social.serverUrl().empty()) {
        options.serverUrl = social.serverUrl();
    }

    // Set before the game starts, so the game's own settings file does not replace it.
    if (!options.serverUrl.empty() &&
        !CSingleton<CServiceSettings>::GetSingleton()->SetServerUrl(options.serverUrl)) {
        std::fprintf(stderr, "%s: bad value \"%s\" for --server-url (https, or http to loopback)\n", name,
                     options.serverUrl.c_str());
        return 2;
    }

    const EntryPoints entryPoints{&SocialSession::onLoad, &Java_org_quorvix_engine_GameRenderer_nativeInit};
    HostSession session(options, script.events(), entryPoints, std::cout);
    // The session keeps a plain pointer to the recorder, which is declared earlier in this
    // function and so is destroyed after the session.
    if (recorder.isOpen()) {
        session.setRecorder(&recorder);
    }
    GameNarration narration(std::cout, options.clockStart);
    if (options.narrate || social.active()) {
        // This stepper has to step the director itself. The social hook runs before the frame and
        // the narration after it, so the narration describes the screen that the frame produced.
        // The lambda holds both by reference, so it must not be called once hostMain has returned.
        session.setFrameStepper([&narration, &social, narrate = options.narrate](const float dt) {
            social.beforeFrame();
            engine::Director::shared().stepFrame(dt);
            if (narrate) {
                narration.afterFrame();
            }
        });
    }
    session.setBeforeGame([&social, name] {
        std::string failure;
        if (!social.writePlayerRecord(failure)) {
            std::fprintf(stderr, "%s: %s\n", name, failure.c_str());
            return false;
        }
        return true;
    });
    // The host knows no game class; the board describes itself.
    session.setNodeNotes([](const engine::Node& node, std::vector<std::string>& lines) {
        if (const auto* const board = dynamic_cast<const CPlayBoard*>(&node)) {
            board->DescribeGrid(lines);
        }
    });
    return program.run ? program.run(session, options) : session.run();
}

}  // namespace host
