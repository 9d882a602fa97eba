/*
 * Gives the download command empty bodies, so no run ever starts.
 */
#include "download/download_command.h"
namespace qz {
void StartDownload() {}
bool DownloadRunning() { return false; }
void InstallDownloadHandlers() {}
}
