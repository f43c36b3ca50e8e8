#include "host/social/SocialSession.h"

#include <filesystem>

#include "Engine/platform/FileUtils.h"
#include "Engine/platform/JavaBridge.h"
#include "Engine/platform/NativeEntryPoints.h"
#include "Services/CUserDataManager.h"

namespace host {

namespace {

SocialSession* g_active = nullptr;  // borrowed: the session with a profile, while it runs

}  // namespace

SocialSession::~SocialSession()
{
    finish();
}

std::string SocialSession::profilePath(const HostOptions& options, const int argc, const char* const* const argv)
{
    // An absolute path needs no folder, and without a script there is no other folder to read
    // from.
    if (options.socialProfile.empty() || options.scriptFile.empty() ||
        std::filesystem::path(options.socialProfile).is_absolute()) {
        return options.socialProfile;
    }
    // The options do not tell where a value came from, so the command line is searched for either
    // spelling. Not found there, "p.json" in script "runs/a.txt" becomes "runs/p.json".
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--social" || argument.rfind("--social=", 0) == 0) {
            return options.socialProfile;
        }
    }
    return (std::filesystem::path(options.scriptFile).parent_path() / options.socialProfile).string();
}

bool SocialSession::prepare(const HostOptions& options, const int argc, const char* const* const argv,
                            std::string& error)
{
    SocialProfile profile;
    // Without --social the profile keeps its defaults, which still seed the server and give its
    // latency.
    if (!options.socialProfile.empty() && !loadSocialProfile(profilePath(options, argc, argv), profile, error)) {
        return false;
    }
    if (options.withFakeServer) {
        m_server = std::make_unique<FakeServerProcess>();
        if (!m_server->start(FakeServerProcess::program(argc > 0 ? argv[0] : nullptr), profile, error)) {
            // A server that did not start must not count in active() or be stopped by finish.
            m_server.reset();
            return false;
        }
        m_client = std::make_unique<SimulatedLatencyHttpClient>(profile.serverLatencySeconds, m_server->baseUrl(),
                                                                options.clockStart);
        // The shared pointer is only borrowed: finish takes it back before the client is
        // destroyed.
        engine::HttpClient::setShared(m_client.get());
    }
    if (!options.socialProfile.empty()) {
        m_playerRecord = profile.playerRecord;
        m_playerId = profile.player.id;
        m_vm = std::make_unique<FakeJavaVm>();
        m_standIn = std::make_unique<SocialStandIn>(std::move(profile), *m_vm, options.clockStart);
        g_active = this;
    }
    return true;
}

bool SocialSession::writePlayerRecord(std::string& error) const
{
    if (!m_playerRecord) {
        return true;
    }
    // A manager of its own, so the game's starts as on any phone; its save is the game's file format,
    // under the save name the log-in will load.
    CUserDataManager record;
    record.m_strSaveName = CUserDataManager::GetSaveNameOfSocialId(m_playerId);
    const std::string file = record.m_strSaveName + ".u2";
    std::error_code failure;
    if (std::filesystem::exists(std::filesystem::path(engine::FileUtils::shared().writablePath()) / file, failure)) {
        error = "the writable folder already holds " + file + ", which player.record of the profile would replace";
        return false;
    }
    record.m_nExp = m_playerRecord->experience;
    // The game saves a social player's record with his social log-in type; only a log-out writes another.
    record.m_nFacebookLogin = 1;
    record.SaveUserData();
    return true;
}

std::string SocialSession::serverUrl() const
{
    return m_server ? m_server->baseUrl() : std::string();
}

jint SocialSession::onLoad(JavaVM* const vm, void* const reserved)
{
    // Without a profile there is no fake VM, and the caller's VM goes through unchanged.
    return JNI_OnLoad(g_active != nullptr && g_active->m_vm ? g_active->m_vm->vm() : vm, reserved);
}

void SocialSession::beforeFrame()
{
    if (m_standIn) {
        m_standIn->deliverDue();
    }
}

void SocialSession::finish()
{
    // The bridge lets go of the VM first, while it still exists.
    if (m_vm) {
        engine::JavaBridge::setJavaVM(nullptr);
    }
    if (g_active == this) {
        g_active = nullptr;
    }
    if (m_client) {
        // The client shuts down while it is still shared and before its server stops.
        m_client->shutdown();
        engine::HttpClient::setShared(nullptr);
        m_client.reset();
    }
    if (m_server) {
        m_server->stop();
        m_server.reset();
    }
    m_standIn.reset();
    m_vm.reset();
}

}  // namespace host
