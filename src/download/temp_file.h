// The temporary file of one photo as the system keeps it: made in the album
// folder, written, emptied, then given its final name without replacing a
// file (or, for the one case that asks for it, in one step over the file of
// that name). A C runtime file descriptor on both systems; errors are left in
// errno, and on Windows the system's error too (GetLastError, whose text
// LastErrorText gives). One implementation per system.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace qz {

/// True when dir is a folder that new files can be made in, as far as can be
/// told without making one; errno says why not.
bool FolderTakesFiles(const std::string& dir);

/// An unnamed file in dir (UTF-8 path), or a named temporary one (its path
/// in *tempPath); -1 on failure.
int OpenTemporary(const std::string& dir, std::string* tempPath);

/// Writes the n bytes at p; false on failure.
bool WriteAll(int fd, const char* p, std::size_t n);

/// Hands the bytes from `from` on (length 0: to the end) to writeback
/// without waiting, where the system allows that.
void StartWriteback(int fd, std::uint64_t from, std::uint64_t length);

/// Empties the file and writes from its start again.
bool EmptyTemporary(int fd);

/// Gives the complete file the name finalPath; fails with errno EEXIST
/// rather than replacing a file. May close *fd (then -1) and clear
/// *tempPath, when the file moved rather than got a second name.
bool LinkTemporary(int* fd, std::string* tempPath, const std::string& finalPath);

/// Gives the complete file the name finalPath in one step, replacing the
/// file of that name if there is one: a reader sees the old file or the new
/// one, never neither nor a part. On failure the old file is as it was.
/// May close *fd and change *tempPath as LinkTemporary does.
bool ReplaceWithTemporary(int* fd, std::string* tempPath, const std::string& finalPath);

/// True when the errno value says the disk (or the user's quota) is full.
bool IsDiskFull(int error);

/// The file path opened for reading (binary); -1 on failure.
int OpenForReading(const std::string& path);

/// Closes fd (when not -1) and removes the temporary name (when not empty).
void CloseTemporary(int fd, const std::string& tempPath);

}  // namespace qz
