// CurrentService: the QR login flow and the JSON lists of today's dialect.
#include "sim/current_service.h"

#include <json-c/json.h>

#include <algorithm>
#include <cstdlib>

#include "sim/album_locks.h"
#include "sim/current_tokens.h"
#include "sim/qr_png.h"
#include "sim/seeded_random.h"
#include "sim/variant_fields.h"

namespace qz::sim {
namespace {

constexpr char kJsonType[] = "application/json; charset=utf-8";
constexpr char kScriptType[] = "application/javascript; charset=utf-8";
constexpr char kListPrefix[] = "/proxy/domain/photo.qzone.qq.com/fcgi-bin/";
constexpr char kSmallPrefix[] = "/small/";
// The service's hosts the lists name; a client reaches them through its
// --service override, and this server answers by path whatever the host.
constexpr char kPhotoHost[] = "http://b1.photo.store.qq.com";
constexpr char kSmallHost[] = "http://r.photo.store.qq.com";
constexpr char kVideoPrefix[] = "/video/";
constexpr char kVideoHost[] = "http://photovideo.photo.qq.com";
constexpr char kSuccessPage[] = "https://qzs.qzone.qq.com/qzone/v5/loginsucc.html?para=izone";

// A Set-Cookie value with Domain=domain, as the service sends it, when the
// request was made to a host of that domain (a client that asked for
// 127.0.0.1 gets a cookie of that host).
std::string CookieLine(const httplib::Request& req, const std::string& nameValue,
                       const std::string& domain) {
  std::string host = req.get_header_value("Host");
  host = host.substr(0, host.find(':'));
  const bool inDomain = host == domain || (host.size() > domain.size() &&
                                           host.compare(host.size() - domain.size() - 1,
                                                        std::string::npos, "." + domain) == 0);
  return nameValue + "; Path=/" + (inDomain ? "; Domain=" + domain : "");
}

constexpr size_t kMissesKept = 200;

bool StartsWith(const std::string& text, const char* prefix) {
  return text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

// "<albumId>/<n>.<ext>" after prefix: the album id, or empty.
std::string AlbumOfPath(const std::string& path, const char* prefix) {
  const std::string rest = path.substr(std::char_traits<char>::length(prefix));
  const size_t slash = rest.rfind('/');
  return slash == std::string::npos ? std::string() : rest.substr(0, slash);
}

int NumberParam(const httplib::Request& req, const char* name, int fallback) {
  const std::string text = req.get_param_value(name);
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  return text.empty() || *end != '\0' || value < 0 ? fallback : static_cast<int>(value);
}

std::string CodeAnswer(int code, const std::string& message, const std::string& data) {
  return "{\"code\":" + std::to_string(code) +
         ",\"subcode\":" + std::to_string(code == -3000 ? -4001 : 0) +
         ",\"message\":" + Quoted(message) +
         ",\"default\":0,\"data\":" + (data.empty() ? "{}" : data) + "}";
}

// The wrapper format=jsonp asks for; format=json gets the object itself.
void SendList(const httplib::Request& req, httplib::Response& res, const std::string& json) {
  if (req.get_param_value("format") == "jsonp") {
    std::string name = req.get_param_value("callback");
    if (name.empty()) name = "_Callback";
    return res.set_content(name + "(" + json + ");", kScriptType);
  }
  res.set_content(json, kJsonType);
}

std::string Join(const std::vector<std::string>& items) {
  std::string out;
  for (const std::string& item : items) out += (out.empty() ? "" : ",") + item;
  return out;
}

// An album opened only with a password or an answer is locked to everyone
// but its owner (a list request may carry the answer: see AnswerOpens).
bool Locked(const SimAlbum& album, const std::string& viewer, const std::string& owner) {
  return viewer != owner && (album.priv == "2" || album.priv == "5");
}

}  // namespace

CurrentService::CurrentService(const SimOptions& options,
                               const std::unordered_map<std::string, const SimAccount*>& accounts,
                               std::mutex& mutex, SimStats& stats)
    : opt_(options),
      accounts_(accounts),
      mutex_(mutex),
      stats_(stats),
      variant_(PickVariant(options.variant)) {
  stats_.variant = variant_.describe();
}

bool CurrentService::serve(const httplib::Request& req, const std::string& path,
                           httplib::Response& res) {
  if (path == "/cgi-bin/xlogin") return xlogin(req, res), true;
  if (path == "/ptqrshow") return qrShow(req, res), true;
  if (path == "/ptqrlogin") return qrLogin(req, res), true;
  if (path == "/check_sig") return checkSig(req, res), true;
  if (path == "/qzone/v5/loginsucc.html") {
    // check_sig's redirect names this page of another host; a client that
    // follows it would need that host to answer.
    miss(req, "check_sig: its redirect to the success page was followed");
    res.set_content("<html><body>login ok</body></html>", "text/html; charset=utf-8");
    return true;
  }
  if (StartsWith(path, kSmallPrefix)) return smallPicture(req, path, res), true;
  if (StartsWith(path, kVideoPrefix)) return video(req, path, res), true;
  if (!StartsWith(path, kListPrefix)) return false;
  const std::string cgi = path.substr(sizeof kListPrefix - 1);
  if (cgi == "fcg_list_album_v3") return albumList(req, res), true;
  if (cgi == "cgi_list_photo") return photoList(req, res), true;
  if (cgi == "cgi_floatview_photo_list_v2") return floatview(req, res), true;
  return false;
}

void CurrentService::miss(const httplib::Request& req, const std::string& what) {
  // The list's name, or the path of another request.
  const size_t list = req.path.find(kListPrefix);
  std::string where = req.path;
  if (list != std::string::npos) {
    where = req.path.substr(list + sizeof kListPrefix - 1);
  } else if (where.compare(0, 1, "/") != 0) {
    const size_t scheme = where.find("://");
    const size_t slash = scheme == std::string::npos ? 0 : where.find('/', scheme + 3);
    where = slash == std::string::npos ? "/" : where.substr(slash);
  }
  std::lock_guard<std::mutex> lock(mutex_);
  ++stats_.strictFailures;
  if (stats_.strictMisses.size() < kMissesKept) stats_.strictMisses.push_back(where + ": " + what);
}

void CurrentService::checkList(const httplib::Request& req, ListKind kind) {
  for (const std::string& what : ListRequestMisses(req, kind)) miss(req, what);
}

void CurrentService::checkPhotoRequest(const httplib::Request& req, const std::string& albumId,
                                       const std::string& owner) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!listedAlbums_.count(albumId)) return;  // a photo of the classic dialect
  }
  const std::string what = PhotoRefererMiss(req, owner);
  if (!what.empty()) miss(req, what);
}

std::string CurrentService::nextToken() {
  // Called with mutex_ held.
  return std::to_string(Mix(opt_.seed * 977 + ++serial_));
}

void CurrentService::xlogin(const httplib::Request& req, httplib::Response& res) {
  std::string sig;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    sig = nextToken();
  }
  res.set_header("Set-Cookie", CookieLine(req, "pt_login_sig=" + sig, "ptlogin2.qq.com"));
  res.set_content("<html><body>xlogin</body></html>", "text/html; charset=utf-8");
}

void CurrentService::qrShow(const httplib::Request& req, httplib::Response& res) {
  std::string qrsig;
  bool expired = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ++stats_.qrShow;
    qrsig = nextToken();
    // "expire": the first code of the run is stale at its first poll.
    expired = opt_.qrPlan == "expire" && qrCodes_.empty();
    qrCodes_[qrsig] = {0, expired};
  }
  res.set_header("Set-Cookie", CookieLine(req, "qrsig=" + qrsig, "ptlogin2.qq.com"));
  res.set_content(QrPng("https://txz.qq.com/p?k=" + qrsig + "&f=549000912", 3), "image/png");
}

void CurrentService::qrLogin(const httplib::Request& req, httplib::Response& res) {
  const std::string qrsig = CookieOf(req.get_header_value("Cookie"), "qrsig");
  const bool tokenOk = !qrsig.empty() && req.get_param_value("ptqrtoken") ==
                                             std::to_string(TimesThirtyThree(qrsig, 0));
  std::string code = "7", message = "提交参数错误，请检查。", url, nickname;
  std::vector<std::string> cookies;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ++stats_.qrPoll;
    auto found = qrCodes_.find(qrsig);
    if (tokenOk && found == qrCodes_.end()) {
      code = "65", message = "二维码已失效。";
    } else if (tokenOk) {
      QrCode& qr = found->second;
      ++qr.polls;
      if (qr.expired) {
        code = "65", message = "二维码已失效。";
      } else if (qr.polls <= opt_.qrWaitPolls) {
        code = "66", message = "二维码未失效。";
      } else if (qr.polls == opt_.qrWaitPolls + 1) {
        code = "67", message = "二维码认证中。";
      } else if (!opt_.qrAnswer.empty()) {
        code.clear();
      } else if (opt_.qrPlan == "refuse") {
        code = "68", message = "本次登录已被拒绝。";
      } else {
        code = "0", message = "登录成功！", nickname = "演示用户";
        const std::string sig = nextToken();
        signatures_[sig] = opt_.qrViewer;
        url = "https://ptlogin2.qzone.qq.com/check_sig?pttype=1&uin=" + opt_.qrViewer +
              "&service=ptqrlogin&nodirect=0&ptsigx=" + sig +
              "&s_url=https%3A%2F%2Fqzs.qzone.qq.com%2Fqzone%2Fv5%2Floginsucc.html%3Fpara%3Dizone"
              "&f_url=&ptlang=2052&ptredirect=100&aid=549000912&daid=5&j_later=0";
        cookies = {"ptcz=" + nextToken(), "RK=sim" + opt_.qrViewer, "supertoken=" + nextToken()};
        qrCodes_.erase(found);
      }
    }
  }
  for (const std::string& cookie : cookies) {
    res.set_header("Set-Cookie", CookieLine(req, cookie, "qq.com"));
  }
  if (code.empty()) return res.set_content(opt_.qrAnswer, kScriptType);
  res.set_content(
      "ptuiCB('" + code + "','0','" + url + "','0','" + message + "', '" + nickname + "')\n",
      kScriptType);
}

std::vector<std::pair<std::string, std::string>> CurrentService::issueSession(
    const std::string& uin) {
  std::lock_guard<std::mutex> lock(mutex_);
  const std::string skey = "@" + nextToken().substr(0, 9);
  const std::string pSkey = "Ps" + nextToken() + "x";
  sessions_[skey] = uin;
  sessions_[pSkey] = uin;
  std::string padded = uin;
  while (padded.size() < 10) padded = "0" + padded;
  return {{"uin", "o" + padded},
          {"skey", skey},
          {"p_uin", "o" + padded},
          {"p_skey", pSkey},
          {"pt4_token", nextToken()}};
}

void CurrentService::checkSig(const httplib::Request& req, httplib::Response& res) {
  std::string uin;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ++stats_.checkSig;
    auto found = signatures_.find(req.get_param_value("ptsigx"));
    if (found != signatures_.end()) {
      uin = found->second;
      signatures_.erase(found);
    }
  }
  if (uin.empty()) {
    res.status = 403;
    return res.set_content("bad signature\n", "text/plain");
  }
  // uin and skey for all of qq.com, the p_ tokens for qzone.qq.com; the
  // redirect goes to the success page, another host.
  for (const auto& [name, value] : issueSession(uin)) {
    const bool qzone = name == "p_uin" || name == "p_skey" || name == "pt4_token";
    res.set_header("Set-Cookie",
                   CookieLine(req, name + "=" + value, qzone ? "qzone.qq.com" : "qq.com"));
  }
  // As the service does: the success page of another host, which a client
  // must not follow (the cookies above are the whole login).
  res.set_redirect(kSuccessPage, 302);
}

std::string CurrentService::viewerOf(const std::string& cookieHeader) const {
  std::string key = CookieOf(cookieHeader, "p_skey");
  if (key.empty()) key = CookieOf(cookieHeader, "skey");
  if (key.empty()) return {};
  std::lock_guard<std::mutex> lock(mutex_);
  auto found = sessions_.find(key);
  return found == sessions_.end() ? std::string() : found->second;
}

bool CurrentService::refused(const httplib::Request& req, httplib::Response& res,
                             std::string* viewer) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (refusals_ < opt_.firewallBlockedLists + opt_.rateLimitedLists) {
      const bool firewall = refusals_++ < opt_.firewallBlockedLists;
      ++stats_.listsRefused;
      if (firewall) {
        res.status = 403;
        res.set_header("X-Waf-Event", "1");
        res.set_content("<html>403 Forbidden</html>", "text/html");
      } else {
        SendList(req, res, CodeAnswer(-10000, "使用人数过多，请稍后再试", ""));
      }
      return true;
    }
  }
  const std::string cookies = req.get_header_value("Cookie");
  std::string key = CookieOf(cookies, "p_skey");
  if (key.empty()) key = CookieOf(cookies, "skey");
  *viewer = viewerOf(cookies);
  if (viewer->empty() ||
      req.get_param_value("g_tk") != std::to_string(TimesThirtyThree(key, 5381))) {
    SendList(req, res, CodeAnswer(-3000, "对不起，您尚未登录或者登录超时。", ""));
    return true;
  }
  return false;
}

std::string CurrentService::albumEntry(const SimAlbum& album, bool allowAccess,
                                       const std::string& question) const {
  const VariantFields f(variant_);
  return "{\"id\":" + Quoted(album.id) + ",\"name\":" + Quoted(album.name) +
         ",\"desc\":" + Quoted(album.desc.empty() ? " " : album.desc) +
         f.number("total", static_cast<int64_t>(album.photos.size())) +
         f.number("priv", std::atoi(album.priv.c_str())) + f.keptFlag("allowAccess", allowAccess) +
         f.number("classid", album.priv == "1" ? 100 : 101) + f.number("createtime", 1500000000) +
         f.number("modifytime", 1500000000 + 86400 * static_cast<int64_t>(album.photos.size())) +
         question + "}";
}

void CurrentService::albumList(const httplib::Request& req, httplib::Response& res) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ++stats_.albumPages;
  }
  checkList(req, ListKind::kAlbums);
  std::string viewer;
  if (refused(req, res, &viewer)) return;
  const std::string owner = req.get_param_value("hostUin");
  auto account = accounts_.find(owner);
  if (account == accounts_.end()) {
    return SendList(req, res, CodeAnswer(-4009, "没有权限", ""));
  }
  const VariantFields f(variant_);
  const std::vector<SimAlbum>& albums = account->second->albums;
  const size_t start = std::min<size_t>(NumberParam(req, "pageStart", 0), albums.size());
  const int asked = NumberParam(req, "pageNum", 30);
  const size_t count =
      std::min<size_t>(std::max(1, std::min(asked, opt_.albumPageSize)), albums.size() - start);
  std::vector<std::string> open, other;
  for (size_t i = start; i < start + count; ++i) {
    const SimAlbum& album = albums[i];
    (album.priv == "1" ? open : other)
        .push_back(albumEntry(album, !Locked(album, viewer, owner),
                              QuestionMember(LockOf(opt_.locks, album.id))));
  }
  std::string data =
      "{" + f.number("albumsInUser", static_cast<int64_t>(albums.size())).substr(1) +
      f.number("nextPageStart", static_cast<int64_t>(start + count)) +
      ",\"classList\":[{\"id\":100,\"name\":\"公开\"},{\"id\":101,\"name\":\"其他\"}],";
  std::vector<std::string> all = open;
  all.insert(all.end(), other.begin(), other.end());
  if (opt_.albumLayout == "class") {
    data += "\"albumListModeClass\":[{\"classId\":100" +
            f.number("totalInClass", static_cast<int64_t>(open.size())) + ",\"albumList\":[" +
            Join(open) + "]},{\"classId\":101" +
            f.number("totalInClass", static_cast<int64_t>(other.size())) + ",\"albumList\":[" +
            Join(other) + "]}]}";
  } else {
    data += std::string(opt_.albumLayout == "plain" ? "\"albumList\"" : "\"albumListModeSort\"") +
            ":[" + Join(all) + "]}";
  }
  SendList(req, res, CodeAnswer(0, "", data));
}

const SimAlbum* CurrentService::albumOf(const httplib::Request& req, std::string* owner) const {
  *owner = req.get_param_value("hostUin");
  auto account = accounts_.find(*owner);
  if (account == accounts_.end()) return nullptr;
  for (const SimAlbum& album : account->second->albums) {
    if (album.id == req.get_param_value("topicId")) return &album;
  }
  return nullptr;
}

// Photo n (from 1) in one of four shapes, so that a client must choose the
// largest picture: raw; origin only; url only; and none but url small, its
// raw address in the floatview list. The small addresses serve other bytes.
// In a variant with videos, photos n % 5 == 2 are videos whose cover is the
// photo. Past the album's end (a growing list) the photos repeat under new
// keys and addresses.
std::string CurrentService::photoEntry(const SimAlbum& album, size_t n, bool damaged) const {
  const VariantFields f(variant_);
  const SimPhoto& photo = album.photos[(n - 1) % album.photos.size()];
  // A damaged name: a control character and a cut UTF-8 sequence.
  const std::string name = damaged ? photo.title + "\x01\xE5\x9B" : photo.title;
  const std::string tail = album.id + "/" + std::to_string(n) + ".jpg";
  const std::string whole =
      photo.address.empty() ? kPhotoHost + std::string("/photo/") + tail : photo.address;
  const std::string small = kSmallHost + std::string(kSmallPrefix) + tail;
  const bool isVideo = variant_.videos && photo.address.empty() && n % 5 == 2;
  const int shape = photo.address.empty() ? static_cast<int>(n % 4) : 0;
  const std::string origin = variant_.originKeyIsOrigin ? "origin" : "origin_url";
  std::string entry =
      "{\"lloc\":" + Quoted(CurrentPhotoKey(album, n)) + ",\"sloc\":" + Quoted("s-" + tail) +
      ",\"name\":" + (damaged ? "\"" + name + "\"" : Quoted(name)) +
      ",\"desc\":" + Quoted(SimPhotoDescription(n)) + ",\"pre\":" + f.address(small) +
      ",\"uploadtime\":" + Quoted(SimUploadTime(n)) + ",\"modifytime\":" + Quoted(SimUploadTime(n)) +
      ",\"rawshoottime\":" + SimShootTime(n) +
      f.number("phototype", 1) + f.flag("is_video", isVideo, variant_.videoFlag) +
      f.number("width", 640) + f.number("height", 480);
  if (isVideo) {
    const std::string clip =
        kVideoHost + std::string(kVideoPrefix) + album.id + "/" + std::to_string(n) + ".mp4";
    entry += f.flag("raw_upload", false) + f.flag("origin_upload", false) +
             ",\"url\":" + f.address(whole) + ",\"video_info\":{\"video_url\":" + f.address(clip) +
             ",\"download_url\":" + f.address(clip) + ",\"cover_url\":" + f.address(whole) + "}";
  } else if (shape == 0) {
    entry += ",\"raw\":" + f.address(whole) + f.flag("raw_upload", true) + ",\"" + origin +
             "\":" + f.address(small) + f.flag("origin_upload", true) +
             ",\"url\":" + f.address(small);
  } else if (shape == 1) {
    entry += f.flag("raw_upload", false) + ",\"" + origin + "\":" + f.address(whole) +
             f.flag("origin_upload", true) + ",\"url\":" + f.address(small);
  } else if (shape == 2) {
    entry += ",\"raw\":\"\"" + f.flag("raw_upload", false) + f.flag("origin_upload", false) +
             ",\"url\":" + f.address(whole);
  } else {
    entry += f.flag("origin_upload", false) + ",\"url\":" + f.address(small);
  }
  return entry + "}";
}

bool CurrentService::photoKeyAccepted(const httplib::Request& req, const SimAlbum& album,
                                      const std::string& owner, httplib::Response& res) {
  const std::string key = CookieOf(req.get_header_value("Cookie"), "qq_photo_key");
  const std::string wanted = owner + "/" + album.id;
  std::string issuedFor;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = photoKeys_.find(key);
    if (found != photoKeys_.end()) issuedFor = found->second;
  }
  if (issuedFor.empty()) {
    miss(req, key.empty() ? "qq_photo_key: missing on a later page of album " + album.id
                          : "qq_photo_key: " + key + " was never issued");
    SendList(req, res, CodeAnswer(-1, "qq_photo_key missing", ""));
    return false;
  }
  // The key of another album is taken, as the sim always did, but noted.
  if (issuedFor != wanted) {
    miss(req, "qq_photo_key: the key of album " + issuedFor + " sent for album " + wanted);
  }
  return true;
}

// The data of the page from start: honest, or as the variant's paging lies.
std::string CurrentService::photoPageData(const SimAlbum& album, size_t start, int asked) const {
  const VariantFields f(variant_);
  const size_t total = album.photos.size();
  const int pageSize = variant_.photoPage > 0 ? std::min(opt_.photoPageSize, variant_.photoPage)
                                              : opt_.photoPageSize;
  const size_t wanted = static_cast<size_t>(std::max(1, std::min(asked, pageSize)));
  const PagingForm paging = variant_.paging;
  size_t first = std::min(start, total);
  if (paging == PagingForm::kEndless) first = 0;
  size_t count = std::min(wanted, total - first);
  if (paging == PagingForm::kGrowing && total > 0) first = start, count = wanted;
  size_t totalInAlbum = total, totalInPage = count;
  if (paging == PagingForm::kLyingPage) totalInPage = 2 * count;
  if (paging == PagingForm::kShortAlbum && total > 1) totalInAlbum = (total + 2) / 3;
  if (paging == PagingForm::kGrowing && total > 0) totalInAlbum = first + count + 1;
  std::vector<std::string> entries;
  if (opt_.damagedPhotoEntries) {
    entries.push_back("undefined");
    entries.push_back("{\"lloc\":\"broken\",\"name\":undefined,\"url\":\"http://x/\"}");
  }
  for (size_t n = first + 1; n <= first + count; ++n) {
    entries.push_back(photoEntry(album, n, opt_.damagedPhotoEntries && n == first + 1));
  }
  return "{\"topic\":{\"id\":" + Quoted(album.id) + ",\"name\":" + Quoted(album.name) + "}" +
         f.number("totalInAlbum", static_cast<int64_t>(totalInAlbum)) +
         f.number("totalInPage", static_cast<int64_t>(totalInPage)) + ",\"photoList\":[" +
         Join(entries) + "]}";
}

void CurrentService::photoList(const httplib::Request& req, httplib::Response& res) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ++stats_.photoPages;
  }
  checkList(req, ListKind::kPhotos);
  std::string viewer, owner;
  if (refused(req, res, &viewer)) return;
  const SimAlbum* album = albumOf(req, &owner);
  if (album == nullptr) return SendList(req, res, CodeAnswer(-4009, "没有权限", ""));
  if (Locked(*album, viewer, owner) && !AnswerOpens(LockOf(opt_.locks, album->id), req))
    return SendList(req, res, CodeAnswer(-10805, "回答错误", ""));
  {
    std::lock_guard<std::mutex> lock(mutex_);
    listedAlbums_[album->id] = true;
  }
  const size_t start = NumberParam(req, "pageStart", 0);
  // Later pages need the key the album's first page set.
  if (start == 0) {
    std::string issued;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      issued = nextToken();
      photoKeys_[issued] = owner + "/" + album->id;
    }
    res.set_header("Set-Cookie", CookieLine(req, "qq_photo_key=" + issued, "qzone.qq.com"));
  } else if (!photoKeyAccepted(req, *album, owner, res)) {
    return;
  }
  SendList(req, res,
           CodeAnswer(0, "", photoPageData(*album, start, NumberParam(req, "pageNum", 500))));
}

void CurrentService::floatview(const httplib::Request& req, httplib::Response& res) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ++stats_.floatview;
  }
  checkList(req, ListKind::kFloatview);
  std::string viewer, owner;
  if (refused(req, res, &viewer)) return;
  const SimAlbum* album = albumOf(req, &owner);
  if (album == nullptr ||
      (Locked(*album, viewer, owner) && !AnswerOpens(LockOf(opt_.locks, album->id), req))) {
    return SendList(req, res, CodeAnswer(-4009, "没有权限", ""));
  }
  if (variant_.floatview == FloatviewForm::kCode3000) {
    return SendList(req, res, CodeAnswer(-3000, "对不起，您尚未登录或者登录超时。", ""));
  }
  if (variant_.floatview == FloatviewForm::kHttp403) {
    res.status = 403;
    res.set_header("X-Waf-Event", "1");
    return res.set_content("<html>403 Forbidden</html>", "text/html");
  }
  const VariantFields f(variant_);
  const size_t total = album->photos.size();
  size_t from = 0;
  const std::string picKey = req.get_param_value("picKey");
  for (size_t n = 1; n <= total; ++n) {
    if (picKey == CurrentPhotoKey(*album, n)) from = n - 1;
  }
  const size_t count = std::min<size_t>(
      std::max(1, std::min(NumberParam(req, "postNum", 20), opt_.photoPageSize)), total - from);
  std::vector<std::string> photos;
  for (size_t n = from + 1; n <= from + count; ++n) {
    const std::string tail = album->id + "/" + std::to_string(n) + ".jpg";
    const bool isVideo = variant_.videos && album->photos[n - 1].address.empty() && n % 5 == 2;
    const bool hasRaw = album->photos[n - 1].address.empty() && n % 4 == 3 && !isVideo;
    photos.push_back("{\"picKey\":" + Quoted(CurrentPhotoKey(*album, n)) + ",\"raw\":" +
                     (hasRaw ? f.address(kPhotoHost + std::string("/photo/") + tail) : "\"\"") + "}");
  }
  const bool last = from + count >= total;
  SendList(req, res,
           CodeAnswer(0, "", "{\"photos\":[" + Join(photos) + "]" + f.flag("last", last) + "}"));
}

void CurrentService::smallPicture(const httplib::Request& req, const std::string& path,
                                  httplib::Response& res) {
  const std::string albumId = AlbumOfPath(path, kSmallPrefix);
  for (const auto& [number, account] : accounts_) {
    for (const SimAlbum& album : account->albums) {
      if (album.id == albumId) checkPhotoRequest(req, albumId, number);
    }
  }
  res.set_content("small picture " + path + "\n", "image/jpeg");
}

void CurrentService::video(const httplib::Request& req, const std::string& path,
                           httplib::Response& res) {
  const std::string rest = path.substr(sizeof kVideoPrefix - 1);
  const size_t slash = rest.rfind('/');
  const std::string albumId = slash == std::string::npos ? "" : rest.substr(0, slash);
  const size_t asked =
      slash == std::string::npos ? 0 : std::strtoul(rest.c_str() + slash + 1, nullptr, 10);
  for (const auto& [number, account] : accounts_) {
    for (const SimAlbum& album : account->albums) {
      // A growing list names videos past the album's end: they repeat its own.
      const size_t size = album.photos.size();
      const size_t n = variant_.paging == PagingForm::kGrowing && size > 0 && asked > size
                           ? (asked - 1) % size + 1
                           : asked;
      if (album.id != albumId || n < 1 || n > size) continue;
      checkPhotoRequest(req, albumId, number);
      return res.set_content(SimVideoBytes(album.photos[n - 1]), "video/mp4");
    }
  }
  res.status = 404;
  res.set_content("no such video\n", "text/plain");
}

}  // namespace qz::sim
