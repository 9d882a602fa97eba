// Album list retrieval: storage route, album list, rows of the album table.
#include "catalogue/album_list.h"

#include <atomic>
#include <mutex>
#include <thread>

#include "catalogue/album_entry.h"
#include "text/code_page.h"
#include "ui/front_end.h"
#include "web/endpoints.h"
#include "web/web_client.h"

namespace qz {
namespace {

std::atomic<bool> g_retrieving{false};

// The photo-list base is replaced whole; readers take a copy under the lock.
std::mutex g_baseMutex;
std::string g_photoListBase;

std::string FriendNumber() { return Window().editText(kFriendNumberEdit); }

// Why the last retrieval gave no list, for the command line; the window
// keeps its silent behaviour.
std::mutex g_problemMutex;
std::string g_problem;

void SetProblem(const std::string& problem) {
  std::lock_guard<std::mutex> lock(g_problemMutex);
  g_problem = problem;
}

/// GET url (with an optional Referer) and the answer as text; a failed
/// request gives the empty text. *problem (plain English, naming what)
/// receives why an answer is unusable, unless it holds one already.
std::string FetchText(WebClient& client, const std::string& url, const std::string& referer,
                      const char* what, std::string* problem) {
  client.open("GET", url);
  if (!referer.empty()) client.setHeader("Referer", referer);
  const bool sent = client.send({}, kServiceTimeoutMs, kServiceTimeoutMs, kServiceTimeoutMs);
  const long status = client.lastStatus();
  if (problem->empty() && (!sent || status == 0)) {
    *problem = std::string("the ") + what + " request to " + url +
               " failed: " + (client.lastError().empty() ? "no answer" : client.lastError());
  } else if (problem->empty() && (status < 200 || status > 299)) {
    *problem = std::string("the ") + what + " request to " + url + " was answered with HTTP " +
               std::to_string(status);
  }
  return client.responseText();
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
  WebClient client;
  Window().setStatus(kStatusActivity, LocalText("正在获取QQ相册列表中,请稍等......"));
  Table().removeAllRows();

  std::string problem;
  std::string route = FetchText(client, "http://" + RouteHost() + "/GetRoute?UIN=" + FriendNumber(),
                                "", "storage route", &problem);
  const std::string albumHost = TextBetween(route, "<p>", "</p>");
  if (problem.empty() && albumHost.empty())
    problem = "the storage route answer names no album-list host";
  std::string albumListBase = "http://" + albumHost + "/";
  SetPhotoListBase("http://" + TextBetween(route, "<nu>", "</nu>") + "/");

  std::string address = albumListBase + FriendNumber() + "/16";
  std::string referer = albumListBase + FriendNumber() + "/16";
  std::string albumList = FetchText(client, address, referer, "album list", &problem);
  // An account without albums still answers a document; anything else is
  // no album list.
  if (problem.empty() && albumList.find("<data>") == std::string::npos)
    problem = "the album list answer is no album list";
  SetProblem(problem);

  FillTable(ParseAlbumList(albumList));
  Window().setStatus(kStatusActivity, LocalText("获取QQ相册完毕,等待操作......"));
}

}  // namespace qz
