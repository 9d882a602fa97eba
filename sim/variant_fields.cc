// VariantFields: flags, numbers and addresses in a variant's forms.
#include "sim/variant_fields.h"

#include <json-c/json.h>

namespace qz::sim {

// Writes JSON text piece by piece, so that one value can take several spellings. The member
// writers return text that starts with a comma, to be appended after an earlier member, and put
// names in unescaped. Strings pass through json-c here; its output buffer belongs to the json
// object, so it is copied before json_object_put frees it.
std::string Quoted(const std::string& text) {
  json_object* string = json_object_new_string_len(text.data(), static_cast<int>(text.size()));
  std::string out = json_object_to_json_string_ext(string, JSON_C_TO_STRING_PLAIN);
  json_object_put(string);
  return out;
}

std::string VariantFields::FlagValue(bool on, FlagForm form) {
  switch (form) {
    case FlagForm::kString:
      return on ? "\"1\"" : "\"0\"";
    case FlagForm::kBool:
      return on ? "true" : "false";
    case FlagForm::kNumber:
      break;
  }
  return on ? "1" : "0";
}

std::string VariantFields::flag(const char* name, bool on, FlagForm form) const {
  // An empty return adds nothing, not even the comma, so the caller can append it unchecked.
  if (!on && v_.omitOffFlags) return {};
  return std::string(",\"") + name + "\":" + FlagValue(on, form);
}

std::string VariantFields::keptFlag(const char* name, bool on) const {
  return std::string(",\"") + name + "\":" + FlagValue(on, v_.flags);
}

std::string VariantFields::number(const char* name, int64_t value) const {
  const std::string text = std::to_string(value);
  return std::string(",\"") + name + "\":" + (v_.numbersAsStrings ? "\"" + text + "\"" : text);
}

std::string VariantFields::address(const std::string& url) const {
  if (v_.addresses == AddressForm::kStrayBackslash) {
    std::string stray;
    // These backslashes go in before quoting and are then escaped themselves: a/b becomes a\/b,
    // then "a\\\/b", which a parser reads back with the backslash still in it.
    for (char c : url) stray += c == '/' ? std::string("\\/") : std::string(1, c);
    return Quoted(stray);
  }
  std::string quoted = Quoted(url);
  if (v_.addresses == AddressForm::kPlain) {
    std::string plain;
    for (size_t i = 0; i < quoted.size(); ++i) {
      // Quoting puts one backslash before each slash; dropping it turns "a\/b" into "a/b" and
      // leaves other escapes alone.
      if (quoted[i] == '\\' && i + 1 < quoted.size() && quoted[i + 1] == '/') continue;
      plain += quoted[i];
    }
    quoted = plain;
  }
  return quoted;
}

}  // namespace qz::sim
