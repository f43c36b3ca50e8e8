/*
 * Builds JSON documents with CGameFile, saves them and checks both the lookups after reloading and
 * the bytes on disk. A mode number chooses reading or writing and scrambled or plain text, and a
 * flag chooses the save folder or the resource folder. Containers are addressed by key wherever
 * they sit in the document, with "root" for the whole. A writer saves when it is destroyed, so the
 * scopes around writers decide when a file changes. The last tests cover turning JSON numbers into
 * integers within range.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Framework/CGameFile.h"
#include "Framework/CSaveFileWriter.h"
#include "TempStorageFolders.h"

namespace {

// These are the mode numbers the constructor takes. A file must be read in the same kind of mode
// it was written in, since the kind is not detected from its content.
constexpr int kScrambledRead = 1;
constexpr int kScrambledWrite = 2;
constexpr int kPlainRead = 3;
constexpr int kPlainWrite = 4;

class GameFile : public TempStorageFolders
{
protected:
    void TearDown() override
    {
        // Undoes the faulty write functions some tests install, also after an early exit, so that
        // they cannot reach the next test.
        CSaveFileWriter::SetWriteFunctionForTest(nullptr);
        TempStorageFolders::TearDown();
    }

    // The document the save files look like: root members, a nested object, rows and bare values.
    static void WriteSample(const std::string& name, const int mode, const std::string& user = "guest")
    {
        // The document reaches the disk when this object is destroyed at the end of the function,
        // so callers can read the file straight away.
        CGameFile file(name, mode, true);
        ASSERT_TRUE(file.IsEnalbe());
        file.AddString("root", "DBID", user.c_str());
        file.AddNumber("root", "coin", 1500);
        // The object must exist before members are added to it by its key; adding to an unknown
        // key does nothing.
        file.CreateObj("root", "score");
        file.AddNumber("score", "best", 98765);
        file.CreateArrayObj("root", "Friends");
        // The second argument is the row. Its first use creates the row and the next call with the
        // same number adds to it, so these four calls make two rows.
        file.AddStringToArray("Friends", 0, "name", "ann");
        file.AddNumberToArray("Friends", 0, "level", 3);
        file.AddStringToArray("Friends", 1, "name", "bob");
        file.AddNumberToArray("Friends", 1, "level", 12);
        file.CreateArrayObj("root", "Tutorial");
        // Without a member name the second argument is the value itself: this appends 1 and the
        // next line appends 0.
        file.AddNumberToArray("Tutorial", 1);
        file.AddNumberToArray("Tutorial", 0);
        file.CreateArrayObj("root", "Invited");
        file.AddStringToArray("Invited", "carl");
    }

    static std::string ReadMember(const CGameFile& file, const char* object, const char* member)
    {
        // GetString leaves its output alone when it finds nothing, so this text tells a missing
        // member from an empty one.
        std::string out = "unchanged";
        file.GetString(object, member, out);
        return out;
    }
};

// Writes a plain document to the resource folder and reads it back as a content file.
class ContentFile : public GameFile
{
protected:
    const char* Put(const std::string& json)
    {
        // The file is written before the name is returned, so Put can stand directly in a
        // constructor's argument list. The returned literal stays valid after the call.
        WriteBytes(ResourcePath("Doc/doc.json"), json);
        return "Doc/doc.json";
    }
};

}  // namespace

TEST_F(GameFile, WrittenDocumentReadsBackScrambledAndPlain)
{
    for (const auto& [writeMode, readMode] :
         std::vector<std::pair<int, int>>{{kScrambledWrite, kScrambledRead}, {kPlainWrite, kPlainRead}}) {
        SCOPED_TRACE(writeMode);
        WriteSample("data", writeMode);
        const CGameFile file("data", readMode, true);
        ASSERT_TRUE(file.IsEnalbe());
        ASSERT_NE(file.GetJsonObj("root"), nullptr);
        EXPECT_EQ(ReadMember(file, "root", "DBID"), "guest");
        EXPECT_EQ(JsonNumberToInt(cJSON_GetObjectItem(file.GetJsonObj("root"), "coin")), 1500);
        // The object is nested in the root but found by its own key, with no path to it.
        EXPECT_EQ(JsonNumberToInt(cJSON_GetObjectItem(file.GetJsonObj("score"), "best")), 98765);
        EXPECT_EQ(file.GetArraySize("Friends"), 2);
        std::string name;
        file.GetArrayString("Friends", 1, "name", name);
        EXPECT_EQ(name, "bob");
        EXPECT_EQ(file.GetArraySize("Tutorial"), 2);
        std::string invited;
        file.GetArrayString("Invited", 0, invited);
        EXPECT_EQ(invited, "carl");
    }
}

TEST_F(GameFile, ScrambledFileIsThePlainTextWithEveryByteXored)
{
    WriteSample("scrambled", kScrambledWrite);
    WriteSample("plain", kPlainWrite);
    const std::string scrambled = ReadBytes(SavePath("scrambled"));
    const std::string plain = ReadBytes(SavePath("plain"));
    // Scrambling works byte for byte and adds no header or padding, so the sizes must match.
    ASSERT_EQ(scrambled.size(), plain.size());
    ASSERT_FALSE(plain.empty());
    EXPECT_EQ(plain.front(), '{');
    EXPECT_EQ(plain.back(), '}');  // no terminating zero byte
    std::string unscrambled = scrambled;
    for (char& c : unscrambled) {
        // XOR with the same byte undoes itself. The cast to unsigned char keeps a negative char
        // from being sign-extended first.
        c = static_cast<char>(static_cast<unsigned char>(c) ^ kStorageScrambleByte);
    }
    EXPECT_NE(scrambled, plain);
    EXPECT_EQ(unscrambled, plain);
}

TEST_F(GameFile, FileReadInTheOtherKindOfModeIsEnabledButHasNoRoot)
{
    WriteSample("scrambled", kScrambledWrite);
    WriteSample("plain", kPlainWrite);
    for (const auto& [name, mode] :
         std::vector<std::pair<const char*, int>>{{"scrambled", kPlainRead}, {"plain", kScrambledRead}}) {
        SCOPED_TRACE(name);
        const CGameFile file(name, mode, true);
        // Being enabled means that the file was opened and had content, not that it parsed.
        // Callers have to check the root, or rely on lookups that find nothing.
        EXPECT_TRUE(file.IsEnalbe());
        EXPECT_EQ(file.GetJsonObj("root"), nullptr);
        EXPECT_EQ(file.GetArraySize("Friends"), 0);
    }
}

TEST_F(GameFile, WriteWithNothingAddedLeavesAnEmptyFileThatReadsAsNotEnabled)
{
    WriteSample("data", kScrambledWrite);
    ASSERT_GT(ReadBytes(SavePath("data")).size(), 0u);
    {
        // The old document is not carried over: a writer starts from nothing, and with nothing
        // added it saves zero bytes.
        const CGameFile file("data", kScrambledWrite, true);
        EXPECT_TRUE(file.IsEnalbe());
    }
    EXPECT_TRUE(std::filesystem::exists(SavePath("data")));
    EXPECT_EQ(std::filesystem::file_size(SavePath("data")), 0u);
    const CGameFile file("data", kScrambledRead, true);
    // An empty file is reported differently from an unparsable one, which would still be enabled.
    EXPECT_FALSE(file.IsEnalbe());
    EXPECT_EQ(file.GetJsonObj("root"), nullptr);
}

TEST_F(GameFile, RootWithOneMemberIsWritten)
{
    {
        CGameFile file("one", kPlainWrite, true);
        // One member is the smallest document that is saved as JSON and not as an empty file.
        file.AddNumber("root", "a", 1);
    }
    const CGameFile file("one", kPlainRead, true);
    EXPECT_EQ(JsonNumberToInt(cJSON_GetObjectItem(file.GetJsonObj("root"), "a")), 1);
}

TEST_F(GameFile, MissingCorruptAndTruncatedFilesFindNothing)
{
    WriteSample("whole", kScrambledWrite);
    const std::string whole = ReadBytes(SavePath("whole"));
    // The first half still unscrambles into text, but the document breaks off in the middle and
    // cannot be parsed.
    WriteBytes(SavePath("truncated"), whole.substr(0, whole.size() / 2));
    WriteBytes(SavePath("corrupt"), "\x01\x02 not json at all \xff");
    struct Case
    {
        const char* name;
        bool enabled;
    };
    // Just the missing file is not enabled. All three then behave alike: lookups give null or 0
    // and outputs keep their value.
    for (const Case& c : {Case{"missing", false}, Case{"truncated", true}, Case{"corrupt", true}}) {
        SCOPED_TRACE(c.name);
        CGameFile file(c.name, kScrambledRead, true);
        EXPECT_EQ(file.IsEnalbe(), c.enabled);
        EXPECT_EQ(file.GetJsonObj("root"), nullptr);
        EXPECT_EQ(file.GetJsonObj("score"), nullptr);
        EXPECT_EQ(file.GetArraySize("Friends"), 0);
        // Even with creation allowed there is no array to append a row to, so the result is null.
        EXPECT_EQ(file.GetJsonArrayObj("Friends", 0, true), nullptr);
        EXPECT_EQ(ReadMember(file, "root", "DBID"), "unchanged");
        file.AddNumber("root", "coin", 1);  // nothing to add to, nothing happens
    }
}

TEST_F(GameFile, FaultInTheMiddleOfAWriteKeepsTheOldFileAndLeavesNoTemporary)
{
    WriteSample("data", kScrambledWrite, "old player");
    const std::string before = ReadBytes(SavePath("data"));
    CSaveFileWriter::SetWriteFunctionForTest(
        [](const void* data, std::size_t size, std::size_t count, std::FILE* stream) -> std::size_t {
            // Halves the bytes and not the items, so it breaks the save however the writer divides
            // it. With size 1 and count 200, 100 bytes are written and 100 is returned, a short
            // count that signals the fault.
            const std::size_t half = size * count / 2;
            return std::fwrite(data, 1, half, stream) / size;
        });
    // Both names have ten characters, so the file size could not give a wrong replacement away;
    // the bytes are compared.
    WriteSample("data", kScrambledWrite, "new player");
    CSaveFileWriter::SetWriteFunctionForTest(nullptr);

    EXPECT_EQ(ReadBytes(SavePath("data")), before);
    EXPECT_EQ(SaveFolderEntries(), std::vector<std::string>{"data"});
    const CGameFile file("data", kScrambledRead, true);
    EXPECT_EQ(ReadMember(file, "root", "DBID"), "old player");
}

TEST_F(GameFile, OldFileStaysReadableUntilTheNewOneIsComplete)
{
    WriteSample("data", kPlainWrite, "old player");
    // The writer is still open while the reader loads the file, which shows that opening for
    // writing does not truncate the target. Its own save comes at the end of the test.
    CGameFile writer("data", kPlainWrite, true);
    writer.AddString("root", "DBID", "new player");
    const CGameFile reader("data", kPlainRead, true);
    EXPECT_EQ(ReadMember(reader, "root", "DBID"), "old player");
}

TEST_F(GameFile, SaveThatCannotReplaceItsTargetRemovesItsTemporary)
{
    // A directory in the file's place does not stop the writer from opening; the save fails at the
    // last step, when the finished temporary should take over the name.
    std::filesystem::create_directory(SavePath("taken"));
    {
        CGameFile file("taken", kPlainWrite, true);
        ASSERT_TRUE(file.IsEnalbe());
        file.AddNumber("root", "a", 1);
    }
    EXPECT_TRUE(std::filesystem::is_directory(SavePath("taken")));
    EXPECT_EQ(SaveFolderEntries(), std::vector<std::string>{"taken"});
}

TEST_F(GameFile, TwoWritersOfOneFileDoNotShareATemporary)
{
    {
        // Both writers are open at once. With one temporary name between them, they would write
        // into the same file or one would move it away from the other.
        CGameFile first("data", kPlainWrite, true);
        CGameFile second("data", kPlainWrite, true);
        first.AddString("root", "who", "first");
        second.AddString("root", "who", "second");
        // second is destroyed first, so first's save lands last
    }
    EXPECT_EQ(SaveFolderEntries(), std::vector<std::string>{"data"});
    const CGameFile file("data", kPlainRead, true);
    EXPECT_EQ(ReadMember(file, "root", "who"), "first");
}

TEST_F(GameFile, RefusedWritableNamesOpenNothingAndWriteNothing)
{
    // Both files hold valid JSON, so a read that got past the name check would find a root and be
    // noticed.
    WriteBytes(SavePath("sub/inner"), "{\"a\": 1}");
    WriteBytes(m_root / "outside", "{\"a\": 1}");
    // The last name is built with an explicit length, since a plain literal would end at the zero
    // byte and become just "a", which is a valid name.
    const std::vector<std::string> names = {
        "", ".", "..", "sub/inner", "../outside", "a\\b", std::string("a\0b", 3)};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        for (const int mode : {kScrambledRead, kScrambledWrite, kPlainRead, kPlainWrite}) {
            CGameFile file(name, mode, true);
            EXPECT_FALSE(file.IsEnalbe());
            EXPECT_EQ(file.GetJsonObj("root"), nullptr);
            // Adding to a file that never opened must do nothing; the checks after the loop show
            // that no save follows from it.
            file.AddNumber("root", "b", 2);
        }
    }
    // The one entry is the folder made by the test itself.
    EXPECT_EQ(SaveFolderEntries(), std::vector<std::string>{"sub"});
    EXPECT_EQ(ReadBytes(SavePath("sub/inner")), "{\"a\": 1}");
    EXPECT_EQ(ReadBytes(m_root / "outside"), "{\"a\": 1}");
}

TEST_F(GameFile, OtherModesOpenNothing)
{
    // 0 and 5 are the direct neighbours of the valid range 1 to 4.
    for (const int mode : {0, 5, -1}) {
        CGameFile file("data", mode, true);
        EXPECT_FALSE(file.IsEnalbe());
        EXPECT_EQ(file.GetJsonObj("root"), nullptr);
    }
    EXPECT_TRUE(SaveFolderEntries().empty());
}

TEST_F(ContentFile, ResourceNamesWithFoldersAreRead)
{
    // The same kind of name with a folder in it that is refused for save files is accepted for
    // resources.
    const CGameFile file(Put("{\"Text\": [\"one\", \"two\"]}"), kPlainRead, false);
    ASSERT_TRUE(file.IsEnalbe());
    std::string text;
    file.GetArrayString("Text", 1, text);
    EXPECT_EQ(text, "two");
}

TEST_F(ContentFile, FirstKeyInDocumentOrderWinsAtAnyDepth)
{
    // X appears three times. The one inside A is deeper but comes first in the text, so it wins
    // over the one at the top.
    const CGameFile file(Put(R"({"A": {"X": {"where": "inside A"}}, "X": {"where": "top"},
                                 "L": [{"X": {"where": "in a row"}}], "root": {"where": "member"}})"),
                         kPlainRead, false);
    EXPECT_EQ(ReadMember(file, "X", "where"), "inside A");
    // "root" means the document itself, so the member of that name is hidden. The document has no
    // "where" of its own, and the output stays as it was.
    EXPECT_EQ(ReadMember(file, "root", "where"), "unchanged");
    // Lookup by key gives the very node in the tree and not a copy, so a change through one
    // pointer is seen through the other.
    EXPECT_EQ(cJSON_GetObjectItem(file.GetJsonObj("root"), "A"), file.GetJsonObj("A"));
}

TEST_F(ContentFile, OneKeyCanNameAnObjectAndAnArray)
{
    // The first-key rule holds separately for objects and arrays: the object K does not hide the
    // array K that comes later.
    const CGameFile file(Put(R"({"K": {"a": "object"}, "B": {"K": [1, 2, 3]}})"), kPlainRead, false);
    EXPECT_EQ(ReadMember(file, "K", "a"), "object");
    EXPECT_EQ(file.GetArraySize("K"), 3);
}

TEST_F(ContentFile, MemberLookupIgnoresCaseButIndexKeysDoNot)
{
    const CGameFile file(Put(R"({"dbid": "abc", "friends": [{"Name": "ann"}]})"), kPlainRead, false);
    // Member names go through cJSON_GetObjectItem-style matching, which ignores case, while the
    // key of a container must match exactly, as "Friends" and "friends" show below.
    EXPECT_EQ(ReadMember(file, "root", "DBID"), "abc");
    EXPECT_EQ(file.GetArraySize("Friends"), 0);
    EXPECT_EQ(file.GetArraySize("friends"), 1);
    std::string name;
    file.GetArrayString("friends", 0, "NAME", name);
    EXPECT_EQ(name, "ann");
}

TEST_F(ContentFile, ArrayElementsByIndexAndRowsAppendedOnCreate)
{
    // The file is opened for reading, yet rows can still be appended to the tree in memory.
    CGameFile file(Put(R"({"Rows": [{"n": 1}, {"n": 2}], "Bare": [7, "s"]})"), kPlainRead, false);
    EXPECT_EQ(JsonNumberToInt(cJSON_GetObjectItem(file.GetJsonArrayObj("Rows", 1, false), "n")), 2);
    EXPECT_EQ(file.GetJsonArrayObj("Rows", 2, false), nullptr);
    EXPECT_EQ(file.GetJsonArrayObj("Rows", -1, false), nullptr);
    EXPECT_EQ(file.GetJsonArrayObj("Missing", 0, true), nullptr);

    // An index past the end does not pad the array: the new row goes to the next free place, 2 and
    // not 5. Use the returned pointer, since asking for index 5 again would append another row.
    cJSON* const third = file.GetJsonArrayObj("Rows", 5, true);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(file.GetArraySize("Rows"), 3);
    EXPECT_EQ(file.GetJsonArrayObj("Rows", 2, false), third);
    // A negative index with creation is treated the same way and appends the fourth row.
    EXPECT_NE(file.GetJsonArrayObj("Rows", -1, true), nullptr);
    EXPECT_EQ(file.GetArraySize("Rows"), 4);

    std::string out = "unchanged";
    file.GetArrayString("Bare", 0, out);  // a number, not a string
    EXPECT_EQ(out, "unchanged");
    file.GetArrayString("Bare", 1, out);
    EXPECT_EQ(out, "s");
    EXPECT_EQ(JsonNumberToInt(file.GetJsonArrayObj("Bare", 0, false)), 7);
}

TEST_F(GameFile, BareArrayItemsAreWrittenButNotCounted)
{
    {
        CGameFile file("data", kPlainWrite, true);
        file.CreateArrayObj("root", "L");
        file.AddNumberToArray("L", 7.0);
        file.AddStringToArray("L", "x");
        // While writing, the size leaves out bare items, so it cannot tell how many were added.
        // After reloading, the same array reports 2.
        EXPECT_EQ(file.GetArraySize("L"), 0);
        // The call takes ownership of the node even if the array is unknown, so the caller must
        // not delete it.
        file.AddItemToArrayObj("Unknown", cJSON_CreateNumber(1));  // deleted, not leaked
        file.AddNumberToArray("Unknown", 0, "a", 1);
        file.CreateObj("Unknown", "o");
        EXPECT_EQ(file.GetJsonObj("o"), nullptr);
    }
    CGameFile file("data", kPlainRead, true);
    EXPECT_EQ(file.GetArraySize("L"), 2);
    EXPECT_EQ(JsonNumberToInt(file.GetJsonArrayObj("L", 0, false)), 7);
    // L is the sole member: the three calls on "Unknown" left no trace in the saved document.
    EXPECT_EQ(cJSON_GetArraySize(file.GetJsonObj("root")), 1);
}

TEST(JsonNumberToInt, ClampsThenTruncatesTowardZero)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        double value;
        int expected;
    };
    // Converting a double outside the int range is undefined in C++, so clamping has to come
    // before truncation. 2147483647.9 is above INT_MAX and becomes INT_MAX, while -2.9 is in range
    // and loses its fraction to give -2, not -3. NaN cannot be clamped by comparison and gives 0.
    for (const Case& c :
         {Case{3.0, 3}, Case{2.9, 2}, Case{-2.9, -2}, Case{0.0, 0}, Case{-0.4, 0},
          Case{2147483647.0, INT_MAX}, Case{2147483647.9, INT_MAX}, Case{1e10, INT_MAX},
          Case{-2147483648.0, INT_MIN}, Case{-2147483648.9, INT_MIN}, Case{-1e10, INT_MIN},
          Case{inf, INT_MAX}, Case{-inf, INT_MIN}, Case{std::numeric_limits<double>::quiet_NaN(), 0}}) {
        SCOPED_TRACE(c.value);
        cJSON* const number = cJSON_CreateNumber(c.value);
        EXPECT_EQ(JsonNumberToInt(number), c.expected);
        cJSON_Delete(number);
    }
    cJSON* const text = cJSON_CreateString("12");
    // Text is not parsed as a number, even when it consists of digits.
    EXPECT_EQ(JsonNumberToInt(text), 0);
    cJSON_Delete(text);
    // Accepting null lets callers pass the result of a failed member lookup straight in.
    EXPECT_EQ(JsonNumberToInt(nullptr), 0);
}

TEST(JsonNumberToInt64, KeepsTimesPast2038AndClampsAtTheInt64Range)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        double value;
        std::int64_t expected;
    };
    // 4102444800 is above the int limit of 2147483647, where JsonNumberToInt would clamp it, but a
    // double holds it exactly and it comes back unchanged.
    for (const Case& c : {Case{4102444800.0, 4102444800}, Case{-2.9, -2}, Case{1e300, INT64_MAX},
                          Case{-inf, INT64_MIN}, Case{std::numeric_limits<double>::quiet_NaN(), 0}}) {
        SCOPED_TRACE(c.value);
        cJSON* const number = cJSON_CreateNumber(c.value);
        EXPECT_EQ(JsonNumberToInt64(number), c.expected);
        cJSON_Delete(number);
    }
    EXPECT_EQ(JsonNumberToInt64(nullptr), 0);
}
