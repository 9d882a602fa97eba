// The modification time of a saved file, one implementation per system.
#pragma once

#include <cstdint>
#include <string>

namespace qz {

/// What SetModifiedTime did.
enum class TimeChange { kChanged, kAlready, kFailed };

/// Gives the file at path (file-system form, as file_system.h takes them)
/// the modification time seconds (Unix seconds) unless it has it already;
/// a symbolic link is not followed. The access time stays.
TimeChange SetModifiedTime(const std::string& path, int64_t seconds);

}  // namespace qz
