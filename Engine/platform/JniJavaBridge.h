#pragma once

#include "Engine/platform/JavaBridge.h"

namespace engine {

// The Java bridge over a real Java VM. Each operation takes the calling
// thread's JNIEnv from the VM (GetEnv; a thread the VM does not know is
// attached, and detached again when it ends) and calls through the
// argument-array form, so an int or a float arrives exactly as passed.
// Texts cross as UTF-16 (NewString, GetStringRegion), so characters beyond
// U+FFFF survive the trip. A Java exception raised by a lookup or a call is
// described to the log and cleared; the failed lookup reads as a missing
// method.
//
// A caveat of Java itself: FindClass on a thread attached from native code
// sees only the system classes; the game's classes are found from the
// threads Java started (the game thread is one).
class JniJavaBridge final : public JavaBridge
{
public:
    explicit JniJavaBridge(JavaVM* vm);
    ~JniJavaBridge() override;

    // The calling thread's environment, attaching the thread if needed;
    // null when the VM refuses.
    JNIEnv* threadEnv();

    std::optional<JavaStaticMethod> findStaticMethod(const char* className, const char* name,
                                                     const char* signature) override;
    void callStaticVoid(const JavaStaticMethod& method, const jvalue* args, std::size_t count) override;
    jstring newString(const char* utf8) override;
    void releaseString(jstring text) override;
    void releaseClass(const JavaStaticMethod& method) override;
    std::string readString(JNIEnv* env, jstring text) override;

private:
    JavaVM* m_vm = nullptr;  // borrowed: the VM outlives the library
};

}  // namespace engine
