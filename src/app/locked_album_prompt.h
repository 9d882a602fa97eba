// Before a download starts: the dialog of each selected album that is
// locked by a password or a question for this viewer.
#pragma once

#include "ui/engine_requests.h"

namespace qz {

class MainWindow;

/// For each album of request that the engine's last album list shows locked
/// by a password (priv 2) or a question (priv 5) for this viewer, asks the
/// window's desktop services for its answer, on the window thread, before
/// the run begins; each answer given goes into request->answers. An album
/// whose dialog was cancelled gets none: the run skips it and lists it.
void AskLockedAlbums(MainWindow& window, DownloadRequest* request);

}  // namespace qz
