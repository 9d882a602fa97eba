// The password leaves the environment once read, copies are wiped, and the
// process is kept from core dumps, as far as the process itself can see.
#include <gtest/gtest.h>

#include <sys/prctl.h>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "cli/environment_secret.h"
#include "login/secrecy.h"

namespace qz {
namespace {

// Set in the test's environment by ctest, so that it sits in the initial
// environment block that /proc/PID/environ shows.
constexpr char kVariable[] = "QZALBUM_PASSWORD";
constexpr char kPassword[] = "secrecy-test-password";

std::string ProcEnviron() {
  std::ifstream in("/proc/self/environ", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(Secrecy, PasswordLeavesTheEnvironmentOnceRead) {
  ASSERT_NE(std::getenv(kVariable), nullptr) << "run through ctest";
  ASSERT_NE(ProcEnviron().find(kPassword), std::string::npos);
  EXPECT_EQ(TakeEnvironmentSecret(kVariable), kPassword);
  EXPECT_EQ(std::getenv(kVariable), nullptr);
  EXPECT_EQ(ProcEnviron().find(kPassword), std::string::npos);
  EXPECT_EQ(TakeEnvironmentSecret(kVariable), "");  // gone: read once
}

TEST(Secrecy, WipeZeroesTheWholeBuffer) {
  std::string text = "a password long enough to live on the heap";
  const char* buffer = text.data();
  const size_t capacity = text.capacity();
  text.resize(5);  // the old bytes stay behind the end
  WipeText(&text);
  EXPECT_TRUE(text.empty());
  EXPECT_EQ(text.data(), buffer);  // the same storage, not a fresh one
  for (size_t i = 0; i < capacity; ++i) ASSERT_EQ(buffer[i], '\0') << i;
}

TEST(Secrecy, ProcessIsNoLongerDumpable) {
  EXPECT_TRUE(KeepProcessPrivate());
  EXPECT_EQ(::prctl(PR_GET_DUMPABLE, 0, 0, 0, 0), 0);
}

}  // namespace
}  // namespace qz
