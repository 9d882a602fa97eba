// The start steps' writer.
#include "frontend/message_out.h"

#include <atomic>

namespace qz {
namespace {

void PlainWrite(std::FILE* stream, std::string_view utf8) {
  std::fwrite(utf8.data(), 1, utf8.size(), stream);
}

std::atomic<MessageWriter> writer{PlainWrite};

}  // namespace

void SetMessageWriter(MessageWriter given) { writer = given != nullptr ? given : PlainWrite; }

void WriteMessage(std::FILE* stream, std::string_view utf8) { writer.load()(stream, utf8); }

}  // namespace qz
