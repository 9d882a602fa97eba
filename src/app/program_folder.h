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

/// True when programFolder is a folder of an installation prefix, which is
/// no place for photos: its name is "bin" or "sbin" (/usr/bin, /usr/local/bin,
/// ~/.local/bin, /opt/NAME/bin, a build's bin), or it is a libexec folder or
/// one right under one (/usr/libexec/qzalbum).
bool IsPrefixFolder(const std::string& programFolder);

/// The default save folder: programFolder when it is a portable copy's own
/// folder (no prefix folder, and this user may create files in it), else
/// picturesFolder. Both in the local code page.
std::string DefaultSaveFolder(const std::string& programFolder, const std::string& picturesFolder);

/// The window's default save folder: DefaultSaveFolder of ProgramFolder()
/// and the user's pictures folder + "/qzalbum" (PicturesFolder), in the
/// local code page.
std::string WindowSaveFolder();

}  // namespace qz
