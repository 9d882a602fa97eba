// Album list retrieval: storage route, album list, rows of the album table.
#include "catalogue/album_list.h"

#include <atomic>
#include <mutex>
#include <thread>

#include "catalogue/album_entry.h"
#include "catalogue/current_album_list.h"
#include "text/code_page.h"
#include "ui/front_end.h"
#include "web/endpoints.h"
#include "web/fetch_with_retry.h"
#include "web/process_web_session.h"
#include "web/service_dialect.h"

namespace qz {
namespace {

std::atomic<bool> g_retrieving{false};

// The photo-list base is replaced whole; readers take a copy under the lock.
std::mutex g_baseMutex;
std::string g_photoListBase;

std::string FriendNumber() { return Window().editText(kFriendNumberEdit); }

std::mutex g_problemMutex;
std::string g_problem;  // why the last retrieval's list is incomplete

void SetProblem(const std::string& problem) {
  std::lock_guard<std::mutex> lock(g_problemMutex);
  g_problem = problem;
}

/// GET url (with an optional Referer), tried again like the photos, and the
/// answer as text. When no whole 2xx answer came, *problem says why (named
/// by what) and the text is what arrived last.
std::string FetchText(const std::string& url, const std::string& referer, const char* what,
                      std::string* problem) {
  FetchOutcome answer = FetchWithRetry(ProcessWebSession(), url, nullptr, referer);
  if (!answer.ok && problem->empty()) *problem = std::string(what) + ": " + answer.reason;
  return answer.body.substr(0, answer.body.find('\0'));
}

void FillTable(const std::vector<AlbumEntry>& entries) {
  AlbumTableOps& table = Table();
  for (const AlbumEntry& entry : entries) {
    int row = table.appendRow(entry.name);
    table.setCell(row, 0, entry.name);
    std::string type = AlbumTypeText(entry.privacy);
    if (!type.empty()) table.setCell(row, 1, type);
    table.setCell(row, 2, entry.description);
    table.setCell(row, 3, entry.photoCount);
    table.setCell(row, 4, entry.id);
  }
}

}  // namespace

std::string PhotoListBase() {
  std::lock_guard<std::mutex> lock(g_baseMutex);
  return g_photoListBase;
}

void SetPhotoListBase(const std::string& base) {
  std::lock_guard<std::mutex> lock(g_baseMutex);
  g_photoListBase = base;
}

bool AlbumListRunning() { return g_retrieving.load(); }

std::string AlbumListProblem() {
  std::lock_guard<std::mutex> lock(g_problemMutex);
  return g_problem;
}

void AlbumListCommand() {
  if (FriendNumber().empty()) {
    Window().showMessage(LocalText("请输入您要查看的QQ号码."), LocalText("信息"));
    return;
  }
  // A second retrieval would interleave its rows with the running one.
  bool idle = false;
  if (!g_retrieving.compare_exchange_strong(idle, true)) return;
  std::thread([] {
    AlbumListWorker();
    g_retrieving = false;
  }).detach();
}

void AlbumListWorker() {
  if (ProcessWebSession().speaksCurrentDialect()) return CurrentAlbumListWorker();
  Window().setStatus(kStatusActivity, LocalText("正在获取QQ相册列表中,请稍等......"));
  Table().removeAllRows();

  std::string problem;
  std::string route = FetchText(
      "http://" + ProcessWebSession().hosts().routeHost() + "/GetRoute?UIN=" + FriendNumber(), "",
      "storage route", &problem);
  const std::string albumHost = TextBetween(route, "<p>", "</p>");
  if (problem.empty() && albumHost.empty())
    problem = "the storage route answer names no album-list host";
  std::string albumListBase = "http://" + albumHost + "/";
  SetPhotoListBase("http://" + TextBetween(route, "<nu>", "</nu>") + "/");

  std::string address = albumListBase + FriendNumber() + "/16";
  std::string referer = albumListBase + FriendNumber() + "/16";
  // Without a route there is no album-list host to ask.
  std::string albumList =
      problem.empty() ? FetchText(address, referer, "album list", &problem) : std::string();
  // An account without albums still answers a document; anything else is
  // no album list.
  if (problem.empty() && albumList.find("<data>") == std::string::npos)
    problem = "the album list answer is no album list";

  // A list that did not come whole is not shown as if it were all albums.
  SetProblem(problem);
  if (problem.empty()) FillTable(ParseAlbumList(albumList));
  Window().setStatus(kStatusActivity, LocalText("获取QQ相册完毕,等待操作......"));
  if (!problem.empty())
    Window().showMessage(LocalText("相册列表没有完整获取,请稍后重试."), LocalText("信息"));
}

}  // namespace qz
