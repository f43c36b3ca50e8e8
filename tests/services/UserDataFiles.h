#pragma once

#include <cjson/cJSON.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Framework/CGameFile.h"
#include "Framework/CSaveFileWriter.h"
#include "Framework/GameClock.h"
#include "framework/TempStorageFolders.h"

// A fresh writable folder per test, the player's files written and read as raw scrambled JSON (so the
// tests see the format on disk, not the storage class's view of it), and a fixed clock.
class UserDataFiles : public TempStorageFolders
{
protected:
    void TearDown() override
    {
        CSaveFileWriter::SetWriteFunctionForTest(nullptr);
        SetGameClock({});
        TempStorageFolders::TearDown();
    }

    struct JsonDeleter
    {
        void operator()(cJSON* json) const { cJSON_Delete(json); }
    };
    using Json = std::unique_ptr<cJSON, JsonDeleter>;

    static std::string Scrambled(std::string text)
    {
        for (char& c : text) {
            c = static_cast<char>(static_cast<unsigned char>(c) ^ kStorageScrambleByte);
        }
        return text;
    }

    // Writes JSON text as a scrambled storage file of the writable folder.
    void PutScrambled(const std::string& name, const std::string& json) const
    {
        WriteBytes(SavePath(name), Scrambled(json));
    }

    // The parsed document of a scrambled storage file; null when missing, empty or not JSON.
    Json ReadScrambled(const std::string& name) const
    {
        const std::string text = Scrambled(ReadBytes(SavePath(name)));
        return Json(text.empty() ? nullptr : cJSON_ParseWithLength(text.data(), text.size()));
    }

    bool Exists(const std::string& name) const { return std::filesystem::exists(SavePath(name)); }
    std::uintmax_t SizeOf(const std::string& name) const
    {
        return std::filesystem::file_size(SavePath(name));
    }

    // Member names of an object, in document order.
    static std::vector<std::string> Keys(const cJSON* object)
    {
        std::vector<std::string> keys;
        for (const cJSON* item = object != nullptr ? object->child : nullptr; item != nullptr;
             item = item->next) {
            keys.emplace_back(item->string);
        }
        return keys;
    }

    static double Number(const cJSON* object, const char* key)
    {
        const cJSON* const item = cJSON_GetObjectItemCaseSensitive(object, key);
        EXPECT_TRUE(cJSON_IsNumber(item)) << key;
        return cJSON_IsNumber(item) ? item->valuedouble : -12345.0;
    }

    static std::string String(const cJSON* object, const char* key)
    {
        const cJSON* const item = cJSON_GetObjectItemCaseSensitive(object, key);
        EXPECT_TRUE(cJSON_IsString(item)) << key;
        return cJSON_IsString(item) ? item->valuestring : "<none>";
    }

    static std::vector<double> Numbers(const cJSON* array)
    {
        std::vector<double> values;
        for (const cJSON* item = array != nullptr ? array->child : nullptr; item != nullptr;
             item = item->next) {
            values.push_back(item->valuedouble);
        }
        return values;
    }

    static std::vector<std::string> Strings(const cJSON* array)
    {
        std::vector<std::string> values;
        for (const cJSON* item = array != nullptr ? array->child : nullptr; item != nullptr;
             item = item->next) {
            values.emplace_back(cJSON_IsString(item) ? item->valuestring : "<not a string>");
        }
        return values;
    }

    // The clock stands at `seconds`, and its local date is the given day.
    static void SetClock(const std::int64_t seconds, const int year, const int month, const int day)
    {
        SetGameClock({.fnNowSeconds = [seconds] { return seconds; },
                      .fnLocalTime =
                          [year, month, day](std::int64_t) {
                              std::tm local{};
                              local.tm_year = year - 1900;
                              local.tm_mon = month - 1;
                              local.tm_mday = day;
                              local.tm_hour = 12;
                              return local;
                          }});
    }
};
