// Code-page conversions against tables computed with Python's codecs
// (code_page_cases.inc), plus round trips and concurrent use.
#include "text/code_page.h"

#include <gtest/gtest.h>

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
                               "\x84\x31<"};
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
