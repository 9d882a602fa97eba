// What the command line needs from the system: its terminal, its current
// folder and a private folder for the verification image. One
// implementation per system.
#pragma once

#include <cstdio>
#include <string>

namespace qz {

/// True when standard error is a terminal (progress is then drawn as a bar).
bool StderrIsTerminal();

/// True when f is an open stream that can be read.
bool StreamUsable(std::FILE* f);

/// The terminal for reading codes when standard input is not usable; null
/// when there is none. The caller closes it.
std::FILE* OpenTerminalForReading();

/// Prompts on the terminal and reads one line without echo (UTF-8). False,
/// and nothing read, when there is no terminal or echo cannot be turned off.
bool ReadHiddenLine(const char* prompt, std::string* line);

/// The current folder (UTF-8); "." when unknown.
std::string CurrentFolder();

/// A new folder only this user can enter, in the temporary folder (UTF-8),
/// named stem + "-" + a random part; empty on failure.
std::string MakePrivateFolder(const std::string& stem = "qzalbum");

/// Writes bytes to a new file path (it must not exist) readable only by this
/// user; false (and nothing left behind) on failure.
bool WriteNewPrivateFile(const std::string& path, const std::string& bytes);

/// Writes bytes over the file path (made when missing; a link there is not
/// followed), readable only by this user; false on failure.
bool ReplacePrivateFile(const std::string& path, const std::string& bytes);

/// Removes a file or an empty folder; errors are ignored.
void RemoveFile(const std::string& path);
void RemoveFolder(const std::string& path);

}  // namespace qz
