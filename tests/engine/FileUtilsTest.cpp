/*
 * Runs the shared FileUtils against real files in a throwaway directory. Before each fixture test
 * a small resource tree is built and the shared instance is pointed at it; afterwards the tree is
 * deleted. Lookup tests turn a name into a path and then hand that path to a read, because finding
 * and reading are separate steps. The last three tests use no fixture and no files: they check how
 * the writable path is derived from environment variables.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Engine/platform/FileUtils.h"
#include "Engine/platform/MessageBox.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A resource root with a folder "iphone": a.txt in both places, b.txt only
// in the root, c.txt only in the folder.
class FileUtilsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp replaces the trailing XXXXXX in place, so the pattern has to be a writable
        // string; afterwards it holds the real directory name. If this fails, the assertion leaves
        // SetUp and the test body is not run.
        std::string pattern = (fs::path(::testing::TempDir()) / "files-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
        m_root = m_dir + "/res";
        // Makes both res and res/iphone. It has to come before the writes, since an ofstream does
        // not create missing directories.
        fs::create_directories(m_root + "/iphone");
        write(m_root + "/iphone/a.txt", "folder");
        write(m_root + "/a.txt", "root");
        write(m_root + "/b.txt", "only root");
        write(m_root + "/iphone/c.txt", "only folder");
        write(m_root + "/empty.bin", "");
        FileUtils::shared().setResourceRoot(m_root);
        FileUtils::shared().setResourceFolder("iphone");
    }
    void TearDown() override { fs::remove_all(m_dir); }

    static void write(const std::string& path, const std::string& text)
    {
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file, so a read straight afterwards sees all of it.
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string read(const std::string& path)
    {
        const auto bytes = FileUtils::shared().readWholeFile(path);
        return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<none>");
    }

    std::string m_dir;
    std::string m_root;
};

}  // namespace

TEST_F(FileUtilsTest, ResourceFolderIsSearchedBeforeTheRoot)
{
    struct Case
    {
        const char* name;
        const char* expectedPath;  // relative to the root
        const char* expectedText;
    };
    // Both copies of a.txt exist with different text, so the text read back proves which one won.
    // b.txt shows the fall through to the root when the folder lacks the name.
    const Case cases[] = {
        {"a.txt", "/iphone/a.txt", "folder"},
        {"b.txt", "/b.txt", "only root"},
        {"c.txt", "/iphone/c.txt", "only folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = FileUtils::shared().fullPathFor(c.name);
        EXPECT_EQ(path, m_root + c.expectedPath);
        EXPECT_EQ(read(path), c.expectedText);
    }
}

TEST_F(FileUtilsTest, WithoutAResourceFolderOnlyTheRootIsSearched)
{
    // An empty folder name switches the folder search off. c.txt exists only under iphone, so its
    // lookup now ends at a root path with no file behind it, and the read fails.
    FileUtils::shared().setResourceFolder("");
    EXPECT_EQ(FileUtils::shared().fullPathFor("a.txt"), m_root + "/a.txt");
    EXPECT_EQ(read(FileUtils::shared().fullPathFor("c.txt")), "<none>");
}

TEST_F(FileUtilsTest, AnAbsolutePathIsItselfEvenWhenARelativeNameMatches)
{
    const std::string absolute = m_root + "/a.txt";
    EXPECT_EQ(FileUtils::shared().fullPathFor(absolute), absolute);
    // An absolute path comes back unchanged even when nothing exists there; it is not joined to
    // the root.
    EXPECT_EQ(FileUtils::shared().fullPathFor("/no/such/file"), "/no/such/file");
}

TEST_F(FileUtilsTest, ANameFoundNowhereGivesTheRootJoinedPathWhichReadsAsNone)
{
    // fullPathFor does not signal a failed lookup. The caller learns of it from the read, the
    // existence check or a size of -1.
    const std::string path = FileUtils::shared().fullPathFor("missing/thing.png");
    EXPECT_EQ(path, m_root + "/missing/thing.png");
    EXPECT_FALSE(FileUtils::shared().readWholeFile(path).has_value());
    EXPECT_FALSE(FileUtils::shared().fileExists(path));
    EXPECT_EQ(FileUtils::shared().fileSize(path), -1);
}

TEST_F(FileUtilsTest, SizesExistenceAndReadsOfFilesFoldersAndEmptyFiles)
{
    FileUtils& files = FileUtils::shared();
    EXPECT_EQ(files.fileSize(m_root + "/b.txt"), 9);
    EXPECT_TRUE(files.fileExists(m_root + "/b.txt"));

    // A folder is not a file here: it exists on disk, yet gives the same three answers as a
    // missing path.
    EXPECT_EQ(files.fileSize(m_root + "/iphone"), -1);
    EXPECT_FALSE(files.fileExists(m_root + "/iphone"));
    EXPECT_FALSE(files.readWholeFile(m_root + "/iphone").has_value());

    // An empty file is a successful read of zero bytes, with size 0 rather than -1. The optional
    // carries that difference, so test has_value() and not the length.
    const auto empty = files.readWholeFile(m_root + "/empty.bin");
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->empty());
    EXPECT_EQ(files.fileSize(m_root + "/empty.bin"), 0);
}

TEST_F(FileUtilsTest, AnUnreadableContentFileShowsTheMessageBoxUntilSwitchedOff)
{
    FileUtils& files = FileUtils::shared();
    EXPECT_TRUE(files.popupOnMissingFile());

    EXPECT_FALSE(files.readContentFile("Popup.ccbi").has_value());
    const std::vector<MessageBox::Shown> shown = MessageBox::shown();
    // Must be an ASSERT, because shown[0] is read next.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].text.find("Popup.ccbi"), std::string::npos);

    files.setPopupOnMissingFile(false);
    EXPECT_FALSE(files.readContentFile("Popup.ccbi").has_value());
    // The list of shown boxes accumulates, so a count still at 1 means the second failure added
    // nothing.
    EXPECT_EQ(MessageBox::shown().size(), 1u);

    // A file that reads fine shows nothing either way.
    files.setPopupOnMissingFile(true);
    // The popup is back on for this read, so the unchanged count comes from the read succeeding
    // and not from the switch.
    ASSERT_TRUE(files.readContentFile("a.txt").has_value());
    EXPECT_EQ(MessageBox::shown().size(), 1u);
}

TEST_F(FileUtilsTest, TheWritablePathAlwaysEndsWithOneSeparator)
{
    // A missing separator is added and an existing one is not doubled, so both spellings give the
    // same path.
    for (const std::string& given : {m_dir + "/save", m_dir + "/save/"}) {
        FileUtils::shared().setWritablePath(given);
        EXPECT_EQ(FileUtils::shared().writablePath(), m_dir + "/save/");
    }
}

TEST_F(FileUtilsTest, CreatingTheWritableDirectoryMakesItsParentsToo)
{
    FileUtils::shared().setWritablePath(m_dir + "/deep/er/save");
    ASSERT_TRUE(FileUtils::shared().createWritableDirectory());
    EXPECT_TRUE(fs::is_directory(m_dir + "/deep/er/save"));
}

// The default is read when the shared instance is made, and every test runs
// in its own process, so each case sets the environment before first use.
TEST(FileUtilsDefaultPath, FollowsXdgDataHome)
{
    setenv("XDG_DATA_HOME", "/data/home", 1);
    EXPECT_EQ(FileUtils::shared().writablePath(), "/data/home/quorvix/");
}

TEST(FileUtilsDefaultPath, FallsBackToHomeWhenXdgDataHomeIsUnsetOrRelative)
{
    // A relative XDG_DATA_HOME is ignored as if unset, and the path is built from HOME plus
    // /.local/share instead.
    setenv("XDG_DATA_HOME", "relative/dir", 1);
    setenv("HOME", "/home/player", 1);
    EXPECT_EQ(FileUtils::shared().writablePath(), "/home/player/.local/share/quorvix/");
}

TEST(FileUtilsDefaultPath, AnEmptyPathRestoresTheDefault)
{
    unsetenv("XDG_DATA_HOME");
    // The trailing slash on HOME must not show up as a double slash in the result. A different
    // path is set first so that the empty one has something to undo.
    setenv("HOME", "/home/player/", 1);
    FileUtils::shared().setWritablePath("/elsewhere");
    FileUtils::shared().setWritablePath("");
    EXPECT_EQ(FileUtils::shared().writablePath(), "/home/player/.local/share/quorvix/");
}
