#pragma once

// The screen world of ScreenTest with what the front end talks to: the scripted HTTP client in place of
// the game server (answering nothing unless a test scripts it), the recording Java bridge, and the game's
// log captured.

#include <memory>
#include <string>
#include <vector>

#include "Engine/net/ScriptedHttpClient.h"
#include "scenes/support/ScreenTest.h"

class CGameApplication;
class CPopupCBLayer;
class CSocialManager;
class CUserDataManager;

namespace screens_test {

class FrontEndTest : public ScreenTest
{
protected:
    FrontEndTest();
    ~FrontEndTest() override;

    void SetUp() override;
    void TearDown() override;

    static CSocialManager* Hub();
    static CUserDataManager* User();

    // The popup layer of the current scene, the text of the popup on screen ("" when none) and the
    // number waiting (the one shown included).
    static CPopupCBLayer* Popups();
    static std::string PopupText();
    static std::size_t PopupCount();
    // Lets the popup's opening animation end, then taps its OK (a notice's or a question's).
    void TapPopupOK();

    // Today's daily coins count as taken, so the frame shows no daily popup.
    static void TakeTodaysCoins();

    static bool LogHolds(const std::string& text);
    static void ClearLog();

    // The commands the game sent to the server, in order.
    std::vector<std::string> Commands() const;

    // The platform's events for the app leaving the screen and coming back, through the game's
    // application object (made at the first call when the fixture has none).
    void EnterBackground();
    void EnterForeground();

    engine::ScriptedHttpClient m_http;

private:
    std::unique_ptr<CGameApplication> m_pApplication;
};

}  // namespace screens_test
