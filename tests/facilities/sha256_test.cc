// Sha256 against the examples of FIPS 180-2 (appendix B) and, for the
// lengths at the edges of the padding blocks, sha256sum; bytes given in
// pieces of every size give the digest of the whole. Each with the
// processor's SHA instructions (where it has them) and with the plain rounds.
#include "facilities/sha256.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace qz {
namespace {

std::string Hex(const Sha256::Digest& digest) {
  std::string hex;
  char two[3];
  for (unsigned char byte : digest) {
    std::snprintf(two, sizeof two, "%02x", byte);
    hex += two;
  }
  return hex;
}

std::string HexOf(const std::string& message) {
  Sha256 hash;
  hash.update(message.data(), message.size());
  return Hex(hash.final());
}

class Sha256Rounds : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    if (Sha256::allowShaInstructions(GetParam()) != GetParam())
      GTEST_SKIP() << "this processor has no SHA instructions";
  }
  void TearDown() override { Sha256::allowShaInstructions(true); }
};

INSTANTIATE_TEST_SUITE_P(ShaInstructionsAndPlain, Sha256Rounds, ::testing::Bool());

TEST_P(Sha256Rounds, MatchesTheStandardsExamples) {
  const struct {
    std::string message, hex;
  } cases[] = {
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'),
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
  };
  for (const auto& c : cases) EXPECT_EQ(HexOf(c.message), c.hex) << c.message.size() << " bytes";
}

// 55 bytes are the most the last block takes with the length; 56 need a
// second padding block; 64 are one whole block.
TEST_P(Sha256Rounds, MatchesSha256sumAtBlockEdges) {
  const struct {
    std::size_t length;
    const char* hex;
  } cases[] = {
      {55, "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
      {56, "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
      {63, "7d3e74a05d7db15bce4ad9ec0658ea98e3f06eeecf16b4c6fff2da457ddc2f34"},
      {64, "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
      {65, "635361c48bb9eab14198e76ea8ab7f1a41685d6ad62aa9146d301d4f17eb0ae0"},
      {119, "31eba51c313a5c08226adf18d4a359cfdfd8d2e816b13f4af952f7ea6584dcfb"},
      {120, "2f3d335432c70b580af0e8e1b3674a7c020d683aa5f73aaaedfdc55af904c21c"},
  };
  for (const auto& c : cases) EXPECT_EQ(HexOf(std::string(c.length, 'a')), c.hex) << c.length;
}

TEST_P(Sha256Rounds, PiecesGiveTheDigestOfTheWhole) {
  const std::string whole(1000000, 'a');
  const std::string wanted = "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0";
  for (std::size_t piece : {1, 3, 55, 63, 64, 65, 127, 4096, 65537}) {
    Sha256 hash;
    for (std::size_t at = 0; at < whole.size(); at += piece)
      hash.update(whole.data() + at, std::min(piece, whole.size() - at));
    EXPECT_EQ(Hex(hash.final()), wanted) << "pieces of " << piece;
  }
  // A digest taken midway leaves the state as it was; reset starts over.
  Sha256 hash;
  hash.update("ab", 2);
  EXPECT_NE(Hex(hash.final()), HexOf("abc"));
  hash.update("c", 1);
  EXPECT_EQ(Hex(hash.final()), HexOf("abc"));
  hash.reset();
  hash.update("abc", 3);
  EXPECT_EQ(Hex(hash.final()), HexOf("abc"));
}

}  // namespace
}  // namespace qz
