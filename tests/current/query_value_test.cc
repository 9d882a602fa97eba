// Query values as a browser encodes them.
#include <gtest/gtest.h>

#include "web/query_value.h"

namespace qz {
namespace {

TEST(QueryValue, EveryByteButTheUnreservedOnes) {
  const struct {
    const char* text;
    const char* encoded;
  } cases[] = {
      {"V0abcXYZ-._~", "V0abcXYZ-._~"},
      {"a&b=c", "a%26b%3Dc"},
      {"NDR0ZWM/x+y z#", "NDR0ZWM%2Fx%2By%20z%23"},
      {"\xE4\xB8\x80%", "%E4%B8%80%25"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(QueryValue(c.text), c.encoded) << c.text;
}

}  // namespace
}  // namespace qz
