// Every text of the window (the non-ASCII string literals of the files
// given) has a glyph for each character in the fonts the window asks for:
// the dialog font "MS Sans Serif" and the album table's "宋体". Under wine
// that holds only with the font substitutes the tests register.
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

std::wstring Wide(const std::string& utf8) {
  int units =
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(units, L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), units);
  return wide;
}

// The string literals of a source file that hold a byte above 0x7F.
std::set<std::string> Texts(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  std::string s = all.str();
  std::set<std::string> texts;
  for (size_t at = s.find('"'); at != std::string::npos; at = s.find('"', at + 1)) {
    size_t end = s.find('"', at + 1);
    if (end == std::string::npos) break;
    std::string text = s.substr(at + 1, end - at - 1);
    for (unsigned char c : text) {
      if (c >= 0x80) {
        texts.insert(text);
        break;
      }
    }
    at = end;
  }
  return texts;
}

int Missing(HDC dc, const wchar_t* face, int height, const std::wstring& text) {
  HFONT font =
      CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                  OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, face);
  HGDIOBJ old = SelectObject(dc, font);
  std::wstring glyphs(text.size(), L'\0');
  GetGlyphIndicesW(dc, text.c_str(), static_cast<int>(text.size()),
                   reinterpret_cast<WORD*>(glyphs.data()), GGI_MARK_NONEXISTING_GLYPHS);
  SelectObject(dc, old);
  DeleteObject(font);
  int missing = 0;
  for (wchar_t g : glyphs) missing += g == 0xFFFF;
  return missing;
}

}  // namespace

int main(int argc, char** argv) {
  HDC dc = GetDC(nullptr);
  int texts = 0;
  int bad = 0;
  for (int k = 1; k < argc; ++k) {
    for (const std::string& text : Texts(argv[k])) {
      ++texts;
      const std::wstring wide = Wide(text);
      for (const wchar_t* face : {L"MS Sans Serif", L"宋体"}) {
        int missing = Missing(dc, face, -12, wide);
        if (missing > 0) {
          ++bad;
          std::printf("%d characters of \"%s\" have no glyph in %ls\n", missing, text.c_str(),
                      face == std::wstring(L"宋体") ? L"SimSun" : face);
        }
      }
    }
  }
  ReleaseDC(nullptr, dc);
  std::printf("%d texts checked, %d without every glyph\n", texts, bad);
  return texts > 0 && bad == 0 ? 0 : 1;
}
