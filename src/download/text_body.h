// TextBody: whether a photo answer is a text document instead of a picture.
//
// A service that cannot give the photo often answers 200 all the same, with
// an HTML page, an XML or JSON error, or a JavaScript callback. Such an
// answer is told by its Content-Type (text/*, JSON, JavaScript, XML) or by
// the way its body starts, after blanks and a UTF-8 byte order mark: "<"
// and a declaration, a comment or a tag of an HTML document, "{" or "["
// and what a JSON text holds next, or a callback name, "(" and an argument.
// Bodies of any other start, pictures of a format not known here among
// them, are left alone: each rule asks for two or more bytes, so that
// binary bodies match it rarely (a first byte alone would match one in a
// hundred).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qz {

/// True when contentType (a Content-Type header value, parameters and all;
/// empty when none came) may be a picture's; false with why not.
bool PictureContentType(std::string_view contentType, std::string* err);

class TextBody {
 public:
  /// Takes the next bytes of the body; only its first bytes are looked at.
  void feed(const char* data, std::size_t size);
  /// True once the first bytes show a text document (more bytes change
  /// nothing then).
  bool isText() const { return kind_ != Kind::kUndecided && kind_ != Kind::kOther; }
  /// True unless the body starts as a text document; false with what it is.
  bool notText(std::string* err) const;

 private:
  enum class Kind { kUndecided, kOther, kHtml, kXml, kJson, kScript };
  Kind judge(bool atEnd) const;

  static constexpr std::size_t kHeadBytes = 64;  // enough for "<!DOCTYPE" and a callback name
  Kind kind_ = Kind::kUndecided;
  std::size_t bomBytes_ = 0;  // bytes of a UTF-8 byte order mark seen
  std::string head_;          // the first bytes after the blanks
};

}  // namespace qz
