#pragma once

#include <jni.h>

#include <memory>
#include <optional>
#include <string>

#include "host/HostOptions.h"
#include "host/social/FakeJavaVm.h"
#include "host/social/FakeServerProcess.h"
#include "host/social/SimulatedLatencyHttpClient.h"
#include "host/social/SocialProfile.h"
#include "host/social/SocialStandIn.h"

namespace host {

// What --social and --with-fake-server add to a session: the profile, the fake Java VM with the
// stand-in Java side, the fake game server with the client that reaches it. Without either option it
// does nothing, and the recording Java bridge of the plain host stays.
class SocialSession
{
public:
    SocialSession() = default;
    ~SocialSession();
    SocialSession(const SocialSession&) = delete;
    SocialSession& operator=(const SocialSession&) = delete;

    // The profile's path: the command line's as given, a script option line's read from the script's
    // folder.
    static std::string profilePath(const HostOptions& options, int argc, const char* const* argv);

    // Reads the profile, makes the VM and starts the server (seeded) and its client. False with a
    // message for a profile that does not read or a server that cannot start: nothing has run yet.
    bool prepare(const HostOptions& options, int argc, const char* const* argv, std::string& error);

    // Once the writable folder is set and before the game starts: the profile's record of the player, if
    // it names one, written as the game's own save of the player. False with a message when the folder
    // already holds a record of the player, which it would replace.
    bool writePlayerRecord(std::string& error) const;
    // Whether a profile or the server is in use.
    bool active() const { return m_standIn != nullptr || m_server != nullptr; }
    // The server's base address when one runs, else empty.
    std::string serverUrl() const;
    // The JNI_OnLoad the session calls: the game's own, with the fake VM when there is a profile.
    static jint onLoad(JavaVM* vm, void* reserved);
    // Between frames, before each one: the stand-in's answers that are due.
    void beforeFrame();
    // After the session (the destructor does it too): the bridge goes back to the recording stand-in, the
    // client and the server stop.
    void finish();

private:
    std::optional<SocialRecord> m_playerRecord;
    std::string m_playerId;
    std::unique_ptr<FakeJavaVm> m_vm;
    std::unique_ptr<SocialStandIn> m_standIn;
    std::unique_ptr<FakeServerProcess> m_server;
    std::unique_ptr<SimulatedLatencyHttpClient> m_client;
};

}  // namespace host
