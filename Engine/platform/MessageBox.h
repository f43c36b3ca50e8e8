#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

// The platform's message box. Nothing is drawn here: every box is recorded
// (tests read the record) and handed to the presenter, which the host sets
// to print it. The game never waits for a box to be closed.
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
};

}  // namespace engine
