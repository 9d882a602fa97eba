// BadInputRun: listing, downloading, and the walk of the save folder.
#include "tests/badinput/badinput_run.h"

#include <filesystem>

#include "cli/cli.h"
#include "engine/engine.h"
#include "frontend/option_table.h"
#include "text/code_page.h"

namespace qz::testing {
namespace fs = std::filesystem;

void BadInputRun::SetUp() {
  options_.dialect = ServiceDialect::kClassic;
  options_.retry = {2, 10, 50};
}

void BadInputRun::TearDown() {
  if (ui_) ui_->engine.shutdown();
}

void BadInputRun::ListAlbums(const std::string& hostPort) {
  EngineOptions options = options_;
  options.service = hostPort;
  ui_.reset();  // the last engine goes before the next is made
  ui_.emplace(options);
  ui_->window.setEditText(kFriendNumberField, "10001");
  list_ = ui_->listAlbums();
}

void BadInputRun::Download(std::vector<int> rows, const std::string& saveFolder) {
  if (rows.empty()) {
    for (int row = 0; row < ui_->table.rowCount(); ++row) rows.push_back(row);
  }
  ui_->window.setEditText(kSaveFolderField,
                          Utf8ToLocal(saveFolder.empty() ? SaveFolder() : saveFolder));
  ui_->window.setEditText(kThreadCountField, "8");
  ui_->window.setComboIndex(0);
  for (int row : rows) ui_->table.select({row});
  run_ = ui_->download();
}

int BadInputRun::Qzalbum(std::vector<std::string> args) {
  args.insert(args.begin(), "qzalbum");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  ParsedCommandLine parsed;
  std::string err;
  if (!ParseCommandLine(QzalbumCommandLine(), static_cast<int>(argv.size()), argv.data(), &parsed,
                        &err))
    return ReportUsageError(parsed.subcommand, err);
  // The dialect stays the test's (classic): these are classic cases.
  EngineOptions options = options_;
  ApplyConnectionOptions(parsed, &options);
  // With the test's settings (a failing sync) too.
  Engine engine(options);
  return RunCli(engine, parsed);
}

void BadInputRun::ExpectCalmEnd() {
  EXPECT_EQ(ui_->window.lastStatus(kStatusActivity), "线程下载完毕......");
  std::vector<std::string> messages = ui_->window.messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].rfind("信息|下载完毕!", 0), 0u) << messages[0];
}

std::string BadInputRun::Message() {
  std::vector<std::string> messages = ui_->window.messages();
  return messages.empty() ? std::string() : messages.back();
}

// The file suffixes photos are saved under, one for each format told apart.
bool PhotoSuffix(const std::string& extension) {
  for (const char* suffix : {".JPG", ".PNG", ".GIF", ".WEBP", ".BMP", ".MP4", ".MOV", ".FLV"}) {
    if (extension == suffix) return true;
  }
  return false;
}

std::vector<std::string> BadInputRun::StrayFiles() {
  const fs::path root = SaveFolder();
  const fs::path account = root / "10001";
  std::vector<std::string> stray;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(save_.path())) {
    const fs::path p = e.path();
    if (e.is_directory() && !e.is_symlink()) {
      // Folders only on the way down to save/10001 and directly below it.
      bool onTheWay = p == root.parent_path() || p == root || p == account;
      // The gallery's small pictures, in a hidden folder of an album folder.
      const bool thumbs = p.filename() == ".thumbs" && p.parent_path().parent_path() == account;
      if (!onTheWay && !thumbs && p.parent_path() != account) {
        stray.push_back(fs::relative(p, root).string() + "/");
      }
      continue;
    }
    const bool listFile = p == account / "下载失败清单.txt";
    // The download archive and the lock that gives runs their turn.
    const std::string name = p.filename().string();
    const bool bookkeeping = p.parent_path() == account && e.is_regular_file() &&
                             (name == ".qzalbum.lock" || name.rfind(".qzalbum.db", 0) == 0);
    const bool photo = p.parent_path().parent_path() == account && PhotoSuffix(p.extension().string()) &&
                       e.is_regular_file() && !e.is_symlink();
    // The album's metadata file, a regular file in its album folder.
    const bool record = p.parent_path().parent_path() == account && name == "相册信息.json" &&
                        e.is_regular_file() && !e.is_symlink();
    // The gallery: a page in the account folder and in each album folder,
    // its small pictures in the album folders' .thumbs.
    const bool page = name == "index.html" && e.is_regular_file() && !e.is_symlink() &&
                      (p.parent_path() == account || p.parent_path().parent_path() == account);
    const bool small = p.parent_path().filename() == ".thumbs" &&
                       p.parent_path().parent_path().parent_path() == account && e.is_regular_file();
    if (!listFile && !photo && !bookkeeping && !record && !page && !small)
      stray.push_back(fs::relative(p, root).string());
  }
  return stray;
}

std::vector<std::string> BadInputRun::SavedPhotos() {
  std::vector<std::string> photos;
  for (const std::string& f : ListFiles(SaveFolder())) {
    if (PhotoSuffix(fs::path(f).extension().string())) photos.push_back(f);
  }
  return photos;
}

std::string BadInputRun::FailureList() {
  return ReadFile(SaveFolder() + "/10001/下载失败清单.txt");
}

}  // namespace qz::testing
