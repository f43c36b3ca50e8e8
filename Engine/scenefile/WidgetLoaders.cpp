/*
 * Creates control buttons, menus and image menu items for the scene-file reader and applies their
 * file properties. createNode makes an unconfigured widget, then applyProperty handles one key at
 * a time and passes a key it does not know to the base loader. False covers an unknown key as well
 * as a value of the wrong shape, while a picture, font or handler that cannot be found still
 * counts as applied. Handlers are resolved through the reader, which asks the document root, and
 * the name of a resolved one is noted on the node.
 */
#include "Engine/scenefile/WidgetLoaders.h"

#include <cjson/cJSON.h>

#include <optional>

#include "Engine/graphics/Sprite.h"
#include "Engine/scenefile/SceneFileNames.h"
#include "Engine/scenefile/SceneFileReader.h"
#include "Engine/scenefile/SceneFileValues.h"
#include "Engine/scenefile/SpriteLoaders.h"
#include "Engine/text/BitmapFontLabel.h"
#include "Engine/text/SystemFontLabel.h"
#include "Engine/widgets/ControlButton.h"
#include "Engine/widgets/Menu.h"
#include "Engine/widgets/MenuItemImage.h"

namespace engine {

using namespace scenefile;

namespace {

// Takes a C string because the name comes straight from a cJSON item's key; a null one matches
// nothing. The string_view makes this a comparison of text, not of pointers.
std::optional<ControlState> stateNamed(const char* name)
{
    static const std::pair<const char*, ControlState> table[] = {
        {"normal", ControlState::Normal},
        {"highlighted", ControlState::Highlighted},
        {"disabled", ControlState::Disabled},
        {"selected", ControlState::Selected},
    };
    for (const auto& [key, state] : table) {
        if (name != nullptr && std::string_view(name) == key) {
            return state;
        }
    }
    return std::nullopt;
}

// The match is exact, case included; addHandler rejects a handler whose event is not listed here.
std::optional<ControlEvent> eventNamed(const std::string& name)
{
    static const std::pair<const char*, ControlEvent> table[] = {
        {"touchDown", ControlEvent::TouchDown},
        {"touchDragInside", ControlEvent::TouchDragInside},
        {"touchDragOutside", ControlEvent::TouchDragOutside},
        {"touchDragEnter", ControlEvent::TouchDragEnter},
        {"touchDragExit", ControlEvent::TouchDragExit},
        {"touchUpInside", ControlEvent::TouchUpInside},
        {"touchUpOutside", ControlEvent::TouchUpOutside},
        {"touchCancel", ControlEvent::TouchCancel},
        {"valueChanged", ControlEvent::ValueChanged},
    };
    for (const auto& [key, event] : table) {
        if (name == key) {
            return event;
        }
    }
    return std::nullopt;
}

// Calls `apply(state, value)` for each entry of a {state: value} object;
// false when the object or one of its names is malformed.
template <typename Apply>
bool forEachState(const cJSON* object, Apply apply)
{
    if (!cJSON_IsObject(object)) {
        return false;
    }
    bool good = true;
    for (const cJSON* item = object->child; item != nullptr; item = item->next) {
        const auto state = stateNamed(item->string);
        // apply stands before good, so one bad entry does not stop the later ones. For titles,
        // {"normal": "A", "highlighted": 5, "disabled": "B"} sets A and B and still gives false.
        good = state && apply(*state, item) && good;
    }
    return good;
}

// Serves both "title" and "titles". A value that is not a string changes nothing and gives false.
bool setTitle(ControlButton& button, const ControlState state, const cJSON* value)
{
    const auto title = readString(value);
    if (title) {
        button.setTitleForState(*title, state);
    }
    return title.has_value();
}

bool setTitleColor(ControlButton& button, const ControlState state, const cJSON* value)
{
    const auto color = readColor(value);
    if (color) {
        button.setTitleColorForState(*color, state);
    }
    return color.has_value();
}

// Answers for the value's shape alone: an object gives true even when no sprite comes of it.
bool setBackground(ControlButton& button, const ControlState state, const cJSON* value)
{
    if (!cJSON_IsObject(value)) {
        return false;
    }
    // A picture that cannot be found is logged by the lookup; the state
    // then shows the normal background.
    if (Sprite* sprite = spriteFromPicture(value)) {
        button.setBackgroundSpriteForState(sprite, state);
    }
    return true;
}

// Attaches one handler object to the button. False means a malformed object or an unknown event; a
// handler the root does not resolve gives true and leaves the button as it was.
bool addHandler(ControlButton& button, const cJSON* spec, SceneFileReader& reader)
{
    if (!cJSON_IsObject(spec)) {
        return false;
    }
    const cJSON* const eventValue = cJSON_GetObjectItemCaseSensitive(spec, "event");
    // A missing "event" means touch-up-inside. One that is present but is not a string or a known
    // name does not fall back to that; it is rejected below.
    const auto event = eventValue == nullptr ? std::optional(ControlEvent::TouchUpInside)
                                             : eventNamed(readString(eventValue).value_or(""));
    if (!event) {
        return false;
    }
    if (ControlHandler handler = reader.resolveControlHandler(spec)) {
        button.setHandler(*event, std::move(handler));
        // A tap ends inside: its handler names the button, else the first the file resolved.
        std::string& named = button.editSceneFileNames().handler;
        // With touchDown "onPress" and then touchUpInside "onTap", both resolved, the name is
        // first "onPress" and ends as "onTap". In the reverse order "onTap" stays, because
        // touchDown no longer finds the name empty.
        if (*event == ControlEvent::TouchUpInside || named.empty()) {
            named = readString(cJSON_GetObjectItemCaseSensitive(spec, "name")).value_or("");
        }
    }
    return true;
}

}  // namespace

// --- ControlButton

Node* ControlButtonLoader::createNode(Node* /*parent*/, SceneFileReader& /*reader*/)
{
    return ControlButton::create();
}

bool ControlButtonLoader::applyProperty(Node* node, const std::string& key, const cJSON* value,
                                        SceneFileReader& reader)
{
    // The cast is unchecked, so a loader derived from this one must create a ControlButton or a
    // subclass of it.
    auto& button = *static_cast<ControlButton*>(node);
    if (key == "title") {
        return setTitle(button, ControlState::Normal, value);
    }
    if (key == "titles") {
        return forEachState(value,
                            [&](const ControlState s, const cJSON* v) { return setTitle(button, s, v); });
    }
    if (key == "titleColor") {
        return setTitleColor(button, ControlState::Normal, value);
    }
    if (key == "titleColors") {
        return forEachState(
            value, [&](const ControlState s, const cJSON* v) { return setTitleColor(button, s, v); });
    }
    if (key == "fontName") {
        const auto name = readString(value);
        // Null when there is no title label and also when the label is of another kind, such as a
        // bitmap font label. A system font title is then set at the default size instead of
        // changing a label in place.
        auto* const label = dynamic_cast<SystemFontLabel*>(button.titleLabel());
        if (name && label != nullptr) {
            label->setFontName(*name);
        } else if (name) {
            button.setTitleSystemFont(*name, ControlButton::kDefaultFontSize);
        }
        return name.has_value();
    }
    if (key == "fontSize") {
        const auto size = readNumber(value);
        // The counterpart of "fontName": an existing system label just takes the size, otherwise
        // the default font name is used with it.
        auto* const label = dynamic_cast<SystemFontLabel*>(button.titleLabel());
        if (size && label != nullptr) {
            label->setFontSize(*size);
        } else if (size) {
            button.setTitleSystemFont(ControlButton::kDefaultFontName, *size);
        }
        return size.has_value();
    }
    if (key == "fontFile") {
        const auto file = readString(value);
        if (file) {
            // The label is created without text. When the font cannot be loaded the button keeps
            // the title label it had, and the property still counts as read.
            if (BitmapFontLabel* label = BitmapFontLabel::create("", *file)) {
                button.setTitleLabel(label);
            } else {
                logProblem("font \"" + *file + "\" of a button in \"" + reader.fileName() +
                           "\" cannot be loaded");
            }
        }
        return file.has_value();
    }
    if (key == "background") {
        return setBackground(button, ControlState::Normal, value);
    }
    if (key == "backgrounds") {
        return forEachState(
            value, [&](const ControlState s, const cJSON* v) { return setBackground(button, s, v); });
    }
    if (key == "preferredSize") {
        const auto size = readSize(value);
        if (size) {
            button.setPreferredSize(*size);
        }
        return size.has_value();
    }
    if (key == "enabled" || key == "selected") {
        const auto on = readBool(value);
        if (on) {
            // The enclosing test admits two keys, so whatever is not "enabled" here is "selected".
            key == "enabled" ? button.setEnabled(*on) : button.setSelected(*on);
        }
        return on.has_value();
    }
    if (key == "touchPriority") {
        const auto priority = readInt(value);
        if (priority) {
            button.setTouchPriority(*priority);
        }
        return priority.has_value();
    }
    if (key == "handler") {
        // A list attaches several handlers, for instance one per event; a single object is handled
        // as a lone entry.
        if (cJSON_IsArray(value)) {
            bool good = true;
            for (const cJSON* spec = value->child; spec != nullptr; spec = spec->next) {
                // The call comes first in the expression so that it runs for every entry, even
                // after one has failed.
                good = addHandler(button, spec, reader) && good;
            }
            return good;
        }
        return addHandler(button, value, reader);
    }
    // Keys matched above have returned by now, even with a bad value, so the base loader never
    // sees them.
    return NodeLoader::applyProperty(node, key, value, reader);
}

// --- Menu

Node* MenuLoader::createNode(Node* /*parent*/, SceneFileReader& /*reader*/)
{
    return Menu::create();
}

// Leaves other keys to LayerLoader, so layer properties such as "touchEnabled" apply to a menu
// too. The node must be a Menu or derive from it.
bool MenuLoader::applyProperty(Node* node, const std::string& key, const cJSON* value,
                               SceneFileReader& reader)
{
    auto* const menu = static_cast<Menu*>(node);
    if (key == "enabled") {
        const auto on = readBool(value);
        if (on) {
            menu->setEnabled(*on);
        }
        return on.has_value();
    }
    if (key == "touchPriority") {
        const auto priority = readInt(value);
        if (priority) {
            menu->setTouchPriority(*priority);
        }
        return priority.has_value();
    }
    return LayerLoader::applyProperty(node, key, value, reader);
}

// --- MenuItemImage

Node* MenuItemImageLoader::createNode(Node* /*parent*/, SceneFileReader& /*reader*/)
{
    // The "normal" property replaces this empty image.
    return MenuItemImage::create(Sprite::create());
}

bool MenuItemImageLoader::applyProperty(Node* node, const std::string& key, const cJSON* value,
                                        SceneFileReader& reader)
{
    auto* const item = static_cast<MenuItemImage*>(node);
    // The three image keys share one lookup and differ in the setter; the final else below stands
    // for "disabled".
    if (key == "normal" || key == "selected" || key == "disabled") {
        if (!cJSON_IsObject(value)) {
            return false;
        }
        Sprite* const sprite = spriteFromPicture(value);
        // Values that are not objects were refused above, so null here means an object that
        // yielded no sprite.
        if (sprite == nullptr) {
            return true;  // logged by the lookup; the item keeps the image it had
        }
        if (key == "normal") {
            item->setNormalImage(sprite);
        } else if (key == "selected") {
            item->setSelectedImage(sprite);
        } else {
            item->setDisabledImage(sprite);
        }
        return true;
    }
    if (key == "enabled") {
        const auto on = readBool(value);
        if (on) {
            item->setEnabled(*on);
        }
        return on.has_value();
    }
    if (key == "handler") {
        if (!cJSON_IsObject(value)) {
            return false;
        }
        // An unresolved handler leaves both the item's handler and its recorded name untouched,
        // yet the property counts as applied. Unlike a button's, this handler object carries no
        // event and cannot be a list.
        if (MenuHandler handler = reader.resolveMenuHandler(value)) {
            item->setHandler(std::move(handler));
            item->editSceneFileNames().handler =
                readString(cJSON_GetObjectItemCaseSensitive(value, "name")).value_or("");
        }
        return true;
    }
    // The fallback is NodeLoader and not LayerLoader as for the menu, so an item takes the common
    // node properties but no layer ones.
    return NodeLoader::applyProperty(node, key, value, reader);
}

}  // namespace engine
