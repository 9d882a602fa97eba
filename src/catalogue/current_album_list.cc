// fcg_list_album_v3: pages, the three places albums sit, the table rows.
#include "catalogue/current_album_list.h"

#include <map>
#include <set>

#include "catalogue/catalogue.h"
#include "catalogue/service_json.h"
#include "catalogue/service_list_request.h"
#include "text/code_page.h"
#include "ui/engine_events.h"
#include "web/fetch_with_retry.h"
#include "web/web_session.h"

namespace qz {
namespace {

constexpr int kPageSize = 100;

std::string AlbumListUrl(const std::string& owner, const ServiceSession& session, int start) {
  return "https://user.qzone.qq.com/proxy/domain/photo.qzone.qq.com/fcgi-bin/fcg_list_album_v3"
         "?g_tk=" +
         session.gTk + "&hostUin=" + owner + "&uin=" + session.uin +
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
  album.total = std::to_string(JsonNumber(entry, "total", 0));
  album.priv = JsonText(entry, "priv");
  album.allowAccess = JsonNumber(entry, "allowAccess", 1) != 0;
  album.question = JsonText(entry, "question");
  return album;
}

void AddAlbums(json_object* holder, const char* key, std::vector<CurrentAlbum>* albums) {
  for (int i = 0; i < JsonArrayLength(holder, key); ++i) {
    CurrentAlbum album = AlbumOf(JsonArrayEntry(holder, key, i));
    if (!album.id.empty()) albums->push_back(std::move(album));
  }
}

void AppendRow(EngineEvents& events, const CurrentAlbum& album) {
  events.addAlbum({Utf8ToLocal(album.name), Utf8ToLocal(PrivTypeText(album.priv)),
                   Utf8ToLocal(album.desc), album.total, Utf8ToLocal(album.id)});
}

void Fail(Catalogue& catalogue, const std::string& message) {
  catalogue.setLastError(message);
  catalogue.events().setStatus(kStatusActivity, Utf8ToLocal(message));
  catalogue.events().showMessage(Utf8ToLocal(message), LocalText("信息"));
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

void CurrentAlbumListWorker(Catalogue& catalogue, const AlbumListRequest& request) {
  EngineEvents& events = catalogue.events();
  events.setStatus(kStatusActivity, LocalText("正在获取QQ相册列表中,请稍等......"));
  events.clearAlbums();
  catalogue.clearListed();
  const std::string owner = LocalToUtf8(request.account);
  WebSession& web = catalogue.web();
  const ServiceSession session = web.serviceSession();
  web.setDefaultReferer(ServiceReferer(web, session.uin));

  std::set<std::string> seen;
  for (int start = 0;;) {
    ServiceAnswer answer =
        FetchServiceList(catalogue, AlbumListUrl(owner, session, start), nullptr);
    if (!answer.ok) return Fail(catalogue, answer.message);
    json_object* data = JsonMember(answer.root.get(), "data");
    std::vector<CurrentAlbum> page = AlbumsOfPage(data);
    int added = 0;
    for (CurrentAlbum& album : page) {
      if (!seen.insert(album.id).second) continue;
      ++added;
      AppendRow(events, album);
      catalogue.addListed(std::move(album));
    }
    const long long inUser = JsonNumber(data, "albumsInUser", -1);
    if (added == 0 || (inUser >= 0 && static_cast<long long>(seen.size()) >= inUser)) break;
    const long long next = JsonNumber(data, "nextPageStart", -1);
    start = next > start ? static_cast<int>(next) : start + static_cast<int>(page.size());
  }
  events.setStatus(kStatusActivity, LocalText("获取QQ相册完毕,等待操作......"));
}

}  // namespace qz
