/*
 * Keeps the process-wide choice of Java back-end and builds the one-step static call on its
 * primitive operations. Reading the choice is one atomic load without a lock; installing takes a
 * mutex and adds the new owner to a list that only grows. The one-step call parses the signature
 * and checks the arguments against it, then looks the method up, converts the values, calls, and
 * gives back the strings and the class reference.
 */
#include "Engine/platform/JavaBridge.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <vector>

#include "Engine/platform/DebugLog.h"
#include "Engine/platform/JniJavaBridge.h"
#include "Engine/platform/RecordingJavaBridge.h"

namespace engine {

namespace {

struct BridgeState
{
    std::mutex mutex;                             // serialises installs
    std::atomic<JavaBridge*> installed{nullptr};  // owned through `kept`
    std::atomic<JavaVM*> vm{nullptr};             // borrowed: the JVM outlives us
    // Every back-end ever installed: another thread may still be inside a
    // replaced one, so none is destroyed before the process ends.
    std::vector<std::unique_ptr<JavaBridge>> kept;
};

BridgeState& bridgeState()
{
    // Allocated once and never deleted, so threads still running while static objects are
    // destroyed at exit can go on using it.
    static BridgeState* state = new BridgeState();
    return *state;
}

}  // namespace

JavaBridge& JavaBridge::shared()
{
    // The acquire pairs with the release store in install(): a thread that sees the new pointer
    // also sees the finished object behind it.
    JavaBridge* const installed = bridgeState().installed.load(std::memory_order_acquire);
    return installed != nullptr ? *installed : RecordingJavaBridge::standIn();
}

void JavaBridge::install(std::unique_ptr<JavaBridge> bridge)
{
    BridgeState& state = bridgeState();
    const std::lock_guard<std::mutex> lock(state.mutex);
    JavaBridge* const raw = bridge.get();
    if (bridge) {
        state.kept.push_back(std::move(bridge));
    }
    state.installed.store(raw, std::memory_order_release);
}

void JavaBridge::setJavaVM(JavaVM* const vm)
{
    bridgeState().vm.store(vm);
    install(vm != nullptr ? std::make_unique<JniJavaBridge>(vm) : nullptr);
}

JavaVM* JavaBridge::javaVM()
{
    return bridgeState().vm.load();
}

// Writes one code per parameter and a closing zero: "(I[ILjava/lang/String;F)V" gives I[TF and a
// count of 4. After a false return both outputs may hold a partial result.
bool JavaBridge::parameterCodes(const char* const signature, char (&codes)[kMaxArguments + 1],
                                std::size_t& count)
{
    count = 0;
    codes[0] = '\0';
    if (signature == nullptr || signature[0] != '(') {
        return false;
    }
    const char* p = signature + 1;
    while (*p != ')') {
        // Tested before a code is stored, so the count stops at 16 and the last slot is left for
        // the terminator.
        if (*p == '\0' || count == kMaxArguments) {
            return false;
        }
        char code = *p;
        if (code == '[') {
            while (*p == '[') {
                ++p;
            }
            if (*p == 'L') {
                p = std::strchr(p, ';');
                if (p == nullptr) {
                    return false;
                }
            } else if (*p == '\0' || std::strchr("ZBCSIJFD", *p) == nullptr) {
                return false;
            }
            ++p;
        } else if (code == 'L') {
            const char* const end = std::strchr(p, ';');
            if (end == nullptr || end == p + 1) {
                return false;
            }
            static constexpr char kString[] = "Ljava/lang/String;";
            // The length counts the L and the ';', 18 for String; comparing it first keeps a
            // longer class name from matching by its beginning.
            const std::size_t length = static_cast<std::size_t>(end - p) + 1;
            if (length == sizeof kString - 1 && std::strncmp(p, kString, length) == 0) {
                code = 'T';
            }
            p = end + 1;
        } else if (std::strchr("ZBCSIJFD", code) != nullptr) {
            ++p;
        } else {
            return false;
        }
        codes[count++] = code;
    }
    codes[count] = '\0';
    // A return type must follow.
    return p[1] != '\0';
}

bool JavaBridge::callStaticVoidMethod(const char* const className, const char* const name,
                                      const char* const signature, const std::initializer_list<JavaArg> args)
{
    char codes[kMaxArguments + 1] = {};
    std::size_t count = 0;
    // The order matters: only after parameterCodes() succeeds is the signature known to be
    // non-null and to contain a ')'.
    bool fits = parameterCodes(signature, codes, count) && count == args.size() &&
                std::strcmp(std::strchr(signature, ')'), ")V") == 0;
    std::size_t i = 0;
    for (const JavaArg& arg : args) {
        if (!fits) {
            break;
        }
        // JavaArg has only three kinds, so a signature with an array, another object or a long,
        // for example, is refused here.
        const char code = codes[i++];
        fits = (arg.kind == JavaArg::Kind::Text && code == 'T') ||
               (arg.kind == JavaArg::Kind::Int && code == 'I') ||
               (arg.kind == JavaArg::Kind::Float && code == 'F');
    }
    if (!fits) {
        // A mismatch would make the JVM read values that were never passed.
        DebugLog::print(LogPriority::Error, "java", "arguments do not fit %s.%s%s",
                        className ? className : "?", name ? name : "?", signature ? signature : "");
        return false;
    }
    // Looked up before any string is made, so a missing method leaves nothing to release.
    const std::optional<JavaStaticMethod> method = findStaticMethod(className, name, signature);
    if (!method) {
        return false;
    }
    jvalue values[kMaxArguments] = {};
    jstring made[kMaxArguments] = {};
    i = 0;
    for (const JavaArg& arg : args) {
        switch (arg.kind) {
            case JavaArg::Kind::Text:
                // Kept apart from `values` so that the clean-up finds just the strings; slots of
                // numbers stay null.
                made[i] = newString(arg.utf8);
                values[i].l = made[i];
                break;
            case JavaArg::Kind::Int:
                values[i].i = arg.intValue;
                break;
            case JavaArg::Kind::Float:
                values[i].f = arg.floatValue;
                break;
        }
        ++i;
    }
    callStaticVoid(*method, values, count);
    for (std::size_t k = 0; k < count; ++k) {
        if (made[k] != nullptr) {
            releaseString(made[k]);
        }
    }
    releaseClass(*method);
    // The back-end's call returns nothing, so true means that the call was handed over, not that
    // the Java method ended normally.
    return true;
}

}  // namespace engine
