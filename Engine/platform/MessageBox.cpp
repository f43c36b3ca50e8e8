/*
 * Keeps the boxes shown so far in one mutex-guarded state and builds the nodes that draw a box.
 * Showing a box appends it to two lists: the record, which grows until it is cleared, and the
 * stack of open boxes, which dismissal pops from the top. Both changes to the stack raise a
 * counter, so a drawer can tell whether its nodes are out of date. The node building reads none of
 * that state; it works from the box and size it is given.
 */
#include "Engine/platform/MessageBox.h"

#include <algorithm>
#include <mutex>

#include "Engine/graphics/Sprite.h"
#include "Engine/graphics/Texture.h"
#include "Engine/scene/Node.h"
#include "Engine/text/SystemFontLabel.h"

namespace engine {

namespace {

// The mutex guards the other fields. `shown` and `open` hold separate copies, so clearing the
// record leaves the boxes on screen, and dismissing a box leaves the record.
struct MessageBoxState
{
    std::mutex mutex;
    std::vector<MessageBox::Shown> shown;
    std::vector<MessageBox::Shown> open;  // on screen, the top one last
    unsigned long long changes = 0;
    MessageBox::Presenter presenter;
};

// Made on first use and never deleted, so a call made while static objects are being destroyed
// still finds a live mutex and lists.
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
    state.open.push_back({text, title});
    ++state.changes;
    // The presenter runs with the lock held, and std::mutex is not recursive: it must not call
    // back into MessageBox, and a slow one holds up other threads' calls.
    if (state.presenter) {
        state.presenter(state.shown.back());
    }
}

std::vector<MessageBox::Shown> MessageBox::shown()
{
    MessageBoxState& state = boxState();
    const std::lock_guard<std::mutex> lock(state.mutex);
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

bool MessageBox::isShowing()
{
    MessageBoxState& state = boxState();
    const std::lock_guard<std::mutex> lock(state.mutex);
    return !state.open.empty();
}

MessageBox::Shown MessageBox::onScreen()
{
    MessageBoxState& state = boxState();
    const std::lock_guard<std::mutex> lock(state.mutex);
    return state.open.empty() ? Shown{} : state.open.back();
}

void MessageBox::dismiss()
{
    MessageBoxState& state = boxState();
    const std::lock_guard<std::mutex> lock(state.mutex);
    if (!state.open.empty()) {
        state.open.pop_back();
        ++state.changes;
    }
}

unsigned long long MessageBox::screenChanges()
{
    MessageBoxState& state = boxState();
    const std::lock_guard<std::mutex> lock(state.mutex);
    return state.changes;
}

namespace {

// The look of the box, in design points and bytes.
constexpr float kPanelWidthShare = 0.8f;
constexpr float kPadding = 12.0f;
constexpr float kTitleSize = 16.0f;
constexpr float kTextSize = 13.0f;
constexpr float kGap = 8.0f;
constexpr std::uint8_t kDimOpacity = 128;
constexpr Color3 kPanelColor{48, 48, 48};
constexpr Color3 kTitleColor{255, 255, 255};
constexpr Color3 kTextColor{220, 220, 220};
constexpr Color3 kButtonColor{120, 190, 255};
const char* const kFontName = "Helvetica";

// The reference taken here is never given back, so the pointer stays valid for later boxes.
Texture* whiteTexel()
{
    static Texture* texel = [] {
        Texture* made = Texture::createBlank(1, 1);
        std::fill(made->writablePixels().begin(), made->writablePixels().end(), std::uint8_t{255});
        made->retain();
        return made;
    }();
    return texel;
}

// A sprite on the white texel, stretched over `size` points, centred at `centre`.
Sprite* solidRect(const Point& centre, const Size& size, const Color3& color, const std::uint8_t opacity)
{
    Sprite* const rect = Sprite::createWithTexture(whiteTexel());
    // The texture is 1 by 1, so the scale factors are the size itself.
    rect->setScaleX(size.width);
    rect->setScaleY(size.height);
    rect->setPosition(centre);
    rect->setColor(color);
    rect->setOpacity(opacity);
    return rect;
}

}  // namespace

// With labels 20, 16 and 20 points high on a 480 by 320 area, the panel is 384 wide and 12 + 20 +
// 8 + 16 + 8 + 20 + 12 = 96 high, its top at 160 + 48 = 208. The centres fall at y = 186 for the
// title, 160 for the text and 134 for the OK line.
Node* MessageBox::buildView(const Shown& box, const Size& designSize)
{
    Node* const root = Node::create();
    const float panelWidth = designSize.width * kPanelWidthShare;
    const float textWidth = panelWidth - 2.0f * kPadding;
    SystemFontLabel* const title = SystemFontLabel::create(box.title, kFontName, kTitleSize, Size(textWidth, 0.0f),
                                                           HorizontalAlignment::Center, VerticalAlignment::Top);
    SystemFontLabel* const text = SystemFontLabel::create(box.text, kFontName, kTextSize, Size(textWidth, 0.0f),
                                                          HorizontalAlignment::Center, VerticalAlignment::Top);
    SystemFontLabel* const ok = SystemFontLabel::create("OK", kFontName, kTitleSize);
    const float titleHeight = title->contentSize().height;
    const float textHeight = text->contentSize().height;
    const float okHeight = ok->contentSize().height;
    const float panelHeight = std::min(designSize.height, kPadding + titleHeight + kGap + textHeight + kGap + okHeight +
                                                              kPadding);
    const Point centre(designSize.width / 2.0f, designSize.height / 2.0f);
    const float top = centre.y + panelHeight / 2.0f;

    root->addChild(solidRect(centre, designSize, Color3{0, 0, 0}, kDimOpacity));
    root->addChild(solidRect(centre, Size(panelWidth, panelHeight), kPanelColor, 255));
    title->setColor(kTitleColor);
    title->setPosition(centre.x, top - kPadding - titleHeight / 2.0f);
    root->addChild(title);
    text->setColor(kTextColor);
    text->setPosition(centre.x, top - kPadding - titleHeight - kGap - textHeight / 2.0f);
    root->addChild(text);
    ok->setColor(kButtonColor);
    // Measured from the panel's lower edge, not from the text above, so the line stays on the
    // panel when its height is capped at the design height.
    ok->setPosition(centre.x, top - panelHeight + kPadding + okHeight / 2.0f);
    root->addChild(ok);
    return root;
}

}  // namespace engine
