// Feeds arbitrary bytes to the host's session-script parser as a script file's text, and checks the
// events it accepts as the session would before running them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/HostOptions.h"
#include "host/SessionScript.h"
#include "QuietLog.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, const std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    host::SessionScript script;
    std::string error;
    if (script.addText(text, "fuzz.txt", error)) {
        script.finish(error);
    }
    volatile std::size_t sink = script.events().size() + error.size();
    // The options' number reader sees the same bytes.
    sink = sink + (host::isDecimalNumber(std::string(text)) ? 1 : 0);
    (void)sink;
    return 0;
}
