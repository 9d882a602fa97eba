// TextBody: the first bytes of a body, and its Content-Type, judged.
#include "download/text_body.h"

#include <algorithm>
#include <cstring>

namespace qz {
namespace {

constexpr char kBom[] = "\xEF\xBB\xBF";

bool IsBlank(unsigned char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string LowerText(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), Lower);
  return out;
}

bool IsNameStart(char c) { return (Lower(c) >= 'a' && Lower(c) <= 'z') || c == '_' || c == '$'; }
bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9') || c == '.'; }

// Tags that open an HTML page or an error document of a web server or
// storage service; a picture of any format never starts with one.
constexpr const char* kDocumentTags[] = {
    "html", "head",  "body", "title", "meta", "link",  "script", "style",    "div",
    "p",    "pre",   "span", "table", "form", "center", "h1",    "h2",       "h3",
    "br",   "hr",    "a",    "b",     "font", "iframe", "noscript", "error", "xml",
};

// "<" then: a declaration, a comment, a processing instruction or a
// document tag followed by ">", "/" or a blank. A short head is judged by
// what it holds (atEnd) or waits for more.
enum class Start { kNo, kYes, kMore };
Start MarkupStart(std::string_view head, bool atEnd, bool* xml) {
  const std::string text = LowerText(head.substr(1));
  *xml = text.starts_with("?xml");
  for (const char* opener : {"!doctype", "!--", "?xml"}) {
    const std::string_view o(opener);
    if (text.starts_with(o)) return Start::kYes;
    if (!atEnd && o.starts_with(text)) return Start::kMore;
  }
  std::size_t name = 0;
  while (name < text.size() && text[name] >= 'a' && text[name] <= 'z') ++name;
  if (name == 0) return Start::kNo;
  if (name == text.size()) return atEnd ? Start::kNo : Start::kMore;
  const char after = text[name];
  if (after != '>' && after != '/' && !IsBlank(static_cast<unsigned char>(after)))
    return Start::kNo;
  const std::string_view tag(text.data(), name);
  *xml = tag == "error" || tag == "xml";
  for (const char* known : kDocumentTags) {
    if (tag == known) return Start::kYes;
  }
  return Start::kNo;
}

// The first byte of head from `at` on that is no blank, as kYes when it is
// one of `allowed`; kMore when head ends first.
Start FollowedBy(std::string_view head, std::size_t at, bool atEnd, const char* allowed) {
  while (at < head.size() && IsBlank(static_cast<unsigned char>(head[at]))) ++at;
  if (at == head.size()) return atEnd ? Start::kNo : Start::kMore;
  return std::strchr(allowed, head[at]) != nullptr && head[at] != '\0' ? Start::kYes : Start::kNo;
}

// A JSON text: "{" then a member name or "}", "[" then an object, an array,
// a string or "]". A first byte alone starts one body of a hundred.
Start JsonStart(std::string_view head, bool atEnd) {
  return FollowedBy(head, 1, atEnd, head[0] == '{' ? "\"}" : "{[\"]");
}

// A callback such as "_Callback({" or "ptuiCB('": a name, "(", and the
// start of an argument.
Start CallbackStart(std::string_view head, bool atEnd) {
  if (head.empty() || !IsNameStart(head[0])) return Start::kNo;
  std::size_t i = 1;
  while (i < head.size() && IsNameChar(head[i])) ++i;
  if (i == head.size()) return atEnd ? Start::kNo : Start::kMore;
  if (head[i] != '(') return Start::kNo;
  return FollowedBy(head, i + 1, atEnd, "{['\")-0123456789");
}

}  // namespace

bool PictureContentType(std::string_view contentType, std::string* err) {
  std::string type = LowerText(contentType.substr(0, contentType.find(';')));
  while (!type.empty() && IsBlank(static_cast<unsigned char>(type.back()))) type.pop_back();
  while (!type.empty() && IsBlank(static_cast<unsigned char>(type.front()))) type.erase(0, 1);
  const bool text =
      type.starts_with("text/") ||
      (type.starts_with("application/") &&
       (type == "application/json" || type == "application/javascript" ||
        type == "application/x-javascript" || type == "application/ecmascript" ||
        type == "application/xml" || type.ends_with("+json") || type.ends_with("+xml")));
  if (!text) return true;
  *err = "the answer is a text (Content-Type " + type + "), not a picture";
  return false;
}

void TextBody::feed(const char* data, std::size_t size) {
  for (std::size_t i = 0; i < size && kind_ == Kind::kUndecided; ++i) {
    const char c = data[i];
    if (head_.empty()) {
      // Blanks, and a byte order mark, before the document proper.
      if (bomBytes_ < 3 && c == kBom[bomBytes_]) {
        ++bomBytes_;
        continue;
      }
      if (bomBytes_ > 0 && bomBytes_ < 3) {
        kind_ = Kind::kOther;
        break;
      }
      if (IsBlank(static_cast<unsigned char>(c))) continue;
    }
    head_ += c;
    kind_ = judge(head_.size() >= kHeadBytes);
  }
}

TextBody::Kind TextBody::judge(bool atEnd) const {
  if (head_.empty()) return atEnd ? Kind::kOther : Kind::kUndecided;
  const char first = head_[0];
  if (first == '{' || first == '[') {
    Start start = JsonStart(head_, atEnd);
    if (start == Start::kMore) return Kind::kUndecided;
    return start == Start::kYes ? Kind::kJson : Kind::kOther;
  }
  if (first == '<') {
    bool xml = false;
    Start start = MarkupStart(head_, atEnd, &xml);
    if (start == Start::kMore) return Kind::kUndecided;
    if (start == Start::kNo) return Kind::kOther;
    return xml ? Kind::kXml : Kind::kHtml;
  }
  // Pictures whose signature is made of letters: their size fields follow.
  for (const char* picture : {"GIF8", "RIFF", "BM"}) {
    if (head_.starts_with(picture)) return Kind::kOther;
  }
  Start callback = CallbackStart(head_, atEnd);
  if (callback == Start::kMore) return Kind::kUndecided;
  return callback == Start::kYes ? Kind::kScript : Kind::kOther;
}

bool TextBody::notText(std::string* err) const {
  Kind kind = kind_ == Kind::kUndecided ? judge(true) : kind_;
  switch (kind) {
    case Kind::kHtml:
      *err = "the answer is an HTML page, not a picture";
      return false;
    case Kind::kXml:
      *err = "the answer is an XML document, not a picture";
      return false;
    case Kind::kJson:
      *err = "the answer is a JSON text, not a picture";
      return false;
    case Kind::kScript:
      *err = "the answer is a JavaScript text, not a picture";
      return false;
    default:
      return true;
  }
}

}  // namespace qz
