/*
 * Reads past the end return a reference to one shared static value, so it stays valid.
 */
#include "Engine/data/DataArray.h"

#include <utility>

namespace engine {

const DataValue& DataArray::at(const std::size_t index) const
{
    static const DataValue none;
    return index < m_values.size() ? m_values[index] : none;
}

void DataArray::append(DataValue value)
{
    m_values.push_back(std::move(value));
}

}  // namespace engine
