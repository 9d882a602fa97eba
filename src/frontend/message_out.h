// Where the start steps' texts go (help, version, usage and start errors):
// the command line sets its own writer, which sends text to a Windows
// console as UTF-16 and keeps the first failed write to stdout for the exit
// status; without one, the bytes go to the stream as they are.
#pragma once

#include <cstdio>
#include <string_view>

namespace qz {

using MessageWriter = void (*)(std::FILE* stream, std::string_view utf8);

/// Replaces the writer; null restores the plain one. Set once, at the start.
void SetMessageWriter(MessageWriter writer);

/// utf8 to stream through the writer.
void WriteMessage(std::FILE* stream, std::string_view utf8);

}  // namespace qz
