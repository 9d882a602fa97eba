// CurrentDialect fixture.
#include "tests/current/current_fixture.h"

#include <algorithm>

#include "engine/engine.h"
#include "text/code_page.h"

namespace qz::testing {

void CurrentDialect::SetUp() {
  options_.dialect = ServiceDialect::kCurrent;
  options_.retry = {2, 10, 50};
  options_.listPacing = {1, 20, 3};
  options_.qrTiming = qrTiming_;
}

void CurrentDialect::TearDown() {
  if (ui_) ui_->engine.shutdown();
  if (sim_) sim_->stop();
}

void CurrentDialect::StartSim(SimOptions options) {
  if (options.corpus.accounts.empty()) options.corpus = SampleCorpus();
  corpus_ = options.corpus;
  sim_ = std::make_unique<SimServer>(std::move(options));
  ASSERT_TRUE(sim_->start());
  UseService(sim_->hostPort());
}

void CurrentDialect::UseService(const std::string& hostPort) {
  options_.service = hostPort;
  ui_.reset();  // the last engine goes before the next is made
  ui_.emplace(options_);
}

std::string CurrentDialect::SessionHeader(const std::string& viewer) {
  std::string header;
  for (const auto& [name, value] : sim_->issueSession(viewer)) {
    header += (header.empty() ? "" : "; ") + name + "=" + value;
  }
  return header;
}

void CurrentDialect::LoginWith(const std::string& cookieText) {
  EngineOptions options = options_;
  options.cookies = cookieText;
  ui_.reset();
  ui_.emplace(options);
  const LoginResult login = ui_->engine.startLogin();
  ASSERT_TRUE(login.ok()) << login.problem;
}

void CurrentDialect::ListAlbums() {
  ui_->window.setEditText(kFriendNumberField, "10001");
  list_ = ui_->listAlbums();
}

std::string CurrentDialect::DownloadAll(const std::string& names) {
  ui_->window.setEditText(kSaveFolderField, Utf8ToLocal(save_.path()));
  ui_->window.setEditText(kThreadCountField, "8");
  ui_->window.setComboIndex(names == "0" ? 0 : 1);
  for (int row = 0; row < ui_->table.rowCount(); ++row) ui_->table.select({row});
  run_ = ui_->download();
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
