// Tolerant JSON reading over json-c.
#include "catalogue/service_json.h"

#include <json-c/json.h>

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace qz {
namespace {

// Text reaches the tokener through a window of this size, where raw control
// characters become blanks: the answer itself is neither copied nor changed.
constexpr size_t kWindowBytes = 64u << 10;

// One JSON object parsed from pieces of text fed in order, as if they were
// one text; json-c keeps only the tree and the token it is in.
class PieceParse {
 public:
  /// size: the length of all pieces together (no larger window is made).
  explicit PieceParse(size_t size)
      : tokener_(json_tokener_new()), window_(std::min(size, kWindowBytes), '\0') {}
  ~PieceParse() {
    json_object_put(object_);
    if (tokener_ != nullptr) json_tokener_free(tokener_);
  }
  PieceParse(const PieceParse&) = delete;
  PieceParse& operator=(const PieceParse&) = delete;

  void feed(std::string_view piece) {
    while (!piece.empty() && !ended_) {
      const size_t n = std::min(piece.size(), window_.size());
      for (size_t i = 0; i < n; ++i) {
        const char c = piece[i];
        window_[i] = static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
      }
      piece.remove_prefix(n);
      if (tokener_ == nullptr) {
        ended_ = true;
        return;
      }
      object_ = json_tokener_parse_ex(tokener_, window_.data(), static_cast<int>(n));
      const json_tokener_error error = json_tokener_get_error(tokener_);
      if (error == json_tokener_continue) continue;
      ended_ = true;
      // Whole only when the object ends with the text.
      whole_ = error == json_tokener_success && json_tokener_get_parse_end(tokener_) == n &&
               piece.empty();
    }
    if (!piece.empty()) whole_ = false;  // text after the end of the object
  }
  /// The object, when the pieces fed were exactly one JSON object; else null.
  json_object* take() {
    if (!ended_ || !whole_ || !json_object_is_type(object_, json_type_object)) return nullptr;
    json_object* object = object_;
    object_ = nullptr;
    return object;
  }

 private:
  json_tokener* tokener_;
  std::string window_;
  json_object* object_ = nullptr;
  bool ended_ = false;
  bool whole_ = false;
};

json_object* ParseWhole(std::initializer_list<std::string_view> pieces) {
  size_t size = 0;
  for (std::string_view piece : pieces) size += piece.size();
  PieceParse parse(size);
  for (std::string_view piece : pieces) parse.feed(piece);
  return parse.take();
}

// The text from the first "{" to the last "}": the object inside a JSONP
// wrapper, or the object itself (control characters, which some answers
// carry raw inside names, are read as blanks by the parse).
std::string_view ObjectText(const std::string& body) {
  const size_t begin = body.find('{');
  const size_t end = body.rfind('}');
  if (begin == std::string::npos || end == std::string::npos || end < begin) return {};
  return std::string_view(body).substr(begin, end - begin + 1);
}

// Index just past the value that starts at text[at] ("{...}", "[...]", a
// string, or a bare word up to "," or the closing bracket), strings and
// nesting respected. std::string_view::npos when the text ends first.
size_t ValueEnd(std::string_view text, size_t at) {
  int depth = 0;
  bool inString = false;
  for (size_t i = at; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inString = false;
        if (depth == 0) return i + 1;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      ++depth;
    } else if (c == '}' || c == ']') {
      if (depth == 0) return i;
      if (--depth == 0) return i + 1;
    } else if (c == ',' && depth == 0) {
      return i;
    }
  }
  return std::string_view::npos;
}

// Blanks, control characters among them (read as blanks, as the parse does).
size_t SkipBlanks(std::string_view text, size_t at) {
  while (at < text.size() && static_cast<unsigned char>(text[at]) <= 0x20) ++at;
  return at;
}

// The answer with the array arrayKey parsed entry by entry, each from its
// place in text; the rest of the answer is parsed around the array.
json_object* ParseSplitArray(std::string_view text, const char* arrayKey, int* dropped) {
  const std::string quoted = std::string("\"") + arrayKey + "\"";
  const size_t keyAt = text.find(quoted);
  if (keyAt == std::string_view::npos) return nullptr;
  const size_t open = text.find('[', keyAt + quoted.size());
  if (open == std::string_view::npos) return nullptr;
  std::vector<json_object*> entries;
  size_t at = SkipBlanks(text, open + 1);
  while (at < text.size() && text[at] != ']') {
    const size_t end = ValueEnd(text, at);
    if (end == std::string_view::npos) break;
    json_object* entry = ParseWhole({text.substr(at, end - at)});
    if (entry != nullptr) {
      entries.push_back(entry);
    } else if (end > at) {
      ++*dropped;
    }
    at = SkipBlanks(text, end);
    if (at < text.size() && text[at] == ',') at = SkipBlanks(text, at + 1);
    if (end == at && (at >= text.size() || text[at] != ']')) ++at;  // no progress: step on
  }
  json_object* root = nullptr;
  if (at < text.size()) root = ParseWhole({text.substr(0, open), "[]", text.substr(at + 1)});
  if (root == nullptr) {
    for (json_object* entry : entries) json_object_put(entry);
    return nullptr;
  }
  // The array sits at the same place in the envelope: find it again there.
  json_object* data = JsonMember(root, "data");
  json_object* array = JsonMember(data, arrayKey);
  if (array == nullptr) array = JsonMember(root, arrayKey);
  for (json_object* entry : entries) {
    if (array != nullptr && json_object_is_type(array, json_type_array)) {
      json_object_array_add(array, entry);
    } else {
      json_object_put(entry);
    }
  }
  return root;
}

}  // namespace

void JsonRelease::operator()(json_object* object) const { json_object_put(object); }

JsonPtr ParseServiceAnswer(const std::string& body, const char* arrayKey, int* dropped) {
  int ignored = 0;
  if (dropped == nullptr) dropped = &ignored;
  const std::string_view text = ObjectText(body);
  if (text.empty()) return nullptr;
  json_object* whole = ParseWhole({text});
  if (whole != nullptr || arrayKey == nullptr) return JsonPtr(whole);
  return JsonPtr(ParseSplitArray(text, arrayKey, dropped));
}

json_object* JsonMember(json_object* object, const char* key) {
  if (object == nullptr || !json_object_is_type(object, json_type_object)) return nullptr;
  json_object* member = nullptr;
  return json_object_object_get_ex(object, key, &member) ? member : nullptr;
}

std::string JsonText(json_object* object, const char* key) {
  json_object* member = JsonMember(object, key);
  if (json_object_is_type(member, json_type_string)) {
    return std::string(json_object_get_string(member),
                       static_cast<size_t>(json_object_get_string_len(member)));
  }
  if (json_object_is_type(member, json_type_int))
    return std::to_string(json_object_get_int64(member));
  if (json_object_is_type(member, json_type_double)) {
    const double value = json_object_get_double(member);
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e18)
      return std::to_string(static_cast<long long>(value));
    return json_object_get_string(member);
  }
  return {};
}

namespace {

// A number written as text: "12", " 12 ", "12.0"; false for anything else.
bool NumberOfText(const char* text, long long* value) {
  char* end = nullptr;
  errno = 0;
  const double number = std::strtod(text, &end);
  if (end == text || errno == ERANGE || !std::isfinite(number)) return false;
  while (*end == ' ' || *end == '\t') ++end;
  if (*end != '\0') return false;
  // Digits only: strtod also takes "inf", hex and exponents, which no field holds.
  for (const char* c = text; c != end; ++c) {
    if (!std::isdigit(static_cast<unsigned char>(*c)) && *c != '-' && *c != '+' && *c != '.' &&
        *c != ' ' && *c != '\t')
      return false;
  }
  *value = static_cast<long long>(number);
  return true;
}

// The flag forms: 0 / 1 and other numbers, booleans, and their texts.
bool FlagOf(json_object* member, bool* flag) {
  if (json_object_is_type(member, json_type_boolean)) {
    *flag = json_object_get_boolean(member) != 0;
    return true;
  }
  if (json_object_is_type(member, json_type_int) || json_object_is_type(member, json_type_double)) {
    *flag = json_object_get_double(member) != 0;
    return true;
  }
  if (!json_object_is_type(member, json_type_string)) return false;
  const char* text = json_object_get_string(member);
  if (strcasecmp(text, "true") == 0) return *flag = true, true;
  if (strcasecmp(text, "false") == 0) return *flag = false, true;
  long long number = 0;
  if (!NumberOfText(text, &number)) return false;
  *flag = number != 0;
  return true;
}

}  // namespace

long long JsonNumber(json_object* object, const char* key, long long fallback) {
  json_object* member = JsonMember(object, key);
  if (json_object_is_type(member, json_type_int)) return json_object_get_int64(member);
  if (json_object_is_type(member, json_type_boolean)) return json_object_get_boolean(member);
  if (json_object_is_type(member, json_type_double)) {
    const double value = json_object_get_double(member);
    if (std::isfinite(value) && std::fabs(value) < 9e18) return static_cast<long long>(value);
    return fallback;
  }
  long long value = 0;
  if (json_object_is_type(member, json_type_string) &&
      NumberOfText(json_object_get_string(member), &value))
    return value;
  return fallback;
}

bool JsonFlag(json_object* object, const char* key, bool fallback) {
  bool flag = fallback;
  return FlagOf(JsonMember(object, key), &flag) ? flag : fallback;
}

bool JsonFlagUnreadable(json_object* object, const char* key) {
  json_object* member = JsonMember(object, key);
  bool flag = false;
  // An empty text is a flag left blank, as good as absent.
  if (json_object_is_type(member, json_type_string) && json_object_get_string_len(member) == 0)
    return false;
  return member != nullptr && !FlagOf(member, &flag);
}

std::string JsonAddress(json_object* object, const char* key) {
  std::string address = JsonText(object, key);
  std::erase(address, '\\');
  return address;
}

std::vector<std::string> JsonTextsInText(const std::string& text, const char* key) {
  std::vector<std::string> values;
  const std::string quoted = std::string("\"") + key + "\"";
  for (size_t at = text.find(quoted); at != std::string::npos; at = text.find(quoted, at + 1)) {
    size_t i = SkipBlanks(text, at + quoted.size());
    if (i >= text.size() || text[i] != ':') continue;
    i = SkipBlanks(text, i + 1);
    std::string value;
    if (i < text.size() && text[i] == '"') {
      const size_t end = ValueEnd(text, i);
      if (end == std::string::npos) continue;  // the string never ends
      // The string as JSON reads it (escapes such as \/ and \u); a damaged
      // one as it stands, its escaped slashes and quotes put back.
      const std::string quotedValue = text.substr(i, end - i);
      json_object* parsed = json_tokener_parse(quotedValue.c_str());
      if (json_object_is_type(parsed, json_type_string)) {
        value = json_object_get_string(parsed);
      } else {
        for (size_t k = 1; k + 1 < quotedValue.size(); ++k) {
          if (quotedValue[k] == '\\' && k + 2 < quotedValue.size()) ++k;
          value += quotedValue[k];
        }
      }
      json_object_put(parsed);
    } else {
      while (i < text.size() &&
             (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '-'))
        value += text[i++];
    }
    if (!value.empty()) values.push_back(std::move(value));
  }
  return values;
}

int JsonArrayLength(json_object* object, const char* key) {
  json_object* member = JsonMember(object, key);
  if (!json_object_is_type(member, json_type_array)) return 0;
  return static_cast<int>(json_object_array_length(member));
}

json_object* JsonArrayEntry(json_object* object, const char* key, int index) {
  json_object* member = JsonMember(object, key);
  if (!json_object_is_type(member, json_type_array)) return nullptr;
  return json_object_array_get_idx(member, static_cast<size_t>(index));
}

}  // namespace qz
