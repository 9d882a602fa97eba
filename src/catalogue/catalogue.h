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

  /// Held around each photo-list request of today's dialect while the
  /// store's qq_photo_key is the requesting album's own (AlbumPhotoKey).
  std::mutex& photoKeyMutex() { return photoKeyMutex_; }

 private:
  EngineEvents& events_;
  WebSession& web_;
  ListPacer pacer_;
  std::atomic<bool> retrieving_{false};
  std::mutex photoKeyMutex_;
};

}  // namespace qz
