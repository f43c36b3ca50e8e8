#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "Engine/base/RefCounted.h"
#include "Engine/data/DataValue.h"

namespace engine {

class DataArray;

// Values by string key, the root of a property list. Reference counted: a
// new dictionary holds one reference, owned by its creator.
//
// The typed getters give the fallback for a missing key and for a value of
// another type (see DataValue for the number conversions).
class DataDictionary : public RefCounted
{
public:
    using Entries = std::map<std::string, DataValue, std::less<>>;

    std::size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    bool contains(std::string_view key) const { return find(key) != nullptr; }
    // The value under the key, or null.
    const DataValue* find(std::string_view key) const;
    // The value under the key; none when missing.
    const DataValue& at(std::string_view key) const;
    // In key order.
    const Entries& entries() const { return m_entries; }

    bool boolFor(std::string_view key, bool fallback = false) const;
    long long integerFor(std::string_view key, long long fallback = 0) const;
    double realFor(std::string_view key, double fallback = 0.0) const;
    std::string stringFor(std::string_view key, const std::string& fallback = {}) const;
    // Null when missing or of another type; the dictionary keeps its reference.
    const DataArray* arrayFor(std::string_view key) const;
    const DataDictionary* dictionaryFor(std::string_view key) const;

    // Replaces any value already under the key.
    void set(std::string key, DataValue value);

private:
    Entries m_entries;
};

}  // namespace engine
