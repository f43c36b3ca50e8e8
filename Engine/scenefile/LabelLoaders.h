#pragma once

#include "Engine/scenefile/NodeLoader.h"

namespace engine {

// "BitmapFontLabel": properties "fontFile" and "text". A font that cannot
// be loaded leaves the label without a font (it measures as empty).
class BitmapFontLabelLoader : public NodeLoader
{
public:
    Node* createNode(Node* parent, SceneFileReader& reader) override;

protected:
    bool applyProperty(Node* node, const std::string& key, const cJSON* value, SceneFileReader& reader) override;
};

// "SystemFontLabel": properties "text", "fontName", "fontSize",
// "dimensions" [w, h], "horizontalAlignment" ("left" | "center" | "right"),
// "verticalAlignment" ("top" | "center" | "bottom").
class SystemFontLabelLoader : public NodeLoader
{
public:
    Node* createNode(Node* parent, SceneFileReader& reader) override;

protected:
    bool applyProperty(Node* node, const std::string& key, const cJSON* value, SceneFileReader& reader) override;
};

}  // namespace engine
