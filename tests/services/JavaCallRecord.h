#pragma once

#include <cstdio>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "Engine/platform/JavaBridge.h"
#include "Engine/platform/RecordingJavaBridge.h"

// The recording Java bridge as the tests read it: every call as one line
// "class.method signature | arg | arg ...", texts in quotes, null as "null".
namespace java_calls {

inline engine::RecordingJavaBridge& Bridge()
{
    return engine::RecordingJavaBridge::standIn();
}

// Puts the recording stand-in in place with an empty record.
inline void Reset()
{
    engine::JavaBridge::install(nullptr);
    Bridge().clearRecord();
}

inline std::string Describe(const engine::RecordingJavaBridge::Value& value)
{
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return "null";
            } else if constexpr (std::is_same_v<T, std::string>) {
                return "\"" + v + "\"";
            } else if constexpr (std::is_same_v<T, jfloat>) {
                char text[32];
                std::snprintf(text, sizeof text, "%gf", static_cast<double>(v));
                return text;
            } else {
                return std::to_string(v);
            }
        },
        value);
}

inline std::string Describe(const engine::RecordingJavaBridge::Call& call)
{
    std::string line = call.className + "." + call.name + " " + call.signature;
    for (const auto& arg : call.args) {
        line += " | " + Describe(arg);
    }
    if (!call.argsMatchSignature) {
        line += " <malformed>";
    }
    return line;
}

inline std::vector<std::string> Calls()
{
    std::vector<std::string> lines;
    for (const auto& call : Bridge().calls()) {
        lines.push_back(Describe(call));
    }
    return lines;
}

// The calls of one method, each as "arg | arg ...".
inline std::vector<std::string> ArgumentsOf(const std::string& method)
{
    std::vector<std::string> lines;
    for (const auto& call : Bridge().calls()) {
        if (call.name != method) {
            continue;
        }
        std::string line;
        for (const auto& arg : call.args) {
            line += (line.empty() ? "" : " | ") + Describe(arg);
        }
        lines.push_back(line);
    }
    return lines;
}

}  // namespace java_calls
