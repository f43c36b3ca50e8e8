/*
 * Reads session scripts into a list of events and a list of option arguments. addFile() loads a
 * file for addText(), which goes line by line: "#!" lines go to addOptionLine(), the others to
 * parseLine(). Reading stops at the first bad line, and the message starts with the source and
 * line number. finish() belongs after the last text has been added, since it sorts the events of
 * all of them together and checks the touches in that final order.
 */
#include "host/SessionScript.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "host/HostOptions.h"
#include "host/PathInFolder.h"

namespace host {

namespace {

// Links an action with its script name, for lookups both ways: parseLine() goes from name to
// action, scriptActionName() from action to name.
struct ActionName
{
    ScriptAction action;
    const char* name;
    // True when x and y must follow the name.
    bool takesPoint;
};

// "print visible" is here for scriptActionName() only: a field holds no blank, so parseLine()
// cannot match it and builds that action from two fields. An action without an entry cannot be
// scripted and is named "?".
constexpr ActionName kActions[] = {
    {ScriptAction::Touch, "touch", true},
    {ScriptAction::Move, "move", true},
    {ScriptAction::Release, "release", true},
    {ScriptAction::Back, "back", false},
    {ScriptAction::Menu, "menu", false},
    {ScriptAction::Background, "background", false},
    {ScriptAction::Foreground, "foreground", false},
    {ScriptAction::Context, "context", false},
    {ScriptAction::Print, "print", false},
    {ScriptAction::PrintVisible, "print visible", false},
    {ScriptAction::Quit, "quit", false},
    {ScriptAction::Screenshot, "screenshot", false},
};

// Commas and blanks both separate fields; runs of them count as one.
std::vector<std::string> splitFields(const std::string_view line)
{
    std::vector<std::string> fields;
    std::string current;
    for (const char c : line) {
        // "12.5, touch,320 800" gives four fields. Counting '\r' as a blank lets files with
        // Windows line ends read the same.
        if (c == ',' || c == ' ' || c == '\t' || c == '\r') {
            if (!current.empty()) {
                fields.push_back(std::move(current));
                // A moved-from string has no specified content, so it is cleared before reuse.
                current.clear();
            }
        } else {
            current.push_back(c);
        }
    }
    if (!current.empty()) {
        fields.push_back(std::move(current));
    }
    return fields;
}

bool parseNumber(const std::string& text, double& value)
{
    // strtod() alone would also accept "inf", "nan" and "0x10", so the text must pass this test
    // first.
    if (!isDecimalNumber(text)) {
        return false;
    }
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    // The whole text must be used up, and a number too large for a double, which comes back as
    // infinity, is refused. `value` may have changed even when the result is false.
    return end == text.c_str() + text.size() && std::isfinite(value);
}

}  // namespace

// addOptionLine() takes each of these to have a value, except --with-fake-server. Another option
// without a value must also be named in its skip test, or the argument after it would go
// unchecked.
const std::vector<std::string>& SessionScript::scriptOptionNames()
{
    static const std::vector<std::string> kNames = {
        "--surface", "--language", "--platform", "--clock-start", "--utc-offset", "--seed", "--duration",
        "--social",  "--with-fake-server"};
    return kNames;
}

// Works in three steps: split, check the names, then try the values. Arguments are stored only
// when all of it passes, so a refused line adds nothing to m_optionArguments.
bool SessionScript::addOptionLine(const std::string_view options, std::string& error)
{
    const std::vector<std::string>& allowed = scriptOptionNames();
    std::vector<std::string> arguments;
    std::string current;
    // Blanks separate the arguments; a value holds none (the clock start takes its "T" form).
    for (const char c : options) {
        if (c == ' ' || c == '\t' || c == '\r') {
            if (!current.empty()) {
                arguments.push_back(std::move(current));
                current.clear();
            }
        } else {
            current.push_back(c);
        }
    }
    if (!current.empty()) {
        arguments.push_back(std::move(current));
    }
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument.rfind("--", 0) != 0) {
            error = "expected \"--name value\" in the option line, not \"" + argument + "\"";
            return false;
        }
        // "--seed=7" gives "--seed"; without '=' find() returns npos and the whole argument is the
        // name.
        const std::string name = argument.substr(0, argument.find('='));
        if (std::find(allowed.begin(), allowed.end(), name) == allowed.end()) {
            std::string names;
            for (const std::string& n : allowed) {
                names += (names.empty() ? "" : ", ") + n;
            }
            error = "an option line sets only the simulated session (" + names + "), not " + name;
            return false;
        }
        if (name == "--social") {
            // A script names a profile of its own folder, never a file elsewhere on the machine.
            const std::string value = name.size() < argument.size() ? argument.substr(name.size() + 1)
                                      : i + 1 < arguments.size() ? arguments[i + 1]
                                                                 : std::string();
            // An empty value is let through here and left to parseHostOptions() below.
            if (!value.empty() && !staysInFolder(value)) {
                error = "--social in an option line names a profile inside the script's folder, not \"" + value +
                        "\"";
                return false;
            }
        }
        // Equal sizes mean there was no '=', so the next argument is the value. It is skipped, or
        // the 7 of "--seed 7" would be refused for not starting with "--".
        if (name.size() == argument.size() && name != "--with-fake-server") {
            ++i;  // its value; a missing one is reported below
        }
    }
    // The values are read as the command line reads them, so a bad one is named with its line.
    std::vector<const char*> argv = {"quorvix"};
    for (const std::string& argument : arguments) {
        // These pointers lead into `arguments`, which must stay unchanged until parsing is done.
        argv.push_back(argument.c_str());
    }
    // Used for checking only and then dropped; what is kept is the arguments themselves.
    HostOptions scratch;
    if (!parseHostOptions(static_cast<int>(argv.size()), argv.data(), scratch, error)) {
        return false;
    }
    m_optionArguments.insert(m_optionArguments.end(), arguments.begin(), arguments.end());
    return true;
}

bool isPlainPictureName(const std::string& name, std::string& error)
{
    const std::string ending = ".png";
    // ".." is refused anywhere in the name, so "a..b.png" fails too.
    if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
        name.find("..") != std::string::npos) {
        error = "the picture \"" + name + "\" is not a plain file name (no '/', '\\' or '..')";
        return false;
    }
    // The size test comes first, so the subtraction cannot wrap below zero for a short name. It
    // also refuses a bare ".png". Case counts: "menu.PNG" fails.
    if (name.size() <= ending.size() || name.compare(name.size() - ending.size(), ending.size(), ending) != 0) {
        error = "the picture \"" + name + "\" is not a file name ending in .png";
        return false;
    }
    return true;
}

const char* scriptActionName(const ScriptAction action)
{
    for (const ActionName& entry : kActions) {
        if (entry.action == action) {
            return entry.name;
        }
    }
    return "?";
}

// Blank lines and comments return true with isEvent false, so a caller must look at both. `event`
// may be partly filled after a failure and is meaningful only when isEvent is true.
bool SessionScript::parseLine(const std::string_view line, ScriptEvent& event, bool& isEvent,
                              std::string& error)
{
    isEvent = false;
    std::vector<std::string> fields = splitFields(line);
    // splitFields() returns no empty field, so the first character exists.
    if (fields.empty() || fields[0][0] == '#') {
        return true;
    }
    // "at 12.5 touch 320 800" means the same as "12.5, touch, 320, 800".
    if (fields[0] == "at") {
        fields.erase(fields.begin());
    }
    if (fields.size() < 2) {
        error = "expected \"t, action[, x, y]\"";
        return false;
    }
    double time = 0.0;
    if (!parseNumber(fields[0], time) || time < 0.0 || time > kMaxSessionSeconds) {
        error = "bad time \"" + fields[0] + "\" (seconds, 0 to 1000000)";
        return false;
    }
    const auto found = std::find_if(std::begin(kActions), std::end(kActions),
                                    [&](const ActionName& a) { return fields[1] == a.name; });
    if (found == std::end(kActions)) {
        error = "unknown action \"" + fields[1] + "\"";
        return false;
    }
    // Starts from defaults, so nothing is left over from what the caller passed in.
    event = ScriptEvent{};
    event.timeSeconds = time;
    event.action = found->action;
    // Has to come before the takesPoint test, which refuses a third field after "print".
    if (found->action == ScriptAction::Print && fields.size() == 3 && fields[2] == "visible") {
        event.action = ScriptAction::PrintVisible;
        isEvent = true;
        return true;
    }
    if (found->action == ScriptAction::Screenshot) {
        // A file name with a blank splits into more fields and is refused here: "screenshot my
        // menu.png" has four with the time.
        if (fields.size() != 3) {
            error = "screenshot takes one file name (screenshot menu.png)";
            return false;
        }
        if (!isPlainPictureName(fields[2], error)) {
            return false;
        }
        event.picture = fields[2];
        // Marks the name as still without its folder; prepareScreenshots() adds that.
        event.inScreenshotsFolder = true;
        isEvent = true;
        return true;
    }
    if (!found->takesPoint) {
        if (fields.size() != 2) {
            error = std::string(found->name) + " takes no coordinates";
            return false;
        }
        isEvent = true;
        return true;
    }
    double x = 0.0;
    double y = 0.0;
    // The count is tested first, so fields[2] and fields[3] exist when they are read. The point is
    // not compared with the surface size.
    if (fields.size() != 4 || !parseNumber(fields[2], x) || !parseNumber(fields[3], y)) {
        error = std::string(found->name) + " needs x and y in surface pixels";
        return false;
    }
    event.x = static_cast<float>(x);
    event.y = static_cast<float>(y);
    isEvent = true;
    return true;
}

// Can be called for several texts, whose events collect in m_events. The rule that options precede
// events holds within one text, as eventSeen starts anew in each call. After a failure the events
// read before the bad line remain.
bool SessionScript::addText(const std::string_view text, const std::string& source, std::string& error)
{
    std::size_t start = 0;
    int lineNumber = 0;
    bool eventSeen = false;
    while (start <= text.size()) {
        // The last line may lack a newline: npos is cut to the text's size, and start then moves
        // past it and ends the loop.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        ++lineNumber;
        const std::string_view line = text.substr(start, end - start);
        const std::size_t first = line.find_first_not_of(" \t");
        // Tested before parseLine(), which would skip the line as a comment. The npos test guards
        // substr(), which throws on a start beyond the end.
        if (first != std::string_view::npos && line.substr(first, 2) == "#!") {
            std::string lineError;
            // Options read after an event would look as if they applied from there on.
            if (eventSeen) {
                lineError = "option lines come before the first event";
            }
            // With a message already set, the option line is not read at all, so the message about
            // order is the one reported.
            if (!lineError.empty() || !addOptionLine(line.substr(first + 2), lineError)) {
                error = source + ":" + std::to_string(lineNumber) + ": " + lineError;
                return false;
            }
            start = end + 1;
            continue;
        }
        ScriptEvent event;
        bool isEvent = false;
        std::string lineError;
        if (!parseLine(line, event, isEvent, lineError)) {
            error = source + ":" + std::to_string(lineNumber) + ": " + lineError;
            return false;
        }
        if (isEvent) {
            m_events.push_back(event);
            eventSeen = true;
        }
        start = end + 1;
    }
    return true;
}

bool SessionScript::addFile(const std::string& path, std::string& error)
{
    std::error_code failed;
    // On Linux a folder can be opened as a stream and only fails when read, so it is caught here
    // with a clearer message.
    if (std::filesystem::is_directory(path, failed)) {
        error = "the script \"" + path + "\" is a folder";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the script \"" + path + "\"";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // Only the input stream is examined. Copying an empty file sets the fail bit on `text`, not on
    // `in`, so it passes as a script without events.
    if (in.bad()) {
        error = "cannot read the script \"" + path + "\"";
        return false;
    }
    return addText(text.str(), path, error);
}

bool SessionScript::finish(std::string& error)
{
    // Stable, so events with equal times keep the order they were added in: a touch and a release
    // both at 2 s stay a tap.
    std::stable_sort(m_events.begin(), m_events.end(), [](const ScriptEvent& a, const ScriptEvent& b) {
        return a.timeSeconds < b.timeSeconds;
    });
    bool down = false;
    for (const ScriptEvent& e : m_events) {
        const bool touchAction = e.action == ScriptAction::Touch || e.action == ScriptAction::Move ||
                                 e.action == ScriptAction::Release;
        if (!touchAction) {
            continue;
        }
        // A touch needs the finger up; a move or release needs it down. Touch, move, release
        // passes, with `down` going true, true, false; a second touch before the release gives
        // true == true and is refused.
        if ((e.action == ScriptAction::Touch) == down) {
            std::ostringstream message;
            message << scriptActionName(e.action) << " at " << e.timeSeconds << " s "
                    << (down ? "while the finger is already down" : "while no finger is down");
            error = message.str();
            return false;
        }
        // Nothing is checked after the loop, so a script may end with the finger still down.
        down = e.action != ScriptAction::Release;
    }
    return true;
}

}  // namespace host
