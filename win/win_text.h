// Texts between the core (local code page) and the Win32 controls (UTF-16).
#pragma once

#include <string>

namespace qz {

std::wstring WideFromLocal(const std::string& local);
std::string LocalFromWide(const std::wstring& wide);
/// A program text written in the source as UTF-8.
std::wstring WideFromUtf8(const std::string& utf8);

}  // namespace qz
