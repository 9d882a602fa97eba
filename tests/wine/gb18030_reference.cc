// Writes what iconv (glibc) makes of GB18030, for gb18030_test under wine:
// for every scalar value 0..U+10FFFF (surrogates skipped) its code (a length
// byte, then up to 4 bytes), then for every two-byte code 81..FE x 00..FF and
// every four-byte code of linear index 0..39419 and of the planes above the
// decoded scalar value as 4 little-endian bytes (0xFFFFFFFF: none).
// Build natively: g++ -O2 gb18030_reference.cc -o gb18030_reference
#include <iconv.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

bool Convert(iconv_t cd, const std::string& in, std::string* out) {
  char buffer[16];
  char* src = const_cast<char*>(in.data());
  size_t left = in.size();
  char* dst = buffer;
  size_t room = sizeof buffer;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  if (iconv(cd, &src, &left, &dst, &room) == static_cast<size_t>(-1) || left != 0) return false;
  out->assign(buffer, dst - buffer);
  return true;
}

std::string FourByte(uint32_t linear) {
  return {static_cast<char>(0x81 + linear / 12600), static_cast<char>(0x30 + linear / 1260 % 10),
          static_cast<char>(0x81 + linear / 10 % 126), static_cast<char>(0x30 + linear % 10)};
}

void PutDecoded(iconv_t decode, const std::string& code, std::FILE* out) {
  std::string utf32;
  uint32_t cp = 0xFFFFFFFF;
  if (Convert(decode, code, &utf32) && utf32.size() == 4) {
    cp = 0;
    for (int k = 3; k >= 0; --k) cp = cp << 8 | static_cast<unsigned char>(utf32[k]);
  }
  for (int k = 0; k < 4; ++k) std::fputc(static_cast<int>(cp >> (8 * k) & 0xFF), out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  std::FILE* out = std::fopen(argv[1], "wb");
  if (out == nullptr) return 1;
  iconv_t encode = iconv_open("GB18030", "UTF-32LE");
  iconv_t decode = iconv_open("UTF-32LE", "GB18030");
  for (uint32_t cp = 0; cp <= 0x10FFFF; ++cp) {
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    std::string in(reinterpret_cast<const char*>(&cp), 4), code;
    if (!Convert(encode, in, &code)) code.clear();
    std::fputc(static_cast<int>(code.size()), out);
    std::fwrite(code.data(), 1, code.size(), out);
  }
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    for (int trail = 0; trail <= 0xFF; ++trail) {
      PutDecoded(decode, {static_cast<char>(lead), static_cast<char>(trail)}, out);
    }
  }
  for (uint32_t linear = 0; linear < 39420; ++linear) PutDecoded(decode, FourByte(linear), out);
  for (uint32_t linear = 189000; linear < 189000 + 0x100000; ++linear) {
    PutDecoded(decode, FourByte(linear), out);
  }
  return std::fclose(out) == 0 ? 0 : 1;
}
