// Secrets on Windows: the environment variable wiped (SecureZeroMemory) and
// removed from the C runtime's copy and from the process's block.
#include <windows.h>

#include <cstdlib>

#include "login/secrecy.h"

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

// A user's other processes may open this one; Windows has no switch like
// PR_SET_DUMPABLE for a process to refuse them. Crash dialogs (and the dump
// they offer) are turned off; the result says the rest was not done.
bool KeepProcessPrivate() {
  SetErrorMode(GetErrorMode() | SEM_NOGPFAULTERRORBOX);
  return false;
}

}  // namespace qz
