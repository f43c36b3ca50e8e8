/*
 * Reads atlas frames straight from the pugixml tree, without building DataValue objects.
 * parseAtlasPlist finds the frames dictionary and walks its key and value pairs; readFrame looks
 * up each frame's entries and has BraceReader take the numbers out of their strings. Damage to the
 * outer structure fails the whole atlas, while a bad frame costs only itself.
 */
#include "Engine/graphics/AtlasPlist.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <pugixml.hpp>

namespace engine {

namespace {

// Coordinates past this are refused: no texture of ours is that large, and
// the rasteriser must never be handed an absurd rectangle.
constexpr float kMaxCoordinate = 1.0e6f;

// Reads the brace notation of the property-list atlases: "{1,2}" and
// "{{1,2},{3,4}}", spaces allowed between the tokens.
class BraceReader
{
public:
    // Keeps pointers into the text, which must outlive the reader.
    explicit BraceReader(const char* text) : m_p(text), m_end(text + std::strlen(text)) {}

    // The chain of && is the grammar, read left to right and stopped at the first mismatch.
    // Nothing is rewound on failure: "{1,x}" leaves the first number written and the cursor inside
    // the text, so a failed reader cannot be used for another try.
    bool pair(float& first, float& second)
    {
        return expect('{') && number(first) && expect(',') && number(second) && expect('}');
    }
    bool atEnd()
    {
        skipSpace();
        return m_p == m_end;
    }
    bool expect(const char c)
    {
        skipSpace();
        if (m_p == m_end || *m_p != c) {
            return false;
        }
        ++m_p;
        return true;
    }

private:
    void skipSpace()
    {
        while (m_p != m_end && (*m_p == ' ' || *m_p == '\t' || *m_p == '\n' || *m_p == '\r')) {
            ++m_p;
        }
    }
    bool number(float& value)
    {
        skipSpace();
        // from_chars skips no spaces itself and accepts "inf" and "nan", hence the skip before it
        // and the finite test after it. The limit is inclusive: 1000000 passes and 1000001 does
        // not.
        const std::from_chars_result r = std::from_chars(m_p, m_end, value);
        if (r.ec != std::errc() || !std::isfinite(value) || std::fabs(value) > kMaxCoordinate) {
            return false;
        }
        m_p = r.ptr;
        return true;
    }

    const char* m_p;
    const char* m_end;
};

bool readPoint(const char* text, Point& point)
{
    BraceReader reader(text);
    // The end test refuses trailing text such as "{1,2}}". Negative values are allowed, since an
    // offset can point either way.
    return reader.pair(point.x, point.y) && reader.atEnd();
}

bool readSize(const char* text, Size& size)
{
    BraceReader reader(text);
    return reader.pair(size.width, size.height) && reader.atEnd() && size.width >= 0.0f &&
           size.height >= 0.0f;
}

bool readRect(const char* text, Rect& rect)
{
    BraceReader reader(text);
    // "{{2,4},{30,20}}" is read as the outer brace, the pair 2 and 4, a comma, the pair 30 and 20,
    // then the closing brace. A zero width or height passes.
    return reader.expect('{') && reader.pair(rect.origin.x, rect.origin.y) && reader.expect(',') &&
           reader.pair(rect.size.width, rect.size.height) && reader.expect('}') && reader.atEnd() &&
           rect.origin.x >= 0.0f && rect.origin.y >= 0.0f && rect.size.width >= 0.0f &&
           rect.size.height >= 0.0f;
}

// Starts after the given node, unlike firstElement, which may return the first child itself. A
// null node gives null, so stepping twice past the last pair is harmless.
pugi::xml_node nextElement(pugi::xml_node node)
{
    node = node.next_sibling();
    while (node && node.type() != pugi::node_element) {
        node = node.next_sibling();
    }
    return node;
}

pugi::xml_node firstElement(const pugi::xml_node parent)
{
    pugi::xml_node node = parent.first_child();
    while (node && node.type() != pugi::node_element) {
        node = node.next_sibling();
    }
    return node;
}

// The value element of `key` in a property-list dictionary, or none.
pugi::xml_node valueOf(const pugi::xml_node dict, const char* key)
{
    // Steps over key and value together, so a string value that happens to equal the key is never
    // taken for it. With duplicate keys the first wins, whereas DataDictionary::set keeps the
    // last.
    for (pugi::xml_node k = firstElement(dict); k; k = nextElement(nextElement(k))) {
        if (std::strcmp(k.name(), "key") == 0 && std::strcmp(k.child_value(), key) == 0) {
            return nextElement(k);
        }
    }
    return {};
}

bool readFrame(const pugi::xml_node dict, AtlasFrameEntry& entry)
{
    const pugi::xml_node frame = valueOf(dict, "frame");
    if (!frame || std::strcmp(frame.name(), "string") != 0 || !readRect(frame.child_value(), entry.rectPx)) {
        return false;
    }
    entry.offset = {};
    if (const pugi::xml_node offset = valueOf(dict, "offset")) {
        if (std::strcmp(offset.name(), "string") != 0 || !readPoint(offset.child_value(), entry.offset)) {
            return false;
        }
    }
    // Has to follow the reading of the rectangle, whose size is the default: a frame
    // {{0,0},{30,20}} without a sourceSize entry gets 30 by 20.
    entry.sourceSize = entry.rectPx.size;
    if (const pugi::xml_node source = valueOf(dict, "sourceSize")) {
        if (std::strcmp(source.name(), "string") != 0 || !readSize(source.child_value(), entry.sourceSize)) {
            return false;
        }
    }
    // Our atlases are packed without rotation; a rotated frame would show
    // turned on its side, so it is refused rather than drawn wrong.
    const pugi::xml_node rotated = valueOf(dict, "rotated");
    // No entry or a false element passes; any other element is refused, even a string holding
    // "false".
    return !rotated || std::strcmp(rotated.name(), "false") == 0;
}

}  // namespace

std::optional<AtlasPlist> parseAtlasPlist(const char* data, const std::size_t size)
{
    if (data == nullptr || size == 0) {
        return std::nullopt;
    }
    pugi::xml_document doc;
    if (!doc.load_buffer(data, size, pugi::parse_default, pugi::encoding_auto)) {
        return std::nullopt;
    }
    // A missing plist gives a null node, and firstElement passes that on as null, so one test
    // covers both cases.
    const pugi::xml_node root = firstElement(doc.child("plist"));
    if (!root || std::strcmp(root.name(), "dict") != 0) {
        return std::nullopt;
    }
    const pugi::xml_node frames = valueOf(root, "frames");
    if (!frames || std::strcmp(frames.name(), "dict") != 0) {
        return std::nullopt;
    }
    AtlasPlist atlas;
    for (pugi::xml_node key = firstElement(frames); key; key = nextElement(nextElement(key))) {
        if (std::strcmp(key.name(), "key") != 0) {
            // Without a key in this place the pairing of names and frames is lost, so the whole
            // atlas is refused instead of one frame.
            return std::nullopt;
        }
        AtlasFrameEntry entry;
        entry.name = key.child_value();
        const pugi::xml_node value = nextElement(key);
        if (!value || std::strcmp(value.name(), "dict") != 0 || entry.name.empty() ||
            !readFrame(value, entry)) {
            // readFrame may have filled part of the entry before failing; only its name is kept. A
            // last key without a value also ends up here, and the loop then finishes.
            atlas.skipped.push_back(std::move(entry.name));
            continue;
        }
        atlas.frames.push_back(std::move(entry));
    }
    return atlas;
}

}  // namespace engine
