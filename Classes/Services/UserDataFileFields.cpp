/*
 * Copies numbers from parsed JSON into the caller's variables. The keyed readers find their member
 * through NumberMember; the int and int64 ones then go on through the array readers.
 */
#include "Services/UserDataFileFields.h"

#include "Framework/CGameFile.h"

namespace UserDataFileFields {

namespace {

// cJSON_IsNumber is false for null, so a null object, a missing key and a wrong type all give
// null.
const cJSON* NumberMember(const cJSON* const object, const char* const key)
{
    const cJSON* const item = object != nullptr ? cJSON_GetObjectItemCaseSensitive(object, key) : nullptr;
    return cJSON_IsNumber(item) ? item : nullptr;
}

}  // namespace

void ReadInt(const cJSON* const object, const char* const key, int& out)
{
    ReadArrayInt(NumberMember(object, key), out);
}

void ReadInt64(const cJSON* const object, const char* const key, std::int64_t& out)
{
    ReadArrayInt64(NumberMember(object, key), out);
}

void ReadBool(const cJSON* const object, const char* const key, bool& out)
{
    // A JSON true or false is not a number, so it leaves out unchanged.
    const cJSON* const item = NumberMember(object, key);
    if (item != nullptr) {
        out = JsonNumberToInt(item) != 0;
    }
}

void ReadArrayInt(const cJSON* const item, int& out)
{
    if (cJSON_IsNumber(item)) {
        out = JsonNumberToInt(item);
    }
}

void ReadArrayInt64(const cJSON* const item, std::int64_t& out)
{
    if (cJSON_IsNumber(item)) {
        out = JsonNumberToInt64(item);
    }
}

}  // namespace UserDataFileFields
