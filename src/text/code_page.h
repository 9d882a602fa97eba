// Conversions between UTF-8, UTF-16 and the local code page.
//
// Inside the core every text is a byte string in the local code page (GBK,
// code page 936). At the boundaries (widgets, file names, the regex and
// script engines) texts are converted with GB18030, a superset of GBK whose
// multi-byte forms keep double-byte stepping aligned, so that no character
// of a user's input is lost. Utf8ToGbkText stays on code page 936.
//
// All functions are pure and thread-safe.
#pragma once

#include <string>
#include <string_view>

namespace qz {

/// UTF-8 bytes to UTF-16LE bytes (no terminator). Invalid sequences become
/// U+FFFD; a NUL byte becomes the code unit 0.
std::string Utf8ToWide(std::string_view utf8);

/// UTF-16LE bytes to a GBK text. A trailing odd byte is ignored; characters
/// without a GBK form become "?"; the text ends at the first code unit 0.
std::string WideToGbkText(std::string_view utf16le);

/// WideToGbkText(Utf8ToWide(utf8)).
std::string Utf8ToGbkText(std::string_view utf8);

/// Local code page (GB18030) to UTF-8 and back, lossless for every
/// character. Undecodable bytes become U+FFFD / "?" rather than failing.
std::string LocalToUtf8(std::string_view local);
std::string Utf8ToLocal(std::string_view utf8);

/// A file-system path (bytes; UTF-8 where they are valid) in the local code
/// page and back: LocalToFileSystem(FileSystemToLocal(path)) == path for
/// every byte string. A byte no UTF-8 character holds (or of one of the few
/// characters the conversion cannot give back) stays in the local form as
/// a four-byte form GB18030 leaves unassigned (0x85 0x30 ...), which
/// LocalToUtf8 shows as one U+FFFD, so that a path given by the user
/// reaches the file system as given. Texts shown to a person still go
/// through LocalToUtf8.
std::string FileSystemToLocal(std::string_view path);
std::string LocalToFileSystem(std::string_view local);

/// For a local-code-page text that arrives in pieces: the length of the
/// longest prefix of local after which the text can be cut, whatever
/// follows, with LocalToUtf8 of the two parts giving LocalToUtf8 of the
/// whole. It ends after a byte that no multi-byte character holds (below
/// "0", or one of ":;<=>?"); 0 when local has none.
size_t LocalCutPoint(std::string_view local);

/// Local code page to UTF-16 code units and back (for the script engine).
std::u16string LocalToUtf16(std::string_view local);
std::string Utf16ToLocal(std::u16string_view utf16);

/// A program text written in the source as UTF-8, in the local code page.
/// Callers keep frequently used ones in a static.
inline std::string LocalText(std::string_view utf8) { return Utf8ToLocal(utf8); }

}  // namespace qz
