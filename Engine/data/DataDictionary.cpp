/*
 * Looks up values by key and converts them. The typed getters go through at(), which turns a
 * missing key into a default DataValue, so the conversion of that value decides what the caller
 * gets; only find() tells a missing key from a stored default.
 */
#include "Engine/data/DataDictionary.h"

#include <utility>

namespace engine {

const DataValue* DataDictionary::find(const std::string_view key) const
{
    const auto it = m_entries.find(key);
    return it != m_entries.end() ? &it->second : nullptr;
}

const DataValue& DataDictionary::at(const std::string_view key) const
{
    // Static, because the returned reference must outlive the call.
    static const DataValue none;
    const DataValue* value = find(key);
    return value != nullptr ? *value : none;
}

bool DataDictionary::boolFor(const std::string_view key, const bool fallback) const
{
    return at(key).asBool(fallback);
}

long long DataDictionary::integerFor(const std::string_view key, const long long fallback) const
{
    return at(key).asInteger(fallback);
}

double DataDictionary::realFor(const std::string_view key, const double fallback) const
{
    return at(key).asReal(fallback);
}

std::string DataDictionary::stringFor(const std::string_view key, const std::string& fallback) const
{
    return at(key).asString(fallback);
}

const DataArray* DataDictionary::arrayFor(const std::string_view key) const
{
    return at(key).asArray();
}

const DataDictionary* DataDictionary::dictionaryFor(const std::string_view key) const
{
    return at(key).asDictionary();
}

void DataDictionary::set(std::string key, DataValue value)
{
    // A key already present has its value replaced, so the last set() wins.
    m_entries.insert_or_assign(std::move(key), std::move(value));
}

}  // namespace engine
