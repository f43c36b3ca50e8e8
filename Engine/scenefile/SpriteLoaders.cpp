/*
 * Builds sprites, sprite batch nodes and progress timers from scene files, and finds pictures and
 * frames for other callers. Frames are looked up through frameFromSheet, which may load a sheet
 * into the shared cache, so node properties, separate pictures and timeline tracks all find them
 * in the same way. Batch nodes and timers take what they need at construction from the reader's
 * current properties; applyProperty later accepts those keys without using them again. Keys a
 * loader does not know go to NodeLoader.
 */
#include "Engine/scenefile/SpriteLoaders.h"

#include <cjson/cJSON.h>

#include <optional>

#include "Engine/graphics/ProgressTimer.h"
#include "Engine/graphics/Sprite.h"
#include "Engine/graphics/SpriteBatchNode.h"
#include "Engine/graphics/SpriteFrame.h"
#include "Engine/graphics/SpriteFrameCache.h"
#include "Engine/graphics/Texture.h"
#include "Engine/graphics/TextureCache.h"
#include "Engine/scenefile/AnimationManager.h"
#include "Engine/scenefile/SceneFileReader.h"
#include "Engine/scenefile/SceneFileValues.h"

namespace engine {

namespace scenefile {

namespace {

// Gives null for a missing or non-object value, so optional parts can be looked up without a check
// first.
const cJSON* member(const cJSON* object, const char* key)
{
    return cJSON_IsObject(object) ? cJSON_GetObjectItemCaseSensitive(object, key) : nullptr;
}

// A factor by its name, or by the number the original authoring tools
// store (the GL constants).
std::optional<BlendFactor> readBlendFactor(const cJSON* value)
{
    static const struct
    {
        const char* name;
        int number;
        BlendFactor factor;
    } table[] = {
        {"zero", 0, BlendFactor::Zero},
        {"one", 1, BlendFactor::One},
        {"srcColor", 0x300, BlendFactor::SrcColor},
        {"oneMinusSrcColor", 0x301, BlendFactor::OneMinusSrcColor},
        {"srcAlpha", 0x302, BlendFactor::SrcAlpha},
        {"oneMinusSrcAlpha", 0x303, BlendFactor::OneMinusSrcAlpha},
        {"dstAlpha", 0x304, BlendFactor::DstAlpha},
        {"oneMinusDstAlpha", 0x305, BlendFactor::OneMinusDstAlpha},
        {"dstColor", 0x306, BlendFactor::DstColor},
        {"oneMinusDstColor", 0x307, BlendFactor::OneMinusDstColor},
    };
    // A value is a string or a number, so at most one of these is set. "srcAlpha" and 770 (0x302)
    // both give SrcAlpha, while 770.5 is no whole number and matches nothing.
    const auto name = readString(value);
    const auto number = readInt(value);
    for (const auto& entry : table) {
        if ((name && *name == entry.name) || (number && *number == entry.number)) {
            return entry.factor;
        }
    }
    return std::nullopt;
}

// Takes the source factor first and the destination second, and both must be known: [1, 771] gives
// One and OneMinusSrcAlpha.
std::optional<BlendFunc> readBlendFunc(const cJSON* value)
{
    if (!cJSON_IsArray(value) || cJSON_GetArraySize(value) != 2) {
        return std::nullopt;
    }
    const auto source = readBlendFactor(cJSON_GetArrayItem(value, 0));
    const auto destination = readBlendFactor(cJSON_GetArrayItem(value, 1));
    if (!source || !destination) {
        return std::nullopt;
    }
    return BlendFunc{*source, *destination};
}

// Shows the whole image of a file on a sprite.
void showImageFile(Sprite& sprite, const std::string& file)
{
    Texture* const texture = TextureCache::shared().addImage(file);
    sprite.setTexture(texture);
    // The rect is set together with the texture so that it covers the new image and not the area
    // shown before. Without a texture a default size is used, as there is none to ask.
    sprite.setTextureRect(Rect(Point(), texture != nullptr ? texture->sizeInPixels() : Size()));
}

// Applies a frame object {"sheet", "frame"} to a sprite; false when the
// value has another shape. A frame that cannot be found is logged.
bool showFrame(Sprite& sprite, const cJSON* value)
{
    const auto frameName = readString(member(value, "frame"));
    if (!frameName) {
        return false;
    }
    // The result reports the shape of the value, not the success of the lookup: with an unknown
    // frame the sprite keeps its picture and the answer is still true.
    if (SpriteFrame* const frame =
            frameFromSheet(readString(member(value, "sheet")).value_or(""), *frameName)) {
        sprite.setDisplayFrame(frame);
    }
    return true;
}

}  // namespace

// Asks the cache first and loads the sheet only if the frame is not there: sheet "ui" loads
// "ui.plist", then the lookup is repeated. The first lookup goes by frame name alone, so a cached
// frame of that name is returned whichever sheet it came from. Callers must be ready for null,
// which is logged here.
SpriteFrame* frameFromSheet(const std::string& sheet, const std::string& frame)
{
    SpriteFrameCache& cache = SpriteFrameCache::shared();
    SpriteFrame* found = cache.frameByName(frame);
    if (found == nullptr && !sheet.empty()) {
        cache.addSpriteFramesWithFile(sheet + ".plist");
        found = cache.frameByName(frame);
    }
    if (found == nullptr) {
        logProblem("no sprite frame \"" + frame + "\"" +
                   (sheet.empty() ? "" : " in sheet \"" + sheet + "\""));
    }
    return found;
}

// "file" wins over "frame" and shows the whole image. With neither, the result is null. A frame
// that is named but not found reaches createWithFrame as null, so callers should check the result
// in that case too.
Sprite* spriteFromPicture(const cJSON* picture)
{
    if (const auto file = readString(member(picture, "file"))) {
        Sprite* sprite = Sprite::create();
        showImageFile(*sprite, *file);
        return sprite;
    }
    const auto frameName = readString(member(picture, "frame"));
    if (!frameName) {
        logProblem("a picture names neither a frame nor a file");
        return nullptr;
    }
    return Sprite::createWithFrame(
        frameFromSheet(readString(member(picture, "sheet")).value_or(""), *frameName));
}

// Connects display-frame tracks to sprites. The setter is installed through the AnimationManager
// class and not on one instance, so it captures nothing and works only from its arguments.
void installDisplayFrameSetter()
{
    AnimationManager::setDisplayFrameSetter(
        [](Node* node, const std::string& sheet, const std::string& frameName) {
            // Reading a timeline checks that the node exists but not its kind, so the type is
            // tested here, when a frame is applied. Other nodes are logged and left alone.
            auto* const sprite = dynamic_cast<Sprite*>(node);
            if (sprite == nullptr) {
                logProblem("a display-frame track animates a node that is not a sprite");
                return;
            }
            // If the frame is not found, the sprite goes on showing its current one.
            if (SpriteFrame* const frame = frameFromSheet(sheet, frameName)) {
                sprite->setDisplayFrame(frame);
            }
        });
}

}  // namespace scenefile

using namespace scenefile;

// --- Sprite

Node* SpriteLoader::createNode(Node* /*parent*/, SceneFileReader& /*reader*/)
{
    // Made without a picture; "spriteFrame" or "file" supplies it in the property pass.
    return Sprite::create();
}

bool SpriteLoader::applyProperty(Node* node, const std::string& key, const cJSON* value,
                                 SceneFileReader& reader)
{
    // The unchecked cast relies on the node coming from createNode above, or from an override that
    // also makes a Sprite.
    auto* const sprite = static_cast<Sprite*>(node);
    if (key == "spriteFrame") {
        return showFrame(*sprite, value);
    }
    if (key == "file") {
        const auto file = readString(value);
        if (file) {
            showImageFile(*sprite, *file);
        }
        return file.has_value();
    }
    if (key == "blendFunc") {
        // As with the other keys here, a malformed value leaves the sprite unchanged and is
        // reported by the false result.
        const auto blend = readBlendFunc(value);
        if (blend) {
            sprite->setBlendFunc(*blend);
        }
        return blend.has_value();
    }
    if (key == "flipX" || key == "flipY") {
        const auto flip = readBool(value);
        if (flip) {
            key == "flipX" ? sprite->setFlipX(*flip) : sprite->setFlipY(*flip);
        }
        return flip.has_value();
    }
    return NodeLoader::applyProperty(node, key, value, reader);
}

// --- SpriteBatchNode

Node* SpriteBatchNodeLoader::createNode(Node* /*parent*/, SceneFileReader& reader)
{
    const cJSON* const properties = reader.currentProperties();
    const auto file = readString(member(properties, "file"));
    // The image is required, since create takes it as an argument; a missing name gives no node
    // and so ends the whole read.
    if (!file) {
        logProblem("a sprite batch node in \"" + reader.fileName() + "\" names no \"file\"");
        return nullptr;
    }
    // A missing, fractional, zero or negative capacity falls back to the default. The sign is
    // tested before the cast, as -1 would become a huge unsigned number.
    const auto capacity = readInt(member(properties, "capacity"));
    return SpriteBatchNode::create(*file, capacity && *capacity > 0 ? static_cast<std::size_t>(*capacity)
                                                                    : SpriteBatchNode::kDefaultCapacity);
}

bool SpriteBatchNodeLoader::applyProperty(Node* node, const std::string& key, const cJSON* value,
                                          SceneFileReader& reader)
{
    if (key == "file" || key == "capacity") {
        return true;  // used when the node was made
    }
    return NodeLoader::applyProperty(node, key, value, reader);
}

// --- ProgressTimer

Node* ProgressTimerLoader::createNode(Node* /*parent*/, SceneFileReader& reader)
{
    const cJSON* const properties = reader.currentProperties();
    Sprite* sprite = Sprite::create();
    // The presence of "spriteFrame" rules out "file", even if its value is malformed. That case is
    // logged, and the timer is still made, around a sprite without a picture.
    if (const cJSON* frame = member(properties, "spriteFrame")) {
        if (!showFrame(*sprite, frame)) {
            logProblem("the \"spriteFrame\" of a progress timer in \"" + reader.fileName() +
                       "\" is malformed");
        }
    } else if (const auto file = readString(member(properties, "file"))) {
        showImageFile(*sprite, *file);
    }
    return ProgressTimer::create(sprite);
}

bool ProgressTimerLoader::applyProperty(Node* node, const std::string& key, const cJSON* value,
                                        SceneFileReader& reader)
{
    // The cast holds because createNode returns a ProgressTimer, not the sprite it wraps.
    auto* const timer = static_cast<ProgressTimer*>(node);
    if (key == "spriteFrame" || key == "file") {
        return true;  // used when the node was made
    }
    if (key == "type") {
        const auto type = readString(value);
        // An empty optional equals neither string, so a value that is not a string ends in false
        // and the dereference below is never reached without one.
        if (type == "bar" || type == "radial") {
            timer->setType(*type == "bar" ? ProgressTimer::Type::Bar : ProgressTimer::Type::Radial);
            return true;
        }
        return false;
    }
    if (key == "midpoint" || key == "barChangeRate") {
        // Both keys take an [x, y] pair; a single number is refused here, unlike for a scale.
        const auto p = readPoint(value);
        if (p) {
            key == "midpoint" ? timer->setMidpoint(*p) : timer->setBarChangeRate(*p);
        }
        return p.has_value();
    }
    if (key == "reverse") {
        const auto reverse = readBool(value);
        if (reverse) {
            timer->setReverseDirection(*reverse);
        }
        return reverse.has_value();
    }
    if (key == "percentage") {
        // The number is handed on as it is, with no range check at this point.
        const auto percentage = readNumber(value);
        if (percentage) {
            timer->setPercentage(*percentage);
        }
        return percentage.has_value();
    }
    return NodeLoader::applyProperty(node, key, value, reader);
}

}  // namespace engine
