/*
 * Turns requests for pictures into script events, checks before the session starts that their
 * files can be written, and draws and saves them. The event list is what the steps share:
 * screenshotEvents() appends to it, and prepareScreenshots() then replaces each picture name with
 * its final path. The second step checks only the events it is handed, so it belongs after the
 * list is complete. While the session runs, writeScreenshot() draws through the director and
 * passes the pixels on to writeSurfacePicture().
 */
#include "host/Screenshots.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "Engine/graphics/PngWriter.h"
#include "Engine/runtime/Director.h"

namespace host {

namespace {

// The folder a picture is written into: its parent, or the working directory for a bare name.
std::filesystem::path folderOf(const std::filesystem::path& file)
{
    // "menu.png" has an empty parent, which would fail the folder check, so "." stands in for it;
    // "shots/menu.png" gives "shots".
    const std::filesystem::path parent = file.parent_path();
    return parent.empty() ? std::filesystem::path(".") : parent;
}

// Creating a file needs both write and search permission on its folder, hence the two access bits.
// `error` is touched only on failure.
bool checkWritableFolder(const std::filesystem::path& folder, const std::string& forWhat, std::string& error)
{
    // With an error code the test does not throw; a missing folder simply counts as "not a
    // folder".
    std::error_code failed;
    if (!std::filesystem::is_directory(folder, failed)) {
        error = "cannot write " + forWhat + ": \"" + folder.string() + "\" is not a folder";
        return false;
    }
    // access() asks with the real ids, as the write will be done.
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        error = "cannot write " + forWhat + ": the folder \"" + folder.string() + "\" is not writable";
        return false;
    }
    return true;
}

}  // namespace

std::string timedPictureName(const double atSeconds)
{
    char name[48];
    // The width of ten includes the point and three decimals, so 12.5 becomes 000012.500.
    std::snprintf(name, sizeof name, "at-%010.3fs.png", atSeconds);
    return name;
}

bool screenshotEvents(const HostOptions& options, std::vector<ScriptEvent>& events, std::string& error)
{
    for (const ScreenshotRequest& request : options.screenshots) {
        ScriptEvent event;
        event.timeSeconds = request.atSeconds;
        event.action = ScriptAction::Screenshot;
        event.picture = request.file;
        events.push_back(event);
    }
    // No interval means no timed pictures; leaving here also keeps a zero out of the division
    // below.
    if (options.screenshotEverySeconds <= 0.0) {
        return true;
    }
    if (options.screenshotsDir.empty()) {
        error = "--screenshot-every needs --screenshots DIR, the folder its pictures go into";
        return false;
    }
    // A microsecond of slack, so that a duration of 3 takes the picture at 3 with an interval of 0.1.
    const double count = std::floor(options.durationSeconds / options.screenshotEverySeconds + 1e-6);
    // Compared as a double, before the cast: a tiny interval can give a quotient that no long long
    // holds. An hour at 0.1 s gives 36000 and is refused.
    if (count > static_cast<double>(kMaxScreenshots)) {
        error = "--screenshot-every " + std::to_string(options.screenshotEverySeconds) +
                " asks for more than " + std::to_string(kMaxScreenshots) + " pictures in the session";
        return false;
    }
    for (long long k = 1; k <= static_cast<long long>(count); ++k) {
        ScriptEvent event;
        // Multiplied afresh from k rather than summed, so rounding errors do not pile up. Counting
        // from 1 leaves out a picture at time 0.
        event.timeSeconds = static_cast<double>(k) * options.screenshotEverySeconds;
        event.action = ScriptAction::Screenshot;
        event.picture = timedPictureName(event.timeSeconds);
        event.inScreenshotsFolder = true;
        events.push_back(event);
    }
    return true;
}

bool prepareScreenshots(const HostOptions& options, std::vector<ScriptEvent>& events, std::string& error)
{
    bool any = false;
    bool anyInFolder = false;
    for (const ScriptEvent& event : events) {
        if (event.action == ScriptAction::Screenshot) {
            any = true;
            anyInFolder = anyInFolder || event.inScreenshotsFolder;
        }
    }
    if (!any) {
        return true;
    }
    if (options.surfaceWidth > kMaxScreenshotSidePx || options.surfaceHeight > kMaxScreenshotSidePx) {
        error = "screenshots of a " + std::to_string(options.surfaceWidth) + "x" +
                std::to_string(options.surfaceHeight) + " surface are refused: at most " +
                std::to_string(kMaxScreenshotSidePx) + " px a side";
        return false;
    }
    const std::filesystem::path folder = options.screenshotsDir;
    if (anyInFolder && !folder.empty()) {
        std::error_code failed;
        // The result is not looked at here, because the check that follows reports a folder that
        // could not be made.
        std::filesystem::create_directories(folder, failed);
        if (!checkWritableFolder(folder, "the screenshots", error)) {
            return false;
        }
    }
    for (ScriptEvent& event : events) {
        if (event.action != ScriptAction::Screenshot) {
            continue;
        }
        if (event.inScreenshotsFolder && !folder.empty()) {
            event.picture = (folder / event.picture).string();
            // The path is now whole; clearing the mark keeps the folder from being put in front
            // twice.
            event.inScreenshotsFolder = false;
        }
        const std::filesystem::path file = event.picture;
        // Catches "shots/" even when no such folder exists yet, which the folder test below would
        // let through.
        if (file.filename().empty()) {
            error = "the screenshot \"" + event.picture + "\" names a folder, not a file";
            return false;
        }
        std::error_code failed;
        if (std::filesystem::is_directory(file, failed)) {
            error = "cannot write the screenshot \"" + event.picture + "\": it is a folder";
            return false;
        }
        // Only the --screenshots folder is created above; any other picture's folder must already
        // exist.
        if (!checkWritableFolder(folderOf(file), "the screenshot \"" + event.picture + "\"", error)) {
            return false;
        }
    }
    return true;
}

bool writeScreenshot(const std::string& path, engine::Surface& surface, std::string& error)
{
    // Drawing comes first, so when there is nothing to draw the file at `path` is left untouched.
    if (!engine::Director::shared().drawFrame(surface)) {
        error = "no screenshot \"" + path + "\": there is no view or no running scene to draw";
        return false;
    }
    return writeSurfacePicture(path, surface, error);
}

bool writeSurfacePicture(const std::string& path, const engine::Surface& surface, std::string& error)
{
    return engine::writePngFile(path, surface.widthPx, surface.heightPx, surface.rgba, error);
}

}  // namespace host
