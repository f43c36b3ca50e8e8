/*
 * Supplies the basic loaders for nodes and layers, along with the property handling that more
 * specific loaders build on. applyProperties() walks the JSON object and offers each entry to the
 * virtual applyProperty(). An override handles its own keys and passes the rest to its base class,
 * so the search runs from the most specific loader down to NodeLoader, whose false result ends it.
 * Setters are called only for values that could be read.
 */
#include "Engine/scenefile/NodeLoader.h"

#include <cjson/cJSON.h>

#include "Engine/scene/Layer.h"
#include "Engine/scenefile/SceneFileValues.h"

namespace engine {

using namespace scenefile;

Node* NodeLoader::createNode(Node* /*parent*/, SceneFileReader& /*reader*/)
{
    // Gives null when the node's init() fails.
    return createAutoreleased<Node>();
}

void NodeLoader::applyProperties(Node* node, const cJSON* properties, SceneFileReader& reader)
{
    // A node without properties is valid and keeps its defaults.
    if (properties == nullptr) {
        return;
    }
    for (const cJSON* item = properties->child; item != nullptr; item = item->next) {
        // Entries of a JSON array carry no key, so there is nothing to look up.
        if (item->string == nullptr) {
            continue;
        }
        // A refused property is logged and the loop goes on, so one bad value does not cost the
        // node its other properties. If a key occurs twice, both are applied in order.
        if (!applyProperty(node, item->string, item, reader)) {
            logProblem(std::string("unknown or malformed property \"") + item->string + "\"");
        }
    }
}

void NodeLoader::addChildFromFile(Node* node, Node* child, const int zOrder)
{
    // Passes the tag the child already has, so adding it does not replace a tag set from the file.
    node->addChild(child, zOrder, child->tag());
}

bool NodeLoader::applyProperty(Node* node, const std::string& key, const cJSON* value, SceneFileReader& /*reader*/)
{
    if (key == "position") {
        const auto p = readPoint(value);
        if (p) {
            node->setPosition(*p);
        }
        return p.has_value();
    }
    if (key == "anchorPoint") {
        const auto p = readPoint(value);
        if (p) {
            node->setAnchorPoint(*p);
        }
        return p.has_value();
    }
    if (key == "contentSize") {
        const auto s = readSize(value);
        if (s) {
            node->setContentSize(*s);
        }
        return s.has_value();
    }
    if (key == "scale") {
        const auto s = readScale(value);
        if (s) {
            node->setScaleX(s->x);
            node->setScaleY(s->y);
        }
        return s.has_value();
    }
    if (key == "rotation") {
        const auto r = readNumber(value);
        if (r) {
            node->setRotation(*r);
        }
        return r.has_value();
    }
    if (key == "visible") {
        const auto v = readBool(value);
        if (v) {
            node->setVisible(*v);
        }
        return v.has_value();
    }
    if (key == "tag") {
        const auto t = readInt(value);
        if (t) {
            node->setTag(*t);
        }
        return t.has_value();
    }
    if (key == "color") {
        const auto c = readColor(value);
        if (c) {
            node->setColor(*c);
        }
        return c.has_value();
    }
    if (key == "opacity") {
        const auto o = readInt(value);
        // The range is checked before the narrowing cast, which would wrap: 256 would become 0 and
        // turn an intended opaque node invisible. Values outside 0 to 255 are refused, not
        // clamped.
        if (o && *o >= 0 && *o <= 255) {
            node->setOpacity(static_cast<std::uint8_t>(*o));
            return true;
        }
        return false;
    }
    // The end of the chain: no loader knew the key.
    return false;
}

Node* LayerLoader::createNode(Node* /*parent*/, SceneFileReader& /*reader*/)
{
    return createAutoreleased<Layer>();
}

bool LayerLoader::applyProperty(Node* node, const std::string& key, const cJSON* value, SceneFileReader& reader)
{
    // Checked at run time, so a derived loader that creates something other than a Layer skips the
    // layer keys but still gets the common node properties.
    auto* layer = dynamic_cast<Layer*>(node);
    if (layer != nullptr && key == "touchEnabled") {
        const auto v = readBool(value);
        // A known key with a bad value is refused here, without asking the base class.
        if (v) {
            layer->setTouchEnabled(*v);
        }
        return v.has_value();
    }
    if (layer != nullptr && key == "keypadEnabled") {
        const auto v = readBool(value);
        if (v) {
            layer->setKeypadEnabled(*v);
        }
        return v.has_value();
    }
    return NodeLoader::applyProperty(node, key, value, reader);
}

// Only the construction differs; properties take the inherited path through LayerLoader and
// NodeLoader.
Node* ColorLayerLoader::createNode(Node* /*parent*/, SceneFileReader& /*reader*/)
{
    return createAutoreleased<ColorLayer>();
}

}  // namespace engine
