/*
 * These tests parse XML property lists from strings and files into dictionaries, arrays and single
 * values, and check what the getters return. Helpers wrap a body in the standard header, build
 * deep nesting and keep files in a temporary folder. parsePropertyList returns a value of whatever
 * type the root has, while the dictionary and file variants return a pointer that is null on
 * failure or for another root type. A returned dictionary belongs to the caller, so the tests
 * release it once done. Malformed input is refused as a whole and never gives a partial result.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

#include "Engine/data/DataArray.h"
#include "Engine/data/DataDictionary.h"
#include "Engine/data/PropertyList.h"

using namespace engine;

namespace {

// The body is inserted as it is, without escaping, so callers can pass broken or empty markup on
// purpose.
std::string plist(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">" +
           body + "</plist>";
}

// Opens the given number of arrays and closes them again, so a depth of 2 gives one array inside
// another. The enclosing plist element is not part of the count.
std::string nestedArrays(const int depth)
{
    std::string text;
    for (int i = 0; i < depth; ++i) {
        text += "<array>";
    }
    for (int i = 0; i < depth; ++i) {
        text += "</array>";
    }
    return plist(text);
}

// A fresh folder per test process, removed at the end.
class TempFolder
{
public:
    // The process id and the test name keep parallel runs apart. The name comes from the running
    // test, so an object of this class can be made only inside one.
    TempFolder()
        : m_path(std::filesystem::temp_directory_path() /
                 ("plist-test-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name()))
    {
        std::filesystem::create_directories(m_path);
    }
    // Runs on an early return from a failed ASSERT as well, so the files do not pile up.
    ~TempFolder() { std::filesystem::remove_all(m_path); }
    std::string write(const std::string& name, const std::string& content) const
    {
        const std::filesystem::path file = m_path / name;
        // The temporary stream is closed at the end of this statement, so the content is on disk
        // before the path is returned. Binary mode keeps the bytes unchanged.
        std::ofstream(file, std::ios::binary) << content;
        return file.string();
    }
    std::string path() const { return m_path.string(); }

private:
    std::filesystem::path m_path;
};

}  // namespace

TEST(PropertyList, ReadsEveryValueTypeThroughNestedContainers)
{
    // The blanks inside the elements are intentional: they are trimmed around numbers, dates and
    // data, but a string keeps them. Dates and data are stored as strings, the data still in its
    // encoded form.
    DataDictionary* root = parsePropertyListDictionary(plist(R"(
      <dict>
        <key>name</key><string>fire &amp; smoke</string>
        <key>count</key><integer> -42 </integer>
        <key>plus</key><integer>+7</integer>
        <key>scale</key><real>2.5e-1</real>
        <key>on</key><true/>
        <key>off</key><false/>
        <key>blank</key><string>  </string>
        <key>empty</key><string/>
        <key>raw</key><string><![CDATA[<b>]]></string>
        <key>when</key><date> 2013-05-01T00:00:00Z </date>
        <key>blob</key><data>
          AAEC
        </data>
        <key>list</key>
        <array>
          <integer>1</integer>
          <dict><key>inner</key><real>3</real></dict>
          <array/>
        </array>
      </dict>)"));
    ASSERT_NE(root, nullptr);
    // The one reference belongs to the caller, which is why the test ends with a release.
    EXPECT_EQ(root->referenceCount(), 1);
    EXPECT_EQ(root->size(), 12u);
    EXPECT_EQ(root->stringFor("name"), "fire & smoke");
    EXPECT_EQ(root->integerFor("count"), -42);
    EXPECT_EQ(root->integerFor("plus"), 7);
    EXPECT_DOUBLE_EQ(root->realFor("scale"), 0.25);
    // The fallback is the opposite of the expected value in both checks, so a getter that failed
    // to find the key would be noticed.
    EXPECT_TRUE(root->boolFor("on", false));
    EXPECT_FALSE(root->boolFor("off", true));
    EXPECT_EQ(root->stringFor("blank"), "  ");
    // The type shows that a self-closed string element is stored as a string and not as a missing
    // value.
    EXPECT_EQ(root->at("empty").type(), DataValue::Type::String);
    EXPECT_EQ(root->stringFor("raw"), "<b>");
    EXPECT_EQ(root->stringFor("when"), "2013-05-01T00:00:00Z");
    EXPECT_EQ(root->stringFor("blob"), "AAEC");

    const DataArray* list = root->arrayFor("list");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->size(), 3u);
    EXPECT_EQ(list->at(0).asInteger(), 1);
    ASSERT_NE(list->at(1).asDictionary(), nullptr);
    EXPECT_DOUBLE_EQ(list->at(1).asDictionary()->realFor("inner"), 3.0);
    ASSERT_NE(list->at(2).asArray(), nullptr);
    EXPECT_TRUE(list->at(2).asArray()->empty());
    // The list has three entries, so index 3 is just past the end and gives a none value.
    EXPECT_TRUE(list->at(3).isNone());
    root->release();
}

TEST(PropertyList, GettersGiveTheFallbackForMissingKeysAndOtherTypes)
{
    DataDictionary* root = parsePropertyListDictionary(
        plist("<dict><key>n</key><integer>3</integer><key>r</key><real>-2.75</real>"
              "<key>s</key><string>12</string><key>b</key><true/><key>d</key><dict/></dict>"));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->integerFor("missing", 9), 9);
    EXPECT_EQ(root->stringFor("missing", "x"), "x");
    // The two lookups report a missing key differently: find returns a null pointer, at returns a
    // none value.
    EXPECT_EQ(root->find("missing"), nullptr);
    EXPECT_TRUE(root->at("missing").isNone());
    // Numbers convert between integer and real, reals toward zero.
    EXPECT_DOUBLE_EQ(root->realFor("n"), 3.0);
    // Cutting -2.75 toward zero gives -2, where rounding down would give -3.
    EXPECT_EQ(root->integerFor("r"), -2);
    // A string holding digits is not a number, and nothing else is a bool.
    EXPECT_EQ(root->integerFor("s", -1), -1);
    EXPECT_DOUBLE_EQ(root->realFor("s", -1.0), -1.0);
    // Asked with both fallbacks, because a single call could not tell a converted 3 from the
    // fallback true.
    EXPECT_TRUE(root->boolFor("n", true));
    EXPECT_FALSE(root->boolFor("n", false));
    EXPECT_EQ(root->stringFor("n", "fallback"), "fallback");
    EXPECT_EQ(root->arrayFor("d"), nullptr);
    EXPECT_NE(root->dictionaryFor("d"), nullptr);
    EXPECT_EQ(root->dictionaryFor("b"), nullptr);
    root->release();
}

TEST(PropertyList, LaterDuplicateKeyReplacesTheEarlierValue)
{
    DataDictionary* root = parsePropertyListDictionary(
        plist("<dict><key>k</key><integer>1</integer><key>k</key><string>two</string></dict>"));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->size(), 1u);
    EXPECT_EQ(root->stringFor("k"), "two");
    root->release();
}

TEST(PropertyList, UnreadableInputGivesNone)
{
    // Beside broken structure, the table covers numbers that are only partly readable (12x, 1.0.0)
    // and ones out of range: 9223372036854775808 is one more than a signed 64-bit integer holds,
    // and 1e999 exceeds a double. The last entry has a second root element after a complete
    // document.
    const std::string cases[] = {
        "",
        "not xml at all",
        plist("<dict><key>a</key><integer>1</integer>"),  // truncated
        "<dict><key>a</key><integer>1</integer></dict>",  // no plist element
        plist(""),
        plist("<dict/><dict/>"),
        plist("<dict><key>a</key><colour>red</colour></dict>"),
        plist("<dict><key>a</key></dict>"),
        plist("<dict><string>a</string><integer>1</integer></dict>"),
        plist("<dict><key>a</key><integer>12x</integer></dict>"),
        plist("<dict><key>a</key><integer></integer></dict>"),
        plist("<dict><key>a</key><integer>1.5</integer></dict>"),
        plist("<dict><key>a</key><integer>9223372036854775808</integer></dict>"),
        plist("<dict><key>a</key><integer>+-1</integer></dict>"),
        plist("<dict><key>a</key><real>nan</real></dict>"),
        plist("<dict><key>a</key><real>inf</real></dict>"),
        plist("<dict><key>a</key><real>1e999</real></dict>"),
        plist("<dict><key>a</key><real>1.0.0</real></dict>"),
        plist("<dict><key>a</key><array><real>one</real></array></dict>"),
        plist("<dict/>") + "<plist/>",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        // Both entry points are checked, as one reports failure by a none value and the other by
        // null.
        EXPECT_TRUE(parsePropertyList(text).isNone());
        EXPECT_EQ(parsePropertyListDictionary(text), nullptr);
    }
}

TEST(PropertyList, NestingIsLimitedToTheMaximumDepth)
{
    // The limit is inclusive: exactly the maximum depth still parses, and one level more refuses
    // the whole text.
    const DataValue deepest = parsePropertyList(nestedArrays(kMaxPropertyListDepth));
    EXPECT_EQ(deepest.type(), DataValue::Type::Array);
    EXPECT_TRUE(parsePropertyList(nestedArrays(kMaxPropertyListDepth + 1)).isNone());
}

TEST(PropertyList, RootOtherThanADictionaryIsAValueButNoDictionary)
{
    const std::string text = plist("<array><string>a</string></array>");
    const DataValue root = parsePropertyList(text);
    ASSERT_NE(root.asArray(), nullptr);
    EXPECT_EQ(root.asArray()->at(0).asString(), "a");
    // The same text is valid above, so null here means the wrong root type and not a parse error.
    EXPECT_EQ(parsePropertyListDictionary(text), nullptr);
}

TEST(PropertyList, NestedContainerOutlivesItsRootWhileAValueHoldsIt)
{
    DataDictionary* root = parsePropertyListDictionary(
        plist("<dict><key>child</key><dict><key>x</key><integer>5</integer></dict></dict>"));
    ASSERT_NE(root, nullptr);
    // The value takes its own reference to the nested dictionary, so releasing the root drops only
    // the root's share.
    const DataValue child = root->at("child");
    root->release();
    ASSERT_NE(child.asDictionary(), nullptr);
    EXPECT_EQ(child.asDictionary()->integerFor("x"), 5);
    // The value is the sole owner left, hence a count of one.
    EXPECT_EQ(child.asDictionary()->referenceCount(), 1);
}

TEST(PropertyList, FileReadGivesADictionaryOrNoneForMissingFoldersAndCorruptFiles)
{
    const TempFolder folder;
    const std::string good =
        folder.write("good.plist", plist("<dict><key>a</key><integer>1</integer></dict>"));
    // Lacks both the value for its key and the closing tag of the dictionary.
    const std::string bad = folder.write("bad.plist", plist("<dict><key>a</key>"));

    DataDictionary* read = readPropertyListFile(good);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->referenceCount(), 1);
    EXPECT_EQ(read->integerFor("a"), 1);
    read->release();

    EXPECT_EQ(readPropertyListFile(bad), nullptr);
    EXPECT_EQ(readPropertyListFile(folder.path() + "/missing.plist"), nullptr);
    // A folder is a case of its own, since on Linux it can be opened for reading and fails only
    // when it is read.
    EXPECT_EQ(readPropertyListFile(folder.path()), nullptr);
    EXPECT_EQ(readPropertyListFile(""), nullptr);
}
