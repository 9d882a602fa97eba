// Taking a secret out of the environment over glibc.
#include "cli/environment_secret.h"

#include <string.h>

#include <cstdlib>

namespace qz {

std::string TakeEnvironmentSecret(const char* name) {
  char* value = std::getenv(name);
  if (value == nullptr) return std::string();
  std::string secret = value;
  // The bytes stay in the process's initial environment block after
  // unsetenv; /proc/PID/environ reads that block.
  explicit_bzero(value, secret.size());
  ::unsetenv(name);
  return secret;
}

}  // namespace qz
