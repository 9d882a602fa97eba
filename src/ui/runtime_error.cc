// The default runtime error reporter: stderr.
#include "ui/runtime_error.h"

#include <cstdio>

#include "text/code_page.h"

namespace qz {

void PrintRuntimeError(const std::string& message) {
  std::string text = "Runtime Error!\n\n" + LocalToUtf8(message) + "\n";
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

}  // namespace qz
