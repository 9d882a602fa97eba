// Photo fetch and save: one photo task.
#pragma once

#include <memory>
#include <string>

namespace qz {

class Downloader;
class PhotoFile;

/// A photo whose body came whole and whose saving (publishing, recording,
/// the texts and counts of its end) is still to do.
struct FetchedPhoto {
  std::string title;
  std::string address;
  std::string identity;
  std::string albumFolder;
  int saveMode = 0;
  std::unique_ptr<PhotoFile> file;
};

/// Downloads one photo of downloader's run and saves it by the run's
/// SaveMode. Only a complete 2xx body is saved; a photo that fails is
/// counted and listed, and the progress texts advance either way.
///
/// With one worker, a fetched photo is saved while the next photo's
/// request is on its way (Downloader::holdFetchedPhoto): the worker's file
/// work then overlaps the service's answer instead of following it.
void FetchPhoto(Downloader& downloader, const std::string& title, const std::string& address,
                const std::string& key, const std::string& albumFolder);

/// Saves the photo the downloader holds, if any, as FetchPhoto would have.
void FinishHeldPhoto(Downloader& downloader);

}  // namespace qz
