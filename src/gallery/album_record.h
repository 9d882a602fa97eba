// The album metadata file each album folder holds (相册信息.json), read back:
// the album's facts and its photos in the album's order.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace qz {

/// One listed photo as the metadata file names it. Texts are UTF-8 as the
/// service gave them; a missing or null field is empty (or nullopt).
struct PagePhoto {
  int n = 0;                  ///< position in the album, from 1
  std::string file;           ///< the file's name in the album folder; empty when not saved
  std::string title, description;
  std::optional<int> width, height;
  std::string taken, uploaded;  ///< ISO 8601 with offset; empty when unknown
  bool video = false;
  bool smaller = false;       ///< only a smaller form was saved
  bool failed = false;
  std::string reason;         ///< why a failed photo could not be saved
};

struct AlbumRecord {
  std::string account;
  std::string id, name, description, type;
  std::string created, modified;  ///< ISO 8601 with offset; empty when unknown
  std::optional<long long> count; ///< photos the album list says it holds
  std::string folder;             ///< the album folder's own name
  std::vector<PagePhoto> photos;  ///< in the album's order
};

/// "相册信息.json" (UTF-8).
const std::string& AlbumRecordFileName();

/// Reads the metadata text (UTF-8 JSON). False with the reason when it is
/// no JSON object of format 1 or a field has the wrong type; fields it does
/// not know are ignored.
bool ParseAlbumRecord(const std::string& text, AlbumRecord* record, std::string* error);

/// Reads the metadata file at path (a file-system path, UTF-8). False with
/// the reason when it cannot be read or parsed.
bool ReadAlbumRecord(const std::string& path, AlbumRecord* record, std::string* error);

}  // namespace qz
