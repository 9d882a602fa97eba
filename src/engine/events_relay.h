// EventsRelay: the engine's events, passed on to whichever front end is
// attached (none yet: dropped). Lets main make the engine before the window
// that shows it exists.
#pragma once

#include <atomic>

#include "ui/engine_events.h"

namespace qz {

class EventsRelay final : public EngineEvents {
 public:
  void setTarget(EngineEvents* target) { target_.store(target); }

  void setStatus(int part, const std::string& text) override;
  void setProgress(int done, int found) override;
  void setProgressDetail(const std::string& text) override;
  void photoHandled(const std::string& albumFolder, const std::string& title,
                    const std::string& savedName, const std::string& reason) override;
  void clearAlbums() override;
  void addAlbum(const AlbumRow& row) override;
  void showMessage(const std::string& text, const std::string& title) override;
  /// Without a front end: printed on stderr.
  void runtimeError(const std::string& message) override;
  /// Without a front end: waits in short sleeps.
  void runEventsWhile(const std::function<bool()>& busy) override;
  void wake() override;
  void loggedIn(const LoginResult& result) override;
  void albumsListed(const AlbumListResult& result) override;
  void runFinished(const DownloadResult& result) override;
  void verificationImage(const std::string& bytes) override;
  void verificationEnded() override;
  void qrLoginOpened() override;
  void qrCode(const std::string& png) override;
  void qrState(QrState state, const std::string& text) override;
  void qrLoginClosed() override;

 private:
  std::atomic<EngineEvents*> target_{nullptr};
};

}  // namespace qz
