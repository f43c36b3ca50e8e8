#pragma once

#include <string>
#include <string_view>

#include "Engine/data/DataValue.h"

namespace engine {

class DataDictionary;

// The reader of XML property lists:
//
//   <plist version="1.0"><dict><key>name</key><string>fire</string> ...</dict></plist>
//
// Elements: dict (alternating key and value elements; a later duplicate key
// replaces the earlier value), array, string, integer (64-bit decimal), real
// (decimal, finite), true, false; data and date are kept as strings holding
// their trimmed text. Comments, the declaration and the document type are
// skipped.
//
// Anything else makes the whole input unreadable: XML that does not parse, a
// root other than one plist element holding one value, an unknown element, a
// key without a value, a number that does not parse or does not fit, or
// nesting deeper than kMaxPropertyListDepth containers. A broken description
// is then reported once, as none, instead of as a half-read tree.
inline constexpr int kMaxPropertyListDepth = 128;

// The root value, or none.
DataValue parsePropertyList(std::string_view xml);

// The root dictionary with one reference owned by the caller, or null when
// the input is unreadable or its root is not a dictionary.
DataDictionary* parsePropertyListDictionary(std::string_view xml);

// As parsePropertyListDictionary, from a file; null when the file is missing
// or unreadable too.
DataDictionary* readPropertyListFile(const std::string& fullPath);

}  // namespace engine
