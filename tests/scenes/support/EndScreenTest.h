#pragma once

// The end screens of a game (game over, level up, rank up) in the real play scenes: what they tell the
// analytics tracker, the sound files they play, the popups they queue, and a player logged in to the
// social network through the recording Java bridge (whose record is the feed posts the natives would
// make).

#include <string>
#include <vector>

#include "scenes/support/PlayScreenTest.h"

class CPopupCBLayer;

namespace screens_test {

class EndScreenTest : public PlayScreenTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Each event as "category|action|label|value" (names of the analytics tables, "<none>" for none).
    const std::vector<std::string>& Events() const { return m_events; }
    // The base names of the effect files played since the last ClearSounds().
    static std::vector<std::string> EffectFiles();

    // The current scene's popup layer, the popups it holds (front first) as "type:text", and a tap on the
    // OK or Cancel button of the popup on screen.
    static CPopupCBLayer* Popups();
    static std::vector<std::string> PopupTexts();
    void TapPopupButton(bool ok);

    // A social-network log-in as the Java side completes it: the request has reached the back-end and the
    // hub's social type is 1. The Java record is cleared afterwards.
    static void LogInToTheSocialNetwork();
    // The Java calls made since the last clear, as "method | arg | arg ...".
    static std::vector<std::string> JavaCalls();
    static void ClearJavaCalls();

private:
    std::vector<std::string> m_events;
};

}  // namespace screens_test
