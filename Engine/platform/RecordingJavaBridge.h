#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

#include "Engine/platform/JavaBridge.h"

namespace engine {

// The Java bridge's stand-in: there is no Java here. Every class and method
// exists unless it was marked missing; each call is recorded with its
// arguments read back through the method's signature and with the calling
// thread. Strings and class references are handles of its own, counted, so
// tests can see that every one was released. Safe from any thread.
class RecordingJavaBridge final : public JavaBridge
{
public:
    // A recorded argument: a null object, a text, or a number. A non-null
    // object that is not one of this bridge's strings reads as "<object>".
    using Value = std::variant<std::monostate, std::string, jint, jfloat, jlong, jdouble, jboolean>;

    struct Call
    {
        std::string className;
        std::string name;
        std::string signature;
        std::vector<Value> args;
        bool argsMatchSignature = true;  // false: the call was malformed
        std::thread::id thread;
    };
    struct Lookup
    {
        std::string className;
        std::string name;
        std::string signature;
        std::thread::id thread;
    };

    // The bridge shared() gives until another back-end is installed.
    static RecordingJavaBridge& standIn();

    // Lookups of this method (any signature) fail from now on.
    void markMethodMissing(const std::string& className, const std::string& name);

    std::vector<Call> calls() const;
    // Lookups that failed because the method was marked missing.
    std::vector<Lookup> missedLookups() const;
    void clearRecord();
    // Strings and class references made and not yet released.
    int liveStrings() const;
    int liveClassRefs() const;

    std::optional<JavaStaticMethod> findStaticMethod(const char* className, const char* name,
                                                     const char* signature) override;
    void callStaticVoid(const JavaStaticMethod& method, const jvalue* args, std::size_t count) override;
    jstring newString(const char* utf8) override;
    void releaseString(jstring text) override;
    void releaseClass(const JavaStaticMethod& method) override;
    std::string readString(JNIEnv* env, jstring text) override;

private:
    struct MethodEntry
    {
        std::string className;
        std::string name;
        std::string signature;
    };
    struct ClassEntry
    {
        std::string name;
    };
    struct StringEntry
    {
        std::string text;
        bool live = false;
    };

    const StringEntry* findString(jobject handle) const;  // caller holds the lock

    mutable std::mutex m_mutex;
    // Deques: handles are addresses of their entries, which must not move.
    std::deque<MethodEntry> m_methods;
    std::deque<ClassEntry> m_classes;
    std::deque<StringEntry> m_strings;
    std::vector<std::size_t> m_freeStrings;  // released entries, for reuse
    std::set<std::pair<std::string, std::string>> m_missing;
    std::vector<Call> m_calls;
    std::vector<Lookup> m_missedLookups;
    int m_liveStrings = 0;
    int m_liveClassRefs = 0;
};

}  // namespace engine
