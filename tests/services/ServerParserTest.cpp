/*
 * Runs CServerParser over tables of reply texts and checks each layer of reading. ParsingData
 * turns a body into key and value pairs or into an error reply, GetData and GetDataList read those
 * by key id, and the static Read functions turn a value's text into a clamped number. Most tests
 * are parameterised: a struct holds one row, and the row's name, where it has one, becomes part of
 * the test name. The junk tests also route the game log into a shared list to count its lines.
 */
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Framework/GameLog.h"
#include "ServerTestSupport.h"
#include "Services/CServerParser.h"

namespace {

using Pairs = std::map<std::string, std::string>;

// One reply and all that must come of it. In reads, nullopt means GetData has to return null,
// while an empty string means the key is present with an empty value; the two must not be mixed
// up.
struct ReplyCase
{
    const char* name;
    std::string reply;
    Pairs pairs;                                                    // exactly what is stored
    bool error;                                                     // an error reply
    std::vector<std::pair<int, std::optional<std::string>>> reads;  // GetData by key id
};

class ServerParserReply : public ::testing::TestWithParam<ReplyCase>
{
};

TEST_P(ServerParserReply, StoresThePairsAndReadsTheKeys)
{
    const ReplyCase& c = GetParam();
    CServerParser parser;
    // Parsed first so that leftovers show. As the first value of a key stays, pairs not cleared by
    // the next ParsingData would keep id at "stale" in every row that sends its own id.
    parser.ParsingData("id=stale&bs=1");
    parser.ParsingData(c.reply);

    EXPECT_EQ(parser.GetReplyPairs(), c.pairs);
    EXPECT_EQ(parser.IsErrorReply(), c.error);
    // The error key reads as present exactly when the reply is an error, even where the pair is
    // stored under another name: "id=terrors" is stored under its own text and still answers to
    // this key.
    EXPECT_EQ(parser.GetData(eSERVER_KEY_ERROR) != nullptr, c.error);
    for (const auto& [key, expected] : c.reads) {
        const char* value = parser.GetData(key);
        if (expected) {
            // Must be an ASSERT: the next line compares the pointer's text with a std::string,
            // which is undefined for a null pointer.
            ASSERT_NE(value, nullptr) << "key " << key;
            EXPECT_EQ(value, *expected) << "key " << key;
        } else {
            EXPECT_EQ(value, nullptr) << "key " << key;
        }
    }
}

// Holds no "error" text, so it becomes an error reply through its bytes alone: control characters
// and bytes above ASCII.
const std::string kGarbage = "<<#garbage~reply%%\x01\x7f\xfe\xff>>";

// Pieces are cut at each "&" and then at their first "=", so "id=5&&lv=3," has an empty middle
// piece, stored as an empty key and value. The text "error" anywhere switches this off: all before
// the first "&" becomes the key and the rest the value, so "id=12&end_t=0&xerror=1" gives "id=12"
// and "end_t=0&xerror=1". Without an "&" the whole text is both. One line break at the end is
// removed before any of this. Row names become test names, so they must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    ReplyRules, ServerParserReply,
    ::testing::Values(
        ReplyCase{"LoginReply",
                  "id=5&left_tt=900&end_t=0&pre_bs=-1&gfc=2&bs=300&bb=-1&nverK=100&nverE=101",
                  {{"id", "5"},
                   {"left_tt", "900"},
                   {"end_t", "0"},
                   {"pre_bs", "-1"},
                   {"gfc", "2"},
                   {"bs", "300"},
                   {"bb", "-1"},
                   {"nverK", "100"},
                   {"nverE", "101"}},
                  false,
                  {{eSERVER_KEY_ID, "5"},
                   {eSERVER_KEY_GFC, "2"},
                   {eSERVER_KEY_NVERE, "101"},
                   {eSERVER_KEY_LV, std::nullopt}}},
        ReplyCase{"FirstOfTwoValuesStays", "id=1&id=2", {{"id", "1"}}, false, {{eSERVER_KEY_ID, "1"}}},
        ReplyCase{"NoneValueIsAbsent",
                  "bs=None&bb=7",
                  {{"bb", "7"}},
                  false,
                  {{eSERVER_KEY_BS, std::nullopt}, {eSERVER_KEY_BB, "7"}}},
        ReplyCase{
            "NoneIsNotStoredSoALaterValueIs", "bs=None&bs=5", {{"bs", "5"}}, false, {{eSERVER_KEY_BS, "5"}}},
        ReplyCase{"EmptyPieceStoresTheEmptyKey",
                  "id=5&&lv=3,",
                  {{"id", "5"}, {"", ""}, {"lv", "3,"}},
                  false,
                  {{eSERVER_KEY_ID, "5"}, {eSERVER_KEY_LV, "3,"}}},
        ReplyCase{"TrailingAmpersandIsAnEmptyPiece",
                  "gfc=1&",
                  {{"gfc", "1"}, {"", ""}},
                  false,
                  {{eSERVER_KEY_GFC, "1"}}},
        ReplyCase{"PieceWithoutEqualsIsItsOwnKeyAndValue",
                  "first&lv=2",
                  {{"first", "first"}, {"lv", "2"}},
                  false,
                  {{eSERVER_KEY_FIRST, "first"}, {eSERVER_KEY_LV, "2"}}},
        ReplyCase{"SplitAtTheFirstEquals", "id=a=b", {{"id", "a=b"}}, false, {{eSERVER_KEY_ID, "a=b"}}},
        ReplyCase{"EmptyValueIsPresent", "gift=", {{"gift", ""}}, false, {{eSERVER_KEY_GIFT, ""}}},
        ReplyCase{"NothingIsDecoded", "id=a+b%41", {{"id", "a+b%41"}}, false, {{eSERVER_KEY_ID, "a+b%41"}}},
        ReplyCase{"EmptyReplyHasNoPairsAndNoError", "", {}, false, {{eSERVER_KEY_ID, std::nullopt}}},
        ReplyCase{"ErrorWithCode",
                  "error&nonID",
                  {{"error", "nonID"}},
                  true,
                  {{eSERVER_KEY_ERROR, "nonID"}, {eSERVER_KEY_ID, std::nullopt}}},
        ReplyCase{
            "TransportFailureText", "error", {{"error", "error"}}, true, {{eSERVER_KEY_ERROR, "error"}}},
        ReplyCase{"ErrorKeepsEverythingAfterTheFirstAmpersand",
                  "error&a=1&b=2",
                  {{"error", "a=1&b=2"}},
                  true,
                  {{eSERVER_KEY_ERROR, "a=1&b=2"}}},
        ReplyCase{"ErrorInsideAValueMakesAnErrorReply",
                  "id=terrors",
                  {{"id=terrors", "id=terrors"}},
                  true,
                  {{eSERVER_KEY_ID, std::nullopt}, {eSERVER_KEY_ERROR, "id=terrors"}}},
        ReplyCase{"ErrorLaterInTheTextStopsAllParsing",
                  "id=12&end_t=0&xerror=1",
                  {{"id=12", "end_t=0&xerror=1"}},
                  true,
                  {{eSERVER_KEY_ID, std::nullopt},
                   {eSERVER_KEY_END_T, std::nullopt},
                   {eSERVER_KEY_ERROR, "end_t=0&xerror=1"}}},
        ReplyCase{"ErrorWithNoneCodeIsStillAnError",
                  "error&None",
                  {{"error", "None"}},
                  true,
                  {{eSERVER_KEY_ERROR, "None"}}},
        ReplyCase{"ErrorSearchIsCaseSensitive",
                  "Error=1&id=3",
                  {{"Error", "1"}, {"id", "3"}},
                  false,
                  {{eSERVER_KEY_ID, "3"}}},
        ReplyCase{"GarbageIsAnErrorReplyOfItsWholeText",
                  kGarbage,
                  {{kGarbage, kGarbage}},
                  true,
                  {{eSERVER_KEY_ID, std::nullopt}, {eSERVER_KEY_ERROR, kGarbage}}},
        ReplyCase{"OneLineBreakAtTheEndIsNoPartOfTheLastValue",
                  "id=42&fr=9,\n",
                  {{"id", "42"}, {"fr", "9,"}},
                  false,
                  {{eSERVER_KEY_ID, "42"}, {eSERVER_KEY_FR, "9,"}}},
        ReplyCase{"OneCarriageReturnLineBreakAtTheEndToo",
                  "pre_bs=7&left_tt=60\r\n",
                  {{"pre_bs", "7"}, {"left_tt", "60"}},
                  false,
                  {{eSERVER_KEY_LEFT_TT, "60"}}},
        ReplyCase{"ALineBreakAloneIsTheEmptyReply", "\n", {}, false, {{eSERVER_KEY_ID, std::nullopt}}},
        ReplyCase{"ListsOfNumbersNoneAndGiftIds",
                  "fr=-2,None,1200,&lv=1,None,99,&gift=1000001_3,1000002_4,",
                  {{"fr", "-2,None,1200,"}, {"lv", "1,None,99,"}, {"gift", "1000001_3,1000002_4,"}},
                  false,
                  {{eSERVER_KEY_FR, "-2,None,1200,"}, {eSERVER_KEY_GIFT, "1000001_3,1000002_4,"}}},
        ReplyCase{"AnUnknownKeyIsStoredAndNotRead",
                  "result=ok",
                  {{"result", "ok"}},
                  false,
                  {{eSERVER_KEY_ID, std::nullopt}}}),
    [](const ::testing::TestParamInfo<ReplyCase>& info) { return std::string(info.param.name); });

// The log sink below captures nothing, so it cannot reach a local vector of the test and goes
// through this static one. It outlives each test, which is why the test clears it before parsing.
std::vector<std::string>& ParserLog()
{
    static std::vector<std::string> lines;
    return lines;
}

class ServerParserJunk : public ::testing::TestWithParam<stJunkReply>
{
};

// A body outside the reply syntax is an error reply whose code is the whole text, with one log line: none
// of the pairs it seems to hold is read.
TEST_P(ServerParserJunk, IsAnErrorReplyAndNoneOfItsPairsIsRead)
{
    const stJunkReply& c = GetParam();
    ParserLog().clear();
    SetGameLogSink([](const char*, const char* message) { ParserLog().emplace_back(message); });
    CServerParser parser;
    parser.ParsingData(c.body);
    // Taken out before the checks, since a failing ASSERT returns at once and would leave the sink
    // in place for later tests.
    SetGameLogSink(nullptr);
    const std::vector<std::string>& logged = ParserLog();

    EXPECT_TRUE(parser.IsErrorReply());
    ASSERT_NE(parser.GetData(eSERVER_KEY_ERROR), nullptr);
    // The length is passed explicitly so that a NUL byte inside a body would not end the
    // comparison early.
    EXPECT_EQ(std::string(parser.GetData(eSERVER_KEY_ERROR), c.body.size()), c.body);
    EXPECT_EQ(parser.GetData(eSERVER_KEY_ID), nullptr);
    EXPECT_EQ(parser.GetData(eSERVER_KEY_FR), nullptr);
    EXPECT_TRUE(parser.GetDataList(eSERVER_KEY_FR).empty());
    // Exactly one line is wanted, and the check has to stop the test on an empty log because the
    // next line reads logged[0].
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("not in the reply syntax"), std::string::npos) << logged[0];
}

INSTANTIATE_TEST_SUITE_P(Bodies, ServerParserJunk, ::testing::ValuesIn(JunkReplies()),
                         [](const ::testing::TestParamInfo<stJunkReply>& info) {
                             return std::string(info.param.name);
                         });

// Key ids are plain ints, so a number that belongs to no key, negative ones included, must read
// like a key the reply lacks: null from GetData and an empty list from GetDataList.
TEST(ServerParser, KeyOutsideTheTableReadsAbsent)
{
    CServerParser parser;
    parser.ParsingData("id=1");
    EXPECT_EQ(parser.GetData(17), nullptr);
    EXPECT_EQ(parser.GetData(-1), nullptr);
    EXPECT_TRUE(parser.GetDataList(17).empty());
}

// The items and the length are separate on purpose, as "None" entries count towards the length but
// are left out of the list: "fr=5,None,7," gives the items 5 and 7 but the length 3. A length is
// therefore no bound for indexing the items.
struct ListCase
{
    const char* name;
    std::string reply;
    std::vector<std::string> items;
    std::size_t length;  // comma-terminated items, "None" included
};

class ServerParserList : public ::testing::TestWithParam<ListCase>
{
};

TEST_P(ServerParserList, CutsAtCommasDropsTheTailAndSkipsNone)
{
    const ListCase& c = GetParam();
    CServerParser parser;
    parser.ParsingData(c.reply);
    EXPECT_EQ(parser.GetDataList(eSERVER_KEY_FR), c.items);
    EXPECT_EQ(parser.GetDataListLength(eSERVER_KEY_FR), c.length);
}

// A comma ends an item rather than separating two, so "fr=5,7" holds only 5 and "fr=,," holds two
// empty items. "None" depends on its comma as well: "fr=None," is a list of length 1 with no
// items, while "fr=None" makes the whole value absent, with length 0. An error reply gives no
// list, even if its text contains "fr=1,2,".
INSTANTIATE_TEST_SUITE_P(
    ListRules, ServerParserList,
    ::testing::Values(
        ListCase{"EveryItemEndsInAComma", "fr=500,120,-1,", {"500", "120", "-1"}, 3},
        ListCase{"NoneItemShortensTheList", "fr=5,None,7,", {"5", "7"}, 3},
        ListCase{"TextAfterTheLastCommaIsDropped", "fr=5,7", {"5"}, 1},
        ListCase{"ValueWithoutCommaIsNoItem", "fr=5", {}, 0}, ListCase{"EmptyValueIsNoItem", "fr=", {}, 0},
        ListCase{"EmptyItemsCount", "fr=,,", {"", ""}, 2}, ListCase{"OnlyNone", "fr=None,", {}, 1},
        ListCase{"WholeValueNoneIsAbsent", "fr=None", {}, 0}, ListCase{"AbsentKey", "lv=1,2,", {}, 0},
        ListCase{"ErrorReplyHasNoList", "error&fr=1,2,", {}, 0}),
    [](const ::testing::TestParamInfo<ListCase>& info) { return std::string(info.param.name); });

// The trailing comma of fr comes right before the "&", so the cut into pairs has to happen before
// the cut into items, or the two lists would run together.
TEST(ServerParser, ListsOfTwoKeysAreReadApart)
{
    CServerParser parser;
    parser.ParsingData("fr=300,-2,&lv=7,1,");
    EXPECT_EQ(parser.GetDataList(eSERVER_KEY_FR), (std::vector<std::string>{"300", "-2"}));
    EXPECT_EQ(parser.GetDataList(eSERVER_KEY_LV), (std::vector<std::string>{"7", "1"}));
}

// One text and what each of the three readers makes of it: the whole int range for number, 1 to 99
// for level, and 0 to INT_MAX for count.
struct NumberCase
{
    const char* text;  // null for an absent value
    int number;
    int level;
    int count;
};

class ServerParserNumber : public ::testing::TestWithParam<NumberCase>
{
};

TEST_P(ServerParserNumber, ReadsDecimalsSaturatedAndClamped)
{
    const NumberCase& c = GetParam();
    EXPECT_EQ(CServerParser::ReadNumber(c.text), c.number);
    EXPECT_EQ(CServerParser::ReadLevel(c.text), c.level);
    EXPECT_EQ(CServerParser::ReadCount(c.text), c.count);
}

// Leading white space and one sign are accepted, and reading stops at the first character that is
// no digit: "  -7x" is -7, which level raises to 1 and count to 0. In "- 5" no digit follows the
// sign, so the number is 0, the same as for null, empty or "abc". Values past the int range stick
// at its ends instead of wrapping: "2147483648" gives INT_MAX. The rows 99 and 100 sit on both
// sides of the level limit.
INSTANTIATE_TEST_SUITE_P(
    NumberRules, ServerParserNumber,
    ::testing::Values(NumberCase{nullptr, 0, 1, 0}, NumberCase{"", 0, 1, 0}, NumberCase{"abc", 0, 1, 0},
                      NumberCase{"42", 42, 42, 42}, NumberCase{"  -7x", -7, 1, 0}, NumberCase{"+3", 3, 3, 3},
                      NumberCase{"\t9", 9, 9, 9}, NumberCase{"12 34", 12, 12, 12}, NumberCase{"- 5", 0, 1, 0},
                      NumberCase{"99", 99, 99, 99}, NumberCase{"100", 100, 99, 100},
                      NumberCase{"2147483647", INT_MAX, 99, INT_MAX},
                      NumberCase{"2147483648", INT_MAX, 99, INT_MAX},
                      NumberCase{"99999999999999999999999", INT_MAX, 99, INT_MAX},
                      NumberCase{"-2147483648", INT_MIN, 1, 0}, NumberCase{"-99999999999", INT_MIN, 1, 0}));

// Both bounds belong to the range: with 0 and 10, the text "50" comes back as 10 and "-50" as 0,
// while 5 passes unchanged.
TEST(ServerParser, ReadNumberClampsToTheGivenRange)
{
    EXPECT_EQ(CServerParser::ReadNumber("50", 0, 10), 10);
    EXPECT_EQ(CServerParser::ReadNumber("-50", 0, 10), 0);
    EXPECT_EQ(CServerParser::ReadNumber("5", 0, 10), 5);
}

}  // namespace
