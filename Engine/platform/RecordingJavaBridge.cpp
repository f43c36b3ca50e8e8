/*
 * Imitates the Java side without a VM: a named method is found unless it was marked missing, and
 * calls are listed with their arguments decoded. The handles given out are addresses of the
 * bridge's own class, method and string entries, so those containers must keep their elements in
 * place as they grow. One mutex guards the entries, the records and two live counters. The
 * counters rise with lookups and new strings and fall with releases, which shows a test what was
 * not given back.
 */
#include "Engine/platform/RecordingJavaBridge.h"

#include <algorithm>

namespace engine {

RecordingJavaBridge& RecordingJavaBridge::standIn()
{
    static RecordingJavaBridge* bridge = new RecordingJavaBridge();
    return *bridge;
}

void RecordingJavaBridge::markMethodMissing(const std::string& className, const std::string& name)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    // The signature plays no part, so all overloads of the name go missing. Handles found earlier
    // still work.
    m_missing.emplace(className, name);
}

std::vector<RecordingJavaBridge::Call> RecordingJavaBridge::calls() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    // Copied under the lock, so the caller's list stays as it is while other threads go on
    // recording.
    return m_calls;
}

std::vector<RecordingJavaBridge::Lookup> RecordingJavaBridge::missedLookups() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_missedLookups;
}

void RecordingJavaBridge::clearRecord()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    // Only the two records are emptied. Entries, missing marks and live counters stay, so handles
    // in use remain valid and their release is still counted.
    m_calls.clear();
    m_missedLookups.clear();
}

int RecordingJavaBridge::liveStrings() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_liveStrings;
}

int RecordingJavaBridge::liveClassRefs() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_liveClassRefs;
}

std::optional<JavaStaticMethod> RecordingJavaBridge::findStaticMethod(const char* const className,
                                                                      const char* const name,
                                                                      const char* const signature)
{
    // Null turns into empty text, so a null class or method name is recorded as a missed lookup
    // below. A null signature alone does not make the lookup fail.
    const std::string cls = className != nullptr ? className : "";
    const std::string method = name != nullptr ? name : "";
    const std::string sig = signature != nullptr ? signature : "";
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (cls.empty() || method.empty() || m_missing.count({cls, method}) != 0) {
        m_missedLookups.push_back({cls, method, sig, std::this_thread::get_id()});
        return std::nullopt;
    }
    // One entry per class name, and further down one per class, name and signature, so repeating a
    // lookup returns the same handles.
    auto classIt =
        std::find_if(m_classes.begin(), m_classes.end(), [&](const ClassEntry& e) { return e.name == cls; });
    if (classIt == m_classes.end()) {
        m_classes.push_back({cls});
        classIt = std::prev(m_classes.end());
    }
    auto methodIt = std::find_if(m_methods.begin(), m_methods.end(), [&](const MethodEntry& e) {
        return e.className == cls && e.name == method && e.signature == sig;
    });
    if (methodIt == m_methods.end()) {
        m_methods.push_back({cls, method, sig});
        methodIt = std::prev(m_methods.end());
    }
    // Counts lookups, not classes: finding two methods of one class takes two releaseClass() calls
    // to get back to zero.
    ++m_liveClassRefs;
    // The handles only name entries of ours; nothing ever reads through them.
    return JavaStaticMethod{reinterpret_cast<jclass>(&*classIt), reinterpret_cast<jmethodID>(&*methodIt)};
}

// Compares addresses and never reads through the handle, so an unknown one simply gives null. A
// released entry gives null as well, until newString() uses it again. The caller must already hold
// m_mutex.
const RecordingJavaBridge::StringEntry* RecordingJavaBridge::findString(const jobject handle) const
{
    for (const StringEntry& entry : m_strings) {
        if (reinterpret_cast<jobject>(const_cast<StringEntry*>(&entry)) == handle) {
            return entry.live ? &entry : nullptr;
        }
    }
    return nullptr;
}

void RecordingJavaBridge::callStaticVoid(const JavaStaticMethod& method, const jvalue* const args,
                                         const std::size_t count)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    const MethodEntry* entry = nullptr;
    for (const MethodEntry& m : m_methods) {
        if (reinterpret_cast<jmethodID>(const_cast<MethodEntry*>(&m)) == method.method) {
            entry = &m;
            break;
        }
    }
    Call call;
    call.thread = std::this_thread::get_id();
    // An unknown method handle is still recorded, marked as a mismatch and without names, so the
    // call does not vanish from the list.
    if (entry == nullptr) {
        call.argsMatchSignature = false;
        m_calls.push_back(std::move(call));
        return;
    }
    call.className = entry->className;
    call.name = entry->name;
    call.signature = entry->signature;
    char codes[kMaxArguments + 1] = {};
    std::size_t expected = 0;
    // Parsing comes first because `expected` means something only when it succeeds. A null `args`
    // is accepted just for a method without parameters.
    call.argsMatchSignature = parameterCodes(entry->signature.c_str(), codes, expected) &&
                              expected == count && (count == 0 || args != nullptr);
    // A jvalue is a union, so the codes decide which member to read; on a mismatch the values are
    // left unread and unrecorded.
    if (call.argsMatchSignature) {
        for (std::size_t i = 0; i < count; ++i) {
            const jvalue& v = args[i];
            switch (codes[i]) {
                case 'Z':
                    call.args.emplace_back(v.z);
                    break;
                case 'B':
                    // Byte, char and short are widened to jint, so the char 'A' is recorded as the
                    // int 65.
                    call.args.emplace_back(static_cast<jint>(v.b));
                    break;
                case 'C':
                    call.args.emplace_back(static_cast<jint>(v.c));
                    break;
                case 'S':
                    call.args.emplace_back(static_cast<jint>(v.s));
                    break;
                case 'I':
                    call.args.emplace_back(v.i);
                    break;
                case 'J':
                    call.args.emplace_back(v.j);
                    break;
                case 'F':
                    call.args.emplace_back(v.f);
                    break;
                case 'D':
                    call.args.emplace_back(v.d);
                    break;
                default:
                    // Strings, other objects and arrays all end up here. The text is copied at
                    // once, since callStaticVoidMethod() releases its strings right after the
                    // call; a reference that is no live string of this bridge becomes a
                    // placeholder.
                    if (v.l == nullptr) {
                        call.args.emplace_back(std::monostate{});
                    } else if (const StringEntry* const text = findString(v.l)) {
                        call.args.emplace_back(text->text);
                    } else {
                        call.args.emplace_back(std::string("<object>"));
                    }
                    break;
            }
        }
    }
    m_calls.push_back(std::move(call));
}

jstring RecordingJavaBridge::newString(const char* const utf8)
{
    if (utf8 == nullptr) {
        return nullptr;
    }
    const std::lock_guard<std::mutex> lock(m_mutex);
    StringEntry* entry = nullptr;
    // The slot released last is used first, so the number of entries follows the peak of live
    // strings, not the total made. The address of a released string can therefore return as the
    // handle of a new one.
    if (!m_freeStrings.empty()) {
        entry = &m_strings[m_freeStrings.back()];
        m_freeStrings.pop_back();
    } else {
        entry = &m_strings.emplace_back();
    }
    entry->text = utf8;
    entry->live = true;
    ++m_liveStrings;
    return reinterpret_cast<jstring>(entry);
}

void RecordingJavaBridge::releaseString(const jstring text)
{
    if (text == nullptr) {
        return;
    }
    const std::lock_guard<std::mutex> lock(m_mutex);
    for (std::size_t i = 0; i < m_strings.size(); ++i) {
        StringEntry& entry = m_strings[i];
        // The live test makes a repeated release do nothing while the slot is unused; without it
        // the counter would drop twice and the slot would be listed as free twice.
        if (entry.live && reinterpret_cast<jstring>(&entry) == text) {
            entry.live = false;
            entry.text.clear();
            m_freeStrings.push_back(i);
            --m_liveStrings;
            return;
        }
    }
}

void RecordingJavaBridge::releaseClass(const JavaStaticMethod& method)
{
    if (method.classRef == nullptr) {
        return;
    }
    const std::lock_guard<std::mutex> lock(m_mutex);
    // Just the counter changes: the class entry stays, so its handle is the same at the next
    // lookup. Stopping at zero keeps surplus releases from making the count negative.
    if (m_liveClassRefs > 0) {
        --m_liveClassRefs;
    }
}

std::string RecordingJavaBridge::readString(JNIEnv* /*env*/, const jstring text)
{
    if (text == nullptr) {
        return {};
    }
    const std::lock_guard<std::mutex> lock(m_mutex);
    const StringEntry* const entry = findString(text);
    // The text is copied out under the lock; a released or unknown handle reads as empty, just as
    // null does.
    return entry != nullptr ? entry->text : std::string();
}

}  // namespace engine
