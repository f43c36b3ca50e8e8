#pragma once

#include "Engine/scenefile/NodeLoader.h"

namespace engine {

// "ControlButton": "title" (the normal state's) or "titles" {state: text},
// "titleColor" or "titleColors" {state: [r, g, b]}, "fontName" and
// "fontSize" (a system-font title) or "fontFile" (a bitmap-font title),
// "background" (a picture for the normal state) or "backgrounds"
// {state: picture}, "preferredSize" [w, h] (the touch area), "enabled",
// "selected", "touchPriority", and "handler": {"target", "name", "event"}
// or a list of them; "event" defaults to "touchUpInside". States:
// "normal", "highlighted", "disabled", "selected". A picture is
// {"sheet", "frame"} or {"file"}.
class ControlButtonLoader : public NodeLoader
{
public:
    Node* createNode(Node* parent, SceneFileReader& reader) override;

protected:
    bool applyProperty(Node* node, const std::string& key, const cJSON* value,
                       SceneFileReader& reader) override;
};

// "Menu": as a layer, plus "enabled" and "touchPriority". Its children are
// its items.
class MenuLoader : public LayerLoader
{
public:
    Node* createNode(Node* parent, SceneFileReader& reader) override;

protected:
    bool applyProperty(Node* node, const std::string& key, const cJSON* value,
                       SceneFileReader& reader) override;
};

// "MenuItemImage": "normal", "selected", "disabled" (pictures), "enabled",
// "handler" {"target", "name"}.
class MenuItemImageLoader : public NodeLoader
{
public:
    Node* createNode(Node* parent, SceneFileReader& reader) override;

protected:
    bool applyProperty(Node* node, const std::string& key, const cJSON* value,
                       SceneFileReader& reader) override;
};

}  // namespace engine
