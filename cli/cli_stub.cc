#include "cli/cli.h"
namespace qz {
bool IsCliInvocation(int, char**) { return false; }
int RunCli(int, char**) { return 2; }
}  // namespace qz
