// A secret out of the environment on Windows: the variable wiped
// (SecureZeroMemory) and removed from the C runtime's copy and from the
// process's block.
#include <windows.h>

#include <cstdlib>

#include "cli/environment_secret.h"

namespace qz {

std::string TakeEnvironmentSecret(const char* name) {
  char* value = std::getenv(name);
  if (value == nullptr) return std::string();
  std::string secret = value;
  SecureZeroMemory(value, secret.size());
  _putenv_s(name, "");
  SetEnvironmentVariableA(name, nullptr);
  return secret;
}

}  // namespace qz
