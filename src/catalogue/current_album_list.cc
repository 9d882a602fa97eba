// fcg_list_album_v3: pages, the three places albums sit, the table rows.
#include "catalogue/current_album_list.h"

#include <json-c/json.h>

#include <algorithm>
#include <map>
#include <set>

#include "catalogue/catalogue.h"
#include "catalogue/service_json.h"
#include "catalogue/service_list_request.h"
#include "text/code_page.h"
#include "ui/engine_events.h"
#include "web/fetch_with_retry.h"
#include "web/query_value.h"
#include "web/web_session.h"

namespace qz {
namespace {

constexpr int kPageSize = 100;
constexpr int kMaxAlbumPages = 2000;

// Pages beyond twice what albumsInUser needs (plus two), or the hard cap,
// cut the list.
int AlbumPageBound(long long inUser, int perPage) {
  if (inUser < 0) return kMaxAlbumPages;
  const long long per = std::max(1, perPage);
  return static_cast<int>(std::min<long long>(kMaxAlbumPages, 2 * ((inUser + per - 1) / per) + 2));
}

std::string AlbumListUrl(const std::string& owner, const ServiceSession& session, int start) {
  return "https://user.qzone.qq.com/proxy/domain/photo.qzone.qq.com/fcgi-bin/fcg_list_album_v3"
         "?g_tk=" +
         QueryValue(session.gTk) + "&hostUin=" + QueryValue(owner) +
         "&uin=" + QueryValue(session.uin) +
         "&appid=4&inCharset=utf-8&outCharset=utf-8&source=qzone&plat=qzone&format=json"
         "&notice=0&filter=1&handset=4&needUserInfo=1&idcNum=4&mode=2&sortOrder=1"
         "&pageStart=" +
         std::to_string(start) + "&pageNum=" + std::to_string(kPageSize);
}

CurrentAlbum AlbumOf(json_object* entry) {
  CurrentAlbum album;
  album.id = JsonText(entry, "id");
  album.name = JsonText(entry, "name");
  album.desc = JsonText(entry, "desc");
  const long long total = JsonNumber(entry, "total", -1);
  if (total >= 0) album.total = std::to_string(total);
  album.priv = JsonText(entry, "priv");
  album.allowAccess = JsonFlag(entry, "allowAccess", true);
  album.question = JsonText(entry, "question");
  album.created = JsonNumber(entry, "createtime", -1);
  album.modified = JsonNumber(entry, "modifytime", -1);
  if (album.created <= 0) album.created = -1;
  if (album.modified <= 0) album.modified = -1;
  return album;
}

void AddAlbums(json_object* holder, const char* key, std::vector<CurrentAlbum>* albums) {
  for (int i = 0; i < JsonArrayLength(holder, key); ++i) {
    CurrentAlbum album = AlbumOf(JsonArrayEntry(holder, key, i));
    if (!album.id.empty()) albums->push_back(std::move(album));
  }
}

// A page of the album list: data holds one of the three lists as an array,
// or says the account has no album. Any other answer with code 0 (data of
// another type, or none of the lists) is no album list, not an empty one.
bool IsAlbumListPage(json_object* data) {
  for (const char* key : {"albumListModeSort", "albumListModeClass", "albumList"}) {
    if (json_object_is_type(JsonMember(data, key), json_type_array)) return true;
  }
  return JsonNumber(data, "albumsInUser", -1) == 0;
}

void AppendRow(EngineEvents& events, const CurrentAlbum& album, AlbumListResult* result) {
  AlbumRow row{Utf8ToLocal(album.name), Utf8ToLocal(PrivTypeText(album.priv)),
               Utf8ToLocal(album.desc), album.total, Utf8ToLocal(album.id), {}};
  row.facts.total = album.total;
  row.facts.priv = album.priv;
  row.facts.allowAccess = album.allowAccess;
  row.facts.question = album.question;
  row.facts.listed = true;
  row.facts.description = album.desc;
  row.facts.type = PrivTypeText(album.priv);
  row.facts.count = album.total;
  row.facts.created = album.created;
  row.facts.modified = album.modified;
  events.addAlbum(row);
  result->rows.push_back(std::move(row));
}

AlbumListResult Fail(Catalogue& catalogue, const std::string& message, const std::string& reason,
                     AlbumListResult result) {
  result.error = {ListErrorKind::kFailed, message, reason};
  catalogue.events().setStatus(kStatusActivity, Utf8ToLocal(message));
  catalogue.events().showMessage(Utf8ToLocal(message), LocalText("信息"));
  return result;
}

}  // namespace

std::vector<CurrentAlbum> AlbumsOfPage(json_object* data) {
  std::vector<CurrentAlbum> albums;
  AddAlbums(data, "albumListModeSort", &albums);
  for (int i = 0; i < JsonArrayLength(data, "albumListModeClass"); ++i) {
    AddAlbums(JsonArrayEntry(data, "albumListModeClass", i), "albumList", &albums);
  }
  AddAlbums(data, "albumList", &albums);
  return albums;
}

bool LockedByAnswer(const CurrentAlbum& album) { return album.priv == "2" || album.priv == "5"; }

std::string PrivTypeText(const std::string& priv) {
  static const std::map<std::string, std::string> kTypes = {
      {"1", "公开"},     {"2", "加密"},     {"3", "仅自己"},        {"4", "好友"},
      {"5", "回答问题"}, {"6", "指定好友"}, {"8", "部分好友不可见"}};
  auto found = kTypes.find(priv);
  return found == kTypes.end() ? std::string() : found->second;
}

AlbumListResult CurrentAlbumListWorker(Catalogue& catalogue, const AlbumListRequest& request) {
  AlbumListResult result;
  EngineEvents& events = catalogue.events();
  events.setStatus(kStatusActivity, LocalText("正在获取QQ相册列表中,请稍等......"));
  events.clearAlbums();
  const std::string owner = LocalToUtf8(request.account);
  WebSession& web = catalogue.web();
  const ServiceSession session = web.serviceSession();
  web.setDefaultReferer(ServiceReferer(session.uin));

  std::set<std::string> seen;
  int bound = kMaxAlbumPages;
  for (int start = 0, pages = 0;; ++pages) {
    if (pages >= bound) {
      return Fail(
          catalogue, "相册列表超过 " + std::to_string(pages) + " 页仍未结束,列表不完整.",
          "the album list did not end after " + std::to_string(pages) + " pages; it is incomplete",
          std::move(result));
    }
    ServiceAnswer answer =
        FetchServiceList(catalogue, AlbumListUrl(owner, session, start), nullptr);
    if (!answer.ok) {
      const std::string reason =
          answer.serviceText.empty() ? answer.reason : answer.reason + ": " + answer.serviceText;
      return Fail(catalogue, answer.message, reason, std::move(result));
    }
    json_object* data = JsonMember(answer.root.get(), "data");
    if (!IsAlbumListPage(data))
      return Fail(catalogue, "服务的回答不是相册列表,请稍后重试.",
                  "the service's answer is no album list", std::move(result));
    std::vector<CurrentAlbum> page = AlbumsOfPage(data);
    std::set<std::string> onPage;
    int added = 0;
    for (CurrentAlbum& album : page) {
      // One album may sit under two of the three keys: counted once.
      if (!onPage.insert(album.id).second || !seen.insert(album.id).second) continue;
      ++added;
      AppendRow(events, album, &result);
    }
    const long long inUser = JsonNumber(data, "albumsInUser", -1);
    // The albums received, whatever the page says of itself: never past one.
    const int received = static_cast<int>(onPage.size());
    if (pages == 0) bound = AlbumPageBound(inUser, received);
    if (added == 0) break;
    // More albums than albumsInUser: the count is wrong; go on to the end.
    if (inUser >= 0 && static_cast<long long>(seen.size()) == inUser) break;
    const long long next = JsonNumber(data, "nextPageStart", -1);
    start += received;
    // A nextPageStart short of that asks for some albums again: no loss.
    if (next > start - received && next < start) start = static_cast<int>(next);
  }
  events.setStatus(kStatusActivity, LocalText("获取QQ相册完毕,等待操作......"));
  return result;
}

}  // namespace qz
