// CurrentDialect fixture.
#include "tests/current/current_fixture.h"

#include <algorithm>

#include "catalogue/album_list.h"
#include "catalogue/list_pacing.h"
#include "download/task_queue.h"
#include "engine/engine.h"
#include "login/qr_login.h"
#include "login/service_session.h"
#include "pool/worker_pool.h"
#include "text/code_page.h"
#include "web/cookie_jar.h"
#include "web/endpoints.h"
#include "web/fetch_with_retry.h"
#include "web/service_dialect.h"

namespace qz::testing {

void CurrentDialect::SetUp() {
  // The test's engine is its own: nothing to put back afterwards.
  ui_.engine.web().setDialect(ServiceDialect::kCurrent);
  ui_.engine.web().setRetryPolicy({2, 10, 50});
  ui_.engine.catalogue().pacer().setPacing({1, 20, 3});
  ui_.engine.loginService().setQrTiming(qrTiming_);
}

void CurrentDialect::TearDown() {
  ui_.engine.downloader().tasks().pool().stop(0);
  if (sim_) sim_->stop();
}

void CurrentDialect::StartSim(SimOptions options) {
  if (options.corpus.accounts.empty()) options.corpus = SampleCorpus();
  corpus_ = options.corpus;
  sim_ = std::make_unique<SimServer>(std::move(options));
  ASSERT_TRUE(sim_->start());
  ui_.engine.web().setServiceOverride(sim_->hostPort());
}

std::string CurrentDialect::SessionHeader(const std::string& viewer) {
  std::string header;
  for (const auto& [name, value] : sim_->issueSession(viewer)) {
    header += (header.empty() ? "" : "; ") + name + "=" + value;
  }
  return header;
}

void CurrentDialect::LoginWith(const std::string& cookieText) {
  std::string err;
  ASSERT_TRUE(LoginWithCookieText(ui_.engine.web(), cookieText, &err)) << err;
}

void CurrentDialect::ListAlbums() {
  ui_.window.setEditText(kFriendNumberField, "10001");
  ui_.listAlbums();
}

std::string CurrentDialect::DownloadAll(const std::string& names) {
  ui_.window.setEditText(kSaveFolderField, Utf8ToLocal(save_.path()));
  ui_.window.setEditText(kThreadCountField, "8");
  ui_.window.setComboIndex(names == "0" ? 0 : 1);
  for (int row = 0; row < ui_.table.rowCount(); ++row) ui_.table.select({row});
  ui_.download();
  return ReadFile(save_.path() + "/10001/下载失败清单.txt");
}

std::vector<std::string> CurrentDialect::Files(const std::string& albumName) {
  std::vector<std::string> contents;
  const std::string dir = save_.path() + "/10001/" + albumName;
  for (const std::string& f : ListFiles(dir)) contents.push_back(ReadFile(dir + "/" + f));
  std::sort(contents.begin(), contents.end());
  return contents;
}

std::vector<std::string> CurrentDialect::Expected(const std::string& albumId) {
  std::vector<std::string> contents;
  for (const SimAlbum& album : corpus_.accounts[0].albums) {
    if (album.id != albumId) continue;
    for (const SimPhoto& photo : album.photos) contents.push_back(SimPhotoBytes(photo));
  }
  std::sort(contents.begin(), contents.end());
  return contents;
}

}  // namespace qz::testing
