// Answers of today's service as JSON: the JSONP wrapper taken off, fields
// read whatever type the service chose for them, and one array's damaged
// entries dropped without losing the rest of the answer.
#pragma once

#include <memory>
#include <string>
#include <vector>

struct json_object;

namespace qz {

struct JsonRelease {
  void operator()(json_object* object) const;
};
using JsonPtr = std::unique_ptr<json_object, JsonRelease>;

/// Parses an answer: the object itself, or "NAME_Callback( {...} );". When
/// the whole does not parse and arrayKey is given, the array of that name is
/// split into its entries, each parsed alone; the entries that parse are
/// kept in order, the rest counted in *dropped. Null when nothing parses.
JsonPtr ParseServiceAnswer(const std::string& body, const char* arrayKey, int* dropped);

/// Member key of object, or null (object may be null or not an object).
json_object* JsonMember(json_object* object, const char* key);
/// A member as text: strings as they are, numbers in decimal (a whole
/// floating number without its fraction); else empty.
std::string JsonText(json_object* object, const char* key);
/// A member as a number: numbers, booleans (1, 0), or strings holding a
/// number (blanks around it allowed); else fallback.
long long JsonNumber(json_object* object, const char* key, long long fallback);
/// A flag member as the service writes it: 1 / "1" / true, 0 / "0" / false
/// (any number: not zero; "true" / "false" in any case). Absent, null or of
/// another form: fallback.
bool JsonFlag(json_object* object, const char* key, bool fallback);
/// True when key is present but is no flag form of JsonFlag, null or "".
bool JsonFlagUnreadable(json_object* object, const char* key);
/// A member as an address: JsonText with every backslash taken out (some
/// answers leave "http:\/\/" in addresses).
std::string JsonAddress(json_object* object, const char* key);
/// The values of every member called key found in text by a plain scan,
/// in order: strings (as JSON reads them) and bare numbers.
/// For the keys of entries that did not parse.
std::vector<std::string> JsonTextsInText(const std::string& text, const char* key);
/// The entries of an array member; 0 when it is missing or no array.
int JsonArrayLength(json_object* object, const char* key);
json_object* JsonArrayEntry(json_object* object, const char* key, int index);

}  // namespace qz
