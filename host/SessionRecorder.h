#pragma once

#include <cstdint>
#include <string>

#include "host/HostOptions.h"
#include "host/SessionScript.h"

namespace host {

// The shortest decimal text that reads back as the same number ("0.1", "320", "8.516667"), so a recorded
// time or point is the one delivered, bit for bit.
std::string shortestDecimal(double value);
std::string shortestDecimal(float value);

// Frame `frame`'s start (frame / 60 s) to the microsecond, as a recording stamps what came before that
// frame: within half a microsecond of the start, which the host counts as that frame's.
double recordedFrameStart(std::int64_t frame);

// "2027-03-01T10:00:00Z": seconds since 1970 as a UTC date, the clock start's form that reads the same in
// every zone.
std::string utcDateText(std::int64_t secondsSince1970);
// "+09:00", "-05:30", "+00:00".
std::string utcOffsetText(int seconds);

// The simulated session's option line of a recording: everything the option lines may set but the
// duration, in their command-line form ("--surface 640x960 --language korean ... --utc-offset +00:00"),
// then "--social FILE" when `socialProfile` is given (a path from the recording's folder) and
// "--with-fake-server" when the session ran one.
std::string recordedOptions(const HostOptions& options, const std::string& socialProfile = {});

// The profile `profile` (the path the session read it from) as an option line of a recording written to
// `recording` names it: its path from the recording's folder, which a script's option line reads. Empty
// when it lies outside that folder or its path holds a blank, which no option line can name.
std::string recordedProfilePath(const std::string& profile, const std::string& recording);

// One event as a script line: "12.516667, touch, 320, 800", "8.5, print visible".
std::string recordedEventLine(const ScriptEvent& event);

// Writes a session as a host script that `quorvix --script FILE` replays: the option lines, then every
// event the session was given, in the order it came, each with the time it was stamped with (which the
// replay maps to the same frame). Each line goes to the file whole in one write as it happens, so a
// recording cut short (the program killed) holds whole lines only.
//
// The duration is known only at the end, yet a cut recording must replay its events: it has a line of
// its own, "#! --duration T", with room for any value, which is rewritten in place before each event
// to that event's frame start and at the end to the session's end.
class SessionRecorder
{
public:
    SessionRecorder() = default;
    ~SessionRecorder();
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;

    // Creates (or empties) the file and writes its option lines; false with a message when it cannot.
    // `program` names the recording host in the file's comment. `options.socialProfile` is the path the
    // session reads the profile from; a profile outside the recording's folder is left out of the option
    // lines (a script names only profiles of its own folder), and notice() says so and how to replay.
    bool open(const std::string& path, const HostOptions& options, const std::string& program,
              std::string& error);
    bool isOpen() const { return m_fd >= 0; }
    // After open(): what the replay must be told besides the recording, or empty.
    const std::string& notice() const { return m_notice; }

    // An event delivered (or dropped in the background) before frame `frame`.
    void record(const ScriptEvent& event, std::int64_t frame);
    // An event that came after the session's end: written with its time, so the replay drops it too.
    void recordLate(const ScriptEvent& event);
    // The session ended `durationSeconds` after its start; the file is closed. False when a write failed
    // at any point (the message names the file).
    bool finish(double durationSeconds, std::string& error);

private:
    void writeDuration(const std::string& value);
    void writeLine(const std::string& line);

    int m_fd = -1;  // owned
    std::string m_path;
    std::string m_notice;
    long long m_durationValueOffset = 0;  // where the duration's value starts in the file
    std::int64_t m_durationFrame = -1;    // the frame the duration line names now
    bool m_failed = false;
};

}  // namespace host
