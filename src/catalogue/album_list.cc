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
#include "web/service_dialect.h"
#include "web/web_client.h"

namespace qz {
namespace {

std::atomic<bool> g_retrieving{false};

// The photo-list base is replaced whole; readers take a copy under the lock.
std::mutex g_baseMutex;
std::string g_photoListBase;

std::string FriendNumber() { return Window().editText(kFriendNumberEdit); }

/// GET url (with an optional Referer) and the answer as text; a failed
/// request gives the empty text.
std::string FetchText(WebClient& client, const std::string& url, const std::string& referer) {
  client.open("GET", url);
  if (!referer.empty()) client.setHeader("Referer", referer);
  client.send({}, kServiceTimeoutMs, kServiceTimeoutMs, kServiceTimeoutMs);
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
  if (SpeaksCurrentDialect()) return CurrentAlbumListWorker();
  WebClient client;
  Window().setStatus(kStatusActivity, LocalText("正在获取QQ相册列表中,请稍等......"));
  Table().removeAllRows();

  std::string route =
      FetchText(client, "http://" + RouteHost() + "/GetRoute?UIN=" + FriendNumber(), "");
  std::string albumListBase = "http://" + TextBetween(route, "<p>", "</p>") + "/";
  SetPhotoListBase("http://" + TextBetween(route, "<nu>", "</nu>") + "/");

  std::string address = albumListBase + FriendNumber() + "/16";
  std::string referer = albumListBase + FriendNumber() + "/16";
  std::string albumList = FetchText(client, address, referer);

  FillTable(ParseAlbumList(albumList));
  Window().setStatus(kStatusActivity, LocalText("获取QQ相册完毕,等待操作......"));
}

}  // namespace qz
