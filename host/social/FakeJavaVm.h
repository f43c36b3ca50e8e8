#pragma once

#include <jni.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace host {

// A Java VM of our own, in the process, for the game's natives and the engine's JNI back-end: a
// `JavaVM` and a `JNIEnv` whose function tables implement the part of JNI those use (GetEnv and
// AttachCurrentThread; FindClass, GetStaticMethodID, CallStaticVoidMethodA; NewString, NewStringUTF,
// GetStringLength, GetStringRegion, GetStringUTFChars and its release; DeleteLocalRef; ExceptionCheck,
// ExceptionDescribe, ExceptionClear). Every other entry of either table is a trap that names its
// function on stderr and aborts: a call nobody expected must not pass for an answer.
//
// Its "Java classes" are static methods of C++ registered by class name, method name and signature. A
// lookup of anything else fails as on a phone, with a pending NoClassDefFoundError or NoSuchMethodError.
// One thread only: the one that made the VM; another gets JNI_EDETACHED from GetEnv.
class FakeJavaVm
{
public:
    // A static method's body: the arguments as the signature lays them out.
    using StaticMethod = std::function<void(const jvalue* args)>;

    FakeJavaVm();
    ~FakeJavaVm();
    FakeJavaVm(const FakeJavaVm&) = delete;
    FakeJavaVm& operator=(const FakeJavaVm&) = delete;

    JavaVM* vm() { return &m_vmBlock.vm; }
    JNIEnv* env() { return &m_envBlock.env; }

    // Declares a static void method of a class ("com/example/Name"), making the class when new.
    void addStaticMethod(const std::string& className, const std::string& name, const std::string& signature,
                         StaticMethod body);

    // Every method declared, as "com/example/Name.method(signature)", in the order declared.
    std::vector<std::string> declaredMethods() const;

    // A new local string, as the Java side makes one to pass to a native; null text gives null.
    jstring newLocalString(const char* utf8);
    void deleteLocalRef(jobject ref);
    // The text of a string of this VM as UTF-8; empty for null.
    std::string text(jstring ref) const;
    // Local references made and not yet deleted (strings and class references).
    int liveLocalRefs() const { return m_liveLocalRefs; }

private:
    struct VmBlock
    {
        JavaVM vm;
        FakeJavaVm* owner = nullptr;  // borrowed: the block is a member of its owner
    };
    struct EnvBlock
    {
        JNIEnv env;
        FakeJavaVm* owner = nullptr;  // borrowed: the block is a member of its owner
    };
    struct Method
    {
        std::size_t classIndex = 0;
        std::string name;
        std::string signature;
        StaticMethod body;
    };
    struct JavaClass
    {
        std::string name;
    };
    // A local reference: a string, or a reference to a class.
    struct LocalRef
    {
        bool live = false;
        bool isClass = false;
        std::size_t classIndex = 0;
        std::vector<std::uint16_t> units;  // a string's UTF-16 text
    };

    static FakeJavaVm& ownerOf(JNIEnv* env);
    static FakeJavaVm& ownerOf(JavaVM* vm);
    static void fillEnvTable(JNINativeInterface_& table);
    static void fillVmTable(JNIInvokeInterface_& table);

    // The entries the game uses; each a function of the table.
    static jint getEnv(JavaVM* vm, void** env, jint version);
    static jint attachCurrentThread(JavaVM* vm, void** env, void* args);
    static jint detachCurrentThread(JavaVM* vm);
    static jint destroyJavaVm(JavaVM* vm);
    static jclass findClass(JNIEnv* env, const char* name);
    static jmethodID getStaticMethodId(JNIEnv* env, jclass classRef, const char* name, const char* signature);
    static void callStaticVoidMethodA(JNIEnv* env, jclass classRef, jmethodID method, const jvalue* args);
    static jstring newString(JNIEnv* env, const jchar* units, jsize length);
    static jstring newStringUtf(JNIEnv* env, const char* utf8);
    static jsize getStringLength(JNIEnv* env, jstring text);
    static void getStringRegion(JNIEnv* env, jstring text, jsize start, jsize length, jchar* out);
    static const char* getStringUtfChars(JNIEnv* env, jstring text, jboolean* isCopy);
    static void releaseStringUtfChars(JNIEnv* env, jstring text, const char* chars);
    static void deleteLocalRefEntry(JNIEnv* env, jobject ref);
    static jboolean exceptionCheck(JNIEnv* env);
    static void exceptionDescribe(JNIEnv* env);
    static void exceptionClear(JNIEnv* env);

    LocalRef* localRef(jobject ref);
    const LocalRef* localRef(jobject ref) const;
    jobject makeLocalRef(LocalRef entry);
    void raise(std::string exception);

    JNINativeInterface_ m_envTable{};
    JNIInvokeInterface_ m_vmTable{};
    VmBlock m_vmBlock;
    EnvBlock m_envBlock;
    const std::thread::id m_thread = std::this_thread::get_id();
    // Deques: a reference or a method id is the address of its entry, which must not move.
    std::deque<JavaClass> m_classes;
    std::deque<Method> m_methods;
    std::deque<LocalRef> m_localRefs;
    std::vector<std::size_t> m_freeLocalRefs;  // deleted entries, for reuse
    int m_liveLocalRefs = 0;
    std::string m_pendingException;  // empty: none
};

}  // namespace host
