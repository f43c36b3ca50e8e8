#pragma once

#include <cjson/cJSON.h>

#include <cstdint>

// Reading the members of the player's storage files. A member that is missing or not a number leaves
// the value as it was; a number goes through the storage files' clamped conversions, so no file can
// produce a value outside the int (or, for times, the int64) range.
namespace UserDataFileFields {

// The number member `key` of `object` (either may be null).
void ReadInt(const cJSON* object, const char* key, int& out);
void ReadInt64(const cJSON* object, const char* key, std::int64_t& out);
// True when the number is not 0.
void ReadBool(const cJSON* object, const char* key, bool& out);
// A bare number item of an array (may be null).
void ReadArrayInt(const cJSON* item, int& out);
void ReadArrayInt64(const cJSON* item, std::int64_t& out);

}  // namespace UserDataFileFields
