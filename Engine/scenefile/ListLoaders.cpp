/*
 * Builds scroll views from a scene file, routes their listed children into the inner container and
 * applies the scrolling properties. The view size is needed when the view is constructed, so
 * createNode() looks it up ahead of the normal property pass, which then sets it again like any
 * other key. Keys not handled here go on to LayerLoader and from there to NodeLoader.
 */
#include "Engine/scenefile/ListLoaders.h"

#include <cjson/cJSON.h>

#include "Engine/lists/ScrollView.h"
#include "Engine/runtime/Director.h"
#include "Engine/scenefile/SceneFileReader.h"
#include "Engine/scenefile/SceneFileValues.h"

namespace engine {

using namespace scenefile;

Node* ScrollViewLoader::createNode(Node* /*parent*/, SceneFileReader& reader)
{
    const auto viewSize = readSize(cJSON_GetObjectItemCaseSensitive(reader.currentProperties(), "viewSize"));
    // A view size that is absent or cannot be read falls back to the window size.
    return ScrollView::create(viewSize.value_or(Director::shared().windowSize()));
}

void ScrollViewLoader::addChildFromFile(Node* node, Node* child, const int zOrder)
{
    // Added to the container rather than the view itself, so the child belongs to the content that
    // scrolls. The child's own tag is passed along to keep it.
    static_cast<ScrollView*>(node)->container()->addChild(child, zOrder, child->tag());
}

bool ScrollViewLoader::applyProperty(Node* node, const std::string& key, const cJSON* value,
                                     SceneFileReader& reader)
{
    auto* const view = static_cast<ScrollView*>(node);
    // These three keys share one format, a pair of numbers, so they are read once as a point; for
    // the sizes x is the width and y the height.
    if (key == "viewSize" || key == "scrollContentSize" || key == "contentOffset") {
        const auto pair = readPoint(value);
        if (!pair) {
            return false;
        }
        if (key == "viewSize") {
            view->setViewSize(Size(pair->x, pair->y));
        } else if (key == "scrollContentSize") {
            view->setScrollContentSize(Size(pair->x, pair->y));
        } else {
            view->setContentOffset(*pair);
        }
        return true;
    }
    if (key == "direction") {
        const auto d = readString(value);
        // A value that is not a string gives an empty optional, which matches none of the words
        // and is reported as malformed.
        if (d == "horizontal" || d == "vertical" || d == "both") {
            view->setDirection(*d == "horizontal" ? ScrollDirection::Horizontal
                               : *d == "vertical" ? ScrollDirection::Vertical
                                                  : ScrollDirection::Both);
            return true;
        }
        return false;
    }
    if (key == "enabled") {
        const auto on = readBool(value);
        if (on) {
            view->setEnabled(*on);
        }
        return on.has_value();
    }
    return LayerLoader::applyProperty(node, key, value, reader);
}

}  // namespace engine
