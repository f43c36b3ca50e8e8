/*
 * Fetches a newer news picture and keeps track of which one to show. Load restores the saved
 * state, SetNewsVersion compares versions and starts a download, and the scheduled Update passes
 * the answer to CompleteImgSave, which moves the file into place and saves. These steps share
 * m_bDownloading: the request sets it, an answer, a time-out, a failed start or Reset clears it,
 * and an answer that finds it clear is dropped. GetNewsImage goes by the local version and the
 * language, so the old picture stays on show until the new one is stored.
 */
#include "Services/CNewsManager.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "Engine/graphics/Sprite.h"
#include "Engine/graphics/TextureCache.h"
#include "Engine/platform/FileUtils.h"
#include "Engine/runtime/Scheduler.h"
#include "Framework/CGameFile.h"
#include "Framework/CSingleton.h"
#include "Framework/CTextManager.h"
#include "Framework/GameLog.h"
#include "Services/CBridgeSettings.h"
#include "Services/PlatformBridges.h"
#include "Services/UserDataFileFields.h"

namespace {

constexpr int kScrambledRead = 1;
constexpr int kScrambledWrite = 2;

std::string WritablePathOf(const std::string& name)
{
    return engine::FileUtils::shared().writablePath() + name;
}

void RemoveFile(const std::string& path)
{
    // With an error_code the call does not throw; a file that is missing or cannot be deleted is
    // passed over.
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

}  // namespace

CNewsManagerUpdate::CNewsManagerUpdate(CNewsManager& owner) : m_owner(owner)
{
    engine::Scheduler::shared().schedule(this, "Update", [this](const float dt) { Update(dt); });
}

CNewsManagerUpdate::~CNewsManagerUpdate()
{
    // The scheduled lambda holds this object's address, so it must be gone before the object is.
    engine::Scheduler::shared().unscheduleAll(this);
}

void CNewsManagerUpdate::Update(const float dt)
{
    m_owner.Update(dt);
}

CNewsManager::CNewsManager() = default;

CNewsManager::~CNewsManager() = default;

void CNewsManager::Load()
{
    const CGameFile file(NEWS_FILE_NAME, kScrambledRead, true);
    if (!file.IsEnalbe()) {
        return;
    }
    const cJSON* const root = file.GetJsonObj("root");
    if (!cJSON_IsObject(root)) {
        return;
    }
    UserDataFileFields::ReadInt(root, "NewsVersion", m_nLocalVersion);
    UserDataFileFields::ReadBool(root, "NewNews", m_bNewNews);
    m_bShowMenu = m_bNewNews;
}

void CNewsManager::Save()
{
    CGameFile file(NEWS_FILE_NAME, kScrambledWrite, true);
    file.AddNumber("root", "NewsVersion", m_nLocalVersion);
    file.AddNumber("root", "NewNews", m_bNewNews ? 1 : 0);
}

void CNewsManager::SetNewsVersion(const int serverVersion)
{
    m_nServerVersion = serverVersion;
    if (m_bDownloading) {
        // The running download keeps the language it was asked in, so its file is found when it ends.
        return;
    }
    const bool korean = CSingleton<CTextManager>::GetSingleton()->m_bKorean;
    // Chosen before the version check, since GetNewsImage needs the language for the built-in
    // picture even when nothing is downloaded.
    m_strLanguage = korean ? "KR" : "EN";
    const std::string hostPicture = std::string("News") + (korean ? "_KR.png" : "_EN.png");
    // With version 100 on the phone, a server version of 100 ends here and 101 goes on to
    // download.
    if (m_nLocalVersion >= m_nServerVersion) {
        return;
    }

    // The pump has to be there before the request goes out, since its Update is what collects the
    // answer.
    if (!m_pUpdate) {
        m_pUpdate = std::make_unique<CNewsManagerUpdate>(*this);
    }
    // Results that came while no download ran answer nothing, and a file left by one of them must not be
    // taken for this download's.
    m_imgSaveResults.drain([](bool) {});
    const std::string partName = GetPartFileName();
    RemoveFile(WritablePathOf(partName));

    m_bDownloading = true;
    // Time left over from an earlier download would shorten this one's 60 seconds.
    m_fDownloadSeconds = 0.0f;
    const std::string address = GetNewsImageHost() + hostPicture;
    if (!GameSaveImgFromURL(address.c_str(), partName.c_str())) {
        // No Java side to answer: waiting would block every later download of this run.
        m_bDownloading = false;
    }
}

void CNewsManager::PostImgSaveResult(const bool ok)
{
    m_imgSaveResults.push(ok);
}

void CNewsManager::CompleteImgSave(const bool ok)
{
    if (!m_bDownloading) {
        return;
    }
    // Cleared ahead of the checks, so each return below leaves the manager free for the next
    // request.
    m_bDownloading = false;

    const std::string partPath = WritablePathOf(GetPartFileName());
    if (!ok || engine::FileUtils::shared().fileSize(partPath) <= 0) {
        RemoveFile(partPath);
        return;
    }
    const std::string picturePath = WritablePathOf(GetDownloadFileName(m_nServerVersion));
    std::error_code failed;
    // An existing file of that name is replaced. On failure the local version stays as it was, so
    // the next SetNewsVersion with a newer version asks again.
    std::filesystem::rename(partPath, picturePath, failed);
    if (failed) {
        GameLog("news picture not stored as %s: %s", picturePath.c_str(), failed.message().c_str());
        RemoveFile(partPath);
        return;
    }
    // A picture of that name shown before is stale now.
    engine::TextureCache::shared().removeTextureForKey(picturePath);
    m_bNewNews = true;
    // Both fields change before Save, so the file records the new version together with its unseen
    // flag. The menu flag is not raised here; Load derives it from the saved one.
    m_nLocalVersion = m_nServerVersion;
    Save();
}

void CNewsManager::OpenNews()
{
    if (!m_bDownloading && m_bNewNews) {
        m_bNewNews = false;
        Save();
    }
}

std::string CNewsManager::GetFileName()
{
    m_strFileName = GetDownloadFileName(m_nLocalVersion);
    return m_strFileName;
}

engine::Sprite* CNewsManager::GetNewsImage()
{
    // Version 100 gives "100_KR.png" or "100_EN.png", named without the writable folder that
    // downloaded pictures are read from.
    if (m_nLocalVersion == DEFAULT_NEWS_VERSION) {
        char builtIn[32];
        std::snprintf(builtIn, sizeof builtIn, "100_%s.png", m_strLanguage.c_str());
        return engine::Sprite::createWithFile(builtIn);
    }
    const std::string path = WritablePathOf(GetFileName());
    if (engine::FileUtils::shared().fileSize(path) <= 0) {
        return nullptr;
    }
    return engine::Sprite::createWithFile(path);
}

void CNewsManager::Reset()
{
    // Only memory is reset, so a later Load brings back what the file holds.
    m_nLocalVersion = DEFAULT_NEWS_VERSION;
    m_bNewNews = false;
    m_bDownloading = false;
    m_bShowMenu = false;
}

void CNewsManager::Update(const float dt)
{
    // Answers are taken before the clock is checked, so one that arrives in the very frame of the
    // time-out still counts.
    m_imgSaveResults.drain([this](const bool ok) { CompleteImgSave(ok); });
    if (!m_bDownloading) {
        return;
    }
    m_fDownloadSeconds += dt;
    if (m_fDownloadSeconds >= DOWNLOAD_TIMEOUT_SECONDS) {
        // A later answer finds no download running and is ignored; the next request drops its file.
        GameLog("news download unanswered after %.0f s: taken as failed", DOWNLOAD_TIMEOUT_SECONDS);
        m_bDownloading = false;
    }
}

std::string CNewsManager::GetDownloadFileName(const int version) const
{
    // Kept to 0 or 1 for negative versions too (a file may hold any number).
    const int slot = ((version % 2) + 2) % 2;
    char name[64];
    // Version 101 in Korean gives "qvx_newsKR_1.png" and 102 ends in "_0". For -3 the remainder is
    // -1, which the added 2 turns into 1.
    std::snprintf(name, sizeof name, "%s%s_%d.png", "qvx_news", m_strLanguage.c_str(), slot);
    return name;
}

std::string CNewsManager::GetPartFileName() const
{
    return "qvx_news" + m_strLanguage + ".part";
}
