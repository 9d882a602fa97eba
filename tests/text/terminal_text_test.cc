// Service and file texts on their way to a terminal: controls left out,
// tab-separated fields escaped.
#include "text/terminal_text.h"

#include <gtest/gtest.h>

#include <string>

namespace qz {
namespace {

TEST(TerminalTextTest, LeavesOutEveryControlButTab) {
  using namespace std::string_literals;
  const struct {
    const char* name;
    std::string in, out, withLineFeeds;
  } cases[] = {
      {"plain", "相册 a-b", "相册 a-b", "相册 a-b"},
      {"title change", "\x1b]0;owned\x07x", "]0;ownedx", "]0;ownedx"},
      {"screen clear", "\x1b[2J\x1b[Hx", "[2J[Hx", "[2J[Hx"},
      {"tab kept", "a\tb", "a\tb", "a\tb"},
      {"line breaks", "a\r\nb\n", "ab", "a\nb\n"},
      {"NUL and DEL", "a\0b\x7f"s, "ab", "ab"},
      {"C1 CSI and OSC",
       "a\xC2\x9B"
       "2J\xC2\x9D"
       "0;t\xC2\x9C",
       "a2J0;t", "a2J0;t"},
      {"NEL out, NBSP in", "\xC2\x85\xC2\xA0", "\xC2\xA0", "\xC2\xA0"},
      {"lone 8-bit CSI",
       "a\x9b"
       "2J",
       "a\xEF\xBF\xBD"
       "2J",
       "a\xEF\xBF\xBD"
       "2J"},
      {"binary", "\x89PNG\r\n\x1a\n\xff", "\xEF\xBF\xBDPNG\xEF\xBF\xBD",
       "\xEF\xBF\xBDPNG\n\n\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TerminalText(c.in), c.out) << c.name;
    EXPECT_EQ(TerminalText(c.in, true), c.withLineFeeds) << c.name;
  }
}

TEST(TerminalTextTest, TsvFieldsKeepTheRecordOnOneLine) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"旅行", "旅行"},
      {"a\tfake\n99\tx", "a\\tfake\\n99\\tx"},
      {"a\r\nb", "a\\r\\nb"},
      {"C:\\dir\\t", "C:\\\\dir\\\\t"},  // a backslash before a t stays apart from an escape
      {"\x1b[2Jx\x07", "[2Jx"},
  };
  for (const auto& c : cases) EXPECT_EQ(TsvField(c.in), c.out) << c.in;
}

TEST(TerminalTextTest, FailureListFieldsHoldNoBreakAndNoControl) {
  EXPECT_EQ(ListLineField("a\tb\r\nc\x1b[2J\\"), "a b  c[2J\\");
}

}  // namespace
}  // namespace qz
