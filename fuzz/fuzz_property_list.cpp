// Feeds arbitrary bytes to the property-list reader, walks whatever tree it
// gives, and builds a particle system from a dictionary root.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "Engine/base/RefCounted.h"
#include "Engine/data/DataArray.h"
#include "Engine/data/DataDictionary.h"
#include "Engine/data/PropertyList.h"
#include "Engine/particles/ParticleSystem.h"
#include "QuietLog.h"

namespace {

// Recurses once per nesting level, so the stack depth follows the nesting of the parsed tree. Each
// value counts as one, and an empty array or dictionary adds nothing more.
std::size_t walk(const engine::DataValue& value)
{
    std::size_t visited = 1;
    if (const engine::DataArray* array = value.asArray()) {
        for (const engine::DataValue& item : array->values()) {
            visited += walk(item);
        }
    } else if (const engine::DataDictionary* dictionary = value.asDictionary()) {
        for (const auto& [key, item] : dictionary->entries()) {
            visited += key.size() + walk(item);
        }
    } else {
        // A value that is no container goes through all four scalar getters whatever type it
        // holds, so the conversions between types run too. The mask keeps the integer's share at 0
        // or 1, for negative numbers as well.
        visited += static_cast<std::size_t>(value.asInteger() & 1) + value.asString().size() +
                   (value.asBool() ? 1u : 0u) + (value.asReal() > 0.0 ? 1u : 0u);
    }
    return visited;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, const std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const engine::DataValue root = engine::parsePropertyList(text);
    // The volatile store keeps the compiler from dropping the walk as unused work.
    volatile std::size_t sink = walk(root);
    (void)sink;

    // The same text is parsed a second time through the dictionary entry point, whose result is
    // released here after use.
    if (engine::DataDictionary* dictionary = engine::parsePropertyListDictionary(text)) {
        engine::ParticleSystem::create(dictionary, "fuzz/description.plist");
        dictionary->release();
    }
    // Empties the pool after each input, or objects waiting in it would pile up over the run.
    engine::AutoreleasePool::shared().drain();
    return 0;
}
