#pragma once

#include <optional>
#include <string>

#include "Engine/base/Geometry.h"

struct cJSON;

namespace engine::scenefile {

// Typed reads of scene-file values; none when the value has another shape.
std::optional<float> readNumber(const cJSON* value);
std::optional<bool> readBool(const cJSON* value);
std::optional<std::string> readString(const cJSON* value);
// [x, y]
std::optional<Point> readPoint(const cJSON* value);
// [w, h]
std::optional<Size> readSize(const cJSON* value);
// [r, g, b], each 0..255
std::optional<Color3> readColor(const cJSON* value);
// A number gives a uniform scale; [sx, sy] two.
std::optional<Point> readScale(const cJSON* value);
// A whole number in the int range.
std::optional<int> readInt(const cJSON* value);

// Writes to the engine's log (tag "scenefile").
void logProblem(const std::string& text);

}  // namespace engine::scenefile
