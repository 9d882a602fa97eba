// Photo fetch and save: one photo task.
#pragma once

#include <string>

#include "download/task_queue.h"

namespace qz {

class Downloader;

/// Downloads one photo of downloader's run and saves it by the run's
/// SaveMode. Only a complete 2xx body is saved; a photo that fails is
/// counted and listed, and the progress texts advance either way.
///
/// While a next task is queued (Downloader::mayHoldPhoto), a fetched photo
/// is held by its worker thread and saved once that worker's next photo
/// request is out: the worker's file work then overlaps the service's
/// answer instead of following it. A photo's texts still come after those
/// of the photo its worker fetched before.
///
/// form kReduced: the photo is saved, and listed as saved smaller, its
/// archive row saying so. kEnlarges: the file the archive names for the
/// photo's smaller form is replaced in place, under its name; should the
/// fetch fail, that file stays as it is.
void FetchPhoto(Downloader& downloader, const std::string& title, const std::string& address,
                const std::string& key, const std::string& albumFolder, PhotoForm form);

/// Saves the photo this thread holds for downloader, if any, as FetchPhoto
/// would have: before the thread's next other task, and before it waits.
void FinishHeldPhoto(Downloader& downloader);

}  // namespace qz
