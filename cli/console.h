// What the command line needs from the system: its standard streams and
// terminal, its current folder and a private folder for the verification
// image. One implementation per system; WriteText and PrintText, the one
// way the command line prints, in console_output.cc.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace qz {

/// Writes UTF-8 text to stdout or stderr: the one way the command line
/// prints. On a Windows console the text goes out as UTF-16 through the
/// console API (right whatever the code page); to a file or a pipe as the
/// bytes. The first failed write to stdout is kept (CloseStdout reports it)
/// and nothing more is written there.
void WriteText(std::FILE* stream, std::string_view utf8);

// The formats are C99's on both systems (mingw's C++ library prints through
// its own C99 printf, not the system's).
#if defined(__MINGW32__)
#define QZ_PRINTF_LIKE(f, a) __attribute__((format(gnu_printf, f, a)))
#else
#define QZ_PRINTF_LIKE(f, a) __attribute__((format(printf, f, a)))
#endif

/// printf into WriteText.
void PrintText(std::FILE* stream, const char* format, ...) QZ_PRINTF_LIKE(2, 3);

/// Flushes and closes stdout (once; WriteText writes nothing there after
/// it). True when everything written reached it; else false with the
/// reason (the system's text). *closedPipe tells that the reader went away
/// (EPIPE).
bool CloseStdout(std::string* reason, bool* closedPipe);

/// The system write under WriteText: stream's bytes, or the console's
/// wide text. False with *error (an errno value) when it failed.
bool WriteToStream(std::FILE* stream, std::string_view utf8, int* error);

/// True when standard error is a terminal.
bool StderrIsTerminal();

/// The width of the terminal on standard error in columns; 0 when unknown.
int StderrColumns();

/// True once after the terminal changed its size (SIGWINCH on Linux; the
/// first call starts watching). Never on Windows, where StderrColumns is
/// asked at each redraw anyway.
bool TerminalResized();

/// True when the terminal on standard error takes the QR code's colour
/// escapes: on Linux unless TERM is "dumb"; on Windows when it is a console
/// (not TERM=dumb), where WriteText turns them into the console's colour
/// attributes, so that no escape is needed and none shows.
bool StderrTakesEscapes();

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
