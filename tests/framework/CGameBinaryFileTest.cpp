/*
 * Stores raw fields with CGameBinaryFile and checks them by reading back or by looking at the
 * folder itself. The first flag of the constructor chooses reading or writing, the second the save
 * folder or the resource folder. Results of a write are examined after the writer is destroyed, so
 * writers live in a helper or an inner block. A replaceable write function lets one test break a
 * save partway.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "Framework/CGameBinaryFile.h"
#include "Framework/CSaveFileWriter.h"
#include "TempStorageFolders.h"

namespace {

class GameBinaryFile : public TempStorageFolders
{
protected:
    void TearDown() override
    {
        // The write function is a global setting, so it is put back here even if a test stopped
        // early; otherwise later saves would use the faulty one.
        CSaveFileWriter::SetWriteFunctionForTest(nullptr);
        TempStorageFolders::TearDown();
    }

    // The layout the user file uses: a length-prefixed name, then a one-byte flag.
    static void WriteUser(const std::string& name, const unsigned char flag)
    {
        // The file object ends with this function, so the save is finished when the caller goes
        // on.
        CGameBinaryFile file("user", false, true);
        const auto length = static_cast<unsigned int>(name.size());
        file.Write(&length, sizeof length, 1);
        file.Write(name.data(), 1, length);
        file.Write(&flag, 1, 1);
    }
};

}  // namespace

TEST_F(GameBinaryFile, FieldsWrittenInOrderReadBackInOrder)
{
    WriteUser("player-42", 1);
    CGameBinaryFile file("user", true, true);
    unsigned int length = 0;
    // Nothing in the file describes its layout, so reads must repeat the writes in order and size:
    // the length first, since it says how many name bytes follow.
    ASSERT_TRUE(file.Read(&length, sizeof length, 1));
    ASSERT_EQ(length, 9u);
    std::string name(length, '\0');
    ASSERT_TRUE(file.Read(name.data(), 1, length));
    unsigned char flag = 0;
    ASSERT_TRUE(file.Read(&flag, 1, 1));
    EXPECT_EQ(name, "player-42");
    EXPECT_EQ(flag, 1);
    EXPECT_FALSE(file.Read(&flag, 1, 1));  // at the end
}

TEST_F(GameBinaryFile, MissingFileReadsNothingAndLeavesTheBufferAlone)
{
    CGameBinaryFile file("user", true, true);
    std::array<char, 4> buffer = {'a', 'b', 'c', 'd'};
    // The untouched buffer means a caller can preset defaults and keep them when the file is
    // missing.
    EXPECT_FALSE(file.Read(buffer.data(), 1, 4));
    EXPECT_EQ(buffer, (std::array<char, 4>{'a', 'b', 'c', 'd'}));
}

TEST_F(GameBinaryFile, ShortReadOfAtLeastOneItemSucceeds)
{
    WriteBytes(SavePath("ten"), "0123456789");
    CGameBinaryFile file("ten", true, true);
    std::array<char, 50> buffer{};
    buffer.fill('#');
    // Ten of the fifty items arrive and that counts as success, so true does not promise a full
    // buffer. The eleventh byte is still '#'.
    EXPECT_TRUE(file.Read(buffer.data(), 1, 50));
    EXPECT_EQ(std::string(buffer.data(), 11), "0123456789#");
}

TEST_F(GameBinaryFile, OpenedForWritingWithoutWritesLeavesAnEmptyFile)
{
    WriteBytes(SavePath("user"), "old content");
    {
        // Opening for writing and closing again is a complete save of nothing, and it replaces the
        // old content.
        const CGameBinaryFile file("user", false, true);
    }
    EXPECT_TRUE(std::filesystem::exists(SavePath("user")));
    EXPECT_EQ(std::filesystem::file_size(SavePath("user")), 0u);
    EXPECT_EQ(SaveFolderEntries(), std::vector<std::string>{"user"});
}

TEST_F(GameBinaryFile, FaultInTheMiddleOfAWriteKeepsTheOldFileAndLeavesNoTemporary)
{
    WriteUser("old", 0);
    const std::string before = ReadBytes(SavePath("user"));
    CSaveFileWriter::SetWriteFunctionForTest(
        [](const void* data, std::size_t size, std::size_t count, std::FILE* stream) -> std::size_t {
            // The name's bytes arrive only halfway; the length before it went through whole.
            if (size == 1 && count > 1) {
                // The new name has 22 bytes, so 11 are written and 11 returned, fewer than asked.
                // The flag after it has count 1 and would pass, so the earlier failure has to
                // decide the outcome of the whole save.
                return std::fwrite(data, 1, count / 2, stream);
            }
            return std::fwrite(data, size, count, stream);
        });
    WriteUser("a much longer new name", 1);
    CSaveFileWriter::SetWriteFunctionForTest(nullptr);

    EXPECT_EQ(ReadBytes(SavePath("user")), before);
    EXPECT_EQ(SaveFolderEntries(), std::vector<std::string>{"user"});
}

TEST_F(GameBinaryFile, RefusedNamesOpenNothing)
{
    // Lies one level above the save folder, exactly where "../outside" would lead.
    WriteBytes(m_root / "outside", "keep");
    for (const std::string name : {"", ".", "..", "../outside", "a\\b"}) {
        SCOPED_TRACE(name);
        {
            // Writing to a refused name is harmless for the caller: the call returns and leaves no
            // file behind.
            CGameBinaryFile file(name, false, true);
            const char byte = 'x';
            file.Write(&byte, 1, 1);
        }
        CGameBinaryFile file(name, true, true);
        char byte = 0;
        EXPECT_FALSE(file.Read(&byte, 1, 1));
    }
    EXPECT_TRUE(SaveFolderEntries().empty());
    EXPECT_EQ(ReadBytes(m_root / "outside"), "keep");
}

TEST_F(GameBinaryFile, ContentFilesAreReadFromTheResourceFolder)
{
    WriteBytes(ResourcePath("Data/raw.bin"), "RAW");
    CGameBinaryFile file("Data/raw.bin", true, false);
    std::array<char, 3> buffer{};
    // Asks for one item of three bytes, so the read succeeds just when the whole text is there.
    ASSERT_TRUE(file.Read(buffer.data(), 3, 1));
    EXPECT_EQ(std::string(buffer.data(), 3), "RAW");
}
