/*
 * Checks how CTextManager turns a JSON table in the resource folder into texts numbered from 1.
 * The fixture's tests write small tables, call LoadText and then ask for texts by id, inside and
 * outside the range. LoadText appends to what is already held, so tests that load several tables
 * use a new manager for each, and tests on the shared manager rely on it holding no texts when
 * they start. The last test reads the tables of the source tree instead.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "Engine/platform/FileUtils.h"
#include "Engine/platform/MessageBox.h"
#include "Framework/CSingleton.h"
#include "Framework/CTextManager.h"
#include "TempStorageFolders.h"

namespace {

class TextManagerTest : public TempStorageFolders
{
protected:
    void SetUp() override
    {
        TempStorageFolders::SetUp();
        // Message boxes are recorded for the whole process, so the record is emptied before a test
        // counts them.
        engine::MessageBox::clearRecord();
    }

    void WriteTable(const std::string& name, const std::string& json)
    {
        WriteBytes(ResourcePath("Text/" + name), json);
    }

    CTextManager& texts = *CSingleton<CTextManager>::GetSingleton();
};

struct stLanguageCase
{
    bool bKorean;
    const char* szFirst;
    const char* szLast;
};

TEST_F(TextManagerTest, TheFlagChoosesTheTableAndIdsCountFromOne)
{
    WriteTable("Text_En", R"({"Text": ["OK", "Cancel", "Start"]})");
    WriteTable("Text_kr", R"({"Text": ["확인", "취소", "시작"]})");
    const stLanguageCase cases[] = {{false, "OK", "Start"}, {true, "확인", "시작"}};
    for (const stLanguageCase& c : cases) {
        // A new manager for each language: a reused one would still answer id 1 from the table
        // loaded first.
        CTextManager table;
        table.m_bKorean = c.bKorean;
        table.LoadText();
        EXPECT_STREQ(table.GetText(1), c.szFirst) << "korean " << c.bKorean;
        EXPECT_STREQ(table.GetText(3), c.szLast) << "korean " << c.bKorean;
    }
}

TEST_F(TextManagerTest, IdsOutsideTheTableGiveTheEmptyText)
{
    WriteTable("Text_En", R"({"Text": ["OK", "Cancel", "Start"]})");
    texts.LoadText();

    // Ids 1 to 3 are valid, so 0 and 4 are the nearest misses. INT_MIN catches an index computed
    // as id - 1 before the range check, since that subtraction overflows.
    for (const int id : {0, -1, 4, INT_MIN, INT_MAX}) {
        const char* const text = texts.GetText(id);
        ASSERT_NE(text, nullptr) << "id " << id;
        EXPECT_STREQ(text, "") << "id " << id;
    }
    EXPECT_STREQ(texts.GetText(3), "Start");
}

TEST_F(TextManagerTest, AnElementThatIsNoStringHoldsItsPlaceAsTheEmptyText)
{
    // The number, the null and the object take ids 2, 3 and 4, so "Start" keeps id 5 instead of
    // sliding down to 2.
    WriteTable("Text_En", R"({"Other": ["x"], "Text": ["OK", 5, null, {"a": "b"}, "Start"]})");
    texts.LoadText();

    EXPECT_STREQ(texts.GetText(1), "OK");
    EXPECT_STREQ(texts.GetText(2), "");
    EXPECT_STREQ(texts.GetText(3), "");
    EXPECT_STREQ(texts.GetText(4), "");
    EXPECT_STREQ(texts.GetText(5), "Start");
    EXPECT_STREQ(texts.GetText(6), "");
}

struct stBrokenCase
{
    const char* szWhat;
    const char* szContent;  // null: no file
    bool bNotice;
};

TEST_F(TextManagerTest, AnUnusableTableLeavesEveryTextEmptyAndOnlyAMissingOneRaisesTheNotice)
{
    // An empty file counts like a missing one and raises the notice; content that is there but
    // cannot be used stays quiet.
    const stBrokenCase cases[] = {
        {"missing", nullptr, true},
        {"empty", "", true},
        {"not JSON", "{\"Text\": [\"OK\"", false},
        {"no Text member", R"({"Texts": ["OK"]})", false},
        {"Text not an array", R"({"Text": "OK"})", false},
        {"empty array", R"({"Text": []})", false},
    };
    for (const stBrokenCase& c : cases) {
        // Clears the table of the case before. On the first pass there is nothing to delete, and
        // remove then just returns false.
        std::filesystem::remove(ResourcePath("Text/Text_En"));
        if (c.szContent != nullptr) {
            WriteTable("Text_En", c.szContent);
        }
        engine::MessageBox::clearRecord();
        CTextManager table;
        table.LoadText();
        EXPECT_STREQ(table.GetText(1), "") << c.szWhat;
        EXPECT_EQ(engine::MessageBox::shown().size(), c.bNotice ? 1u : 0u) << c.szWhat;
    }
}

TEST_F(TextManagerTest, HandedOutTextsStayValidWhenMoreTextsAreAppended)
{
    WriteTable("Text_En", R"({"Text": ["OK", "Cancel"]})");
    texts.LoadText();
    const char* const ok = texts.GetText(1);

    // Loading again appends; the short texts held inside their strings must not move.
    for (int i = 0; i < 100; ++i) {
        texts.LoadText();
    }

    EXPECT_STREQ(ok, "OK");
    EXPECT_EQ(texts.GetText(1), ok);
    EXPECT_STREQ(texts.GetText(3), "OK");
    // 101 loads of two texts make 202 entries: id 3 opens the second copy, 202 ends the last one,
    // and 203 lies outside.
    EXPECT_STREQ(texts.GetText(202), "Cancel");
    EXPECT_STREQ(texts.GetText(203), "");
}

TEST(TextManagerShippedTables, BothLanguagesHoldTextsOneTo124)
{
    engine::FileUtils::shared().setResourceRoot(std::string(QVX_SOURCE_DIR) + "/Resources");
    const stLanguageCase cases[] = {{false, "Log In", "OK"}, {true, "로그인", "확인"}};
    for (const stLanguageCase& c : cases) {
        CTextManager table;
        table.m_bKorean = c.bKorean;
        table.LoadText();
        EXPECT_STREQ(table.GetText(1), c.szFirst) << "korean " << c.bKorean;
        EXPECT_STREQ(table.GetText(4), c.szLast) << "korean " << c.bKorean;
        for (int id = 1; id <= 124; ++id) {
            EXPECT_STRNE(table.GetText(id), "") << "korean " << c.bKorean << ", id " << id;
        }
        // Together with the loop this fixes the table length, so adding a text means raising both
        // 124 and 125.
        EXPECT_STREQ(table.GetText(125), "") << "korean " << c.bKorean;
    }
}

}  // namespace
