// What a front end hands over to start a download: the values of its
// fields at the moment the user clicked, as typed (local code page).
#pragma once

#include <map>
#include <string>
#include <vector>

namespace qz {

/// One album selected in the table: its id and name as the table shows them.
struct SelectedAlbum {
  std::string id;
  std::string name;
};

struct DownloadRequest {
  std::string account;                // the friend number whose albums are listed
  std::vector<SelectedAlbum> albums;  // in table order; empty: nothing selected
  std::string saveFolder;
  std::string threadCount;  // as typed; read as ParseThreadCount reads it
  int namingMode = 0;       // kSaveByTitle, kSaveByRandomName, or a mode that saves nothing
  /// The password or answer given for a locked album, by album id as in
  /// albums. A secret: the run keeps only its digest while it goes; the
  /// front end wipes these (WipeText) when the download call returns.
  std::map<std::string, std::string> answers;
};

}  // namespace qz
