// SafeNamePart, the portable names of photo files and album folders, and
// ToFileSystemPath.
#include "download/safe_name.h"

#include <algorithm>

#include "download/failure_list.h"
#include "download/file_system.h"
#include "download/folder_lock.h"
#include "download/folders.h"
#include "download/saved_photos.h"
#include "text/code_page.h"

namespace qz {

std::string SafeNamePart(const std::string& title) {
  std::string part = ToFileNamePart(title);
  std::string utf8 = LocalToUtf8(part);
  // A name holds characters: a form that stands for a path's raw byte is
  // shown as U+FFFD and is saved as that, as the archive records the name.
  if (part.find('\x85') != std::string::npos && LocalToFileSystem(part) != utf8)
    part = Utf8ToLocal(utf8);
  if (utf8.find_first_of(std::string("/\\\0", 3)) == std::string::npos) return part;
  std::replace(utf8.begin(), utf8.end(), '/', '_');
  std::replace(utf8.begin(), utf8.end(), '\\', '_');
  std::replace(utf8.begin(), utf8.end(), '\0', '_');
  return Utf8ToLocal(utf8);
}

namespace {

/// name (UTF-8) as Windows would compare it: ASCII letters in lower case,
/// trailing dots and spaces gone.
std::string Compared(std::string name) {
  while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.pop_back();
  for (char& c : name) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return name;
}

/// True when the folder name (UTF-8) is the name of one of the account
/// folder's own files.
bool IsOwnFileName(const std::string& utf8) {
  const std::string name = Compared(utf8);
  const std::string archive = ArchiveFileName();
  for (const std::string& own : {archive, archive + "-journal", archive + "-wal",
                                 archive + "-shm", std::string(LockFileName()),
                                 LocalToUtf8(FailureListName())}) {
    if (name == Compared(own)) return true;
  }
  // The failure list's other names, taken when a folder has its first one.
  static const std::string kStem = "下载失败清单_";
  static const std::string kTail = ".txt";
  if (name.size() <= kStem.size() + kTail.size() || !name.starts_with(kStem) ||
      !name.ends_with(kTail)) {
    return false;
  }
  const std::string number = name.substr(kStem.size(), name.size() - kStem.size() - kTail.size());
  return std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
}

/// Windows' form of the digits of a device name after COM and LPT: the
/// ASCII digits and the superscripts one, two and three (local code page).
bool IsDeviceDigit(const std::string& text) {
  static const std::string kSuperscripts[] = {LocalText("\xC2\xB9"), LocalText("\xC2\xB2"),
                                              LocalText("\xC2\xB3")};
  if (text.size() == 1) return text[0] >= '0' && text[0] <= '9';
  return std::find(std::begin(kSuperscripts), std::end(kSuperscripts), text) !=
         std::end(kSuperscripts);
}

/// The length of the device name (see PortableFileName) that Windows takes
/// name (local code page) for, or 0. A dot or a space is no byte of a
/// multi-byte character, so the bytes can be looked at as they are.
size_t DeviceNameLength(const std::string& name) {
  size_t end = std::min(name.find('.'), name.size());
  while (end > 0 && name[end - 1] == ' ') --end;
  std::string stem = name.substr(0, end);
  for (char& c : stem) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  for (const char* device : {"con", "prn", "aux", "nul", "conin$", "conout$"}) {
    if (stem == device) return end;
  }
  if ((stem.starts_with("com") || stem.starts_with("lpt")) && IsDeviceDigit(stem.substr(3)))
    return end;
  return 0;
}

/// name with its trailing dots and spaces each made "_", and "_" after the
/// letters of a device name.
std::string Portable(std::string name) {
  for (size_t k = name.size(); k > 0 && (name[k - 1] == '.' || name[k - 1] == ' '); --k)
    name[k - 1] = '_';
  if (const size_t device = DeviceNameLength(name); device > 0) name.insert(device, "_");
  return name;
}

}  // namespace

std::string PortableFileName(const std::string& prefix, const std::string& stem,
                             const std::string& suffix) {
  constexpr size_t kMaxBytes = 255;
  // The "_" of a device name may take one byte more than the fitted name
  // had: then the stem is fitted one byte shorter.
  std::string name;
  for (size_t budget = kMaxBytes; budget + 1 >= kMaxBytes; --budget) {
    name = Portable(prefix + FitFileName(stem, prefix + suffix, budget) + suffix);
    if (LocalToUtf8(name).size() <= kMaxBytes) break;
  }
  return name;
}

std::string AlbumFolderName(const std::string& albumName) {
  const std::string safe = SafeNamePart(albumName);
  const std::string name = PortableFileName("", safe, "");
  if (!name.empty() && !IsOwnFileName(LocalToUtf8(name))) return name;
  return PortableFileName("_", safe, "");
}

std::string EarlierAlbumFolderName(const std::string& albumName) {
  const std::string safe = SafeNamePart(albumName);
  if (!safe.empty() && !IsOwnFileName(LocalToUtf8(safe))) return FitFileName(safe, "");
  return "_" + FitFileName(safe, "_");
}

std::string AlbumFolderIn(const std::string& accountFolder, const std::string& albumName) {
  const std::string name = AlbumFolderName(albumName);
  const std::string earlier = EarlierAlbumFolderName(albumName);
  if (earlier != name && IsFolderOnTheWay(ToFileSystemPath(accountFolder), LocalToUtf8(earlier)))
    return accountFolder + "/" + earlier;
  return accountFolder + "/" + name;
}

std::string ToFileSystemPath(const std::string& localPath) {
  // Converted first: UTF-8 holds no backslash byte inside a character, so
  // the replacement cannot cut one.
  std::string path = LocalToFileSystem(localPath);
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

}  // namespace qz
