#pragma once

#include <memory>
#include <string>

#include "Engine/platform/HandoffQueue.h"

namespace engine {
class Sprite;
}

class CNewsManager;

// The news manager's per-frame pump: takes the download results the Java side handed over. Registered
// with the engine's scheduler for as long as it lives; the manager creates it at its first download.
class CNewsManagerUpdate
{
public:
    explicit CNewsManagerUpdate(CNewsManager& owner);
    ~CNewsManagerUpdate();
    CNewsManagerUpdate(const CNewsManagerUpdate&) = delete;
    CNewsManagerUpdate& operator=(const CNewsManagerUpdate&) = delete;

    // Forwards the frame to the news manager.
    void Update(float dt);

private:
    CNewsManager& m_owner;  // borrowed: the manager owns this object
};

// The news picture of the menu. The phone keeps one picture of its own per language and, once a newer
// one has been downloaded, that one instead; the game server tells the current version at log-in. The
// state lives in "news.n" of the writable folder, shared by every player of the phone.
//
// A newer picture is downloaded by the Java side under a temporary name, so a broken download never
// replaces the picture on show. The result arrives on the Java side's thread, is handed over, and is
// acted on by the pump on the game thread; every member is the game thread's.
class CNewsManager
{
public:
    // A download with no answer after this much stepped game time counts as failed, so a Java side that
    // never reports back cannot block the news for the rest of the run.
    static constexpr float DOWNLOAD_TIMEOUT_SECONDS = 60.0f;
    // The version of the built-in pictures: no news downloaded yet.
    static constexpr int DEFAULT_NEWS_VERSION = 100;
    static constexpr const char* NEWS_FILE_NAME = "news.n";

    CNewsManager();
    virtual ~CNewsManager();
    CNewsManager(const CNewsManager&) = delete;
    CNewsManager& operator=(const CNewsManager&) = delete;

    // Reads the local version and the new-news flag from "news.n", each when the file has it, and lets the
    // menu open the news once when there is unseen news. A file that is missing, empty or yields no top
    // object changes nothing. Called once at start-up.
    void Load();
    // Rewrites "news.n" with the local version and the new-news flag.
    void Save();

    // The server's news version for the device's language, at log-in. Chooses the language from the text
    // manager and, when the phone's picture is older, asks the Java side for the host's picture. While a
    // download runs only the version is kept: the result is stored under the version held when it comes.
    void SetNewsVersion(int serverVersion);

    // Any thread: hands a download result over to the game thread (the native entry point calls this).
    void PostImgSaveResult(bool ok);
    // Game thread: a download result, as the pump takes it. Ignored while no download runs. On success
    // with a non-empty file the picture takes its place under the server version's name, there is new news
    // and "news.n" is written; otherwise the temporary file is deleted. Either way the download is over.
    void CompleteImgSave(bool ok);

    // The player opened the news: unseen news becomes seen (and is saved), unless a download still runs.
    void OpenNews();
    // The downloaded-picture name of the local version, kept in m_strFileName.
    std::string GetFileName();
    // A new sprite of the picture to show: the built-in one while the local version is the default, else
    // the downloaded file; null when that file is missing or empty.
    engine::Sprite* GetNewsImage();
    // The social log-out: back to the built-in picture, no news, no download. Nothing is written.
    void Reset();

    // The pump's work: acts on each result handed over since the last frame, then counts the frame's dt
    // against the running download's time-out (time in the background steps no frames and does not count).
    void Update(float dt);

    // "qvx_news" + language + "_" + (version modulo 2) + ".png": successive versions alternate between two
    // files, so the picture on show is never the one being replaced.
    std::string GetDownloadFileName(int version) const;
    // "qvx_news" + language + ".part": where the Java side writes the picture while it downloads.
    std::string GetPartFileName() const;
    // The pump, as the scheduler knows it; null before the first download.
    const CNewsManagerUpdate* GetUpdate() const { return m_pUpdate.get(); }

    int m_nServerVersion = 0;                    // the version the server reported last
    int m_nLocalVersion = DEFAULT_NEWS_VERSION;  // the version of the picture on the phone
    std::string m_strFileName;                   // the picture name built last
    std::string m_strLanguage = "KR";            // "KR" or "EN", chosen when the server reports
    bool m_bDownloading = false;                 // a download was asked for and not answered yet
    float m_fDownloadSeconds = 0.0f;             // stepped time since the running download was asked for
    bool m_bNewNews = false;                     // a newer picture arrived and was not opened since
    bool m_bShowMenu = false;                    // the menu opens the news by itself, once

private:
    engine::HandoffQueue<bool> m_imgSaveResults;    // download results, from the Java side's thread
    std::unique_ptr<CNewsManagerUpdate> m_pUpdate;  // owned; created at the first download
};
