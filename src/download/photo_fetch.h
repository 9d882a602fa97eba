// Photo fetch and save: one photo task.
#pragma once

#include <string>

#include "download/task_queue.h"

namespace qz {

struct RunContext;
class WorkerSlot;

/// Downloads one photo of the run and saves it named as the run's settings
/// say. Only a complete 2xx body is saved; a photo that fails is counted
/// and listed, and the progress texts advance either way.
///
/// While a next task is queued (RunContext::mayHoldPhoto), a fetched photo
/// is held in its worker's slot and saved once that worker's next photo
/// request is out: the worker's file work then overlaps the service's
/// answer instead of following it. A photo's texts still come after those
/// of the photo its worker fetched before.
///
/// form kReduced: the photo is saved, and listed as saved smaller, its
/// archive row saying so. kEnlarges: the file the archive names for the
/// photo's smaller form is replaced in place, under its name; should the
/// fetch fail, that file stays as it is.
void FetchPhoto(RunContext& context, WorkerSlot& worker, const std::string& title,
                const std::string& address, const std::string& key,
                const std::string& albumFolder, PhotoForm form);

/// Saves the photo worker holds, if any, as FetchPhoto would have: before
/// the worker's next other task, and before it waits. context is the run
/// of the photo (a held photo keeps its run going); it is not touched when
/// worker holds none.
void FinishHeldPhoto(RunContext& context, WorkerSlot& worker);

}  // namespace qz
