// Md5Hex against RFC 1321's test suite and, for the lengths where the
// padding takes a second block and for UTF-8 answers, Python's hashlib.
#include "facilities/md5_digest.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "tests/support/rfc1321_vectors.h"

namespace qz {
namespace {

std::string Lower(std::string hex) {
  for (char& c : hex) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return hex;
}

TEST(Md5Hex, MatchesRfc1321) {
  for (const testing::Md5Vector& v : testing::kRfc1321Vectors)
    EXPECT_EQ(Md5Hex(v.message), Lower(v.digest)) << v.message;
}

TEST(Md5Hex, MatchesHashlibAtBlockEdgesAndOnUtf8) {
  const struct {
    std::string input, hex;
  } cases[] = {
      // The last length of one padding block, the first of two, one block.
      {std::string(55, 'a'), "ef1772b6dff9a122358552954ad0df65"},
      {std::string(56, 'a'), "3b0c8ac703f828b04c6c197006d17218"},
      {std::string(64, 'a'), "014842d480b571495a4a0363793f7367"},
      {"芝麻开门", "4d3c272b7251e0787814cb5e8b20c421"},
      {"我的小名是？", "ed87af6f9a139f5e9c0e7150f69335ea"},
  };
  for (const auto& c : cases) EXPECT_EQ(Md5Hex(c.input), c.hex) << c.input.size() << " bytes";
}

}  // namespace
}  // namespace qz
