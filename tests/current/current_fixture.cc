// CurrentDialect fixture.
#include "tests/current/current_fixture.h"

#include <algorithm>

#include "catalogue/album_list.h"
#include "catalogue/list_pacing.h"
#include "download/download_command.h"
#include "download/task_queue.h"
#include "login/qr_login.h"
#include "login/service_session.h"
#include "pool/worker_pool.h"
#include "text/code_page.h"
#include "web/cookie_jar.h"
#include "web/endpoints.h"
#include "web/fetch_with_retry.h"
#include "web/process_web_session.h"
#include "web/service_dialect.h"

namespace qz::testing {

void CurrentDialect::SetUp() {
  ProcessWebSession().setDialect(ServiceDialect::kCurrent);
  ProcessWebSession().setRetryPolicy({2, 10, 50});
  SetListPacing({1, 20, 3});
  InstallDownloadHandlers();
  ClearCookies(ProcessWebSession());
  ProcessWebSession().setServiceSession({});
}

void CurrentDialect::TearDown() {
  TaskPool().stop(0);
  if (sim_) sim_->stop();
  ProcessWebSession().setServiceOverride("");
  ProcessWebSession().setDialect(ServiceDialect::kClassic);
  ProcessWebSession().setRetryPolicy({});
  SetListPacing({});
  ProcessWebSession().setDefaultReferer("");
  ClearCookies(ProcessWebSession());
  ProcessWebSession().setServiceSession({});
}

void CurrentDialect::StartSim(SimOptions options) {
  if (options.corpus.accounts.empty()) options.corpus = SampleCorpus();
  corpus_ = options.corpus;
  sim_ = std::make_unique<SimServer>(std::move(options));
  ASSERT_TRUE(sim_->start());
  ProcessWebSession().setServiceOverride(sim_->hostPort());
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
  ASSERT_TRUE(LoginWithCookieText(ProcessWebSession(), cookieText, &err)) << err;
}

void CurrentDialect::ListAlbums() {
  ui_.window.setEditText(kFriendNumberEdit, "10001");
  AlbumListWorker();
}

std::string CurrentDialect::DownloadAll(const std::string& names) {
  ui_.window.setEditText(kSaveFolderEdit, Utf8ToLocal(save_.path()));
  ui_.window.setEditText(kThreadCountEdit, "8");
  ui_.window.setComboIndex(names == "0" ? 0 : 1);
  for (int row = 0; row < ui_.table.rowCount(); ++row) ui_.table.select({row});
  StartDownload();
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
