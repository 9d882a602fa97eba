// Each event to the attached front end, when there is one.
#include "engine/events_relay.h"

#include <chrono>
#include <thread>

#include "ui/runtime_error.h"

namespace qz {

void EventsRelay::setStatus(int part, const std::string& text) {
  if (EngineEvents* t = target_.load()) t->setStatus(part, text);
}

void EventsRelay::setProgress(int done, int found) {
  if (EngineEvents* t = target_.load()) t->setProgress(done, found);
}

void EventsRelay::setProgressDetail(const std::string& text) {
  if (EngineEvents* t = target_.load()) t->setProgressDetail(text);
}

void EventsRelay::photoHandled(const std::string& albumFolder, const std::string& title,
                               const std::string& savedName, const std::string& reason) {
  if (EngineEvents* t = target_.load()) t->photoHandled(albumFolder, title, savedName, reason);
}

void EventsRelay::clearAlbums() {
  if (EngineEvents* t = target_.load()) t->clearAlbums();
}

void EventsRelay::addAlbum(const AlbumRow& row) {
  if (EngineEvents* t = target_.load()) t->addAlbum(row);
}

void EventsRelay::showMessage(const std::string& text, const std::string& title) {
  if (EngineEvents* t = target_.load()) t->showMessage(text, title);
}

void EventsRelay::runtimeError(const std::string& message) {
  if (EngineEvents* t = target_.load()) return t->runtimeError(message);
  PrintRuntimeError(message);
}

void EventsRelay::wake() {
  if (EngineEvents* t = target_.load()) t->wake();
}

void EventsRelay::loggedIn(const LoginResult& result) {
  if (EngineEvents* t = target_.load()) t->loggedIn(result);
}

void EventsRelay::albumsListed(const AlbumListResult& result) {
  if (EngineEvents* t = target_.load()) t->albumsListed(result);
}

void EventsRelay::runFinished(const DownloadResult& result) {
  if (EngineEvents* t = target_.load()) t->runFinished(result);
}

void EventsRelay::verificationImage(const std::string& bytes) {
  if (EngineEvents* t = target_.load()) t->verificationImage(bytes);
}

void EventsRelay::verificationEnded() {
  if (EngineEvents* t = target_.load()) t->verificationEnded();
}

void EventsRelay::qrLoginOpened() {
  if (EngineEvents* t = target_.load()) t->qrLoginOpened();
}

void EventsRelay::qrCode(const std::string& png) {
  if (EngineEvents* t = target_.load()) t->qrCode(png);
}

void EventsRelay::qrState(QrState state, const std::string& text) {
  if (EngineEvents* t = target_.load()) t->qrState(state, text);
}

void EventsRelay::qrLoginClosed() {
  if (EngineEvents* t = target_.load()) t->qrLoginClosed();
}

void EventsRelay::runEventsWhile(const std::function<bool()>& busy) {
  if (EngineEvents* t = target_.load()) return t->runEventsWhile(busy);
  while (busy()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

}  // namespace qz
