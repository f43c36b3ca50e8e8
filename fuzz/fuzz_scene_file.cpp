// libFuzzer target for the scene-description reader: any text must give a
// tree or none, never a crash, and whatever it builds must tear down cleanly.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Engine/base/RefCounted.h"
#include "Engine/scenefile/NodeLoaderLibrary.h"
#include "Engine/scenefile/SceneFileReader.h"
#include "QuietLog.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, const std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto* const reader = new engine::SceneFileReader(engine::NodeLoaderLibrary::createWithDefaults());
    reader->readNodeGraphFromText(text, nullptr);
    reader->release();
    engine::AutoreleasePool::shared().drain();
    return 0;
}
