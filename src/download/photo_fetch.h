// Photo fetch and save: one photo task.
#pragma once

#include <string>

namespace qz {

class Downloader;

/// Downloads one photo of downloader's run and saves it by the run's
/// SaveMode. Only a complete 2xx body is saved; a photo that fails is
/// counted and listed, and the progress texts advance either way.
void FetchPhoto(Downloader& downloader, const std::string& title, const std::string& address,
                const std::string& key, const std::string& albumFolder);

}  // namespace qz
