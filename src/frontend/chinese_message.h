// The window's messages wholly in Chinese. The core's messages are Chinese
// but for details it quotes from the system and the libraries under it (an
// SQLite error, a C runtime's strerror text, a Windows error number) and a
// few English reasons of its own, which the command line prints as they
// are. The window gives each such detail its Chinese form.
#pragma once

#include <string>
#include <string_view>

namespace qz {

/// text (local code page) with every English detail it knows in Chinese;
/// anything else unchanged. A text that is still all English (a reason from
/// the layers below, quoted whole) becomes the sentence whatFailed (UTF-8)
/// with the text in brackets.
std::string ChineseMessage(const std::string& text, std::string_view whatFailed = "操作没有完成");

}  // namespace qz
