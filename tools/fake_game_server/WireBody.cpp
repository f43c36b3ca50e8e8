/*
 * Turns a request body into an ordered list of pairs, then looks values up by a linear scan over
 * that list. A missing key comes back from firstValue as null, which readNumber accepts, so the
 * two can be chained without a check between them. The functions share no state.
 */
#include "WireBody.h"

#include <cctype>
#include <climits>

namespace fakeserver {

std::vector<WirePair> splitWireBody(const std::string_view body)
{
    std::vector<WirePair> pairs;
    if (body.empty()) {
        return pairs;
    }
    std::size_t start = 0;
    while (true) {
        const std::size_t amp = body.find('&', start);
        const std::string_view piece =
            body.substr(start, amp == std::string_view::npos ? body.npos : amp - start);
        const std::size_t eq = piece.find('=');
        if (eq == std::string_view::npos) {
            pairs.push_back({std::string(piece), std::string()});
        } else {
            pairs.push_back({std::string(piece.substr(0, eq)), std::string(piece.substr(eq + 1))});
        }
        // Tested after the push, so a trailing "&" still adds a last pair: "a=1&" gives "a" with
        // "1", then an empty key with an empty value.
        if (amp == std::string_view::npos) {
            break;
        }
        start = amp + 1;
    }
    return pairs;
}

const std::string* firstValue(const std::vector<WirePair>& pairs, const std::string_view key)
{
    for (const WirePair& pair : pairs) {
        if (pair.key == key) {
            // Points into the caller's vector, so it is valid only while that vector lives
            // unchanged.
            return &pair.value;
        }
    }
    return nullptr;
}

std::vector<std::string> allValues(const std::vector<WirePair>& pairs, const std::string_view key)
{
    std::vector<std::string> values;
    for (const WirePair& pair : pairs) {
        if (pair.key == key) {
            values.push_back(pair.value);
        }
    }
    return values;
}

long long readNumber(const std::string* text, const long long fallback)
{
    if (text == nullptr) {
        return fallback;
    }
    std::size_t i = 0;
    // The cast matters because isspace is undefined for negative char values.
    while (i < text->size() && std::isspace(static_cast<unsigned char>((*text)[i])) != 0) {
        ++i;
    }
    bool negative = false;
    if (i < text->size() && ((*text)[i] == '+' || (*text)[i] == '-')) {
        negative = (*text)[i] == '-';
        ++i;
    }
    if (i >= text->size() || (*text)[i] < '0' || (*text)[i] > '9') {
        return fallback;
    }
    unsigned long long value = 0;
    const unsigned long long limit = negative ? static_cast<unsigned long long>(LLONG_MAX) + 1 : LLONG_MAX;
    for (; i < text->size() && (*text)[i] >= '0' && (*text)[i] <= '9'; ++i) {
        const unsigned digit = static_cast<unsigned>((*text)[i] - '0');
        // Compares before multiplying, so nothing wraps. Once at the limit, value stays there
        // through further digits.
        value = value > (limit - digit) / 10 ? limit : value * 10 + digit;
    }
    if (negative) {
        // The magnitude of LLONG_MIN does not fit in long long, so it cannot be cast and negated.
        return value == limit ? LLONG_MIN : -static_cast<long long>(value);
    }
    return static_cast<long long>(value);
}

}  // namespace fakeserver
