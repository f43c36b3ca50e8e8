/*
 * Creates the two kinds of text label and translates their scene-file properties into setter
 * calls. Each applyProperty() tries its own keys first and hands the others to NodeLoader, so
 * labels also accept the common node properties. The result tells applyProperties() whether the
 * key was known and its value well formed; a false result is logged there and leaves the label
 * unchanged.
 */
#include "Engine/scenefile/LabelLoaders.h"

#include <cjson/cJSON.h>

#include "Engine/scenefile/SceneFileReader.h"
#include "Engine/scenefile/SceneFileValues.h"
#include "Engine/text/BitmapFontLabel.h"
#include "Engine/text/SystemFontLabel.h"

namespace engine {

using namespace scenefile;

Node* BitmapFontLabelLoader::createNode(Node* /*parent*/, SceneFileReader& /*reader*/)
{
    return createAutoreleased<BitmapFontLabel>();
}

bool BitmapFontLabelLoader::applyProperty(Node* node, const std::string& key, const cJSON* value,
                                          SceneFileReader& reader)
{
    // The cast is unchecked, so a subclass that overrides createNode() must still produce a
    // BitmapFontLabel.
    auto* label = static_cast<BitmapFontLabel*>(node);
    if (key == "fontFile") {
        const auto file = readString(value);
        // A font that fails to load gets its own message, which names the font and the file. The
        // property still counts as handled, because its value was a proper string; returning false
        // would log it a second time as malformed.
        if (file && !label->setFontFile(*file)) {
            logProblem("font \"" + *file + "\" of a label in \"" + reader.fileName() + "\" cannot be loaded");
        }
        return file.has_value();
    }
    if (key == "text") {
        const auto text = readString(value);
        if (text) {
            label->setString(*text);
        }
        return text.has_value();
    }
    return NodeLoader::applyProperty(node, key, value, reader);
}

Node* SystemFontLabelLoader::createNode(Node* /*parent*/, SceneFileReader& /*reader*/)
{
    return createAutoreleased<SystemFontLabel>();
}

bool SystemFontLabelLoader::applyProperty(Node* node, const std::string& key, const cJSON* value,
                                          SceneFileReader& reader)
{
    // Unchecked as well: the node must be a SystemFontLabel.
    auto* label = static_cast<SystemFontLabel*>(node);
    if (key == "text") {
        const auto text = readString(value);
        if (text) {
            label->setString(*text);
        }
        return text.has_value();
    }
    if (key == "fontName") {
        const auto name = readString(value);
        if (name) {
            label->setFontName(*name);
        }
        return name.has_value();
    }
    if (key == "fontSize") {
        const auto size = readNumber(value);
        if (size) {
            label->setFontSize(*size);
        }
        return size.has_value();
    }
    if (key == "dimensions") {
        const auto size = readSize(value);
        if (size) {
            label->setDimensions(*size);
        }
        return size.has_value();
    }
    if (key == "horizontalAlignment") {
        const auto a = readString(value);
        // An empty optional equals none of these strings, so a value that is not a string ends at
        // the return below and is never dereferenced. The match is exact: "Left" is refused.
        if (a == "left" || a == "center" || a == "right") {
            label->setHorizontalAlignment(*a == "left"     ? HorizontalAlignment::Left
                                          : *a == "center" ? HorizontalAlignment::Center
                                                           : HorizontalAlignment::Right);
            return true;
        }
        return false;
    }
    if (key == "verticalAlignment") {
        const auto a = readString(value);
        if (a == "top" || a == "center" || a == "bottom") {
            // The last branch can only be "bottom", since the condition above has ruled out
            // everything else.
            label->setVerticalAlignment(*a == "top"      ? VerticalAlignment::Top
                                        : *a == "center" ? VerticalAlignment::Center
                                                         : VerticalAlignment::Bottom);
            return true;
        }
        return false;
    }
    return NodeLoader::applyProperty(node, key, value, reader);
}

}  // namespace engine
