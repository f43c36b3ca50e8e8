#include <cjson/cJSON.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

// The shipped text tables are content, but the code trusts them: screens index them by number and hand
// the format texts to printf-style formatting. These tests hold both files to that contract.

namespace {

// The highest id any screen asks for; both tables must reach it.
constexpr int kHighestUsedTextId = 124;

// Every text that the game fills in, with its conversions in the order the callers pass the values.
const std::map<int, std::vector<std::string>>& FormatTexts()
{
    static const std::map<int, std::vector<std::string>> formats = {
        {62, {"%d", "%s"}},        // coin pack: coins, price text
        {63, {"%d", "%d", "%d"}},  // tournament countdown: days, hours, minutes
        {64, {"%s"}},              // gift sender's name
        {66, {"%s", "%s", "%s"}},  // new-best post: player's name, mode name, score with commas
        {67, {"%s", "%s"}},        // passed-friend post: player's name, week total with commas
        {75, {"%s"}},              // gift receiver's name
        {93, {"%d", "%s"}},        // completed purchase: coins, price text
        {115, {"%s"}},             // default challenge target with commas
        {120, {"%d"}},             // daily coins
        {121, {"%d"}},             // coins for collected stars
    };
    return formats;
}

struct TextTable
{
    bool fileRead = false;
    std::string bytes;
    bool parsed = false;
    // One entry per array element; empty when the element is not a string.
    std::vector<std::optional<std::string>> texts;
};

TextTable LoadTable(const std::string& relativePath)
{
    TextTable table;
    std::ifstream in(std::string(QVX_SOURCE_DIR) + "/Resources/" + relativePath, std::ios::binary);
    if (!in) {
        return table;
    }
    table.fileRead = true;
    table.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());

    cJSON* const root = cJSON_ParseWithLength(table.bytes.data(), table.bytes.size());
    if (root == nullptr) {
        return table;
    }
    const cJSON* const array = cJSON_GetObjectItemCaseSensitive(root, "Text");
    if (cJSON_IsArray(array)) {
        table.parsed = true;
        const cJSON* element = nullptr;
        cJSON_ArrayForEach(element, array)
        {
            if (cJSON_IsString(element) && element->valuestring != nullptr) {
                table.texts.emplace_back(element->valuestring);
            } else {
                table.texts.emplace_back(std::nullopt);
            }
        }
    }
    cJSON_Delete(root);
    return table;
}

const TextTable& EnglishTable()
{
    static const TextTable table = LoadTable("Text/Text_En");
    return table;
}

const TextTable& KoreanTable()
{
    static const TextTable table = LoadTable("Text/Text_kr");
    return table;
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int continuation = 0;
        unsigned int codePoint = 0;
        unsigned int smallest = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            continuation = 1;
            codePoint = lead & 0x1Fu;
            smallest = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            continuation = 2;
            codePoint = lead & 0x0Fu;
            smallest = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            continuation = 3;
            codePoint = lead & 0x07u;
            smallest = 0x10000;
        } else {
            return false;
        }
        if (i + static_cast<std::size_t>(continuation) >= text.size()) {
            return false;
        }
        for (int k = 1; k <= continuation; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            codePoint = (codePoint << 6) | (next & 0x3Fu);
        }
        if (codePoint < smallest || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
            return false;
        }
        i += static_cast<std::size_t>(continuation) + 1;
    }
    return true;
}

// The conversions of a printf-style text in order, each written out in full ("%d", "%-5ld", "%0.2f").
// "%%" is a literal percent sign and no conversion. A '%' that does not start a complete conversion
// is reported as "%?" followed by the rest of the text, so that it can never pass as a match.
std::vector<std::string> Conversions(const std::string& text)
{
    static const std::string kFlags = "-+ #0";
    static const std::string kConversionChars = "diouxXfFeEgGaAcspn";
    std::vector<std::string> found;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '%') {
            ++i;
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == '%') {
            i += 2;
            continue;
        }
        std::size_t j = i + 1;
        const auto isDigit = [&](const std::size_t at) {
            return at < text.size() && text[at] >= '0' && text[at] <= '9';
        };
        while (j < text.size() && kFlags.find(text[j]) != std::string::npos) {
            ++j;
        }
        if (j < text.size() && text[j] == '*') {
            ++j;
        } else {
            while (isDigit(j)) {
                ++j;
            }
        }
        if (j < text.size() && text[j] == '.') {
            ++j;
            if (j < text.size() && text[j] == '*') {
                ++j;
            } else {
                while (isDigit(j)) {
                    ++j;
                }
            }
        }
        for (const char* length : {"hh", "ll", "h", "l", "j", "z", "t", "L"}) {
            if (text.compare(j, std::char_traits<char>::length(length), length) == 0) {
                j += std::char_traits<char>::length(length);
                break;
            }
        }
        if (j >= text.size() || kConversionChars.find(text[j]) == std::string::npos) {
            found.push_back("%?" + text.substr(i + 1));
            return found;
        }
        found.push_back(text.substr(i, j - i + 1));
        i = j + 1;
    }
    return found;
}

bool ContainsHangulSyllable(const std::string& text)
{
    // Hangul syllables U+AC00 to U+D7A3 are three-byte sequences EA B0 80 to ED 9E A3.
    for (std::size_t i = 0; i + 2 < text.size(); ++i) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        const auto b1 = static_cast<unsigned char>(text[i + 1]);
        const auto b2 = static_cast<unsigned char>(text[i + 2]);
        if ((b0 & 0xF0) != 0xE0 || (b1 & 0xC0) != 0x80 || (b2 & 0xC0) != 0x80) {
            continue;
        }
        const unsigned int codePoint = ((b0 & 0x0Fu) << 12) | ((b1 & 0x3Fu) << 6) | (b2 & 0x3Fu);
        if (codePoint >= 0xAC00 && codePoint <= 0xD7A3) {
            return true;
        }
    }
    return false;
}

struct LanguageCase
{
    const char* name;
    const TextTable& (*table)();
};

void PrintTo(const LanguageCase& language, std::ostream* out)
{
    *out << language.name;
}

class TextTableFile : public ::testing::TestWithParam<LanguageCase>
{
protected:
    static const TextTable& Table() { return GetParam().table(); }
};

TEST(TextConversions, FindsEveryConversionInOrderAndSkipsLiteralPercentSigns)
{
    struct Case
    {
        const char* text;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"Buy %d coins for %s?", {"%d", "%s"}},
        {"100%% sure", {}},
        {"%s (%0.0f%%)", {"%s", "%0.0f"}},
        {"US $%0.2f", {"%0.2f"}},
        {"%-5ld|%lld|%*d|%.*s", {"%-5ld", "%lld", "%*d", "%.*s"}},
        {"no conversion at all", {}},
        {"50% off", {"% o"}},
        {"stray %", {"%?"}},
        {"bad %y here", {"%?y here"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Conversions(c.text), c.expected) << c.text;
    }
}

TEST(TextConversions, Utf8CheckRejectsBrokenSequences)
{
    EXPECT_TRUE(IsValidUtf8("plain"));
    EXPECT_TRUE(IsValidUtf8("\xED\x95\x9C\xEA\xB8\x80"));  // 한글
    EXPECT_FALSE(IsValidUtf8("\xED\x95"));                 // cut short
    EXPECT_FALSE(IsValidUtf8("\xC0\xAF"));                 // overlong '/'
    EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));             // surrogate
    EXPECT_FALSE(IsValidUtf8("\xFF"));
}

TEST_P(TextTableFile, IsAValidUtf8JsonObjectWithATextArray)
{
    ASSERT_TRUE(Table().fileRead);
    EXPECT_TRUE(IsValidUtf8(Table().bytes));
    EXPECT_TRUE(Table().parsed);
}

TEST_P(TextTableFile, EveryEntryIsANonEmptyValidString)
{
    ASSERT_TRUE(Table().parsed);
    for (std::size_t k = 0; k < Table().texts.size(); ++k) {
        const int id = static_cast<int>(k) + 1;
        ASSERT_TRUE(Table().texts[k].has_value()) << "text " << id << " is not a string";
        EXPECT_FALSE(Table().texts[k]->empty()) << "text " << id;
        EXPECT_TRUE(IsValidUtf8(*Table().texts[k])) << "text " << id;
    }
}

TEST_P(TextTableFile, FormatTextsCarryExactlyTheirConversionsInOrder)
{
    ASSERT_TRUE(Table().parsed);
    ASSERT_GE(static_cast<int>(Table().texts.size()), kHighestUsedTextId);
    for (const auto& [id, expected] : FormatTexts()) {
        const std::optional<std::string>& text = Table().texts[static_cast<std::size_t>(id - 1)];
        ASSERT_TRUE(text.has_value()) << "text " << id;
        EXPECT_EQ(Conversions(*text), expected) << "text " << id << ": " << *text;
    }
}

TEST_P(TextTableFile, NoOtherTextHoldsAPercentSign)
{
    // These texts are shown as they stand; a percent sign in them would be a trap for the first
    // caller that formats one.
    ASSERT_TRUE(Table().parsed);
    for (std::size_t k = 0; k < Table().texts.size(); ++k) {
        const int id = static_cast<int>(k) + 1;
        if (FormatTexts().count(id) != 0 || !Table().texts[k].has_value()) {
            continue;
        }
        EXPECT_EQ(Table().texts[k]->find('%'), std::string::npos)
            << "text " << id << ": " << *Table().texts[k];
    }
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, TextTableFile,
                         ::testing::Values(LanguageCase{"English", &EnglishTable},
                                           LanguageCase{"Korean", &KoreanTable}),
                         [](const ::testing::TestParamInfo<LanguageCase>& info) { return info.param.name; });

TEST(TextTables, BothLanguagesHoldTheSameNumberOfTextsReachingEveryUsedId)
{
    ASSERT_TRUE(EnglishTable().parsed);
    ASSERT_TRUE(KoreanTable().parsed);
    EXPECT_EQ(EnglishTable().texts.size(), KoreanTable().texts.size());
    EXPECT_GE(static_cast<int>(EnglishTable().texts.size()), kHighestUsedTextId);
    EXPECT_GE(static_cast<int>(KoreanTable().texts.size()), kHighestUsedTextId);
}

TEST(TextTables, KoreanTextsAreInHangulAndEnglishTextsAreNot)
{
    // Catches a table saved under the other language's name.
    ASSERT_TRUE(EnglishTable().parsed);
    ASSERT_TRUE(KoreanTable().parsed);
    for (std::size_t k = 0; k < KoreanTable().texts.size(); ++k) {
        if (KoreanTable().texts[k].has_value()) {
            EXPECT_TRUE(ContainsHangulSyllable(*KoreanTable().texts[k])) << "Korean text " << k + 1;
        }
    }
    for (std::size_t k = 0; k < EnglishTable().texts.size(); ++k) {
        if (EnglishTable().texts[k].has_value()) {
            EXPECT_FALSE(ContainsHangulSyllable(*EnglishTable().texts[k])) << "English text " << k + 1;
        }
    }
}

}  // namespace
