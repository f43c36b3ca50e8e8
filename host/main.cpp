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
#include "host/HostOptions.h"
#include "host/HostSession.h"
#include "host/SessionRecorder.h"
#include "host/SessionScript.h"

int main(const int argc, char** argv)
{
    host::HostOptions options;
    std::string error;
    if (!host::parseHostOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "quorvix: %s (see --help)\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(host::hostHelpText(), stdout);
        return 0;
    }

    // The script is read first: its option lines set the session, under the command line's options.
    host::SessionScript script;
    if (!options.scriptFile.empty()) {
        if (!script.addFile(options.scriptFile, error)) {
            std::fprintf(stderr, "quorvix: %s\n", error.c_str());
            return 2;
        }
        if (!host::applyScriptOptions(script.optionArguments(), argc, argv, options, error)) {
            std::fprintf(stderr, "quorvix: %s\n", error.c_str());
            return 2;
        }
    }
    const std::size_t scriptOptionCount = script.optionArguments().size();
    for (const std::string& event : options.events) {
        if (!script.addText(event, "--event", error)) {
            std::fprintf(stderr, "quorvix: %s\n", error.c_str());
            return 2;
        }
    }
    if (script.optionArguments().size() != scriptOptionCount) {
        std::fprintf(stderr, "quorvix: option lines belong in a script file, not in --event\n");
        return 2;
    }
    for (const double at : options.printAt) {
        script.add({at, host::ScriptAction::Print, 0.0f, 0.0f});
    }
    for (const double at : options.printVisibleAt) {
        script.add({at, host::ScriptAction::PrintVisible, 0.0f, 0.0f});
    }
    if (!script.finish(error)) {
        std::fprintf(stderr, "quorvix: %s\n", error.c_str());
        return 2;
    }

    if (options.resourceRoot.empty()) {
        options.resourceRoot = host::defaultResourceRoot();
    }

    // Set before the game starts, so the game's own settings file does not replace it.
    if (!options.serverUrl.empty() &&
        !CSingleton<CServiceSettings>::GetSingleton()->SetServerUrl(options.serverUrl)) {
        std::fprintf(stderr, "quorvix: bad value \"%s\" for --server-url (https, or http to loopback)\n",
                     options.serverUrl.c_str());
        return 2;
    }

    // A recording that cannot be written is known before anything runs.
    host::SessionRecorder recorder;
    if (!options.recordFile.empty() && !recorder.open(options.recordFile, options, "quorvix", error)) {
        std::fprintf(stderr, "quorvix: %s\n", error.c_str());
        return 2;
    }

    const host::EntryPoints entryPoints{&JNI_OnLoad, &Java_org_quorvix_engine_GameRenderer_nativeInit};
    host::HostSession session(options, script.events(), entryPoints, std::cout);
    if (recorder.isOpen()) {
        session.setRecorder(&recorder);
    }
    host::GameNarration narration(std::cout, options.clockStart);
    if (options.narrate) {
        session.setFrameStepper([&narration](const float dt) {
            engine::Director::shared().stepFrame(dt);
            narration.afterFrame();
        });
    }
    // The host knows no game class; the board describes itself.
    session.setNodeNotes([](const engine::Node& node, std::vector<std::string>& lines) {
        if (const auto* const board = dynamic_cast<const CPlayBoard*>(&node)) {
            board->DescribeGrid(lines);
        }
    });
    return session.run();
}
