// fcg_list_album_v3: pages, the three places albums sit, the table rows.
#include "catalogue/current_album_list.h"

#include <map>
#include <mutex>
#include <set>

#include "catalogue/service_json.h"
#include "catalogue/service_list_request.h"
#include "login/service_session.h"
#include "text/code_page.h"
#include "ui/front_end.h"
#include "web/fetch_with_retry.h"
#include "web/process_web_session.h"

namespace qz {
namespace {

constexpr int kPageSize = 100;

std::mutex g_mutex;
std::map<std::string, CurrentAlbum> g_listed;  // guarded by g_mutex
std::string g_lastError;                       // guarded by g_mutex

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
  return album;
}

void AddAlbums(json_object* holder, const char* key, std::vector<CurrentAlbum>* albums) {
  for (int i = 0; i < JsonArrayLength(holder, key); ++i) {
    CurrentAlbum album = AlbumOf(JsonArrayEntry(holder, key, i));
    if (!album.id.empty()) albums->push_back(std::move(album));
  }
}

void AppendRow(const CurrentAlbum& album) {
  AlbumTableOps& table = Table();
  const std::string name = Utf8ToLocal(album.name);
  int row = table.appendRow(name);
  table.setCell(row, 0, name);
  const std::string type = PrivTypeText(album.priv);
  if (!type.empty()) table.setCell(row, 1, Utf8ToLocal(type));
  table.setCell(row, 2, Utf8ToLocal(album.desc));
  table.setCell(row, 3, album.total);
  table.setCell(row, 4, Utf8ToLocal(album.id));
}

void Fail(const std::string& message) {
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_lastError = message;
  }
  Window().setStatus(kStatusActivity, Utf8ToLocal(message));
  Window().showMessage(Utf8ToLocal(message), LocalText("信息"));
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

std::string PrivTypeText(const std::string& priv) {
  static const std::map<std::string, std::string> kTypes = {
      {"1", "公开"},     {"2", "加密"},     {"3", "仅自己"},        {"4", "好友"},
      {"5", "回答问题"}, {"6", "指定好友"}, {"8", "部分好友不可见"}};
  auto found = kTypes.find(priv);
  return found == kTypes.end() ? std::string() : found->second;
}

void CurrentAlbumListWorker() {
  Window().setStatus(kStatusActivity, LocalText("正在获取QQ相册列表中,请稍等......"));
  Table().removeAllRows();
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_listed.clear();
    g_lastError.clear();
  }
  const std::string owner = LocalToUtf8(Window().editText(kFriendNumberEdit));
  const ServiceSession session = ProcessWebSession().serviceSession();
  ProcessWebSession().setDefaultReferer(ServiceReferer(session.uin));

  std::set<std::string> seen;
  for (int start = 0;;) {
    ServiceAnswer answer = FetchServiceList(AlbumListUrl(owner, session, start), nullptr);
    if (!answer.ok) return Fail(answer.message);
    json_object* data = JsonMember(answer.root.get(), "data");
    std::vector<CurrentAlbum> page = AlbumsOfPage(data);
    int added = 0;
    for (CurrentAlbum& album : page) {
      if (!seen.insert(album.id).second) continue;
      ++added;
      AppendRow(album);
      std::lock_guard<std::mutex> lock(g_mutex);
      g_listed[album.id] = std::move(album);
    }
    const long long inUser = JsonNumber(data, "albumsInUser", -1);
    if (added == 0 || (inUser >= 0 && static_cast<long long>(seen.size()) >= inUser)) break;
    const long long next = JsonNumber(data, "nextPageStart", -1);
    start = next > start ? static_cast<int>(next) : start + static_cast<int>(page.size());
  }
  Window().setStatus(kStatusActivity, LocalText("获取QQ相册完毕,等待操作......"));
}

std::string LastAlbumListError() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_lastError;
}

bool ListedAlbum(const std::string& id, CurrentAlbum* album) {
  std::lock_guard<std::mutex> lock(g_mutex);
  auto found = g_listed.find(id);
  if (found == g_listed.end()) return false;
  *album = found->second;
  return true;
}

}  // namespace qz
