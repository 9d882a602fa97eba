// Album list retrieval: storage route, album list, rows of the album table.
#include "catalogue/album_list.h"

#include <algorithm>

#include "catalogue/album_entry.h"
#include "catalogue/catalogue.h"
#include "catalogue/current_album_list.h"
#include "catalogue/service_list_request.h"
#include "text/code_page.h"
#include "ui/engine_events.h"
#include "web/endpoints.h"
#include "web/fetch_with_retry.h"
#include "web/service_dialect.h"
#include "web/web_session.h"

namespace qz {
namespace {

/// GET url (with an optional Referer), tried again like the photos, and the
/// answer as text. When no whole 2xx answer came, *problem says why (named
/// by what) and the text is what arrived last.
std::string FetchText(WebSession& web, const std::string& url, const std::string& referer,
                      const char* what, std::string* problem) {
  FetchOutcome answer = FetchWithRetry(web, url, nullptr, referer, kMaxListAnswerBytes);
  if (!answer.ok && problem->empty()) *problem = std::string(what) + ": " + answer.reason;
  answer.body.resize(std::min(answer.body.size(), answer.body.find('\0')));
  return std::move(answer.body);
}

void FillTable(EngineEvents& events, const std::vector<AlbumEntry>& entries,
               const std::string& listBase, AlbumListResult* result) {
  for (const AlbumEntry& entry : entries) {
    AlbumRow row{entry.name, AlbumTypeText(entry.privacy), entry.description, entry.photoCount,
                 entry.id, {}};
    row.facts.listBase = listBase;
    row.facts.listed = true;
    row.facts.description = LocalToUtf8(entry.description);
    row.facts.type = LocalToUtf8(row.type);
    row.facts.count = entry.photoCount;
    events.addAlbum(row);
    result->rows.push_back(std::move(row));
  }
}

}  // namespace

AlbumListResult AlbumListWorker(Catalogue& catalogue, const AlbumListRequest& request) {
  WebSession& web = catalogue.web();
  if (web.speaksCurrentDialect()) return CurrentAlbumListWorker(catalogue, request);
  EngineEvents& events = catalogue.events();
  const std::string& number = request.account;
  events.setStatus(kStatusActivity, LocalText("正在获取QQ相册列表中,请稍等......"));
  events.clearAlbums();

  std::string problem;
  std::string route =
      FetchText(web, "http://" + web.hosts().routeHost() + "/GetRoute?UIN=" + number, "",
                "storage route", &problem);
  const std::string albumHost = TextBetween(route, "<p>", "</p>");
  if (problem.empty() && albumHost.empty())
    problem = "the storage route answer names no album-list host";
  std::string albumListBase = "http://" + albumHost + "/";
  // Each row carries it: a download of the album asks there.
  const std::string photoListBase = "http://" + TextBetween(route, "<nu>", "</nu>") + "/";

  std::string address = albumListBase + number + "/16";
  std::string referer = albumListBase + number + "/16";
  // Without a route there is no album-list host to ask.
  std::string albumList =
      problem.empty() ? FetchText(web, address, referer, "album list", &problem) : std::string();
  // An account without albums still answers a document; anything else is
  // no album list.
  if (problem.empty() && !HasAlbumListRoot(albumList))
    problem = "the album list answer is no album list";

  // A list that did not come whole is not shown as if it were all albums.
  AlbumListResult result;
  if (problem.empty()) FillTable(events, ParseAlbumList(albumList), photoListBase, &result);
  if (!problem.empty()) result.error = {ListErrorKind::kIncomplete, problem, problem};
  events.setStatus(kStatusActivity, LocalText("获取QQ相册完毕,等待操作......"));
  if (!problem.empty())
    events.showMessage(LocalText("相册列表没有完整获取,请稍后重试."), LocalText("信息"));
  return result;
}

}  // namespace qz
