// A UTF-8 path as the wide-character text the Win32 file API takes.
#pragma once

#include <string>

namespace qz {

/// UTF-8 to UTF-16; "/" stays, which the file API accepts as a separator.
std::wstring WidePath(const std::string& utf8);

/// A UTF-8 path as the file API takes it beyond MAX_PATH, whatever the
/// system's long-path setting: made absolute against the current folder
/// ("." and ".." resolved, backslash separators) and given the "\\?\" form:
/// "\\?\C:\...", a share "\\?\UNC\server\share\...". A path already in
/// that form keeps its components, each "/" made a backslash; one naming a device
/// ("\\.\") stays as it is.
std::wstring WideFilePath(const std::string& utf8);

/// UTF-16 to UTF-8, for texts the system hands back.
std::string Utf8FromWide(const std::wstring& wide);

}  // namespace qz
