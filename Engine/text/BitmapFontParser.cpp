/*
 * Parses the text form of a BMFont file into a description, or gives nothing when a line is
 * malformed. parseBitmapFont cuts the text into lines, takes the first word of each as its tag and
 * passes the rest to the parser for that tag, which walks the key=value pairs with PairReader and
 * adds to the one shared description. Unknown tags and keys are passed over, but a known numeric
 * key with a bad number ends the whole parse. Keys and values are views into the caller's text,
 * and the strings that are kept are copied.
 */
#include "Engine/text/BitmapFontParser.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace engine {

namespace {

constexpr char32_t kMaxCodePoint = 0x10FFFF;
// The shortest line that can declare a glyph ("char id=0"), used to bound
// what a "chars count" may reserve.
constexpr std::size_t kShortestCharLine = 9;

bool isBlank(const char c)
{
    return c == ' ' || c == '\t';
}

// One key=value pair of a line. A bare word without '=' has an empty value.
struct Pair
{
    std::string_view key;
    std::string_view value;
};

// Walks the pairs of one line after its tag.
class PairReader
{
public:
    explicit PairReader(const std::string_view rest) : m_rest(rest) {}

    // Gives the next pair, or false at the end of the line. Each successful call consumes at least
    // one character, even for a stray '=' (which gives an empty key), so the loops over it end.
    // From file="a b.png" id=0 it yields file with a b.png, then id with 0.
    bool next(Pair& pair)
    {
        skipBlanks();
        if (m_rest.empty()) {
            return false;
        }
        std::size_t end = 0;
        while (end < m_rest.size() && !isBlank(m_rest[end]) && m_rest[end] != '=') {
            ++end;
        }
        pair.key = m_rest.substr(0, end);
        pair.value = {};
        m_rest.remove_prefix(end);
        if (m_rest.empty() || m_rest.front() != '=') {
            return true;
        }
        m_rest.remove_prefix(1);
        if (!m_rest.empty() && m_rest.front() == '"') {
            m_rest.remove_prefix(1);
            // An unterminated quote runs to the end of the line.
            const std::size_t close = std::min(m_rest.find('"'), m_rest.size());
            pair.value = m_rest.substr(0, close);
            // Drops the closing quote as well. For an unterminated quote close is already the full
            // size, and the min keeps remove_prefix within the view.
            m_rest.remove_prefix(std::min(close + 1, m_rest.size()));
            return true;
        }
        end = 0;
        while (end < m_rest.size() && !isBlank(m_rest[end])) {
            ++end;
        }
        pair.value = m_rest.substr(0, end);
        m_rest.remove_prefix(end);
        return true;
    }

private:
    void skipBlanks()
    {
        while (!m_rest.empty() && isBlank(m_rest.front())) {
            m_rest.remove_prefix(1);
        }
    }

    std::string_view m_rest;
};

// A whole decimal int (optional sign), nothing else.
bool parseInt(const std::string_view text, int& out)
{
    std::string_view digits = text;
    // from_chars takes a leading minus but no plus, so the plus is removed here.
    if (!digits.empty() && digits.front() == '+') {
        digits.remove_prefix(1);
    }
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Checking end rejects trailing characters: "12px" stops at the p and fails. A number too
    // large for int fails through error. In both cases out keeps its earlier value.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
        return false;
    }
    out = value;
    return true;
}

// Accepts 0 to 0x10FFFF. The sign is tested before the cast to unsigned, where a negative value
// would turn into a large one.
bool parseCodePoint(const std::string_view text, char32_t& out)
{
    int value = 0;
    if (!parseInt(text, value) || value < 0 || static_cast<std::uint32_t>(value) > kMaxCodePoint) {
        return false;
    }
    out = static_cast<char32_t>(value);
    return true;
}

// Fills `target` from the pair when its key is `key`; false only when the
// key matches and the value is not a number.
bool readInt(const Pair& pair, const std::string_view key, int& target, bool& seen)
{
    if (pair.key != key) {
        return true;
    }
    // Set before parsing, so seen tells that the key occurred, not that its value was good; a bad
    // value is reported by the result.
    seen = true;
    return parseInt(pair.value, target);
}

bool readInt(const Pair& pair, const std::string_view key, int& target)
{
    bool seen = false;
    return readInt(pair, key, target, seen);
}

bool parseCommon(const std::string_view rest, BitmapFontDescription& font, bool& seenLineHeight)
{
    PairReader reader(rest);
    Pair pair;
    while (reader.next(pair)) {
        // readInt gives true for a key that does not match, so the chain moves on until one
        // matches, and a key matching none is ignored. A repeated key takes the later value.
        if (!readInt(pair, "lineHeight", font.lineHeight, seenLineHeight) ||
            !readInt(pair, "base", font.base) || !readInt(pair, "scaleW", font.textureWidth) ||
            !readInt(pair, "scaleH", font.textureHeight) || !readInt(pair, "pages", font.pageCount)) {
            return false;
        }
    }
    return true;
}

// Adds one page per line, in file order. Both keys are optional here, and one that is left out
// keeps the default of BitmapFontPage.
bool parsePage(const std::string_view rest, BitmapFontDescription& font)
{
    BitmapFontPage page;
    PairReader reader(rest);
    Pair pair;
    while (reader.next(pair)) {
        if (!readInt(pair, "id", page.id)) {
            return false;
        }
        if (pair.key == "file") {
            page.file = std::string(pair.value);
        }
    }
    font.pages.push_back(std::move(page));
    return true;
}

bool parseChar(const std::string_view rest, BitmapFontDescription& font)
{
    BitmapFontGlyph glyph;
    bool seenId = false;
    PairReader reader(rest);
    Pair pair;
    while (reader.next(pair)) {
        if (pair.key == "id") {
            seenId = true;
            if (!parseCodePoint(pair.value, glyph.id)) {
                return false;
            }
        } else if (!readInt(pair, "x", glyph.x) || !readInt(pair, "y", glyph.y) ||
                   !readInt(pair, "width", glyph.width) || !readInt(pair, "height", glyph.height) ||
                   !readInt(pair, "xoffset", glyph.xOffset) || !readInt(pair, "yoffset", glyph.yOffset) ||
                   !readInt(pair, "xadvance", glyph.xAdvance) || !readInt(pair, "page", glyph.page)) {
            return false;
        }
    }
    // A glyph needs an id and a size that is not negative. Offsets and the advance may be
    // negative, and the other numbers may be left out.
    if (!seenId || glyph.width < 0 || glyph.height < 0) {
        return false;
    }
    font.glyphs.push_back(glyph);
    return true;
}

bool parseKerning(const std::string_view rest, BitmapFontDescription& font)
{
    BitmapFontKerning kerning;
    bool seenFirst = false;
    bool seenSecond = false;
    PairReader reader(rest);
    Pair pair;
    while (reader.next(pair)) {
        if (pair.key == "first") {
            seenFirst = true;
            if (!parseCodePoint(pair.value, kerning.first)) {
                return false;
            }
        } else if (pair.key == "second") {
            seenSecond = true;
            if (!parseCodePoint(pair.value, kerning.second)) {
                return false;
            }
        } else if (!readInt(pair, "amount", kerning.amount)) {
            return false;
        }
    }
    // Both code points are required, since a pair without one could not be looked up. The amount
    // is optional.
    if (!seenFirst || !seenSecond) {
        return false;
    }
    font.kernings.push_back(kerning);
    return true;
}

// Reads the declared number of entries just to size a vector ahead of time; the count is not
// compared with the lines that follow.
bool parseCount(const std::string_view rest, const std::size_t inputBytes, std::size_t& reserveHint)
{
    PairReader reader(rest);
    Pair pair;
    while (reader.next(pair)) {
        int count = 0;
        if (!readInt(pair, "count", count)) {
            return false;
        }
        // A 900-byte text declaring count=1000000 reserves min(1000000, 900 / 9) = 100 entries, so
        // a false count cannot force a huge allocation. A zero or negative count leaves the hint
        // alone. A kerning line is longer than the shortest char line, so the bound holds for
        // kernings too.
        if (pair.key == "count" && count > 0) {
            // The file cannot hold more entries than it has room for lines.
            reserveHint = std::min(static_cast<std::size_t>(count), inputBytes / kShortestCharLine);
        }
    }
    return true;
}

// Takes the face name and ignores the other keys, so an odd number on an info line does not fail
// the parse.
bool parseInfo(const std::string_view rest, BitmapFontDescription& font)
{
    PairReader reader(rest);
    Pair pair;
    while (reader.next(pair)) {
        if (pair.key == "face") {
            font.face = std::string(pair.value);
        }
    }
    return true;
}

}  // namespace

std::optional<BitmapFontDescription> parseBitmapFont(const std::string_view text)
{
    // A NUL byte does not belong in the text form, so such input is refused before any line is
    // read.
    if (text.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    BitmapFontDescription font;
    bool seenCommon = false;
    bool seenLineHeight = false;
    std::string_view rest = text;
    if (rest.starts_with("\xEF\xBB\xBF")) {  // editors save a UTF-8 byte order mark
        rest.remove_prefix(3);
    }
    while (!rest.empty()) {
        // Either character ends a line. A "\r\n" therefore yields an extra empty line, whose empty
        // tag matches nothing below.
        const std::size_t lineEnd = std::min(rest.find_first_of("\r\n"), rest.size());
        std::string_view line = rest.substr(0, lineEnd);
        // The last line may have no terminator; the min then stops the removal at the end of the
        // text.
        rest.remove_prefix(std::min(lineEnd + 1, rest.size()));

        while (!line.empty() && isBlank(line.front())) {
            line.remove_prefix(1);
        }
        std::size_t tagEnd = 0;
        while (tagEnd < line.size() && !isBlank(line[tagEnd])) {
            ++tagEnd;
        }
        const std::string_view tag = line.substr(0, tagEnd);
        const std::string_view pairs = line.substr(tagEnd);

        // Stays true for an unknown tag, so such a line is skipped and does not fail the font.
        bool ok = true;
        if (tag == "common") {
            seenCommon = true;
            ok = parseCommon(pairs, font, seenLineHeight);
        } else if (tag == "info") {
            ok = parseInfo(pairs, font);
        } else if (tag == "page") {
            ok = parsePage(pairs, font);
        } else if (tag == "char") {
            ok = parseChar(pairs, font);
        } else if (tag == "kerning") {
            ok = parseKerning(pairs, font);
        } else if (tag == "chars" || tag == "kernings") {
            // Starts at 0, so a line without a usable count reserves nothing.
            std::size_t hint = 0;
            ok = parseCount(pairs, text.size(), hint);
            if (tag == "chars") {
                font.glyphs.reserve(hint);
            } else {
                font.kernings.reserve(hint);
            }
        }
        if (!ok) {
            return std::nullopt;
        }
    }
    // Checked after the loop because the lines may come in any order. A font needs a common line
    // with a positive lineHeight, the value measure multiplies by the line count; a font without
    // glyphs is accepted.
    if (!seenCommon || !seenLineHeight || font.lineHeight <= 0) {
        return std::nullopt;
    }
    return font;
}

}  // namespace engine
