// The download command: selected albums to album tasks, then the wait.
#pragma once

#include <string>

namespace qz {

/// How downloads go; the window keeps the defaults, the command line sets
/// them from its options.
struct DownloadSettings {
  bool skipSaved = true;  ///< photos an earlier run saved are not fetched again
  bool dryRun = false;    ///< list the photos that would be fetched, save nothing
};
void SetDownloadSettings(const DownloadSettings& settings);

/// Click handler of button 1018. Runs on the window thread and returns when
/// the run has ended. A start while a run is in progress is refused.
void StartDownload();
/// True while StartDownload runs.
bool DownloadRunning();
/// The album task of the engine: the album's photo list to one photo task
/// per photo (on the queue, through QueueTask).
void ExpandAlbumTask(const std::string& albumId, const std::string& albumFolder);
/// Installs the real ExpandAlbum and FetchPhoto as the task handlers.
void InstallDownloadHandlers();

/// The end-of-run step that makes the saved photos durable (one sync of
/// their file system): false, with the reason, when it failed. Tests put in
/// one that fails; null puts back the real one.
using FolderSync = bool (*)(const std::string& folder, std::string* error);
void SetFolderSync(FolderSync sync);

}  // namespace qz
