// Property checks and references of the fuzz targets.
#include "bench/fuzz/fuzz_support.h"

#include <iconv.h>

#include <cstdio>
#include <cstdlib>

namespace qz::fuzz {
namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

/// True when needle (ASCII) stands at text[at], caseless.
bool CaselessAt(std::string_view text, size_t at, std::string_view needle) {
  if (text.size() - at < needle.size()) return false;
  for (size_t k = 0; k < needle.size(); ++k) {
    if (Lower(text[at + k]) != Lower(needle[k])) return false;
  }
  return true;
}

/// Position of the first caseless needle at or after from, or npos.
size_t FindCaseless(std::string_view text, std::string_view needle, size_t from) {
  for (size_t at = from; at + needle.size() <= text.size(); ++at) {
    if (CaselessAt(text, at, needle)) return at;
  }
  return std::string_view::npos;
}

}  // namespace

void Require(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "property violated: %s\n", what);
  std::abort();
}

bool IconvAll(const char* from, const char* to, std::string_view in, std::string* out) {
  out->clear();
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  char* src = const_cast<char*>(in.data());
  size_t left = in.size();
  bool ok = true;
  char buffer[4096];
  while (ok && left > 0) {
    char* dst = buffer;
    size_t room = sizeof buffer;
    const size_t rc = iconv(cd, &src, &left, &dst, &room);
    out->append(buffer, dst - buffer);
    ok = rc != static_cast<size_t>(-1) || errno == E2BIG;
  }
  iconv_close(cd);
  return ok;
}

bool IsValidUtf8(std::string_view text) {
  std::string ignored;
  return IconvAll("UTF-8", "UTF-16LE", text, &ignored);
}

size_t CountLazyPairs(std::string_view utf8, std::string_view open, std::string_view close) {
  size_t count = 0;
  size_t at = FindCaseless(utf8, open, 0);
  while (at != std::string_view::npos) {
    const size_t body = at + open.size();
    size_t lineEnd = utf8.find('\n', body);
    if (lineEnd == std::string_view::npos) lineEnd = utf8.size();
    const size_t end = FindCaseless(utf8.substr(0, lineEnd), close, body);
    if (end != std::string_view::npos) {
      ++count;
      at = FindCaseless(utf8, open, end + close.size());
    } else {
      // Every later open of this line meets no close on it either.
      at = FindCaseless(utf8, open, lineEnd + 1);
    }
  }
  return count;
}

size_t CountCaseless(std::string_view text, std::string_view needle) {
  size_t count = 0;
  for (size_t at = FindCaseless(text, needle, 0); at != std::string_view::npos;
       at = FindCaseless(text, needle, at + needle.size())) {
    ++count;
  }
  return count;
}

}  // namespace qz::fuzz
