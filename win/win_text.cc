// The conversions over the core's code pages and the UTF-8 file-path helpers.
#include "win/win_text.h"

#include "text/code_page.h"
#include "text/wide_path.h"

namespace qz {

std::wstring WideFromUtf8(const std::string& utf8) { return WidePath(utf8); }
std::wstring WideFromLocal(const std::string& local) { return WidePath(LocalToUtf8(local)); }
std::string LocalFromWide(const std::wstring& wide) { return Utf8ToLocal(Utf8FromWide(wide)); }

}  // namespace qz
