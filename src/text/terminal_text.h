// Texts that came from the service or from a file, made safe to write to a
// terminal: no byte of them can start an escape sequence, move the cursor
// or ring the bell.
#pragma once

#include <string>
#include <string_view>

namespace qz {

/// utf8 without its control characters: C0 controls other than tab (line
/// feeds too, unless keepLineFeeds), DEL, and the C1 controls U+0080..U+009F.
/// Bytes that are no valid UTF-8 become U+FFFD, so that no lone byte of
/// 0x80..0x9F reaches a terminal that reads it as a C1 control.
std::string TerminalText(std::string_view utf8, bool keepLineFeeds = false);

/// One field of a tab-separated record: a backslash, tab, CR and LF written
/// as \\, \t, \r and \n, so that the record stays one line; then
/// TerminalText of the rest.
std::string TsvField(std::string_view utf8);

/// One field of a line of the failure list: a tab, CR or LF as a space,
/// then TerminalText of the rest.
std::string ListLineField(std::string_view utf8);

}  // namespace qz
