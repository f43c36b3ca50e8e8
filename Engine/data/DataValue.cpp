/*
 * Builds, copies and reads a tagged value whose type field decides which of the other fields means
 * anything. The factories set the tag together with its field, and the getters test the tag before
 * they touch the field. Arrays and dictionaries share one base-class pointer, so the tag is also
 * what makes the downcasts right. Copying retains the container, moving hands the reference over,
 * and drop() gives it back.
 */
#include "Engine/data/DataValue.h"

#include <cmath>
#include <utility>

#include "Engine/base/RefCounted.h"
#include "Engine/data/DataArray.h"
#include "Engine/data/DataDictionary.h"

namespace engine {

DataValue DataValue::boolean(const bool value)
{
    DataValue v;
    v.m_type = Type::Boolean;
    v.m_bool = value;
    return v;
}

DataValue DataValue::integer(const long long value)
{
    DataValue v;
    v.m_type = Type::Integer;
    v.m_integer = value;
    return v;
}

DataValue DataValue::real(const double value)
{
    DataValue v;
    v.m_type = Type::Real;
    v.m_real = value;
    return v;
}

DataValue DataValue::string(std::string value)
{
    DataValue v;
    v.m_type = Type::String;
    v.m_string = std::move(value);
    return v;
}

// Takes a reference of its own beside the caller's, so whoever created the array still has to
// release theirs: the count goes from 1 to 2 here and back to 1 after that release.
DataValue DataValue::array(DataArray* array)
{
    DataValue v;
    if (array != nullptr) {
        array->retain();
        v.m_type = Type::Array;
        v.m_container = array;
    }
    return v;
}

DataValue DataValue::dictionary(DataDictionary* dictionary)
{
    DataValue v;
    if (dictionary != nullptr) {
        dictionary->retain();
        v.m_type = Type::Dictionary;
        v.m_container = dictionary;
    }
    return v;
}

DataValue::DataValue(const DataValue& other)
    : m_type(other.m_type),
      m_bool(other.m_bool),
      m_integer(other.m_integer),
      m_real(other.m_real),
      m_string(other.m_string),
      m_container(other.m_container)
{
    if (m_container != nullptr) {
        m_container->retain();
    }
}

DataValue::DataValue(DataValue&& other) noexcept
    : m_type(other.m_type),
      m_bool(other.m_bool),
      m_integer(other.m_integer),
      m_real(other.m_real),
      m_string(std::move(other.m_string)),
      m_container(std::exchange(other.m_container, nullptr))
{
    // The scalars stay behind in the source, but with the tag at None no getter reads them.
    other.m_type = Type::None;
}

DataValue& DataValue::operator=(const DataValue& other)
{
    if (this != &other) {
        // The copy takes its reference before the old container is dropped. This matters when the
        // source is an element of the very array this value holds: dropping first could destroy it
        // before it is read.
        DataValue copy(other);
        *this = std::move(copy);
    }
    return *this;
}

DataValue& DataValue::operator=(DataValue&& other) noexcept
{
    if (this != &other) {
        drop();
        m_type = std::exchange(other.m_type, Type::None);
        m_bool = other.m_bool;
        m_integer = other.m_integer;
        m_real = other.m_real;
        m_string = std::move(other.m_string);
        m_container = std::exchange(other.m_container, nullptr);
    }
    return *this;
}

DataValue::~DataValue()
{
    drop();
}

void DataValue::drop()
{
    if (m_container != nullptr) {
        // The pointer is cleared before the release, which may destroy the container and
        // everything in it.
        std::exchange(m_container, nullptr)->release();
    }
    m_type = Type::None;
}

bool DataValue::asBool(const bool fallback) const
{
    return m_type == Type::Boolean ? m_bool : fallback;
}

long long DataValue::asInteger(const long long fallback) const
{
    if (m_type == Type::Integer) {
        return m_integer;
    }
    // The bounds are powers of two, so both compare exactly as doubles.
    constexpr double kLimit = 9223372036854775808.0;  // 2^63
    // The upper bound is exclusive because 2^63 is one more than the largest long long, and
    // casting it would be undefined; -2^63 itself fits. So -2.9 gives -2, and 9.3e18 gives the
    // fallback.
    if (m_type == Type::Real && std::isfinite(m_real) && m_real >= -kLimit && m_real < kLimit) {
        return static_cast<long long>(m_real);
    }
    return fallback;
}

double DataValue::asReal(const double fallback) const
{
    if (m_type == Type::Real) {
        return m_real;
    }
    if (m_type == Type::Integer) {
        // Beyond 2^53 a double cannot hold every integer: 9007199254740993 comes back as
        // 9007199254740992.
        return static_cast<double>(m_integer);
    }
    return fallback;
}

const std::string& DataValue::asString() const
{
    // Static, so the returned reference stays valid after the call.
    static const std::string empty;
    return m_type == Type::String ? m_string : empty;
}

std::string DataValue::asString(const std::string& fallback) const
{
    // Returns a copy, so the fallback may be a temporary.
    return m_type == Type::String ? m_string : fallback;
}

const DataArray* DataValue::asArray() const
{
    return m_type == Type::Array ? static_cast<const DataArray*>(m_container) : nullptr;
}

const DataDictionary* DataValue::asDictionary() const
{
    return m_type == Type::Dictionary ? static_cast<const DataDictionary*>(m_container) : nullptr;
}

DataArray* DataValue::asArray()
{
    return m_type == Type::Array ? static_cast<DataArray*>(m_container) : nullptr;
}

DataDictionary* DataValue::asDictionary()
{
    return m_type == Type::Dictionary ? static_cast<DataDictionary*>(m_container) : nullptr;
}

}  // namespace engine
