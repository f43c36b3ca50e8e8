#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace host {

// What the platform does at a moment of the session.
enum class ScriptAction
{
    Touch,
    Move,
    Release,
    Back,
    Menu,
    Background,
    Foreground,
    Context,
    Print,
    PrintVisible,  // "print visible": the scene tree without its hidden subtrees
    Quit,          // the platform closes the app (a window closed): the director ends, as the game's quit
    Screenshot     // "screenshot NAME.png": the screen as a PNG file
};

const char* scriptActionName(ScriptAction action);

struct ScriptEvent
{
    // The four fields every event has, in the order the callers give them; a screenshot sets its file after.
    ScriptEvent(const double atSeconds = 0.0, const ScriptAction what = ScriptAction::Print, const float atX = 0.0f,
                const float atY = 0.0f)
        : timeSeconds(atSeconds), action(what), x(atX), y(atY)
    {
    }

    double timeSeconds = 0.0;
    ScriptAction action = ScriptAction::Print;
    float x = 0.0f;  // surface pixels, origin top left, for the touch actions
    float y = 0.0f;
    // A screenshot's file: a script's plain name, which goes into the screenshots folder
    // (`inScreenshotsFolder`), or a path of --screenshot, as given.
    std::string picture;
    bool inScreenshotsFolder = false;
};

// Whether a script's picture name is a plain file name: not empty, ending in ".png", without '/', '\\' or
// "..", so that a script writes only into the folder it is given. False with a message otherwise.
bool isPlainPictureName(const std::string& name, std::string& error);

// The session's timed events, from a script file and from options.
//
// One event per line: "[at] t, action[, x, y]". Fields are separated by
// commas and/or blanks; t is in seconds of simulated time; x and y (surface
// pixels) are required for touch, move and release and not allowed for the
// others; screenshot takes one plain file name. Blank lines and lines starting with '#' are skipped.
//
// finish() orders the events by time, keeping the order of arrival among
// equal times (file lines first, then options, as added), and checks the
// one finger's story: a touch while the finger is down, or a move or
// release while it is up, is an error.
//
// A script may open with option lines, "#! --seed 7 --duration 160", before
// its first event: they set the simulated session the script was written
// for, so the file replays on its own. Only the options of the simulated
// session are allowed there (scriptOptionNames()); the folders, the server and
// the script itself stay the command line's, which also wins over the file.
class SessionScript
{
public:
    // The options an option line may set.
    static const std::vector<std::string>& scriptOptionNames();

    // One line; false with a message when it is malformed. A skipped line
    // (blank or comment) gives true and sets `isEvent` false.
    static bool parseLine(std::string_view line, ScriptEvent& event, bool& isEvent, std::string& error);

    // `source` names the text in messages ("script.txt", "--event").
    bool addText(std::string_view text, const std::string& source, std::string& error);
    bool addFile(const std::string& path, std::string& error);
    void add(const ScriptEvent& event) { m_events.push_back(event); }

    bool finish(std::string& error);
    const std::vector<ScriptEvent>& events() const { return m_events; }
    // The arguments of the option lines read so far, in order ("--seed", "7", ...).
    const std::vector<std::string>& optionArguments() const { return m_optionArguments; }

private:
    // One option line's text after "#!"; false with a message when it names an option it may not set.
    bool addOptionLine(std::string_view options, std::string& error);

    std::vector<ScriptEvent> m_events;
    std::vector<std::string> m_optionArguments;
};

}  // namespace host
