#pragma once

#include <string>

// The news picture of the menu. The phone keeps one picture of its own per language and, once a newer
// one has been downloaded, that one instead; the game server tells the current version at log-in. The
// state lives in "news.n" of the writable folder, shared by every player of the phone.
class CNewsManager
{
public:
    // The version of the built-in pictures: no news downloaded yet.
    static constexpr int DEFAULT_NEWS_VERSION = 100;
    static constexpr const char* NEWS_FILE_NAME = "news.n";

    CNewsManager() = default;
    virtual ~CNewsManager() = default;
    CNewsManager(const CNewsManager&) = delete;
    CNewsManager& operator=(const CNewsManager&) = delete;

    // Reads the local version and the new-news flag from "news.n", each when the file has it, and lets the
    // menu open the news once when there is unseen news. A file that is missing, empty or yields no top
    // object changes nothing. Called once at start-up.
    void Load();

    int m_nServerVersion = 0;                    // the version the server reported last
    int m_nLocalVersion = DEFAULT_NEWS_VERSION;  // the version of the picture on the phone
    std::string m_strFileName;                   // the picture name built last
    std::string m_strLanguage = "KR";            // "KR" or "EN", chosen when the server reports
    bool m_bDownloading = false;                 // a download was asked for and not answered yet
    bool m_bNewNews = false;                     // a newer picture arrived and was not opened since
    bool m_bShowMenu = false;                    // the menu opens the news by itself, once
};
