/*
 * Reads and writes small JSON storage files, either plain or with every byte scrambled by one
 * constant. In a read mode the constructor loads and parses the whole file and indexes its objects
 * and arrays by key, and the getters look names up in those indexes. In a write mode it opens a
 * pending save with an empty root, the Create and Add calls grow the tree, and the destructor
 * prints and commits it. The indexes point into the tree the object owns, so a pointer handed out
 * must not be used after the object is gone.
 */
#include "Framework/CGameFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>

#include "Engine/platform/FileUtils.h"
#include "Framework/CSaveFileWriter.h"
#include "Framework/GameLog.h"

namespace {

// The numbers callers pass as the mode. CConfigManager defines 1 and 2 for itself, so the values
// must stay in step with it.
constexpr int kScrambledRead = 1;
constexpr int kScrambledWrite = 2;
constexpr int kPlainRead = 3;
constexpr int kPlainWrite = 4;

// An empty root prints to "{\n}" and the like; a text this short holds nothing and is not written.
constexpr std::size_t kLongestEmptyText = 5;

void Scramble(unsigned char* const bytes, const std::size_t count)
{
    // XOR with the same byte undoes itself, so this one function both scrambles and restores.
    for (std::size_t i = 0; i < count; ++i) {
        bytes[i] ^= kStorageScrambleByte;
    }
}

// A save name must stay a plain file name inside the writable folder.
bool IsRefusedWritableName(const std::string& name)
{
    // The length is given because the text ends in a zero byte that belongs to the set; without it
    // the view would stop after the two slashes. A zero inside a name would cut the path short in
    // the system calls.
    constexpr std::string_view kSeparatorsAndZero("/\\\0", 3);
    return name.empty() || name == "." || name == ".." ||
           name.find_first_of(kSeparatorsAndZero) != std::string::npos;
}

// While set, a path for which it returns true is reported as unreadable without being opened.
StorageReadFailure g_readFailure = nullptr;

// Keeps the bytes of a damaged file of the writable folder beside it (see CGameFile).
void KeepDamagedFile(const std::string& name, const std::string& path,
                     const std::vector<unsigned char>& bytes)
{
    const std::string copyPath = path + kDamagedCopySuffix;
    std::vector<unsigned char> kept;
    // The same damage is copied only once, however often the file is loaded. Different damage
    // replaces the earlier copy.
    if (ReadStorageFileBytes(copyPath, kept) == eStorageRead::eREAD && kept == bytes) {
        return;
    }
    CSaveFileWriter writer(copyPath);
    if (writer.Write(bytes.data(), 1, bytes.size()) && writer.Commit()) {
        GameLog("storage file %s is damaged: read as empty, its %zu bytes kept in %s%s", name.c_str(),
                bytes.size(), name.c_str(), kDamagedCopySuffix);
    } else {
        GameLog("storage file %s is damaged: read as empty, and its copy %s%s could not be written",
                name.c_str(), name.c_str(), kDamagedCopySuffix);
    }
}

}  // namespace

eStorageRead ReadStorageFileBytes(const std::string& path, std::vector<unsigned char>& bytes)
{
    // Cleared first, so old contents of the caller's buffer cannot pass for the file's.
    bytes.clear();
    if (g_readFailure != nullptr && g_readFailure(path)) {
        return eStorageRead::eUNREADABLE;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // Only a file that does not exist counts as absent. Any other failure, such as a denied
        // permission, is unreadable, so a caller can tell a first start from a save it could not
        // get at.
        return errno == ENOENT ? eStorageRead::eABSENT : eStorageRead::eUNREADABLE;
    }
    struct stat info = {};
    // A directory can be opened for reading too, so anything but a regular file is refused here.
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    unsigned char chunk[4096];
    while (ok) {
        // Reads until a read returns 0, since one call may bring less than asked: 5000 bytes can
        // arrive as 4096, then 904, then 0. A read interrupted by a signal is simply repeated.
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    ::close(fd);
    // An error halfway drops what was already read, so part of a file is never taken for the
    // whole.
    if (!ok) {
        bytes.clear();
        return eStorageRead::eUNREADABLE;
    }
    return eStorageRead::eREAD;
}

void SetStorageReadFailureForTest(const StorageReadFailure fails)
{
    g_readFailure = fails;
}

int JsonNumberToInt(const cJSON* const number)
{
    if (number == nullptr || !cJSON_IsNumber(number)) {
        return 0;
    }
    const double value = number->valuedouble;
    // NaN fails both range tests below and would reach the cast, so it is caught first.
    if (std::isnan(value)) {
        return 0;
    }
    // Converting a double outside the range of int is undefined, so the limits come before the
    // cast: 3000000000 gives INT_MAX. The cast cuts towards zero, so -2.9 gives -2.
    if (value >= static_cast<double>(INT_MAX)) {
        return INT_MAX;
    }
    if (value <= static_cast<double>(INT_MIN)) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

std::int64_t JsonNumberToInt64(const cJSON* const number)
{
    if (number == nullptr || !cJSON_IsNumber(number)) {
        return 0;
    }
    // The number has passed through a double, which holds every whole number only up to 2^53:
    // 9007199254740993 comes back as 9007199254740992.
    const double value = number->valuedouble;
    if (std::isnan(value)) {
        return 0;
    }
    // 2^63 is exactly representable; anything at or beyond it saturates.
    constexpr double kTwoTo63 = 9223372036854775808.0;
    if (value >= kTwoTo63) {
        return INT64_MAX;
    }
    if (value <= -kTwoTo63) {
        return INT64_MIN;
    }
    return static_cast<std::int64_t>(value);
}

std::optional<std::string> GetStorageFilePath(const std::string& name, const bool inWritablePath)
{
    engine::FileUtils& files = engine::FileUtils::shared();
    // The name test guards the writable folder only; a resource name may contain a folder and is
    // resolved by the engine.
    if (!inWritablePath) {
        return files.fullPathFor(name);
    }
    if (IsRefusedWritableName(name)) {
        return std::nullopt;
    }
    // Nothing is put between the two parts, so the folder has to end in its own separator.
    return files.writablePath() + name;
}

CGameFile::CGameFile(const std::string& name, const int mode, const bool inWritablePath) : m_nMode(mode)
{
    // An unknown mode leaves the object without tree or writer: lookups find nothing, additions do
    // nothing and no file is touched.
    if (mode != kScrambledRead && mode != kScrambledWrite && mode != kPlainRead && mode != kPlainWrite) {
        return;
    }
    const std::optional<std::string> path = GetStorageFilePath(name, inWritablePath);
    if (!path) {
        return;
    }

    // Writing starts from an empty root and does not read the old file, so a save must add every
    // value it wants to keep.
    if (mode == kScrambledWrite || mode == kPlainWrite) {
        m_pWriter = std::make_unique<CSaveFileWriter>(*path);
        cJSON* const root = m_pWriter->IsOpen() ? cJSON_CreateObject() : nullptr;
        if (root == nullptr) {
            // Without a writer, IsEnalbe reports false and the destructor saves nothing.
            m_pWriter.reset();
            return;
        }
        m_pTree.reset(root);
        RegisterObject("root", root);
        return;
    }

    std::vector<unsigned char> bytes;
    m_eRead = ReadStorageFileBytes(*path, bytes);
    // An empty file counts as read but not as damaged; its size stays 0, so IsEnalbe is false.
    if (m_eRead != eStorageRead::eREAD || bytes.empty()) {
        return;
    }
    m_nSize = bytes.size() > UINT_MAX ? UINT_MAX : static_cast<unsigned int>(bytes.size());
    const bool scrambled = mode == kScrambledRead;
    if (scrambled) {
        Scramble(bytes.data(), bytes.size());
    }
    // The parse is bounded by the length: it never reads past the bytes read.
    cJSON* const tree = cJSON_ParseWithLength(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // A top-level array such as [1, 2] is damaged in this sense, yet its tree is kept and found
    // under "root". A reader therefore checks the root's type, as CConfigManager::Load does.
    m_bDamaged = tree == nullptr || !cJSON_IsObject(tree);
    if (m_bDamaged && inWritablePath) {
        if (scrambled) {
            Scramble(bytes.data(), bytes.size());  // back to the bytes on disk
        }
        KeepDamagedFile(name, *path, bytes);
    }
    if (tree == nullptr) {
        return;
    }
    m_pTree.reset(tree);
    // Registered before the walk, so a nested object that is itself called "root" cannot take the
    // name.
    RegisterObject("root", tree);
    BuildJsonMap(tree);
}

CGameFile::~CGameFile()
{
    // Destroying a write-mode object is what saves it, which is why CConfigManager::Save ends
    // after its last AddNumber.
    Save();
}

void CGameFile::Save()
{
    if (!m_pWriter) {
        return;
    }
    // On any failure the writer is dropped uncommitted, which keeps the old file whole.
    char* const text = cJSON_Print(m_pTree.get());
    if (text == nullptr) {
        return;
    }
    const std::size_t length = std::strlen(text);
    // An empty root prints to 3 characters and is skipped, while one member "a" with the value 1
    // already makes 11. The commit below runs in both cases.
    if (length > kLongestEmptyText) {
        if (m_nMode == kScrambledWrite) {
            // The length was taken before this step because a scrambled byte can be zero, which
            // would end the text early for strlen.
            Scramble(reinterpret_cast<unsigned char*>(text), length);
        }
        m_pWriter->Write(text, 1, length);
    }
    cJSON_free(text);
    m_pWriter->Commit();
}

bool CGameFile::IsEnalbe() const
{
    // A damaged file still counts as enabled for reading, since the size is set before the parse;
    // only a look at the root shows whether there is data. For writing, the pending save has to be
    // open.
    switch (m_nMode) {
        case kScrambledRead:
        case kPlainRead:
            return m_nSize > 0;
        case kScrambledWrite:
        case kPlainWrite:
            return m_pWriter != nullptr;
        default:
            return false;
    }
}

void CGameFile::BuildJsonMap(cJSON* const first)
{
    // Depth first, a node before its children and its children before its later siblings, so the first
    // registration of a key is the first in document order. Parsed trees are at most cJSON's nesting
    // limit deep.
    for (cJSON* node = first; node != nullptr; node = node->next) {
        if (cJSON_IsArray(node)) {
            RegisterArray(node->string, node, true);
            // Array elements have no key, so only keyed objects and arrays inside them are
            // registered. If several rows hold an object of the same name, the name leads to the
            // first row's; the others are reached through GetJsonArrayObj.
            BuildJsonMap(node->child);
        } else if (cJSON_IsObject(node)) {
            RegisterObject(node->string, node);
            BuildJsonMap(node->child);
        }
    }
}

void CGameFile::RegisterObject(const char* const key, cJSON* const object)
{
    if (key != nullptr) {
        // An existing key keeps its first object. Names from all depths share this one index, but
        // arrays have their own, so an object and an array may have the same name.
        m_mapObject.try_emplace(key, object);
    }
}

void CGameFile::RegisterArray(const char* const key, cJSON* const array, const bool withElements)
{
    if (key == nullptr || m_mapArray.find(std::string_view(key)) != m_mapArray.end()) {
        return;
    }
    auto record = std::make_unique<stJsonArray>();
    record->pArray = array;
    if (withElements) {
        // cJSON keeps an array as a linked list; the copied pointers let an index be answered
        // without walking it.
        for (cJSON* element = array->child; element != nullptr; element = element->next) {
            record->vecElement.push_back(element);
        }
    }
    m_mapArray.emplace(key, std::move(record));
}

cJSON* CGameFile::FindObject(const char* const name) const
{
    if (name == nullptr) {
        return nullptr;
    }
    const auto found = m_mapObject.find(std::string_view(name));
    return found != m_mapObject.end() ? found->second : nullptr;
}

CGameFile::stJsonArray* CGameFile::FindArray(const char* const name) const
{
    if (name == nullptr) {
        return nullptr;
    }
    const auto found = m_mapArray.find(std::string_view(name));
    return found != m_mapArray.end() ? found->second.get() : nullptr;
}

cJSON* CGameFile::GetJsonObj(const char* const name) const
{
    return FindObject(name);
}

cJSON* CGameFile::GetJsonArrayObj(const char* const name, const int index, const bool create)
{
    stJsonArray* const array = FindArray(name);
    if (array == nullptr) {
        return nullptr;
    }
    // Taken as unsigned, so a negative index counts as too large.
    const auto position = static_cast<unsigned int>(index);
    if (position < array->vecElement.size()) {
        return array->vecElement[position];
    }
    if (!create) {
        return nullptr;
    }
    // The new row goes to the end whatever the index was. With 2 rows, index 5 creates row 2, and
    // asking for 5 again creates row 3, so rows have to be filled in order from 0.
    cJSON* const row = cJSON_CreateObject();
    if (row == nullptr) {
        return nullptr;
    }
    if (!cJSON_AddItemToArray(array->pArray, row)) {
        // The array did not take the row, so it is still owned here.
        cJSON_Delete(row);
        return nullptr;
    }
    // Keeps the index in step with the tree, so the next call with this row's index finds it.
    array->vecElement.push_back(row);
    return row;
}

int CGameFile::GetArraySize(const char* const name) const
{
    const stJsonArray* const array = FindArray(name);
    return array != nullptr ? static_cast<int>(array->vecElement.size()) : 0;
}

void CGameFile::GetArrayString(const char* const name, const int index, std::string& out) const
{
    const stJsonArray* const array = FindArray(name);
    const auto position = static_cast<unsigned int>(index);
    // On a missing array, a bad index or a value that is not a string, the caller's text stays as
    // it was and can serve as the default.
    if (array == nullptr || position >= array->vecElement.size()) {
        return;
    }
    const cJSON* const element = array->vecElement[position];
    if (cJSON_IsString(element) && element->valuestring != nullptr) {
        out = element->valuestring;
    }
}

void CGameFile::GetArrayString(const char* const name, const int index, const char* const member,
                               std::string& out) const
{
    const stJsonArray* const array = FindArray(name);
    const auto position = static_cast<unsigned int>(index);
    if (array == nullptr || position >= array->vecElement.size()) {
        return;
    }
    // cJSON_GetObjectItem ignores upper and lower case, so members that differ only in case are
    // not told apart.
    const cJSON* const item = cJSON_GetObjectItem(array->vecElement[position], member);
    if (cJSON_IsString(item) && item->valuestring != nullptr) {
        out = item->valuestring;
    }
}

void CGameFile::GetString(const char* const name, const char* const member, std::string& out) const
{
    // An unknown name needs no test of its own: cJSON answers null for a null object, and null is
    // not a string.
    const cJSON* const item = cJSON_GetObjectItem(FindObject(name), member);
    if (cJSON_IsString(item) && item->valuestring != nullptr) {
        out = item->valuestring;
    }
}

void CGameFile::AddNumber(const char* const name, const char* const member, const double value)
{
    cJSON* const object = FindObject(name);
    if (object != nullptr) {
        // cJSON appends without looking for an existing member: adding the same one twice writes
        // both, and a lookup after reading finds the first.
        cJSON_AddNumberToObject(object, member, value);
    }
}

void CGameFile::AddString(const char* const name, const char* const member, const char* const value)
{
    cJSON* const object = FindObject(name);
    if (object != nullptr && value != nullptr) {
        cJSON_AddStringToObject(object, member, value);
    }
}

void CGameFile::CreateObj(const char* const name, const char* const member)
{
    cJSON* const object = FindObject(name);
    if (object == nullptr) {
        return;
    }
    cJSON* const child = cJSON_AddObjectToObject(object, member);
    if (child != nullptr) {
        // Only through this can later calls use the member as a name, so a parent has to be
        // created before its children. If the name is already taken, the new object is in the tree
        // but the name still leads to the earlier one.
        RegisterObject(member, child);
    }
}

void CGameFile::CreateArrayObj(const char* const name, const char* const member)
{
    cJSON* const object = FindObject(name);
    if (object == nullptr) {
        return;
    }
    cJSON* const array = cJSON_AddArrayToObject(object, member);
    if (array != nullptr) {
        // A new array has no elements to index; its rows are indexed as GetJsonArrayObj creates
        // them.
        RegisterArray(member, array, false);
    }
}

void CGameFile::AddNumberToArray(const char* const name, const int index, const char* const member,
                                 const double value)
{
    // Calls with the same index fill one row: index 0 with "a" and then index 0 with "b" give a
    // single row with both members.
    cJSON* const row = GetJsonArrayObj(name, index, true);
    if (row != nullptr) {
        cJSON_AddNumberToObject(row, member, value);
    }
}

void CGameFile::AddStringToArray(const char* const name, const int index, const char* const member,
                                 const char* const value)
{
    // The row is created before the value is tested, so a null text leaves a row without the
    // member and later indexes do not shift.
    cJSON* const row = GetJsonArrayObj(name, index, true);
    if (row != nullptr && value != nullptr) {
        cJSON_AddStringToObject(row, member, value);
    }
}

void CGameFile::AddNumberToArray(const char* const name, const double value)
{
    AddItemToArrayObj(name, cJSON_CreateNumber(value));
}

void CGameFile::AddStringToArray(const char* const name, const char* const value)
{
    // A null text makes no item, and the call then adds nothing.
    AddItemToArrayObj(name, value != nullptr ? cJSON_CreateString(value) : nullptr);
}

void CGameFile::AddItemToArrayObj(const char* const name, cJSON* const item)
{
    if (item == nullptr) {
        return;
    }
    // Adds to the tree only: a plain value gets no place in the element index, so GetArraySize
    // does not count it.
    stJsonArray* const array = FindArray(name);
    // Takes over the item in every case: either the array owns it from here on or it is deleted,
    // so callers never free it.
    if (array == nullptr || !cJSON_AddItemToArray(array->pArray, item)) {
        cJSON_Delete(item);
    }
}
