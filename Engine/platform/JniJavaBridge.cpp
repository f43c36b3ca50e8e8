/*
 * Carries out the bridge operations through JNI on whichever thread calls them. The thread's
 * JNIEnv is fetched anew for each operation, unless the caller passes one; a thread unknown to the
 * VM is attached first and marked for detaching at its end. Class and string references are local,
 * so finding, calling and releasing must stay on one thread. Pending exceptions are cleared along
 * the way, because most JNI functions must not be called while one is pending.
 */
#include "Engine/platform/JniJavaBridge.h"

#include <atomic>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "Engine/platform/DebugLog.h"
#include "Engine/platform/TextEncoding.h"

namespace engine {

static_assert(std::is_same_v<jchar, std::uint16_t>, "jchar is a UTF-16 unit");

namespace {

// The VM the live bridge works over; a thread ending after the bridge is
// gone must not detach from a VM nobody vouches for any more.
std::atomic<JavaVM*> g_liveVm{nullptr};

// Detaches, when its thread ends, a thread that the bridge attached.
struct ThreadAttachment
{
    JavaVM* vm = nullptr;  // borrowed
    ~ThreadAttachment()
    {
        // `vm` stays null on threads that Java started or other code attached, so those are not
        // detached here.
        if (vm != nullptr && vm == g_liveVm.load()) {
            vm->DetachCurrentThread();
        }
    }
};

thread_local ThreadAttachment t_attachment;

bool clearPendingException(JNIEnv* const env, const char* const what)
{
    if (env->ExceptionCheck() == JNI_FALSE) {
        return false;
    }
    DebugLog::print(LogPriority::Warn, "java", "exception in %s", what);
    // Describing prints the pending exception, so it has to come before the clear.
    env->ExceptionDescribe();
    env->ExceptionClear();
    return true;
}

}  // namespace

JniJavaBridge::JniJavaBridge(JavaVM* const vm) : m_vm(vm)
{
    g_liveVm.store(vm);
}

JniJavaBridge::~JniJavaBridge()
{
    // Null is written only if the live VM is still this one; a different VM stored by a later
    // bridge stays. The copy is needed because a failed exchange overwrites `expected`.
    JavaVM* expected = m_vm;
    g_liveVm.compare_exchange_strong(expected, nullptr);
}

JNIEnv* JniJavaBridge::threadEnv()
{
    if (m_vm == nullptr) {
        return nullptr;
    }
    JNIEnv* env = nullptr;
    const jint state = m_vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4);
    if (state == JNI_OK) {
        return env;
    }
    // Being detached is the one state that attaching cures; any other code, such as an unsupported
    // version, ends in null.
    if (state != JNI_EDETACHED) {
        DebugLog::print(LogPriority::Error, "java", "GetEnv failed (%d)", static_cast<int>(state));
        return nullptr;
    }
    if (m_vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK || env == nullptr) {
        DebugLog::print(LogPriority::Error, "java", "AttachCurrentThread failed");
        return nullptr;
    }
    // Set only after a successful attach. Later calls on this thread get JNI_OK from GetEnv and do
    // not attach again.
    t_attachment.vm = m_vm;
    return env;
}

std::optional<JavaStaticMethod> JniJavaBridge::findStaticMethod(const char* const className,
                                                                const char* const name,
                                                                const char* const signature)
{
    JNIEnv* const env = threadEnv();
    if (env == nullptr || className == nullptr || name == nullptr || signature == nullptr) {
        return std::nullopt;
    }
    const jclass classRef = env->FindClass(className);
    if (classRef == nullptr) {
        clearPendingException(env, className);
        return std::nullopt;
    }
    const jmethodID method = env->GetStaticMethodID(classRef, name, signature);
    if (method == nullptr) {
        clearPendingException(env, name);
        // The caller receives no JavaStaticMethod to release in this case, so the class reference
        // has to be dropped here.
        env->DeleteLocalRef(classRef);
        return std::nullopt;
    }
    return JavaStaticMethod{classRef, method};
}

void JniJavaBridge::callStaticVoid(const JavaStaticMethod& method, const jvalue* const args,
                                   const std::size_t /*count*/)
{
    JNIEnv* const env = threadEnv();
    if (env == nullptr || method.classRef == nullptr || method.method == nullptr) {
        return;
    }
    // The VM takes the number of values from the method's signature, which is why the count is not
    // used.
    env->CallStaticVoidMethodA(method.classRef, method.method, args);
    clearPendingException(env, "a static call");
}

jstring JniJavaBridge::newString(const char* const utf8)
{
    if (utf8 == nullptr) {
        return nullptr;
    }
    JNIEnv* const env = threadEnv();
    if (env == nullptr) {
        return nullptr;
    }
    // NewString takes a length, so the units need no terminator. NewStringUTF would expect
    // modified UTF-8, which writes U+1F600 as two three-byte surrogates instead of four bytes.
    const std::vector<std::uint16_t> units = utf8ToUtf16(utf8);
    const jstring text = env->NewString(units.data(), static_cast<jsize>(units.size()));
    if (text == nullptr) {
        clearPendingException(env, "NewString");
    }
    return text;
}

void JniJavaBridge::releaseString(const jstring text)
{
    if (text == nullptr) {
        return;
    }
    if (JNIEnv* const env = threadEnv()) {
        // On a natively attached thread no return to Java frees local references, so undeleted
        // ones would pile up until it detaches.
        env->DeleteLocalRef(text);
    }
}

void JniJavaBridge::releaseClass(const JavaStaticMethod& method)
{
    if (method.classRef == nullptr) {
        return;
    }
    if (JNIEnv* const env = threadEnv()) {
        env->DeleteLocalRef(method.classRef);
    }
}

std::string JniJavaBridge::readString(JNIEnv* env, const jstring text)
{
    if (text == nullptr) {
        return {};
    }
    if (env == nullptr) {
        env = threadEnv();
        if (env == nullptr) {
            return {};
        }
    }
    const jsize length = env->GetStringLength(text);
    // An empty string leaves here too, so the buffer below has at least one unit.
    if (length <= 0) {
        clearPendingException(env, "GetStringLength");
        return {};
    }
    std::vector<std::uint16_t> units(static_cast<std::size_t>(length));
    // Copies the units into our buffer, so there is nothing to release afterwards, unlike with
    // GetStringChars.
    env->GetStringRegion(text, 0, length, units.data());
    if (clearPendingException(env, "GetStringRegion")) {
        return {};
    }
    return utf16ToUtf8(units.data(), units.size());
}

}  // namespace engine
