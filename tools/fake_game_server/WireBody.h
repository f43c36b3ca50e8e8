#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace fakeserver {

// One key and value of a request body, exactly as they stand on the wire.
struct WirePair
{
    std::string key;
    std::string value;
};

// Splits a body at every "&", then each piece at its first "=" (a piece without "=" is a key with the
// empty value). Nothing is decoded: "+" stays "+" and "%41" stays "%41", as the game sends its values
// unescaped. Repeated keys are kept, in order. The empty body has no pairs.
std::vector<WirePair> splitWireBody(std::string_view body);

// The value of the first pair with the key, or null.
const std::string* firstValue(const std::vector<WirePair>& pairs, std::string_view key);
// The values of every pair with the key, in order.
std::vector<std::string> allValues(const std::vector<WirePair>& pairs, std::string_view key);

// A decimal number read like the game reads them (blanks, sign, digits up to the first other
// character), saturating at the range of long long; null or no digits reads `fallback`.
long long readNumber(const std::string* text, long long fallback);

}  // namespace fakeserver
