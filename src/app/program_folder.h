// The program's own folder, and the default save folder.
#pragma once

#include <string>

namespace qz {

/// The folder part of a program path (UTF-8 bytes): the text before the last
/// "/", without a trailing separator. A program in the root folder gives "/"
/// (kept readable rather than empty); a path without "/" gives "".
std::string FolderOfProgramPath(const std::string& path);

/// Names the qzalbum command that started this window program (UTF-8
/// bytes); ProgramFolder then gives that command's folder.
void SetCommandPath(const std::string& path);

/// The folder of the qzalbum command (as set, else this program's file from
/// /proc/self/exe) in the local code page; empty when the path cannot be had.
std::string ProgramFolder();

/// The default save folder: programFolder when this user may create files
/// in it, else picturesFolder (a program installed in /usr/bin would fail
/// every photo). Both in the local code page.
std::string DefaultSaveFolder(const std::string& programFolder, const std::string& picturesFolder);

}  // namespace qz
