// Catalogue: how one engine's album lists went, and the pace of its list
// requests. What a download needs of an album goes with the album selected
// (AlbumFacts), not through here. Every method may be called from any
// thread.
#pragma once

#include <atomic>
#include <mutex>
#include <string>

#include "catalogue/list_pacing.h"

namespace qz {

class EngineEvents;
class WebSession;

class Catalogue {
 public:
  /// events and web (the session every list request goes through) must
  /// outlive the catalogue.
  Catalogue(EngineEvents& events, WebSession& web) : events_(events), web_(web) {}

  EngineEvents& events() { return events_; }
  WebSession& web() { return web_; }
  ListPacer& pacer() { return pacer_; }

  /// True while a retrieval started by the engine runs; the first caller to
  /// claim it gets true.
  bool claimRetrieval();
  void endRetrieval();
  bool retrieving() const { return retrieving_.load(); }

  /// Why the last retrieval gave no usable album list (plain English);
  /// empty when the list came whole.
  std::string problem();
  void setProblem(const std::string& problem);

  /// Today's dialect: why the last retrieval failed (UTF-8; empty when it
  /// succeeded).
  void clearLastError();
  std::string lastError();
  void setLastError(const std::string& error);

  /// Held around each photo-list request of today's dialect while the
  /// store's qq_photo_key is the requesting album's own (AlbumPhotoKey).
  std::mutex& photoKeyMutex() { return photoKeyMutex_; }

 private:
  EngineEvents& events_;
  WebSession& web_;
  ListPacer pacer_;
  std::atomic<bool> retrieving_{false};
  std::mutex mutex_;
  std::string problem_;    // guarded by mutex_
  std::string lastError_;  // guarded by mutex_
  std::mutex photoKeyMutex_;
};

}  // namespace qz
