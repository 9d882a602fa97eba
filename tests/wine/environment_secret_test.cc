// TakeEnvironmentSecret on Windows: a password of characters the ANSI code
// page lacks arrives whole as UTF-8, and is then gone from the C runtime's
// copies and the process's block.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>

#include "cli/environment_secret.h"

namespace qz {
namespace {

TEST(EnvironmentSecret, ArrivesAsUtf8AndLeavesTheEnvironment) {
  const wchar_t kName[] = L"QZ_TEST_SECRET";
  const wchar_t kPassword[] = L"密码Пароль🔑";
  ASSERT_EQ(_wputenv_s(kName, kPassword), 0);
  ASSERT_NE(_wgetenv(kName), nullptr);
  EXPECT_EQ(TakeEnvironmentSecret("QZ_TEST_SECRET"), "密码Пароль🔑");
  EXPECT_EQ(_wgetenv(kName), nullptr);
  EXPECT_EQ(std::getenv("QZ_TEST_SECRET"), nullptr);
  EXPECT_EQ(GetEnvironmentVariableW(kName, nullptr, 0), 0u);
  EXPECT_EQ(TakeEnvironmentSecret("QZ_TEST_SECRET"), "");  // gone: read once
}

}  // namespace
}  // namespace qz
