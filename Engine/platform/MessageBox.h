#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Engine/base/Geometry.h"

namespace engine {

class Node;

// The platform's message box. Every box is recorded (tests read the record)
// and handed to the presenter, which the host sets to print it. The game
// never waits for a box to be closed.
//
// On screen, as on a phone, each box stays over the game until it is
// dismissed; a later box shows over an earlier one. The director draws the
// box on top (see buildView) when it draws a frame.
class MessageBox
{
public:
    struct Shown
    {
        std::string text;
        std::string title;
    };
    using Presenter = std::function<void(const Shown&)>;

    static void show(const std::string& text, const std::string& title);

    // Every box shown so far, oldest first.
    static std::vector<Shown> shown();
    static void clearRecord();

    // Called for each box after it is recorded; empty for none.
    static void setPresenter(Presenter presenter);

    // The box on screen: the last one shown and not yet dismissed.
    static bool isShowing();
    static Shown onScreen();  // empty text and title when none shows
    // Closes the box on top; the one shown before it, if any, shows again.
    static void dismiss();
    // Counts every show and dismissal, so a drawer rebuilds its view only
    // when the box on screen changed.
    static unsigned long long screenChanges();

    // The nodes that draw the box over a design area of `designSize`
    // points: a dimming cover, a centred panel, the title and the text in
    // the system font and an "OK" line, all drawn through the ordinary
    // draw path. The panel is a sprite on a white texel, so the box shows
    // even where a label draws nothing. Autoreleased.
    static Node* buildView(const Shown& box, const Size& designSize);
};

}  // namespace engine
