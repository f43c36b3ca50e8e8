#pragma once

#include <jni.h>

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

namespace engine {

// One argument of a static Java call: a text (UTF-8; null gives a null Java
// string), an int or a float.
struct JavaArg
{
    enum class Kind
    {
        Text,
        Int,
        Float
    };

    static JavaArg text(const char* utf8) { return {Kind::Text, utf8, 0, 0.0f}; }
    static JavaArg integer(const jint value) { return {Kind::Int, nullptr, value, 0.0f}; }
    static JavaArg number(const jfloat value) { return {Kind::Float, nullptr, 0, value}; }

    Kind kind = Kind::Int;
    const char* utf8 = nullptr;  // borrowed for the call
    jint intValue = 0;
    jfloat floatValue = 0.0f;
};

// A static method found on a class. The class reference is a local
// reference of the looking-up thread and must be given back with
// releaseClass().
struct JavaStaticMethod
{
    jclass classRef = nullptr;
    jmethodID method = nullptr;
};

// The bridge to static Java methods, behind one interface with two
// back-ends: a recording stand-in (the default, in the host and tests) and
// the JNI back-end over the Java VM that JNI_OnLoad hands over.
//
// The game's calls go: find the method (when that fails, do nothing), make
// a Java string of each text, call, release the strings and the class.
// callStaticVoidMethod() does all of it in one step.
//
// The primitive operations act for the calling thread. A back-end is set at
// start-up, before other threads use the bridge; a replaced back-end is kept
// alive, since another thread may still be inside it.
class JavaBridge
{
public:
    static constexpr std::size_t kMaxArguments = 16;

    virtual ~JavaBridge() = default;

    // The back-end in use: the recording stand-in until another is set.
    static JavaBridge& shared();
    // Sets the back-end; null returns to the recording stand-in.
    static void install(std::unique_ptr<JavaBridge> bridge);
    // Hands the Java VM over (JNI_OnLoad does this): a VM installs the JNI
    // back-end over it; null keeps (or returns to) the recording stand-in.
    static void setJavaVM(JavaVM* vm);
    // The VM last handed over, or null.
    static JavaVM* javaVM();

    // None when the class or the method does not exist.
    virtual std::optional<JavaStaticMethod> findStaticMethod(const char* className, const char* name,
                                                             const char* signature) = 0;
    // `args` must match the method's signature: the JVM reads as many
    // values as the signature names.
    virtual void callStaticVoid(const JavaStaticMethod& method, const jvalue* args, std::size_t count) = 0;
    // A new local Java string of a UTF-8 text; null for a null text.
    virtual jstring newString(const char* utf8) = 0;
    virtual void releaseString(jstring text) = 0;
    virtual void releaseClass(const JavaStaticMethod& method) = 0;
    // The text of a Java string as UTF-8; empty for a null string. `env` is
    // the one a native entry point was given, or null for the calling
    // thread's.
    virtual std::string readString(JNIEnv* env, jstring text) = 0;

    // The whole call. False, and nothing is called, when the method is
    // missing or the arguments do not fit the signature (their number, or a
    // text where no String is expected, and so on).
    bool callStaticVoidMethod(const char* className, const char* name, const char* signature,
                              std::initializer_list<JavaArg> args);

    // The parameter types of a method signature, one code per parameter:
    // the JNI letters Z B C S I J F D, 'T' for java.lang.String, 'L' for any
    // other object and '[' for an array. False for a malformed signature or
    // more than kMaxArguments parameters.
    static bool parameterCodes(const char* signature, char (&codes)[kMaxArguments + 1], std::size_t& count);
};

}  // namespace engine
