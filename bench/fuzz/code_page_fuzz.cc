// Fuzz target of the code-page conversions. The input is read as each kind
// of text in turn: arbitrary bytes must convert without fault into
// well-formed results, valid UTF-8 must survive the trip through the local
// code page exactly (every character glibc's GB18030 can encode; the others
// become "?"), and the UTF-8 to UTF-16 step must agree with glibc. The input
// is also read as a list of scalar values, to reach every plane.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "bench/fuzz/fuzz_support.h"
#include "text/code_page.h"

namespace {

using qz::fuzz::Require;

std::u16string AsUnits(const std::string& bytes) {
  std::u16string units(bytes.size() / 2, u'\0');
  for (size_t k = 0; k < units.size(); ++k) {
    units[k] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * k]) |
                                     static_cast<unsigned char>(bytes[2 * k + 1]) << 8);
  }
  return units;
}

void CheckAsUtf8(std::string_view bytes) {
  const std::string wide = qz::Utf8ToWide(bytes);
  Require(wide.size() % 2 == 0, "Utf8ToWide gives whole code units");
  const std::string gbk = qz::Utf8ToGbkText(bytes);
  Require(gbk == qz::WideToGbkText(wide), "Utf8ToGbkText is WideToGbkText of Utf8ToWide");
  Require(gbk.find('\0') == std::string::npos, "a GBK text holds no NUL");
  if (!qz::fuzz::IsValidUtf8(bytes)) return;
  std::string reference;
  Require(qz::fuzz::IconvAll("UTF-8", "UTF-16LE", bytes, &reference) && wide == reference,
          "Utf8ToWide of valid UTF-8 agrees with iconv");
  const std::string local = qz::Utf8ToLocal(bytes);
  std::string gb18030;
  if (!qz::fuzz::IconvAll("UTF-8", "GB18030", bytes, &gb18030)) return;  // "?" stands in
  Require(qz::LocalToUtf8(local) == bytes, "valid UTF-8 survives the local code page");
  Require(qz::LocalToUtf16(local) == AsUnits(reference), "LocalToUtf16 gives the same units");
}

/// Valid UTF-8 made of the input: every three bytes name one scalar value
/// of the whole range, so that all planes are reached, not only ASCII.
std::string ScalarValues(std::string_view bytes) {
  std::string utf8;
  for (size_t k = 0; k + 3 <= bytes.size(); k += 3) {
    char32_t cp =
        (static_cast<unsigned char>(bytes[k]) << 16 |
         static_cast<unsigned char>(bytes[k + 1]) << 8 | static_cast<unsigned char>(bytes[k + 2])) %
        0x110000;
    if (cp >= 0xD800 && cp <= 0xDFFF) cp -= 0x800;
    if (cp < 0x80) {
      utf8 += static_cast<char>(cp);
    } else if (cp < 0x800) {
      utf8 += {static_cast<char>(0xC0 | cp >> 6), static_cast<char>(0x80 | (cp & 0x3F))};
    } else if (cp < 0x10000) {
      utf8 += {static_cast<char>(0xE0 | cp >> 12), static_cast<char>(0x80 | (cp >> 6 & 0x3F)),
               static_cast<char>(0x80 | (cp & 0x3F))};
    } else {
      utf8 += {static_cast<char>(0xF0 | cp >> 18), static_cast<char>(0x80 | (cp >> 12 & 0x3F)),
               static_cast<char>(0x80 | (cp >> 6 & 0x3F)), static_cast<char>(0x80 | (cp & 0x3F))};
    }
  }
  return utf8;
}

void CheckAsLocal(std::string_view bytes) {
  const std::string utf8 = qz::LocalToUtf8(bytes);
  Require(qz::fuzz::IsValidUtf8(utf8), "LocalToUtf8 gives valid UTF-8");
  const std::string again = qz::Utf8ToLocal(utf8);
  Require(qz::LocalToUtf8(again) == utf8, "a decoded local text converts back and forth alike");
  const std::u16string units = qz::LocalToUtf16(bytes);
  Require(qz::Utf16ToLocal(units) == again, "Utf16ToLocal undoes LocalToUtf16");
}

void CheckAsUtf16(std::string_view bytes) {
  const std::string gbk = qz::WideToGbkText(bytes);
  Require(gbk.find('\0') == std::string::npos, "WideToGbkText stops at a code unit 0");
  const std::string local = qz::Utf16ToLocal(AsUnits(std::string(bytes)));
  Require(qz::fuzz::IsValidUtf8(qz::LocalToUtf8(local)), "Utf16ToLocal gives a decodable text");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  CheckAsUtf8(bytes);
  const std::string scalars = ScalarValues(bytes);
  qz::fuzz::Require(qz::fuzz::IsValidUtf8(scalars), "the scalar values form valid UTF-8");
  CheckAsUtf8(scalars);
  CheckAsLocal(bytes);
  CheckAsUtf16(bytes);
  return 0;
}
