// The digest script and PasswordDigest against independent references:
// RFC 1321's vectors, and P values computed offline with Python's hashlib
// over the low byte of each UTF-16 unit (P = X(H(B(d1 + U))),
// d1 = X(H(H(H(B(password)))))).
#include "login/password_digest.h"

#include <gtest/gtest.h>

#include "facilities/script_host.h"
#include "login/digest_script.h"
#include "tests/support/rfc1321_vectors.h"
#include "text/code_page.h"

namespace qz {
namespace {

class DigestScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(host_.Language(true, true), 1);
    ASSERT_TRUE(host_.ExecuteStatement(DigestScript()));
  }
  ScriptHost host_;
};

TEST_F(DigestScriptTest, HexMd5MatchesRfc1321Vectors) {
  for (const testing::Md5Vector& c : testing::kRfc1321Vectors) {
    EXPECT_EQ(host_.Run("hex_md5", {c.message}), c.digest) << '"' << c.message << '"';
    EXPECT_EQ(host_.Run("md5", {c.message}), c.digest) << '"' << c.message << '"';
  }
  ASSERT_TRUE(
      host_.ExecuteStatement("function vm_test() { return md5_vm_test() ? 'yes' : 'no'; }"));
  EXPECT_EQ(host_.Run("vm_test"), "yes");
}

TEST_F(DigestScriptTest, OtherFormsMatchReferences) {
  // RFC 2104 style HMAC-MD5 of the classic pangram (Python hmac), and the
  // base-64 form of MD5("abc") without padding.
  EXPECT_EQ(host_.Run("hex_hmac_md5", {"key", "The quick brown fox jumps over the lazy dog"}),
            "80070713463E7749B90C2DC24911E275");
  EXPECT_EQ(host_.Run("b64_md5", {"abc"}), "kAFQmDzST7DWlj99KOF/cg");
}

struct DigestCase {
  const char* name;
  const char* password;  // UTF-8
  const char* code;      // UTF-8, as typed
  const char* d1;
  const char* p;
};

// Computed offline with python3 hashlib; see the file comment.
constexpr DigestCase kDigestCases[] = {
    {"zhong", "中", "ABCD", "AAB78C0A5621AEF7025A97BF3EAC0774", "093A12331D59978D849D62E3A30C8540"},
    {"dash", "-", "ABCD", "AAB78C0A5621AEF7025A97BF3EAC0774", "093A12331D59978D849D62E3A30C8540"},
    {"lower", "secret", "abcd", "09C510DF26465AEE2F81E716DF44A3B7",
     "B15252AFD576E85BE90BCEFDA9A94A90"},
    {"upper", "secret", "ABCD", "09C510DF26465AEE2F81E716DF44A3B7",
     "B15252AFD576E85BE90BCEFDA9A94A90"},
    {"non_ascii_code", "pass中文word", "验证ab", "A964E97686844D509FE774785B1AFDF1",
     "EAB6358729FBEE36104EEF3471F8314B"},
    {"code_one", "hunter2", "qwer", "11A65BF163C1F17653B08C4797A2734A",
     "E742448DA1442D33C6FEBAF76CA2E944"},
    {"code_two", "hunter2", "zx9!", "11A65BF163C1F17653B08C4797A2734A",
     "E642A150983A2B393266AD30A569C682"},
    {"beyond_bmp", "😀x", "AB12", "8FAF5A2193B3BFE8B4765B21D53D35EB",
     "9E15C3D43F95580D6526C04395169861"},
};

TEST_F(DigestScriptTest, Md5TripleIsTheFirstHalf) {
  for (const DigestCase& c : kDigestCases) {
    EXPECT_EQ(host_.Run("md5_3", {LocalText(c.password)}), c.d1) << c.name;
  }
}

TEST(PasswordDigest, MatchesOfflineReferences) {
  ScriptHost host;  // one engine for every case, as a worker would reuse it
  for (const DigestCase& c : kDigestCases) {
    EXPECT_EQ(PasswordDigest(host, LocalText(c.password), LocalText(c.code)), c.p) << c.name;
    EXPECT_EQ(PasswordDigest(LocalText(c.password), LocalText(c.code)), c.p) << c.name;
  }
}

TEST(UpperCaseCode, StepsOverDoubleByteCharacters) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"abcz", "ABCZ"},
      {"aB1!", "AB1!"},
      {"", ""},
      // GBK "验" is C3 D1; a trail byte in the ASCII letter range stays too.
      {"\xC3\xD1"
       "ab",
       "\xC3\xD1"
       "AB"},
      {"\x81"
       "a"
       "b",
       "\x81"
       "a"
       "B"},               // 0x81 takes the "a" with it
      {"x\xFF", "X\xFF"},  // a lone lead byte at the end
  };
  for (const Case& c : cases) EXPECT_EQ(UpperCaseCode(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace qz
