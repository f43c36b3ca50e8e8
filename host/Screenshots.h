#pragma once

#include <string>
#include <vector>

#include "Engine/graphics/Surface.h"
#include "host/HostOptions.h"
#include "host/SessionScript.h"

namespace host {

// Pictures of the screen: --screenshot T FILE, the script's "screenshot NAME.png", and --screenshot-every S
// into --screenshots DIR. A picture is the running scene drawn at the moment its event is delivered
// (between frames, as a print), the surface in pixels, written as PNG.

// Surfaces wider or taller than this are not drawn: a picture of one would take more memory than any
// phone's screen needs. Sessions without pictures keep the surface bound of --surface.
constexpr int kMaxScreenshotSidePx = 4096;

// At most this many pictures in one session, so that a tiny --screenshot-every cannot fill the disk.
constexpr long long kMaxScreenshots = 10000;

// The file name of the timed picture at `atSeconds`: "at-000012.500s.png", so that they sort by time.
std::string timedPictureName(double atSeconds);

// The screenshot events the command line asks for: each --screenshot, then a picture every
// --screenshot-every seconds from that time on up to the duration. False with a message when
// --screenshot-every has no --screenshots folder or asks for more than kMaxScreenshots pictures.
bool screenshotEvents(const HostOptions& options, std::vector<ScriptEvent>& events, std::string& error);

// Before the session runs: gives each screenshot event its whole path (a plain name goes into
// --screenshots DIR, else the working directory), makes the screenshots folder when missing, and checks
// that every picture's folder exists and can be written and is not a picture's own name, and that the
// surface is within kMaxScreenshotSidePx. False with a message (the host exits 2); true at once when no
// picture is asked for.
bool prepareScreenshots(const HostOptions& options, std::vector<ScriptEvent>& events, std::string& error);

// Draws the running scene into `surface` (the session keeps one, so its pixels are allocated once) and
// writes it to `path`. False with a message when there is nothing to draw (no view or no running scene)
// or the file cannot be written.
bool writeScreenshot(const std::string& path, engine::Surface& surface, std::string& error);

// Writes pixels already drawn (a window's shown frame) to `path` as PNG; false with a message.
bool writeSurfacePicture(const std::string& path, const engine::Surface& surface, std::string& error);

}  // namespace host
