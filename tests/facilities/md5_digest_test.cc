// Md5Hex against RFC 1321's test suite (appendix A.5) and, for the lengths
// where the padding takes a second block and for UTF-8 text, against
// Python's hashlib.
#include "facilities/md5_digest.h"

#include <gtest/gtest.h>

#include <string>

namespace qz {
namespace {

struct Case {
  std::string input, hex;
};

TEST(Md5Hex, MatchesTheReferences) {
  const Case cases[] = {
      // RFC 1321, A.5.
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
       "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
      // hashlib.md5: the last length of one padding block, the first of two,
      // one whole block, and UTF-8 answers.
      {std::string(55, 'a'), "ef1772b6dff9a122358552954ad0df65"},
      {std::string(56, 'a'), "3b0c8ac703f828b04c6c197006d17218"},
      {std::string(64, 'a'), "014842d480b571495a4a0363793f7367"},
      {"芝麻开门", "4d3c272b7251e0787814cb5e8b20c421"},
      {"我的小名是？", "ed87af6f9a139f5e9c0e7150f69335ea"},
  };
  for (const Case& c : cases) EXPECT_EQ(Md5Hex(c.input), c.hex) << c.input.size() << " bytes";
}

}  // namespace
}  // namespace qz
