#pragma once

#include <string>

#include "Engine/scenefile/NodeLoader.h"

namespace engine {

class Sprite;
class SpriteFrame;

namespace scenefile {

// The frame of that name from the frame cache. When the cache lacks it and
// a sheet is named, "<sheet>.plist" is loaded first. Null (logged) when the
// frame is still missing.
SpriteFrame* frameFromSheet(const std::string& sheet, const std::string& frame);

// A sprite from a picture object of a scene file: {"sheet": s, "frame": f}
// (the sheet may be left out when the frame is loaded already) or
// {"file": image}. Autoreleased; null (logged) for another shape or a
// frame that cannot be found. An image file that gives no picture makes a
// valid sprite that draws nothing.
Sprite* spriteFromPicture(const cJSON* picture);

// Makes "displayFrame" timeline keyframes switch a sprite's frame, loading
// the sheet when needed. The default loader library installs it.
void installDisplayFrameSetter();

}  // namespace scenefile

// "Sprite": "spriteFrame" {"sheet", "frame"} or "file" (an image file),
// "blendFunc" [source, destination], "flipX", "flipY". A picture that
// cannot be found is logged and leaves the sprite empty (valid, drawing
// nothing).
class SpriteLoader : public NodeLoader
{
public:
    Node* createNode(Node* parent, SceneFileReader& reader) override;

protected:
    bool applyProperty(Node* node, const std::string& key, const cJSON* value,
                       SceneFileReader& reader) override;
};

// "SpriteBatchNode": "file" (the texture's image, read when the node is
// made; a file that gives no picture fails the read), "capacity".
class SpriteBatchNodeLoader : public NodeLoader
{
public:
    Node* createNode(Node* parent, SceneFileReader& reader) override;

protected:
    bool applyProperty(Node* node, const std::string& key, const cJSON* value,
                       SceneFileReader& reader) override;
};

// "ProgressTimer": "spriteFrame" or "file" as for a sprite (read when the
// node is made; a picture that cannot be found gives an empty sprite),
// "type" ("bar" | "radial"), "midpoint" [x, y], "barChangeRate" [x, y],
// "reverse", "percentage".
class ProgressTimerLoader : public NodeLoader
{
public:
    Node* createNode(Node* parent, SceneFileReader& reader) override;

protected:
    bool applyProperty(Node* node, const std::string& key, const cJSON* value,
                       SceneFileReader& reader) override;
};

}  // namespace engine
