/*
 * Answers a small part of JNI inside the process, with C++ bodies in the place of Java methods.
 * The constructor fills both function tables with traps and then puts real entries over some of
 * them; an entry finds its VM through the block around the JNIEnv or JavaVM pointer it is given. A
 * call goes from findClass to getStaticMethodId to callStaticVoidMethodA, which runs the body
 * registered by addStaticMethod. Method ids and references are addresses of deque entries, so they
 * are looked up by comparing addresses. A failed lookup leaves a pending exception that stays
 * until exceptionClear.
 */
#include "host/social/FakeJavaVm.h"

#include <array>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <utility>

#include "Engine/platform/TextEncoding.h"
#include "host/social/JniFunctionNames.h"

namespace host {

// The string entries copy between jchar and std::uint16_t without converting, which works only
// while the two are one type.
static_assert(std::is_same_v<jchar, std::uint16_t>, "jchar is a UTF-16 unit");

namespace {

// The traps fill the tables slot by slot, as plain function pointers of one type.
using Slot = void (*)();

// Both counts take it that a table holds nothing but pointers of one size, so that slot i lies at
// byte i * sizeof(Slot).
constexpr std::size_t kEnvSlots = sizeof(JNINativeInterface_) / sizeof(Slot);
constexpr std::size_t kVmSlots = sizeof(JNIInvokeInterface_) / sizeof(Slot);
constexpr std::size_t kReservedEnvSlots = 4;  // reserved0 to reserved3

#define QVX_COUNT_NAME(name) +1
// QVX_COUNT_NAME turns each listed name into +1, so three names would make 0 +1 +1 +1 = 3. The
// build stops when jni.h has a function the list lacks; its slot would otherwise stay null instead
// of getting a trap.
static_assert(kReservedEnvSlots + (0 QVX_JNI_FUNCTIONS(QVX_COUNT_NAME)) == kEnvSlots,
              "every function of the JNI table has its name");
#undef QVX_COUNT_NAME

struct SlotNames
{
    std::array<const char*, kEnvSlots> env{};
    std::array<const char*, kVmSlots> vm{};
};

// Built once, on first use. A slot that gets no name stays null, which is how fillWithTraps tells
// the reserved ones.
const SlotNames& slotNames()
{
    static const SlotNames names = [] {
        SlotNames made;
// The byte offset over the pointer size is the slot number: with 8-byte pointers FindClass lies at
// byte 48, behind four reserved slots and two functions, so its name goes to index 6.
#define QVX_PLACE_NAME(name) made.env[offsetof(JNINativeInterface_, name) / sizeof(Slot)] = #name;
        QVX_JNI_FUNCTIONS(QVX_PLACE_NAME)
#undef QVX_PLACE_NAME
        made.vm[offsetof(JNIInvokeInterface_, DestroyJavaVM) / sizeof(Slot)] = "DestroyJavaVM";
        made.vm[offsetof(JNIInvokeInterface_, AttachCurrentThread) / sizeof(Slot)] = "AttachCurrentThread";
        made.vm[offsetof(JNIInvokeInterface_, DetachCurrentThread) / sizeof(Slot)] = "DetachCurrentThread";
        made.vm[offsetof(JNIInvokeInterface_, GetEnv) / sizeof(Slot)] = "GetEnv";
        made.vm[offsetof(JNIInvokeInterface_, AttachCurrentThreadAsDaemon) / sizeof(Slot)] =
            "AttachCurrentThreadAsDaemon";
        return made;
    }();
    return names;
}

// abort need not flush open streams, so the message is flushed first. Callers count on this never
// returning: they have no answer to give after it.
[[noreturn]] void trapped(const char* const table, const char* const name)
{
    std::fprintf(stderr, "quorvix: the fake Java VM has no %s function %s; the game called it\n", table,
                 name != nullptr ? name : "?");
    std::fflush(stderr);
    std::abort();
}

// A plain function pointer carries no data, so the slot number is a template argument: each slot
// gets a function of its own that can look up its name.
template <std::size_t Index>
void envTrap()
{
    trapped("JNIEnv", slotNames().env[Index]);
}

template <std::size_t Index>
void vmTrap()
{
    trapped("JavaVM", slotNames().vm[Index]);
}

// Expands the index pack into one pointer per slot, in slot order: the indices 0, 1, 2 give the
// traps of slots 0, 1 and 2.
template <std::size_t... Index>
constexpr std::array<Slot, sizeof...(Index)> envTraps(std::index_sequence<Index...> /*indices*/)
{
    return {&envTrap<Index>...};
}

template <std::size_t... Index>
constexpr std::array<Slot, sizeof...(Index)> vmTraps(std::index_sequence<Index...> /*indices*/)
{
    return {&vmTrap<Index>...};
}

// Fills a table with its traps; the reserved slots (named by no function) stay null.
template <typename Table, std::size_t Count>
void fillWithTraps(Table& table, const std::array<Slot, Count>& traps, const std::array<const char*, Count>& names)
{
    static_assert(sizeof(Table) == Count * sizeof(Slot));
    std::array<Slot, Count> slots{};
    for (std::size_t i = 0; i < Count; ++i) {
        slots[i] = names[i] != nullptr ? traps[i] : nullptr;
    }
    // The members of the table have many different function types; copying the bytes sets them all
    // without naming each one. It overwrites the whole table, hence the size check above.
    std::memcpy(&table, slots.data(), sizeof table);
}

}  // namespace

// The blocks point back to this object and to the tables inside it, so the object has to stay at
// the address where it was built.
FakeJavaVm::FakeJavaVm()
{
    fillEnvTable(m_envTable);
    fillVmTable(m_vmTable);
    m_envBlock.env.functions = &m_envTable;
    m_envBlock.owner = this;
    m_vmBlock.vm.functions = &m_vmTable;
    m_vmBlock.owner = this;
}

FakeJavaVm::~FakeJavaVm() = default;

void FakeJavaVm::fillEnvTable(JNINativeInterface_& table)
{
    // The traps go in first because this writes every slot; done after the assignments below, it
    // would wipe out the real entries.
    fillWithTraps(table, envTraps(std::make_index_sequence<kEnvSlots>()), slotNames().env);
    table.FindClass = &findClass;
    table.GetStaticMethodID = &getStaticMethodId;
    table.CallStaticVoidMethodA = &callStaticVoidMethodA;
    table.NewString = &newString;
    table.NewStringUTF = &newStringUtf;
    table.GetStringLength = &getStringLength;
    table.GetStringRegion = &getStringRegion;
    table.GetStringUTFChars = &getStringUtfChars;
    table.ReleaseStringUTFChars = &releaseStringUtfChars;
    table.DeleteLocalRef = &deleteLocalRefEntry;
    table.ExceptionCheck = &exceptionCheck;
    table.ExceptionDescribe = &exceptionDescribe;
    table.ExceptionClear = &exceptionClear;
}

// AttachCurrentThreadAsDaemon gets no entry here, so a call to it ends in its trap.
void FakeJavaVm::fillVmTable(JNIInvokeInterface_& table)
{
    fillWithTraps(table, vmTraps(std::make_index_sequence<kVmSlots>()), slotNames().vm);
    table.DestroyJavaVM = &destroyJavaVm;
    table.AttachCurrentThread = &attachCurrentThread;
    table.DetachCurrentThread = &detachCurrentThread;
    table.GetEnv = &getEnv;
}

FakeJavaVm& FakeJavaVm::ownerOf(JNIEnv* const env)
{
    // The env is the first member of its block.
    return *reinterpret_cast<EnvBlock*>(env)->owner;
}

FakeJavaVm& FakeJavaVm::ownerOf(JavaVM* const vm)
{
    // As with the env, vm is the first member of its block and shares the block's address. A
    // member placed before it would make this cast read a wrong owner.
    return *reinterpret_cast<VmBlock*>(vm)->owner;
}

// Classes are matched by exact name, so a second method of a class shares the first one's index.
// Duplicate methods are not looked for: both are stored, and getStaticMethodId finds the one
// declared first. Ids given out earlier stay valid, because push_back on a deque moves no entry.
void FakeJavaVm::addStaticMethod(const std::string& className, const std::string& name,
                                 const std::string& signature, StaticMethod body)
{
    std::size_t classIndex = 0;
    while (classIndex < m_classes.size() && m_classes[classIndex].name != className) {
        ++classIndex;
    }
    if (classIndex == m_classes.size()) {
        m_classes.push_back({className});
    }
    m_methods.push_back({classIndex, name, signature, std::move(body)});
}

std::vector<std::string> FakeJavaVm::declaredMethods() const
{
    std::vector<std::string> names;
    for (const Method& method : m_methods) {
        names.push_back(m_classes[method.classIndex].name + "." + method.name + method.signature);
    }
    return names;
}

jstring FakeJavaVm::newLocalString(const char* const utf8)
{
    if (utf8 == nullptr) {
        return nullptr;
    }
    LocalRef entry;
    entry.units = engine::utf8ToUtf16(utf8);
    return static_cast<jstring>(makeLocalRef(std::move(entry)));
}

// A null, unknown or already deleted reference is ignored, so deleting one twice in a row lowers
// the live count only once.
void FakeJavaVm::deleteLocalRef(const jobject ref)
{
    LocalRef* const entry = localRef(ref);
    if (entry == nullptr) {
        return;
    }
    entry->live = false;
    entry->units.clear();
    --m_liveLocalRefs;
    m_freeLocalRefs.push_back(static_cast<std::size_t>(entry - &m_localRefs.front()));
}

// A class reference has no text and gives an empty string, as null does.
std::string FakeJavaVm::text(const jstring ref) const
{
    const LocalRef* const entry = localRef(ref);
    if (entry == nullptr || entry->isClass) {
        return {};
    }
    return engine::utf16ToUtf8(entry->units.data(), entry->units.size());
}

FakeJavaVm::LocalRef* FakeJavaVm::localRef(const jobject ref)
{
    // Calls the const overload so that the search exists once. Casting const away is allowed
    // because the entry belongs to this non-const object.
    return const_cast<LocalRef*>(std::as_const(*this).localRef(ref));
}

const FakeJavaVm::LocalRef* FakeJavaVm::localRef(const jobject ref) const
{
    if (ref == nullptr) {
        return nullptr;
    }
    // Only a reference this VM handed out counts; anything else is no reference of ours.
    for (const LocalRef& entry : m_localRefs) {
        // Only addresses are compared, so a pointer from elsewhere is never read through. A known
        // entry that has been deleted counts as null.
        if (reinterpret_cast<const void*>(&entry) == reinterpret_cast<const void*>(ref)) {
            return entry.live ? &entry : nullptr;
        }
    }
    return nullptr;
}

// Marks the entry live whatever the caller left in it, and counts it. The reference returned is
// the entry's own address, which localRef later searches for.
jobject FakeJavaVm::makeLocalRef(LocalRef entry)
{
    entry.live = true;
    ++m_liveLocalRefs;
    LocalRef* slot = nullptr;
    if (!m_freeLocalRefs.empty()) {
        slot = &m_localRefs[m_freeLocalRefs.back()];
        m_freeLocalRefs.pop_back();
        *slot = std::move(entry);
    } else {
        slot = &m_localRefs.emplace_back(std::move(entry));
    }
    return reinterpret_cast<jobject>(slot);
}

// The first failure wins. When FindClass fails and its null result goes on to GetStaticMethodID,
// that fails too, but the pending text still names the missing class.
void FakeJavaVm::raise(std::string exception)
{
    if (m_pendingException.empty()) {
        m_pendingException = std::move(exception);
    }
}

// ---- The table entries -------------------------------------------------------------------------------

jint FakeJavaVm::getEnv(JavaVM* const vm, void** const env, const jint /*version*/)
{
    FakeJavaVm& self = ownerOf(vm);
    // m_thread is the thread that built the VM. The version asked for has no influence on the
    // answer.
    if (std::this_thread::get_id() != self.m_thread) {
        *env = nullptr;
        return JNI_EDETACHED;
    }
    *env = self.env();
    return JNI_OK;
}

jint FakeJavaVm::attachCurrentThread(JavaVM* const vm, void** const env, void* /*args*/)
{
    FakeJavaVm& self = ownerOf(vm);
    if (std::this_thread::get_id() != self.m_thread) {
        // No threads here: a second thread is a fault of the host, not a call to answer.
        trapped("JavaVM", "AttachCurrentThread from a second thread");
    }
    *env = self.env();
    return JNI_OK;
}

// Changes nothing: the VM's one thread can go on using its env afterwards.
jint FakeJavaVm::detachCurrentThread(JavaVM* /*vm*/)
{
    return JNI_OK;
}

// Frees nothing; the tables and references last until the C++ object is destroyed.
jint FakeJavaVm::destroyJavaVm(JavaVM* /*vm*/)
{
    return JNI_OK;
}

// Each successful call makes a new reference, so looking up one class twice adds two to
// liveLocalRefs until they are deleted.
jclass FakeJavaVm::findClass(JNIEnv* const env, const char* const name)
{
    FakeJavaVm& self = ownerOf(env);
    for (std::size_t i = 0; i < self.m_classes.size(); ++i) {
        if (name != nullptr && self.m_classes[i].name == name) {
            LocalRef entry;
            entry.isClass = true;
            entry.classIndex = i;
            return static_cast<jclass>(self.makeLocalRef(std::move(entry)));
        }
    }
    self.raise(std::string("java.lang.NoClassDefFoundError: ") + (name != nullptr ? name : "null"));
    return nullptr;
}

// Name and signature must both match exactly: a method declared with (I)V is not found as (J)V. A
// null or string reference passed as the class ends in the same NoSuchMethodError as an unknown
// method.
jmethodID FakeJavaVm::getStaticMethodId(JNIEnv* const env, const jclass classRef, const char* const name,
                                        const char* const signature)
{
    FakeJavaVm& self = ownerOf(env);
    const LocalRef* const owner = self.localRef(classRef);
    if (owner != nullptr && owner->isClass && name != nullptr && signature != nullptr) {
        for (Method& method : self.m_methods) {
            if (method.classIndex == owner->classIndex && method.name == name && method.signature == signature) {
                return reinterpret_cast<jmethodID>(&method);
            }
        }
    }
    self.raise(std::string("java.lang.NoSuchMethodError: ") + (name != nullptr ? name : "null") +
               (signature != nullptr ? signature : ""));
    return nullptr;
}

void FakeJavaVm::callStaticVoidMethodA(JNIEnv* const env, const jclass classRef, const jmethodID methodId,
                                       const jvalue* const args)
{
    FakeJavaVm& self = ownerOf(env);
    const LocalRef* const owner = self.localRef(classRef);
    // The id is searched for by address before it is used, so one that belongs to no declared
    // method reaches the trap below instead of being called. The class reference must also be live
    // and name the class that declared the method.
    for (const Method& method : self.m_methods) {
        if (reinterpret_cast<jmethodID>(const_cast<Method*>(&method)) == methodId) {
            if (owner == nullptr || !owner->isClass || owner->classIndex != method.classIndex) {
                trapped("JNIEnv", "CallStaticVoidMethodA with a method of another class");
            }
            method.body(args);
            return;
        }
    }
    trapped("JNIEnv", "CallStaticVoidMethodA with a method id it never gave");
}

// Null units, or a length of zero or less, give an empty string and not a null reference.
jstring FakeJavaVm::newString(JNIEnv* const env, const jchar* const units, const jsize length)
{
    LocalRef entry;
    if (length > 0 && units != nullptr) {
        entry.units.assign(units, units + length);
    }
    return static_cast<jstring>(ownerOf(env).makeLocalRef(std::move(entry)));
}

jstring FakeJavaVm::newStringUtf(JNIEnv* const env, const char* const utf8)
{
    // Null text becomes an empty string here, where newLocalString by itself would return null.
    return ownerOf(env).newLocalString(utf8 != nullptr ? utf8 : "");
}

// Counts UTF-16 units, not characters: a character outside the basic plane counts as 2.
jsize FakeJavaVm::getStringLength(JNIEnv* const env, const jstring text)
{
    const LocalRef* const entry = ownerOf(env).localRef(text);
    if (entry == nullptr || entry->isClass) {
        ownerOf(env).raise("java.lang.NullPointerException: GetStringLength");
        return 0;
    }
    return static_cast<jsize>(entry->units.size());
}

void FakeJavaVm::getStringRegion(JNIEnv* const env, const jstring text, const jsize start, const jsize length,
                                 jchar* const out)
{
    FakeJavaVm& self = ownerOf(env);
    const LocalRef* const entry = self.localRef(text);
    // Both values are widened before the sum, so it cannot overflow jsize. In a string of 5 units,
    // start 3 with length 2 ends at 5 and is copied; length 3 ends at 6, raises the exception and
    // leaves out untouched.
    if (entry == nullptr || entry->isClass || start < 0 || length < 0 ||
        static_cast<std::size_t>(start) + static_cast<std::size_t>(length) > entry->units.size()) {
        self.raise("java.lang.StringIndexOutOfBoundsException: GetStringRegion");
        return;
    }
    std::copy_n(entry->units.begin() + start, length, out);
}

// Returns a malloc copy which the caller owns until it hands it to releaseStringUtfChars. A null
// or class reference gives an empty text; null comes back only when the allocation fails. The
// extra byte holds the closing zero.
const char* FakeJavaVm::getStringUtfChars(JNIEnv* const env, const jstring text, jboolean* const isCopy)
{
    const std::string utf8 = ownerOf(env).text(text);
    char* const chars = static_cast<char*>(std::malloc(utf8.size() + 1));
    if (chars == nullptr) {
        return nullptr;
    }
    std::memcpy(chars, utf8.c_str(), utf8.size() + 1);
    if (isCopy != nullptr) {
        *isCopy = JNI_TRUE;
    }
    return chars;
}

void FakeJavaVm::releaseStringUtfChars(JNIEnv* /*env*/, const jstring /*text*/, const char* const chars)
{
    std::free(const_cast<char*>(chars));
}

void FakeJavaVm::deleteLocalRefEntry(JNIEnv* const env, const jobject ref)
{
    ownerOf(env).deleteLocalRef(ref);
}

jboolean FakeJavaVm::exceptionCheck(JNIEnv* const env)
{
    return ownerOf(env).m_pendingException.empty() ? JNI_FALSE : JNI_TRUE;
}

// Printing leaves the exception pending; exceptionClear is what empties it.
void FakeJavaVm::exceptionDescribe(JNIEnv* const env)
{
    const FakeJavaVm& self = ownerOf(env);
    if (!self.m_pendingException.empty()) {
        std::fprintf(stderr, "Exception in thread \"main\" %s\n", self.m_pendingException.c_str());
    }
}

void FakeJavaVm::exceptionClear(JNIEnv* const env)
{
    ownerOf(env).m_pendingException.clear();
}

}  // namespace host
