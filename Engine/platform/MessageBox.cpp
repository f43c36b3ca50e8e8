/*
 * Appends each box to a process-wide list and then passes it to the presenter, if one is set, with
 * one mutex guarding both.
 */
#include "Engine/platform/MessageBox.h"

#include <mutex>

namespace engine {

namespace {

struct MessageBoxState
{
    std::mutex mutex;
    std::vector<MessageBox::Shown> shown;
    MessageBox::Presenter presenter;
};

MessageBoxState& boxState()
{
    static MessageBoxState* state = new MessageBoxState();
    return *state;
}

}  // namespace

void MessageBox::show(const std::string& text, const std::string& title)
{
    MessageBoxState& state = boxState();
    const std::lock_guard<std::mutex> lock(state.mutex);
    state.shown.push_back({text, title});
    // Runs with the mutex held, so a presenter must not call back into MessageBox: std::mutex is
    // not recursive.
    if (state.presenter) {
        state.presenter(state.shown.back());
    }
}

std::vector<MessageBox::Shown> MessageBox::shown()
{
    MessageBoxState& state = boxState();
    const std::lock_guard<std::mutex> lock(state.mutex);
    // The copy is made under the lock, so the caller can read it while other threads add boxes.
    return state.shown;
}

void MessageBox::clearRecord()
{
    MessageBoxState& state = boxState();
    const std::lock_guard<std::mutex> lock(state.mutex);
    state.shown.clear();
}

void MessageBox::setPresenter(Presenter presenter)
{
    MessageBoxState& state = boxState();
    const std::lock_guard<std::mutex> lock(state.mutex);
    state.presenter = std::move(presenter);
}

}  // namespace engine
