// CurrentService: the QR login flow and the JSON lists of today's dialect.
#include "sim/current_service.h"

#include <json-c/json.h>

#include <algorithm>
#include <cstdlib>

#include "sim/album_locks.h"
#include "sim/current_tokens.h"
#include "sim/qr_png.h"
#include "sim/seeded_random.h"

namespace qz::sim {
namespace {

constexpr char kJsonType[] = "application/json; charset=utf-8";
constexpr char kScriptType[] = "application/javascript; charset=utf-8";
constexpr char kListPrefix[] = "/proxy/domain/photo.qzone.qq.com/fcgi-bin/";
constexpr char kSmallPrefix[] = "/small/";

int NumberParam(const httplib::Request& req, const char* name, int fallback) {
  const std::string text = req.get_param_value(name);
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  return text.empty() || *end != '\0' || value < 0 ? fallback : static_cast<int>(value);
}

std::string Quoted(const std::string& text) {
  json_object* string = json_object_new_string_len(text.data(), static_cast<int>(text.size()));
  std::string out = json_object_to_json_string_ext(string, JSON_C_TO_STRING_PLAIN);
  json_object_put(string);
  return out;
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

std::string AlbumEntry(const SimAlbum& album, bool allowAccess, const std::string& question) {
  return "{\"id\":" + Quoted(album.id) + ",\"name\":" + Quoted(album.name) +
         ",\"desc\":" + Quoted(album.desc.empty() ? " " : album.desc) +
         ",\"total\":" + std::to_string(album.photos.size()) + ",\"priv\":" + album.priv +
         ",\"allowAccess\":" + (allowAccess ? "1" : "0") +
         ",\"classid\":" + (album.priv == "1" ? "100" : "101") + ",\"createtime\":1500000000" +
         question + "}";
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
    : opt_(options), accounts_(accounts), mutex_(mutex), stats_(stats) {}

void CurrentService::setHost(const std::string& hostPort) { host_ = hostPort; }

bool CurrentService::serve(const httplib::Request& req, httplib::Response& res) {
  const std::string& path = req.path;
  if (path == "/cgi-bin/xlogin") return xlogin(res), true;
  if (path == "/ptqrshow") return qrShow(res), true;
  if (path == "/ptqrlogin") return qrLogin(req, res), true;
  if (path == "/check_sig") return checkSig(req, res), true;
  if (path == "/qzone/v5/loginsucc.html") {
    res.set_content("<html><body>login ok</body></html>", "text/html; charset=utf-8");
    return true;
  }
  if (path.compare(0, sizeof kSmallPrefix - 1, kSmallPrefix) == 0) {
    return smallPicture(path, res), true;
  }
  if (path.compare(0, sizeof kListPrefix - 1, kListPrefix) != 0) return false;
  const std::string cgi = path.substr(sizeof kListPrefix - 1);
  if (cgi == "fcg_list_album_v3") return albumList(req, res), true;
  if (cgi == "cgi_list_photo") return photoList(req, res), true;
  if (cgi == "cgi_floatview_photo_list_v2") return floatview(req, res), true;
  return false;
}

std::string CurrentService::nextToken() {
  // Called with mutex_ held.
  return std::to_string(Mix(opt_.seed * 977 + ++serial_));
}

void CurrentService::xlogin(httplib::Response& res) {
  std::string sig;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    sig = nextToken();
  }
  res.set_header("Set-Cookie", "pt_login_sig=" + sig + "; Path=/");
  res.set_content("<html><body>xlogin</body></html>", "text/html; charset=utf-8");
}

void CurrentService::qrShow(httplib::Response& res) {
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
  res.set_header("Set-Cookie", "qrsig=" + qrsig + "; Path=/");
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
  for (const std::string& cookie : cookies) res.set_header("Set-Cookie", cookie + "; Path=/");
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
  for (const auto& [name, value] : issueSession(uin)) {
    res.set_header("Set-Cookie", name + "=" + value + "; Path=/");
  }
  res.set_redirect("http://" + host_ + "/qzone/v5/loginsucc.html?para=izone", 302);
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

void CurrentService::albumList(const httplib::Request& req, httplib::Response& res) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ++stats_.albumPages;
  }
  std::string viewer;
  if (refused(req, res, &viewer)) return;
  const std::string owner = req.get_param_value("hostUin");
  auto account = accounts_.find(owner);
  if (account == accounts_.end()) {
    return SendList(req, res, CodeAnswer(-4009, "没有权限", ""));
  }
  const std::vector<SimAlbum>& albums = account->second->albums;
  const size_t start = std::min<size_t>(NumberParam(req, "pageStart", 0), albums.size());
  const int asked = NumberParam(req, "pageNum", 30);
  const size_t count =
      std::min<size_t>(std::max(1, std::min(asked, opt_.albumPageSize)), albums.size() - start);
  std::vector<std::string> open, other;
  for (size_t i = start; i < start + count; ++i) {
    const SimAlbum& album = albums[i];
    (album.priv == "1" ? open : other)
        .push_back(AlbumEntry(album, !Locked(album, viewer, owner),
                              QuestionMember(LockOf(opt_.locks, album.id))));
  }
  std::string data =
      "{\"albumsInUser\":" + std::to_string(albums.size()) +
      ",\"nextPageStart\":" + std::to_string(start + count) +
      ",\"classList\":[{\"id\":100,\"name\":\"公开\"},{\"id\":101,\"name\":\"其他\"}],";
  std::vector<std::string> all = open;
  all.insert(all.end(), other.begin(), other.end());
  if (opt_.albumLayout == "class") {
    data +=
        "\"albumListModeClass\":[{\"classId\":100,\"totalInClass\":" + std::to_string(open.size()) +
        ",\"albumList\":[" + Join(open) +
        "]},{\"classId\":101,\"totalInClass\":" + std::to_string(other.size()) +
        ",\"albumList\":[" + Join(other) + "]}]}";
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
std::string CurrentService::photoEntry(const SimAlbum& album, size_t n, bool damaged) const {
  const SimPhoto& photo = album.photos[n - 1];
  // A damaged name: a control character and a cut UTF-8 sequence.
  const std::string name = damaged ? photo.title + "\x01\xE5\x9B" : photo.title;
  const std::string tail = album.id + "/" + std::to_string(n) + ".jpg";
  const std::string whole =
      photo.address.empty() ? "http://" + host_ + "/photo/" + tail : photo.address;
  const std::string small = "http://" + host_ + kSmallPrefix + tail;
  const int shape = photo.address.empty() ? static_cast<int>(n % 4) : 0;
  std::string entry = "{\"lloc\":" + Quoted(CurrentPhotoKey(album, n)) +
                      ",\"sloc\":" + Quoted("s-" + tail) +
                      ",\"name\":" + (damaged ? "\"" + name + "\"" : Quoted(name)) +
                      ",\"desc\":\"\",\"pre\":" + Quoted(small) +
                      ",\"uploadtime\":\"2020-01-02 03:04:05\",\"phototype\":1," +
                      "\"is_video\":false,\"width\":640,\"height\":480";
  if (shape == 0) {
    entry += ",\"raw\":" + Quoted(whole) + ",\"raw_upload\":1,\"origin_url\":" + Quoted(small) +
             ",\"origin_upload\":1,\"url\":" + Quoted(small);
  } else if (shape == 1) {
    entry += ",\"raw_upload\":0,\"origin_url\":" + Quoted(whole) +
             ",\"origin_upload\":1,\"url\":" + Quoted(small);
  } else if (shape == 2) {
    entry += ",\"raw\":\"\",\"raw_upload\":0,\"origin_upload\":0,\"url\":" + Quoted(whole);
  } else {
    entry += ",\"origin_upload\":0,\"url\":" + Quoted(small);
  }
  return entry + "}";
}

void CurrentService::photoList(const httplib::Request& req, httplib::Response& res) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ++stats_.photoPages;
  }
  std::string viewer, owner;
  if (refused(req, res, &viewer)) return;
  const SimAlbum* album = albumOf(req, &owner);
  if (album == nullptr) return SendList(req, res, CodeAnswer(-4009, "没有权限", ""));
  if (Locked(*album, viewer, owner) && !AnswerOpens(LockOf(opt_.locks, album->id), req))
    return SendList(req, res, CodeAnswer(-10805, "回答错误", ""));
  const size_t start = NumberParam(req, "pageStart", 0);
  // Later pages need the key the first page set.
  const std::string key = CookieOf(req.get_header_value("Cookie"), "qq_photo_key");
  if (start == 0) {
    std::string issued;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      issued = nextToken();
      photoKeys_[issued] = true;
    }
    res.set_header("Set-Cookie", "qq_photo_key=" + issued + "; Path=/");
  } else {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!photoKeys_.count(key)) {
      return SendList(req, res, CodeAnswer(-1, "qq_photo_key missing", ""));
    }
  }
  const size_t total = album->photos.size();
  const int asked = NumberParam(req, "pageNum", 500);
  const size_t first = std::min(start, total);
  const size_t count =
      std::min<size_t>(std::max(1, std::min(asked, opt_.photoPageSize)), total - first);
  std::vector<std::string> entries;
  if (opt_.damagedPhotoEntries) {
    entries.push_back("undefined");
    entries.push_back("{\"lloc\":\"broken\",\"name\":undefined,\"url\":\"http://x/\"}");
  }
  for (size_t n = first + 1; n <= first + count; ++n) {
    entries.push_back(photoEntry(*album, n, opt_.damagedPhotoEntries && n == first + 1));
  }
  const std::string data =
      "{\"topic\":{\"id\":" + Quoted(album->id) + ",\"name\":" + Quoted(album->name) +
      "},\"totalInAlbum\":" + std::to_string(total) + ",\"totalInPage\":" + std::to_string(count) +
      ",\"photoList\":[" + Join(entries) + "]}";
  SendList(req, res, CodeAnswer(0, "", data));
}

void CurrentService::floatview(const httplib::Request& req, httplib::Response& res) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ++stats_.floatview;
  }
  std::string viewer, owner;
  if (refused(req, res, &viewer)) return;
  const SimAlbum* album = albumOf(req, &owner);
  if (album == nullptr ||
      (Locked(*album, viewer, owner) && !AnswerOpens(LockOf(opt_.locks, album->id), req))) {
    return SendList(req, res, CodeAnswer(-4009, "没有权限", ""));
  }
  const size_t total = album->photos.size();
  size_t from = 0;
  const std::string picKey = req.get_param_value("picKey");
  for (size_t n = 1; n <= total; ++n) {
    if (picKey == "key-" + album->id + "/" + std::to_string(n) + ".jpg") from = n - 1;
  }
  const size_t count = std::min<size_t>(
      std::max(1, std::min(NumberParam(req, "postNum", 20), opt_.photoPageSize)), total - from);
  std::vector<std::string> photos;
  for (size_t n = from + 1; n <= from + count; ++n) {
    const std::string tail = album->id + "/" + std::to_string(n) + ".jpg";
    const bool hasRaw = album->photos[n - 1].address.empty() && n % 4 == 3;
    photos.push_back("{\"picKey\":" + Quoted("key-" + tail) + ",\"raw\":" +
                     Quoted(hasRaw ? "http://" + host_ + "/photo/" + tail : "") + "}");
  }
  const bool last = from + count >= total;
  SendList(
      req, res,
      CodeAnswer(0, "", "{\"photos\":[" + Join(photos) + "],\"last\":" + (last ? "1" : "0") + "}"));
}

void CurrentService::smallPicture(const std::string& path, httplib::Response& res) {
  res.set_content("small picture " + path + "\n", "image/jpeg");
}

}  // namespace qz::sim
