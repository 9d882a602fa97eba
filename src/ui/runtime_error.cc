// The default runtime error reporter: stderr.
#include "ui/runtime_error.h"

#include <cstdio>

#include "text/code_page.h"
#include "text/terminal_text.h"

namespace qz {

std::string RuntimeErrorLines(const std::string& message) {
  return "Runtime Error!\n\n" + TerminalText(LocalToUtf8(message), true) + "\n";
}

void PrintRuntimeError(const std::string& message) {
  const std::string text = RuntimeErrorLines(message);
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

}  // namespace qz
