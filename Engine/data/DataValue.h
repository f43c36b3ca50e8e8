#pragma once

#include <string>

namespace engine {

class DataArray;
class DataDictionary;
class RefCounted;

// One value of a property list: none, a boolean, an integer, a real, a
// string, or a reference-counted array or dictionary.
//
// A value holds one reference on the container it carries; copies share the
// container. The typed getters never fail: a value of another type gives the
// fallback. Numbers convert between integer and real (a real is truncated
// toward zero, and gives the fallback when it is outside the integer range);
// strings are never read as numbers, so a typo in a description shows up as a
// missing key instead of a silent zero.
class DataValue
{
public:
    enum class Type
    {
        None,
        Boolean,
        Integer,
        Real,
        String,
        Array,
        Dictionary
    };

    DataValue() = default;
    static DataValue boolean(bool value);
    static DataValue integer(long long value);
    static DataValue real(double value);
    static DataValue string(std::string value);
    // Both retain the container; null gives none.
    static DataValue array(DataArray* array);
    static DataValue dictionary(DataDictionary* dictionary);

    DataValue(const DataValue& other);
    DataValue(DataValue&& other) noexcept;
    DataValue& operator=(const DataValue& other);
    DataValue& operator=(DataValue&& other) noexcept;
    ~DataValue();

    Type type() const { return m_type; }
    bool isNone() const { return m_type == Type::None; }
    bool isNumber() const { return m_type == Type::Integer || m_type == Type::Real; }

    bool asBool(bool fallback = false) const;
    long long asInteger(long long fallback = 0) const;
    double asReal(double fallback = 0.0) const;
    // The held string; an empty one for any other type.
    const std::string& asString() const;
    std::string asString(const std::string& fallback) const;
    // Null unless the value is of that kind; the value keeps its reference.
    const DataArray* asArray() const;
    const DataDictionary* asDictionary() const;
    DataArray* asArray();
    DataDictionary* asDictionary();

private:
    void drop();

    Type m_type = Type::None;
    bool m_bool = false;
    long long m_integer = 0;
    double m_real = 0.0;
    std::string m_string;
    RefCounted* m_container = nullptr;  // retained: the array or dictionary
};

}  // namespace engine
