// Code-page conversions against tables computed with Python's codecs
// (code_page_cases.inc), plus round trips and concurrent use.
#include "text/code_page.h"
#include "text/unicode_units.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

namespace qz {
namespace {

struct HexCase {
  const char* name;
  const char* input;
  const char* expected;
};

#include "tests/text/code_page_cases.inc"

std::string Unhex(std::string_view hex) {
  std::string out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    out.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  }
  return out;
}

std::string Hex(std::string_view bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out.push_back(kDigits[c >> 4]);
    out.push_back(kDigits[c & 15]);
  }
  return out;
}

template <size_t N, typename Convert>
void ExpectTable(const HexCase (&table)[N], Convert convert) {
  for (const HexCase& c : table) {
    EXPECT_EQ(Hex(convert(Unhex(c.input))), c.expected) << c.name;
  }
}

TEST(CodePageTest, Utf8ToWideMatchesPythonReplacement) {
  ExpectTable(kUtf8ToWide, [](const std::string& s) { return Utf8ToWide(s); });
}

TEST(CodePageTest, WideToGbkTextMatchesPythonGbk) {
  ExpectTable(kWideToGbk, [](const std::string& s) { return WideToGbkText(s); });
}

TEST(CodePageTest, Utf8ToLocalMatchesPythonGb18030) {
  ExpectTable(kUtf8ToLocal, [](const std::string& s) { return Utf8ToLocal(s); });
}

TEST(CodePageTest, LocalToUtf8InvertsTheGb18030Table) {
  for (const HexCase& c : kUtf8ToLocal) {
    EXPECT_EQ(Hex(LocalToUtf8(Unhex(c.expected))), c.input) << c.name;
  }
}

TEST(CodePageTest, Utf8ToGbkTextGivesTheEightBytesOfTheLoginText) {
  EXPECT_EQ(Hex(Utf8ToGbkText("登录成功")), "b5c7c2bcb3c9b9a6");
  EXPECT_EQ(Utf8ToGbkText(std::string("ok\0tail", 7)), "ok");
  EXPECT_EQ(Utf8ToGbkText(""), "");
  EXPECT_EQ(WideToGbkText(""), "");
  EXPECT_EQ(WideToGbkText("A"), "");
  EXPECT_EQ(Utf8ToWide(""), "");
}

TEST(CodePageTest, EuroSignOfCodePage936) {
  // Code page 936 has the euro sign at 0x80; the local decoding keeps it.
  EXPECT_EQ(Hex(Utf8ToGbkText("€")), "80");
  EXPECT_EQ(LocalToUtf8("\x80"), "€");
}

TEST(CodePageTest, UndecodableLocalBytesBecomeReplacementCharacters) {
  EXPECT_EQ(LocalToUtf8("a\xff"
                        "b"),
            "a\xEF\xBF\xBD"
            "b");
  EXPECT_EQ(LocalToUtf8("z\xb5"), "z\xEF\xBF\xBD");
  // An undecodable sequence costs only its own bytes, as in Python's
  // b"\x84\x31<\xd5\xd5" b"99\x94\x39\xfc\x36".decode("gb18030", "replace").
  EXPECT_EQ(LocalToUtf8("\x84\x31<\xd5\xd5"
                        "99\x94\x39\xfc\x36"),
            "\xEF\xBF\xBD"
            "1<照99😀");
  EXPECT_EQ(Utf8ToLocal("a\xC0\xAF"
                        "b"),
            "a??b");
}

TEST(CodePageTest, Utf16BoundaryRoundTrips) {
  for (const char* path : {"/home/u/照片😀", "/home/u/사진", "plain.JPG", ""}) {
    const std::string local = Utf8ToLocal(path);
    const std::u16string wide = LocalToUtf16(local);
    EXPECT_EQ(Utf16ToLocal(wide), local) << path;
    EXPECT_EQ(LocalToUtf8(local), path);
  }
  EXPECT_EQ(LocalToUtf16(Utf8ToLocal("照片😀")), u"照片😀");
  EXPECT_EQ(Utf16ToLocal(u"a\xD800"
                         u"b"),
            "a?b");
}

TEST(CodePageTest, LocalTextKeepsGbkBytesOfGbkCharacters) {
  EXPECT_EQ(LocalText("相册"), Utf8ToGbkText("相册"));
}

// A text that arrives in pieces is decoded up to LocalCutPoint of what has
// come: the parts decoded apart must give the decoding of the whole, for
// any continuation. Texts of GB18030 forms (two- and four-byte, the euro),
// bytes no form holds and the cut bytes among them, every prefix tried.
TEST(CodePageTest, DecodingCutAtLocalCutPointGivesTheWhole) {
  const std::string forms[] = {Utf8ToLocal("照"),
                               Utf8ToLocal("😀"),
                               Utf8ToLocal("€"),
                               "\x81\x30",
                               "\x81",
                               "\xff",
                               "\x80",
                               "<",
                               ">",
                               " ",
                               "\n",
                               ":",
                               "0",
                               "9",
                               "@",
                               "a",
                               "]",
                               "\x81<",
                               "\x84\x31<",
                               FileSystemToLocal("\xff")};
  uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7fff; };
  for (int text = 0; text < 300; ++text) {
    std::string s;
    const int parts = 1 + static_cast<int>(next() % 12);
    for (int k = 0; k < parts; ++k) s += forms[next() % std::size(forms)];
    const std::string whole = LocalToUtf8(s);
    for (size_t arrived = 0; arrived <= s.size(); ++arrived) {
      const size_t cut = LocalCutPoint(std::string_view(s).substr(0, arrived));
      ASSERT_LE(cut, arrived);
      EXPECT_EQ(LocalToUtf8(s.substr(0, cut)) + LocalToUtf8(s.substr(cut)), whole)
          << Hex(s) << " cut at " << cut;
    }
  }
  EXPECT_EQ(LocalCutPoint("ab<cd"), 3u);
  EXPECT_EQ(LocalCutPoint(Utf8ToLocal("照片") + ">"), 5u);
  EXPECT_EQ(LocalCutPoint(Utf8ToLocal("照片")), 0u);
}

// A path is bytes: whatever they are, FileSystemToLocal and LocalToFileSystem
// give them back; valid UTF-8 is the local text Utf8ToLocal gives; a byte
// no character holds is one U+FFFD when shown, and never a separator.
TEST(CodePageTest, FileSystemPathsComeBackAsTheirBytes) {
  const std::string kBad = "\xEF\xBF\xBD";
  struct Case {
    std::string path;
    std::string shown;  // LocalToUtf8 of the local form
  } cases[] = {
      {"", ""},
      {"/tmp/照片😀/a b", "/tmp/照片😀/a b"},
      {"/tmp/\xff\xfe", "/tmp/" + kBad + kBad},
      {"a\x80z", "a" + kBad + "z"},
      {"\xe7\x9b", kBad + kBad},                  // cut short
      {"\xe7\x9b/x", kBad + kBad + "/x"},
      {"x\xc0\xafy", "x" + kBad + kBad + "y"},    // an overlong "/"
      {"\xed\xa0\x80", kBad + kBad + kBad},      // a surrogate
      {"\xf4\x90\x80\x80", kBad + kBad + kBad + kBad},  // above U+10FFFF
      {kBad, kBad},                              // U+FFFD itself
      {"\x85\x30\x81\x30", kBad + "0" + kBad + "0"},  // the bytes of a kept byte's form
      {"相册\xff" + kBad + "😀\x80", "相册" + kBad + kBad + "😀" + kBad},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Hex(c.path));
    const std::string local = FileSystemToLocal(c.path);
    EXPECT_EQ(LocalToFileSystem(local), c.path);
    EXPECT_EQ(LocalToUtf8(local), c.shown);
    EXPECT_EQ(std::count(local.begin(), local.end(), '/'),
              std::count(c.path.begin(), c.path.end(), '/'));
    EXPECT_EQ(local.find('\\'), std::string::npos);
  }
  EXPECT_EQ(FileSystemToLocal("/tmp/照片😀"), Utf8ToLocal("/tmp/照片😀"));
  EXPECT_EQ(LocalToFileSystem(Utf8ToLocal("/tmp/照片😀")), "/tmp/照片😀");

  // Every character, and byte strings of every kind.
  std::string all;
  for (char32_t cp = 1; cp <= 0x10FFFF; ++cp) {
    if (cp < 0xD800 || cp > 0xDFFF) AppendUtf8(cp, &all);
  }
  EXPECT_TRUE(LocalToFileSystem(FileSystemToLocal(all)) == all);
  // A private-use character GB18030 moved is kept as its bytes.
  EXPECT_EQ(LocalToFileSystem(FileSystemToLocal("a\uE78Db")), "a\uE78Db");
  EXPECT_EQ(LocalToUtf8(FileSystemToLocal("\uE78D")), kBad + kBad + kBad);
  const std::string alphabet = "a/0\x80\xbf\xc0\xc3\xa9\xe7\x9b\xb8\xed\xa0\xf0\x9f\x98\x80\xf4\x90\xff"
                               "\x85\x30\x81";
  uint32_t seed = 7;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7fff; };
  for (int text = 0; text < 20000; ++text) {
    std::string path;
    for (int n = static_cast<int>(next() % 10); n > 0; --n) path += alphabet[next() % alphabet.size()];
    ASSERT_EQ(LocalToFileSystem(FileSystemToLocal(path)), path) << Hex(path);
  }
}

TEST(CodePageTest, ConcurrentConversionsAgree) {
  const std::string path = "/home/u/照片😀/相册 Album";
  const std::string local = Utf8ToLocal(path);
  std::vector<std::thread> threads;
  std::vector<int> failures(8, 0);
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      for (int k = 0; k < 2000; ++k) {
        if (Utf8ToLocal(path) != local || LocalToUtf8(local) != path) ++failures[t];
        if (Utf8ToGbkText("登录成功").size() != 8) ++failures[t];
      }
    });
  }
  for (auto& th : threads) th.join();
  for (int f : failures) EXPECT_EQ(f, 0);
}

}  // namespace
}  // namespace qz
