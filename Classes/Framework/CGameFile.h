#pragma once

#include <cjson/cJSON.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CSaveFileWriter;

// XORed into every byte of a scrambled storage file (modes 1 and 2). It only keeps the files from being
// plain text; it keeps nobody out. Fixed for good: every build must read the files the others wrote.
inline constexpr unsigned char kStorageScrambleByte = 0x6B;

// The 32-bit integer a number node of a storage file stands for: clamped to the int32 range (the
// infinities included), then truncated toward zero (2.9 gives 2, -2.9 gives -2). NaN, a missing node
// and a node that is not a number give 0. Every reader of a storage file converts through this.
int JsonNumberToInt(const cJSON* number);
// The same rule for 64-bit values (times in seconds): clamped to the int64
// range, then truncated toward zero; null, a non-number or NaN give 0.
std::int64_t JsonNumberToInt64(const cJSON* number);

// The path a storage file of this name lives at: the writable folder followed directly by the name, or
// the full path of a content file of the app package. A name for the writable folder that is empty,
// holds '/', '\' or a zero byte, or is "." or "..", is refused (no path), so a save can never land
// outside that folder. Content names such as "Text/Text_kr" are not checked.
std::optional<std::string> GetStorageFilePath(const std::string& name, bool inWritablePath);

// How a read of a storage file went. Absent: there is no such file (nor the folder it would be in).
// Unreadable: anything else that failed (a folder in its place, no permission, an I/O error); such a
// file may hold a player's data, so a caller must never take it for a missing one and write over it.
enum class eStorageRead
{
    eREAD,
    eABSENT,
    eUNREADABLE,
};

// Beside a storage file of the writable folder that held bytes but no document, a copy of those bytes is
// kept under its name followed by this, so a save over the file never destroys them (see CGameFile).
inline constexpr const char* kDamagedCopySuffix = ".damaged";

// Reads the whole file at `path` into `bytes` (emptied first). Every storage reader goes through it.
eStorageRead ReadStorageFileBytes(const std::string& path, std::vector<unsigned char>& bytes);

// Test-only fault injection, beside CSaveFileWriter::SetWriteFunctionForTest: every read of a path for
// which `fails` answers true is unreadable (tests run as root, which ignores the mode bits). Null ends
// it. Production code never calls it.
using StorageReadFailure = bool (*)(const std::string& path);
void SetStorageReadFailureForTest(StorageReadFailure fails);

// One JSON storage file, used as a local object of one operation: construction reads the whole document
// (read modes) or starts an empty one (write modes); destruction writes it (write modes). While it lives,
// every keyed object and array of the document is reached by its key alone, at any depth; the first of a
// key wins, and the top object is "root".
//
// Modes: 1 scrambled read, 2 scrambled write, 3 plain read, 4 plain write; any other opens nothing.
//
// A write goes to a temporary beside the file and replaces it only when the whole text was written and
// synced (see CSaveFileWriter), so a failed save keeps the old file. A write-mode object destroyed with
// nothing added leaves an empty file, which is how a file is cleared. Nothing throws: failures show only
// as absent keys, 0 and unchanged outputs.
//
// A damaged file of the writable folder (bytes that are not a document with an object at its top: cut
// short, overwritten, random) reads as an empty one, as it always has, but is not lost in silence: the
// read that finds it keeps its bytes unchanged in name + kDamagedCopySuffix, replacing an older copy, and
// logs one line naming the file. Since every owner reads its file before it first saves over it, the
// copy exists before any save could destroy the damaged bytes. A copy already holding the same bytes
// means this damage was kept and reported before (an earlier read, an earlier run): nothing is written
// or logged again.
class CGameFile
{
public:
    // The index record of one keyed array.
    struct stJsonArray
    {
        // Borrowed from the tree: every element found when the file was read, in document order, then the
        // rows appended by GetJsonArrayObj.
        std::vector<cJSON*> vecElement;
        cJSON* pArray = nullptr;  // borrowed: the array node itself
    };

    CGameFile(const std::string& name, int mode, bool inWritablePath);
    ~CGameFile();
    CGameFile(const CGameFile&) = delete;
    CGameFile& operator=(const CGameFile&) = delete;

    // Read modes: at least one byte was read (the text may still not parse). Write modes: the file could
    // be opened for writing. Other modes: false.
    bool IsEnalbe() const;
    // Read modes: the file exists but could not be read (see eStorageRead).
    bool IsUnreadable() const { return m_eRead == eStorageRead::eUNREADABLE; }
    // Read modes: bytes were read but they are not a document with an object at its top.
    bool IsDamaged() const { return m_bDamaged; }

    // Lookups. Returned nodes are borrowed and live as long as this object.
    cJSON* GetJsonObj(const char* name) const;
    // Element `index` (taken as unsigned) of the array `name`. When there is none and `create` is set, a
    // new empty row object is appended, whatever the index was, and returned.
    cJSON* GetJsonArrayObj(const char* name, int index, bool create);
    // Elements found at reading plus rows appended by GetJsonArrayObj; not the items of AddItemToArrayObj.
    int GetArraySize(const char* name) const;
    // The outputs are left unchanged unless the string exists.
    void GetArrayString(const char* name, int index, std::string& out) const;
    void GetArrayString(const char* name, int index, const char* member, std::string& out) const;
    void GetString(const char* name, const char* member, std::string& out) const;

    // Additions; each does nothing when the object or array named is not registered. In the read modes
    // they change only the tree in memory.
    void AddNumber(const char* name, const char* member, double value);
    void AddString(const char* name, const char* member, const char* value);
    void CreateObj(const char* name, const char* member);
    void CreateArrayObj(const char* name, const char* member);
    void AddNumberToArray(const char* name, int index, const char* member, double value);
    void AddStringToArray(const char* name, int index, const char* member, const char* value);
    void AddNumberToArray(const char* name, double value);
    void AddStringToArray(const char* name, const char* value);
    // Takes ownership of `item` in every case: appended to the array, or deleted when `name` is unknown.
    void AddItemToArrayObj(const char* name, cJSON* item);

private:
    struct TreeDeleter
    {
        void operator()(cJSON* tree) const { cJSON_Delete(tree); }
    };

    void BuildJsonMap(cJSON* first);
    void RegisterObject(const char* key, cJSON* object);
    void RegisterArray(const char* key, cJSON* array, bool withElements);
    cJSON* FindObject(const char* name) const;
    stJsonArray* FindArray(const char* name) const;
    void Save();

    std::unique_ptr<CSaveFileWriter> m_pWriter;  // owned; the pending save of a write mode, else null
    int m_nMode = 0;
    eStorageRead m_eRead = eStorageRead::eABSENT;            // read modes: how the read went
    unsigned int m_nSize = 0;                                // bytes read (read modes)
    bool m_bDamaged = false;                                 // read modes: see IsDamaged
    std::map<std::string, cJSON*, std::less<>> m_mapObject;  // nodes borrowed from m_pTree
    std::map<std::string, std::unique_ptr<stJsonArray>, std::less<>> m_mapArray;
    std::unique_ptr<cJSON, TreeDeleter> m_pTree;  // owned: the parsed or the built document
};
