// Taking secrets out of the environment and keeping the process private,
// over glibc and prctl.
#include "login/secrecy.h"

#include <string.h>
#include <sys/prctl.h>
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

bool KeepProcessPrivate() { return ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0; }

}  // namespace qz
