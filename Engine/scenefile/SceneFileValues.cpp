/*
 * Converts cJSON values into typed ones, checking the kind first and giving none instead of a
 * default, so each caller picks its own fallback. Null counts as a wrong kind, which lets callers
 * pass the result of a failed lookup straight in. Points, sizes and colors are built from the
 * number readers and fail as a whole if one element does.
 */
#include "Engine/scenefile/SceneFileValues.h"
#include "Engine/platform/DebugLog.h"

#include <cjson/cJSON.h>

#include <climits>
#include <cmath>
#include <cstdio>

namespace engine::scenefile {

std::optional<float> readNumber(const cJSON* value)
{
    // A literal such as 1e999 parses as infinity and is refused here.
    if (!cJSON_IsNumber(value) || !std::isfinite(value->valuedouble)) {
        return std::nullopt;
    }
    return static_cast<float>(value->valuedouble);
}

std::optional<bool> readBool(const cJSON* value)
{
    if (cJSON_IsBool(value)) {
        return cJSON_IsTrue(value) != 0;
    }
    return std::nullopt;
}

std::optional<std::string> readString(const cJSON* value)
{
    if (!cJSON_IsString(value) || value->valuestring == nullptr) {
        return std::nullopt;
    }
    return std::string(value->valuestring);
}

namespace {
// Both outputs are written after both elements have passed, so a failure leaves them untouched.
bool readPair(const cJSON* value, float& first, float& second)
{
    if (!cJSON_IsArray(value) || cJSON_GetArraySize(value) != 2) {
        return false;
    }
    const auto a = readNumber(cJSON_GetArrayItem(value, 0));
    const auto b = readNumber(cJSON_GetArrayItem(value, 1));
    if (!a || !b) {
        return false;
    }
    first = *a;
    second = *b;
    return true;
}

std::optional<std::uint8_t> readByte(const cJSON* value)
{
    const auto n = readNumber(value);
    // The range test precedes the cast, which is undefined for values that do not fit. Fractions
    // are cut off: 127.9 gives 127, while 255.5 is refused.
    if (!n || *n < 0.0f || *n > 255.0f) {
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(*n);
}
}  // namespace

std::optional<Point> readPoint(const cJSON* value)
{
    Point p;
    if (!readPair(value, p.x, p.y)) {
        return std::nullopt;
    }
    return p;
}

std::optional<Size> readSize(const cJSON* value)
{
    Size s;
    if (!readPair(value, s.width, s.height)) {
        return std::nullopt;
    }
    return s;
}

std::optional<Color3> readColor(const cJSON* value)
{
    if (!cJSON_IsArray(value) || cJSON_GetArraySize(value) != 3) {
        return std::nullopt;
    }
    const auto r = readByte(cJSON_GetArrayItem(value, 0));
    const auto g = readByte(cJSON_GetArrayItem(value, 1));
    const auto b = readByte(cJSON_GetArrayItem(value, 2));
    if (!r || !g || !b) {
        return std::nullopt;
    }
    return Color3{*r, *g, *b};
}

std::optional<Point> readScale(const cJSON* value)
{
    // 0.5 gives (0.5, 0.5); an array fails this test and is read as a pair.
    if (const auto uniform = readNumber(value)) {
        return Point(*uniform, *uniform);
    }
    return readPoint(value);
}

std::optional<int> readInt(const cJSON* value)
{
    // 3.0 is accepted as 3, but 3.5 gives none and is not rounded.
    if (!cJSON_IsNumber(value) || !std::isfinite(value->valuedouble) || value->valuedouble < INT_MIN ||
        value->valuedouble > INT_MAX || std::trunc(value->valuedouble) != value->valuedouble) {
        return std::nullopt;
    }
    return static_cast<int>(value->valuedouble);
}

void logProblem(const std::string& text)
{
    // Passed through "%s" because the text contains names from files, where a percent sign would
    // otherwise be read as a format.
    DebugLog::print(LogPriority::Warn, "scenefile", "%s", text.c_str());
}

}  // namespace engine::scenefile
