/*
 * Exercises JniJavaBridge without a Java runtime, by giving it a JavaVM whose function tables
 * point at static functions of FakeJvm. A test declares the Java methods it wants, builds a bridge
 * on vm(), makes calls, and then reads the public record of calls, released references and
 * counters. The table functions that need the fake's state reach it through the pointer the bridge
 * passes back, so each FakeJvm is independent of the others. References handed out are plain
 * addresses of objects the fake owns, so it has to outlive every use of the bridge.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Engine/platform/JavaBridge.h"
#include "Engine/platform/JniJavaBridge.h"

using namespace engine;

namespace {

// A fake Java VM: the JNI function tables are filled with functions of our
// own in the slots the bridge uses; every other slot stays null, so a call
// through an unexpected slot fails the test loudly. Classes and methods are
// declared by the test; strings are kept as UTF-16.
class FakeJvm
{
public:
    // The arguments are raw unions with no type of their own. A test must read the member that
    // matches the signature it passed: i for I, f for F, l for a string.
    struct StaticCall
    {
        std::string className;
        std::string method;
        std::vector<jvalue> args;  // as many as the method declares
    };

    // The tables and owner fields store addresses inside this object, so a FakeJvm has to stay
    // where it was built. The mutex member already rules out copying and moving.
    FakeJvm()
    {
        m_native.FindClass = &findClass;
        m_native.GetStaticMethodID = &getStaticMethodId;
        m_native.CallStaticVoidMethodA = &callStaticVoidMethodA;
        m_native.NewString = &newString;
        m_native.GetStringLength = &getStringLength;
        m_native.GetStringRegion = &getStringRegion;
        m_native.DeleteLocalRef = &deleteLocalRef;
        m_native.ExceptionCheck = &exceptionCheck;
        m_native.ExceptionClear = &exceptionClear;
        m_native.ExceptionDescribe = &exceptionDescribe;
        m_env.env.functions = &m_native;
        m_env.owner = this;

        m_invoke.GetEnv = &getEnv;
        m_invoke.AttachCurrentThread = &attachCurrentThread;
        m_invoke.DetachCurrentThread = &detachCurrentThread;
        m_vm.vm.functions = &m_invoke;
        m_vm.owner = this;

        // The thread that made the VM is a Java thread.
        m_attached.insert(std::this_thread::get_id());
    }

    JavaVM* vm() { return &m_vm.vm; }
    JNIEnv* env() { return &m_env.env; }

    // The count decides how many values callStaticVoidMethodA copies, so it must equal the number
    // of parameters in the signature used later. Declaring the same name again replaces the count,
    // so overloads can't be told apart.
    void declareMethod(const std::string& className, const std::string& method, const int argumentCount)
    {
        m_classes[className].methods[method] = argumentCount;
    }
    // Locks m_mutex itself, so a caller must not already hold it. Each string has its own heap
    // block, which keeps earlier references valid when m_strings grows.
    jstring makeString(const std::vector<jchar>& units)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_strings.push_back(std::make_unique<StringObject>(StringObject{units}));
        return reinterpret_cast<jstring>(m_strings.back().get());
    }
    // Casts without any lookup, so the object must be a string made by a FakeJvm that is still
    // alive. A reference already given back can still be read, since deleteLocalRef only records
    // it.
    const std::vector<jchar>& unitsOf(const jobject object) const
    {
        return reinterpret_cast<const StringObject*>(object)->units;
    }

    // Tests read this record without taking m_mutex, so a thread that used the bridge must be
    // joined first.
    std::vector<StaticCall> calls;
    std::vector<jobject> deletedRefs;
    int newStringCalls = 0;
    int exceptionsCleared = 0;
    int attaches = 0;
    int detaches = 0;

private:
    // A jclass is the address of one of these inside m_classes. Map nodes don't move, so it stays
    // valid when more classes are declared. The name stays empty until findClass hands the class
    // out.
    struct ClassObject
    {
        std::string name;
        std::map<std::string, int> methods;  // name -> argument count
    };
    // Remembers the class it was looked up on, which lets callStaticVoidMethodA report the class
    // name while ignoring its jclass argument.
    struct MethodId
    {
        ClassObject* owner;
        std::string name;
        int argumentCount;
    };
    struct StringObject
    {
        std::vector<jchar> units;
    };
    struct Env
    {
        JNIEnv env;  // first: a JNIEnv* is the address of the Env
        FakeJvm* owner = nullptr;
    };
    struct Vm
    {
        JavaVM vm;  // first, as above
        FakeJvm* owner = nullptr;
    };

    // Goes from the member the bridge holds back to the struct around it. This works only while
    // that member comes first; a field placed before it would make owner be read from the wrong
    // address.
    static FakeJvm& of(JNIEnv* env) { return *reinterpret_cast<Env*>(env)->owner; }
    static FakeJvm& of(JavaVM* vm) { return *reinterpret_cast<Vm*>(vm)->owner; }

    // An undeclared class leaves an exception pending along with the null result, as real JNI
    // does, so the bridge has to deal with both.
    static jclass JNICALL findClass(JNIEnv* env, const char* name)
    {
        FakeJvm& jvm = of(env);
        const auto it = jvm.m_classes.find(name);
        if (it == jvm.m_classes.end()) {
            jvm.m_pendingException = true;
            return nullptr;
        }
        it->second.name = name;
        return reinterpret_cast<jclass>(&it->second);
    }
    // Looks up by name alone and ignores the signature. Each successful lookup makes a new id, so
    // ids of the same method can't be compared for equality.
    static jmethodID JNICALL getStaticMethodId(JNIEnv* env, jclass cls, const char* name, const char* /*sig*/)
    {
        FakeJvm& jvm = of(env);
        ClassObject* const owner = reinterpret_cast<ClassObject*>(cls);
        const auto it = owner->methods.find(name);
        if (it == owner->methods.end()) {
            jvm.m_pendingException = true;
            return nullptr;
        }
        jvm.m_methodIds.push_back(std::make_unique<MethodId>(MethodId{owner, name, it->second}));
        return reinterpret_cast<jmethodID>(jvm.m_methodIds.back().get());
    }
    // Copies the values because the array belongs to the caller and need not outlive the call.
    static void JNICALL callStaticVoidMethodA(JNIEnv* env, jclass /*cls*/, jmethodID id, const jvalue* args)
    {
        const MethodId* const method = reinterpret_cast<const MethodId*>(id);
        of(env).calls.push_back(
            {method->owner->name, method->name, std::vector<jvalue>(args, args + method->argumentCount)});
    }
    // Only strings made through the JNI table are counted; those a test makes with makeString are
    // not.
    static jstring JNICALL newString(JNIEnv* env, const jchar* units, jsize length)
    {
        FakeJvm& jvm = of(env);
        ++jvm.newStringCalls;
        return jvm.makeString(std::vector<jchar>(units, units + length));
    }
    static jsize JNICALL getStringLength(JNIEnv* /*env*/, jstring text)
    {
        return static_cast<jsize>(reinterpret_cast<const StringObject*>(text)->units.size());
    }
    // Start and length count UTF-16 units, not bytes: four units copy eight bytes. No terminator
    // is written, and the range must lie inside the string.
    static void JNICALL getStringRegion(JNIEnv* /*env*/, jstring text, jsize start, jsize length, jchar* out)
    {
        const std::vector<jchar>& units = reinterpret_cast<const StringObject*>(text)->units;
        std::memcpy(out, units.data() + start, static_cast<std::size_t>(length) * sizeof(jchar));
    }
    static void JNICALL deleteLocalRef(JNIEnv* env, jobject object) { of(env).deletedRefs.push_back(object); }
    static jboolean JNICALL exceptionCheck(JNIEnv* env)
    {
        return of(env).m_pendingException ? JNI_TRUE : JNI_FALSE;
    }
    // Counts a clear even when nothing is pending, so a needless one shows up in the tests' exact
    // totals.
    static void JNICALL exceptionClear(JNIEnv* env)
    {
        FakeJvm& jvm = of(env);
        jvm.m_pendingException = false;
        ++jvm.exceptionsCleared;
    }
    static void JNICALL exceptionDescribe(JNIEnv* /*env*/) {}

    // Decides by thread id; JNI_EDETACHED is what tells the bridge to attach. Every attached
    // thread gets the same JNIEnv here, whereas a real VM has one per thread.
    static jint JNICALL getEnv(JavaVM* vm, void** penv, jint /*version*/)
    {
        FakeJvm& jvm = of(vm);
        const std::lock_guard<std::mutex> lock(jvm.m_mutex);
        if (jvm.m_attached.count(std::this_thread::get_id()) == 0) {
            *penv = nullptr;
            return JNI_EDETACHED;
        }
        *penv = jvm.env();
        return JNI_OK;
    }
    // Counts repeated attaches of the same thread too, so a bridge that attached for every call
    // would be noticed.
    static jint JNICALL attachCurrentThread(JavaVM* vm, void** penv, void* /*args*/)
    {
        FakeJvm& jvm = of(vm);
        const std::lock_guard<std::mutex> lock(jvm.m_mutex);
        jvm.m_attached.insert(std::this_thread::get_id());
        ++jvm.attaches;
        *penv = jvm.env();
        return JNI_OK;
    }
    static jint JNICALL detachCurrentThread(JavaVM* vm)
    {
        FakeJvm& jvm = of(vm);
        const std::lock_guard<std::mutex> lock(jvm.m_mutex);
        jvm.m_attached.erase(std::this_thread::get_id());
        ++jvm.detaches;
        return JNI_OK;
    }

    // The empty braces zero the tables; without them the unused slots would hold indeterminate
    // pointers instead of null.
    JNINativeInterface_ m_native{};
    JNIInvokeInterface_ m_invoke{};
    Env m_env;
    Vm m_vm;
    // Guards m_strings, m_attached and the attach and detach counts. The other records are written
    // without it.
    std::mutex m_mutex;
    std::set<std::thread::id> m_attached;
    std::map<std::string, ClassObject> m_classes;
    std::vector<std::unique_ptr<MethodId>> m_methodIds;
    std::vector<std::unique_ptr<StringObject>> m_strings;
    bool m_pendingException = false;
};

constexpr const char* kActivity = "com/example/Game";

}  // namespace

TEST(JavaBridgeJni, IntsAndFloatsArriveBitForBit)
{
    FakeJvm jvm;
    jvm.declareMethod(kActivity, "TrackTransaction", 3);
    JniJavaBridge bridge(jvm.vm());
    // Floats passed through C varargs would be widened to double; the
    // argument array keeps them as they are.
    const float price = 0.1f;
    // The extreme integers on both sides of the float would expose a slot that was shifted or cut
    // short.
    ASSERT_TRUE(bridge.callStaticVoidMethod(
        kActivity, "TrackTransaction", "(IFI)V",
        {JavaArg::integer(INT_MIN), JavaArg::number(price), JavaArg::integer(INT_MAX)}));
    ASSERT_EQ(jvm.calls.size(), 1u);
    const FakeJvm::StaticCall& call = jvm.calls[0];
    EXPECT_EQ(call.className, kActivity);
    EXPECT_EQ(call.method, "TrackTransaction");
    EXPECT_EQ(call.args[0].i, INT_MIN);
    EXPECT_EQ(std::memcmp(&call.args[1].f, &price, sizeof price), 0);
    EXPECT_EQ(call.args[2].i, INT_MAX);
}

TEST(JavaBridgeJni, TextsCrossAsUtf16AndNullTextIsANullString)
{
    FakeJvm jvm;
    jvm.declareMethod(kActivity, "facebookRequestFriend", 2);
    JniJavaBridge bridge(jvm.vm());
    // Seven UTF-8 bytes become three units. ED 95 9C is U+D55C, a single unit. F0 9F 98 80 is
    // U+1F600; less 0x10000 that leaves 0xF600, whose upper bits 0x3D give 0xD83D and lower bits
    // 0x200 give 0xDE00.
    ASSERT_TRUE(bridge.callStaticVoidMethod(
        kActivity, "facebookRequestFriend", "(Ljava/lang/String;Ljava/lang/String;)V",
        {JavaArg::text(nullptr), JavaArg::text("\xED\x95\x9C\xF0\x9F\x98\x80")}));
    ASSERT_EQ(jvm.calls.size(), 1u);
    EXPECT_EQ(jvm.calls[0].args[0].l, nullptr);
    EXPECT_EQ(jvm.newStringCalls, 1);
    const jobject made = jvm.calls[0].args[1].l;
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(jvm.unitsOf(made), (std::vector<jchar>{0xD55C, 0xD83D, 0xDE00}));
    // The string made and the class reference are given back; nothing else.
    ASSERT_EQ(jvm.deletedRefs.size(), 2u);
    EXPECT_EQ(jvm.deletedRefs[0], made);
}

TEST(JavaBridgeJni, AMissingMethodCallsNothingClearsTheExceptionAndReleasesTheClass)
{
    FakeJvm jvm;
    jvm.declareMethod(kActivity, "openURL", 1);
    JniJavaBridge bridge(jvm.vm());
    EXPECT_FALSE(bridge.callStaticVoidMethod(kActivity, "saveImgFromURL",
                                             "(Ljava/lang/String;Ljava/lang/String;)V",
                                             {JavaArg::text("a"), JavaArg::text("b")}));
    EXPECT_TRUE(jvm.calls.empty());
    EXPECT_EQ(jvm.exceptionsCleared, 1);
    // No string was made although two texts were passed: the method has to be found before the
    // arguments are converted.
    EXPECT_EQ(jvm.newStringCalls, 0);
    EXPECT_EQ(jvm.deletedRefs.size(), 1u);

    // With the class itself missing there is no reference to release, so deletedRefs stays at the
    // one from the first call while the clears go up to two.
    EXPECT_FALSE(bridge.callStaticVoidMethod("com/example/Nowhere", "openURL", "(Ljava/lang/String;)V",
                                             {JavaArg::text("a")}));
    EXPECT_EQ(jvm.exceptionsCleared, 2);
    EXPECT_EQ(jvm.deletedRefs.size(), 1u);
}

TEST(JavaBridgeJni, ReadingAStringGivesUtf8AndNullGivesEmpty)
{
    FakeJvm jvm;
    JniJavaBridge bridge(jvm.vm());
    const jstring text = jvm.makeString({0x0048, 0xAE00, 0xD83D, 0xDE00});
    EXPECT_EQ(bridge.readString(jvm.env(), text), "H\xEA\xB8\x80\xF0\x9F\x98\x80");
    // With a null env the bridge has to obtain one from the VM, which works here because this
    // thread counts as attached.
    EXPECT_EQ(bridge.readString(nullptr, text), "H\xEA\xB8\x80\xF0\x9F\x98\x80");
    EXPECT_EQ(bridge.readString(jvm.env(), nullptr), "");
    EXPECT_EQ(bridge.readString(jvm.env(), jvm.makeString({})), "");
}

TEST(JavaBridgeJni, AThreadUnknownToTheVmIsAttachedOnceAndDetachedWhenItEnds)
{
    FakeJvm jvm;
    jvm.declareMethod(kActivity, "TrackView", 1);
    JniJavaBridge bridge(jvm.vm());
    std::thread worker([&] {
        bridge.callStaticVoidMethod(kActivity, "TrackView", "(Ljava/lang/String;)V", {JavaArg::text("Menu")});
        bridge.callStaticVoidMethod(kActivity, "TrackView", "(Ljava/lang/String;)V", {JavaArg::text("Play")});
    });
    // The detach is tied to the end of the thread, so its count can be checked only after the
    // join.
    worker.join();
    EXPECT_EQ(jvm.attaches, 1);
    EXPECT_EQ(jvm.detaches, 1);
    EXPECT_EQ(jvm.calls.size(), 2u);

    // A Java thread (this one) is neither attached nor detached.
    bridge.callStaticVoidMethod(kActivity, "TrackView", "(Ljava/lang/String;)V", {JavaArg::text("Shop")});
    EXPECT_EQ(jvm.attaches, 1);
}

TEST(JavaBridgeJni, HandingOverAVmInstallsTheJniBackEnd)
{
    // Kept for the whole process: the installed bridge outlives the test.
    static FakeJvm* const jvm = new FakeJvm();
    jvm->declareMethod(kActivity, "openURL", 1);
    JavaBridge::setJavaVM(jvm->vm());
    EXPECT_EQ(JavaBridge::javaVM(), jvm->vm());
    // Calling through shared() shows that setJavaVM replaced the back end, since the call turns up
    // in this fake.
    ASSERT_TRUE(JavaBridge::shared().callStaticVoidMethod(kActivity, "openURL", "(Ljava/lang/String;)V",
                                                          {JavaArg::text("http://example.com")}));
    EXPECT_EQ(jvm->calls.size(), 1u);
}
