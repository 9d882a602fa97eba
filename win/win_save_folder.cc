// DefaultSaveFolderWin.
#include "win/win_save_folder.h"

#include <windows.h>

#include <cstdlib>
#include <vector>

#include "frontend/installed_copy.h"
#include "frontend/pictures_folder.h"
#include "text/wide_path.h"
#include "win/win_text.h"

namespace qz {
namespace {

std::string Variable(const wchar_t* name, const wchar_t* below = L"") {
  const wchar_t* value = _wgetenv(name);
  if (value == nullptr || value[0] == L'\0') return "";
  return Utf8FromWide(std::wstring(value) + below);
}

bool IsInstalled(const std::wstring& folder) {
  const std::vector<std::string> roots = {
      Variable(L"LOCALAPPDATA", L"\\Programs"), Variable(L"ProgramFiles"),
      Variable(L"ProgramFiles(x86)"), Variable(L"ProgramW6432")};
  if (IsUnderInstallRoot(Utf8FromWide(folder), roots)) return true;
  const DWORD uninstaller = GetFileAttributesW((folder + L"\\uninstall.exe").c_str());
  return uninstaller != INVALID_FILE_ATTRIBUTES && (uninstaller & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace

std::wstring ProgramFolderWin() {
  std::wstring path(32768, L'\0');
  path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
  size_t slash = path.rfind(L'\\');
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

std::wstring DefaultSaveFolderWin() {
  const std::wstring folder = ProgramFolderWin();
  if (!IsInstalled(folder)) return folder;
  const std::string pictures = PicturesFolder();
  return pictures.empty() ? folder : WideFromUtf8(pictures + "\\qzalbum");
}

}  // namespace qz
