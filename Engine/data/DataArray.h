#pragma once

#include <cstddef>
#include <vector>

#include "Engine/base/RefCounted.h"
#include "Engine/data/DataValue.h"

namespace engine {

// An ordered list of values. Reference counted: a new array holds one
// reference, owned by its creator.
class DataArray : public RefCounted
{
public:
    std::size_t size() const { return m_values.size(); }
    bool empty() const { return m_values.empty(); }
    // The value at the index; none past the end.
    const DataValue& at(std::size_t index) const;
    const std::vector<DataValue>& values() const { return m_values; }

    void append(DataValue value);

private:
    std::vector<DataValue> m_values;
};

}  // namespace engine
