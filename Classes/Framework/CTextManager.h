#pragma once

#include <deque>
#include <string>

// Every text shown to the player, by its number (a text id counted from 1), in the one language chosen at
// start-up: Korean on a Korean device, English everywhere else.
class CTextManager
{
public:
    CTextManager() = default;
    virtual ~CTextManager() = default;
    CTextManager(const CTextManager&) = delete;
    CTextManager& operator=(const CTextManager&) = delete;

    // Appends the texts of "Text/Text_kr" (when m_bKorean) or "Text/Text_En", a content file whose member
    // "Text" is an array of strings; an element that is not a string holds its place as the empty text.
    // An unreadable file adds nothing and is reported by the platform's notice for missing files.
    void LoadText();

    // The text of an id; the empty text (never null) for an id outside 1 to the number of texts. The
    // characters stay valid and unchanged for the life of the process.
    const char* GetText(int id) const;

    // True when the device language is Korean. Written once by the start-up, before LoadText; read
    // directly wherever the game depends on the language.
    bool m_bKorean = false;

private:
    // Text id n is element n - 1. A deque, because appending never moves the texts already handed out.
    std::deque<std::string> m_vecText;
    const std::string m_strEmpty;
};
