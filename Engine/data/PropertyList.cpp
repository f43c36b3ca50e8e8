/*
 * Turns property-list XML into a tree of DataValue by recursive descent over a pugixml document.
 * File bytes pass from readPropertyListFile through parsePropertyListDictionary to
 * parsePropertyList, which checks the outer elements and gives the single value to valueOf. That
 * function calls dictionaryOf and arrayOf for containers, and they call it back for their
 * children. A failure at any level is an empty optional passed straight up; the partly built
 * containers are released on the way.
 */
#include "Engine/data/PropertyList.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <pugixml.hpp>
#include <system_error>

#include "Engine/data/DataArray.h"
#include "Engine/data/DataDictionary.h"

namespace engine {

namespace {

constexpr std::string_view kXmlSpace = " \t\r\n";

// The result is a view into the argument, so it must not outlive that text. For " 42\n" the first
// kept index is 1 and the last is 2, giving two characters.
std::string_view trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(kXmlSpace);
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(kXmlSpace);
    return text.substr(first, last - first + 1);
}

// All character data of an element, CDATA sections included, in order.
std::string textOf(const pugi::xml_node& element)
{
    // One string can arrive as several nodes: "fi<!-- x -->re" is two text nodes around a comment
    // and has to come back as "fire".
    std::string text;
    for (const pugi::xml_node& child : element.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            text += child.value();
        }
    }
    return text;
}

// from_chars takes no leading '+'; a lone one in front of a digit is fine.
std::string_view withoutPlus(const std::string_view number)
{
    // "+5" becomes "5". "+-5" keeps its plus so that from_chars refuses it; with the plus removed
    // it would pass as -5. A single "+" is kept and refused as well.
    if (number.size() > 1 && number[0] == '+' && number[1] != '-' && number[1] != '+') {
        return number.substr(1);
    }
    return number;
}

std::optional<long long> parseInteger(const std::string& text)
{
    const std::string_view number = withoutPlus(trimmed(text));
    long long value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    // from_chars stops at the first character it cannot use and reports no error for it, so
    // "12abc" is caught by the end check. 9223372036854775808 is one too large and is caught by
    // the error code.
    if (number.empty() || error != std::errc() || end != number.data() + number.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<double> parseReal(const std::string& text)
{
    const std::string_view number = withoutPlus(trimmed(text));
    double value = 0.0;
    // from_chars ignores the locale, so the decimal separator is a point on every machine.
    // Exponents are read too: "2.5e3" gives 2500.
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    // Infinities and NaN would poison every sum they reach.
    if (number.empty() || error != std::errc() || end != number.data() + number.size() ||
        !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<DataValue> valueOf(const pugi::xml_node& element, int depth);

std::optional<DataValue> dictionaryOf(const pugi::xml_node& element, const int depth)
{
    DataDictionary* dictionary = new DataDictionary();
    // The new dictionary starts with one reference and the value adds a second; releasing the
    // first leaves the value as sole owner. Each early return below then frees the dictionary with
    // its entries, and the raw pointer is good for as long as the value lives.
    DataValue result = DataValue::dictionary(dictionary);
    dictionary->release();  // the value holds it now

    pugi::xml_node child = element.first_child();
    // Returns the node it is given when that is already an element, so callers step to the next
    // sibling themselves before asking for the next one.
    const auto nextElement = [](pugi::xml_node node) {
        while (node && node.type() != pugi::node_element) {
            node = node.next_sibling();
        }
        return node;
    };
    for (child = nextElement(child); child; child = nextElement(child.next_sibling())) {
        if (std::string_view(child.name()) != "key") {
            return std::nullopt;
        }
        // Two keys in a row make the second one the value here; valueOf knows no "key" element, so
        // the input is refused.
        const pugi::xml_node valueElement = nextElement(child.next_sibling());
        if (!valueElement) {
            return std::nullopt;
        }
        std::optional<DataValue> value = valueOf(valueElement, depth + 1);
        if (!value) {
            return std::nullopt;
        }
        dictionary->set(textOf(child), std::move(*value));
        // Moves on to the value so that the loop's next step lands on the following key. In key a,
        // integer 1, key b, true, the loop body runs for a and then for b.
        child = valueElement;
    }
    return result;
}

std::optional<DataValue> arrayOf(const pugi::xml_node& element, const int depth)
{
    DataArray* array = new DataArray();
    DataValue result = DataValue::array(array);
    array->release();  // the value holds it now

    for (const pugi::xml_node& child : element.children()) {
        if (child.type() != pugi::node_element) {
            continue;
        }
        std::optional<DataValue> value = valueOf(child, depth + 1);
        if (!value) {
            return std::nullopt;
        }
        array->append(std::move(*value));
    }
    return result;
}

std::optional<DataValue> valueOf(const pugi::xml_node& element, const int depth)
{
    const std::string_view name = element.name();
    if (name == "dict" || name == "array") {
        // The outermost value has depth 0 and each container passes on one more, so 128 nested
        // containers are read and a 129th is refused. This bounds the recursion, and with it the
        // stack, whatever the input. Plain values are not limited, as they do not recurse.
        if (depth >= kMaxPropertyListDepth) {
            return std::nullopt;
        }
        return name == "dict" ? dictionaryOf(element, depth) : arrayOf(element, depth);
    }
    if (name == "string") {
        return DataValue::string(textOf(element));
    }
    if (name == "integer") {
        const std::optional<long long> value = parseInteger(textOf(element));
        return value ? std::optional(DataValue::integer(*value)) : std::nullopt;
    }
    if (name == "real") {
        const std::optional<double> value = parseReal(textOf(element));
        return value ? std::optional(DataValue::real(*value)) : std::nullopt;
    }
    if (name == "true" || name == "false") {
        return DataValue::boolean(name == "true");
    }
    if (name == "data" || name == "date") {
        // The trimmed view points into a temporary string that lives until the end of this
        // statement; the copy is made before that.
        return DataValue::string(std::string(trimmed(textOf(element))));
    }
    return std::nullopt;
}

}  // namespace

DataValue parsePropertyList(const std::string_view xml)
{
    pugi::xml_document document;
    // Keep a string made only of spaces as it stands.
    const unsigned options = pugi::parse_default | pugi::parse_ws_pcdata_single;
    // The extra flag keeps a whitespace-only text node just where it is its parent's sole child,
    // so the indentation between elements still adds no nodes.
    if (!document.load_buffer(xml.data(), xml.size(), options, pugi::encoding_auto)) {
        return {};
    }
    pugi::xml_node root;
    for (const pugi::xml_node& node : document.children()) {
        if (node.type() != pugi::node_element) {
            continue;
        }
        // pugixml accepts several top-level elements, so a second one has to be refused here.
        if (root) {
            return {};
        }
        root = node;
    }
    if (!root || std::string_view(root.name()) != "plist") {
        return {};
    }
    pugi::xml_node valueElement;
    for (const pugi::xml_node& node : root.children()) {
        if (node.type() != pugi::node_element) {
            continue;
        }
        if (valueElement) {
            return {};
        }
        valueElement = node;
    }
    if (!valueElement) {
        return {};
    }
    std::optional<DataValue> value = valueOf(valueElement, 0);
    // valueOf never produces a none value, so none from this function always means unreadable
    // input.
    return value ? std::move(*value) : DataValue();
}

DataDictionary* parsePropertyListDictionary(const std::string_view xml)
{
    DataValue root = parsePropertyList(xml);
    // The value holds the only reference; hand the caller one of its own.
    DataDictionary* dictionary = root.asDictionary();
    // The local value gives up its reference when this function returns; without the extra one the
    // dictionary would be destroyed before the caller saw it.
    if (dictionary != nullptr) {
        dictionary->retain();
    }
    return dictionary;
}

DataDictionary* readPropertyListFile(const std::string& fullPath)
{
    std::error_code error;
    // The error_code form reports failure without throwing. Directories are turned away here
    // because some platforms let a stream open them.
    if (!std::filesystem::is_regular_file(fullPath, error)) {
        return nullptr;
    }
    std::ifstream file(fullPath, std::ios::binary);
    if (!file) {
        return nullptr;
    }
    // Read by size: GCC 12 warns of a null dereference inside the stream-iterator copy at -O3.
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    file.seekg(0, std::ios::beg);
    if (size < 0 || !file) {
        return nullptr;
    }
    std::string bytes(static_cast<std::size_t>(size), '\0');
    file.read(bytes.data(), static_cast<std::streamsize>(size));
    // A file that shrank after it was measured delivers fewer bytes and is refused. An empty file
    // passes, and then fails in the parser for want of a root element.
    if (file.gcount() != static_cast<std::streamsize>(size)) {
        return nullptr;
    }
    return parsePropertyListDictionary(bytes);
}

}  // namespace engine
