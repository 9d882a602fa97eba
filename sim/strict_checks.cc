// ListRequestMisses and PhotoRefererMiss: the service's demands on requests.
#include "sim/strict_checks.h"

#include "sim/current_tokens.h"

namespace qz::sim {
namespace {

constexpr char kRefererBase[] = "https://user.qzone.qq.com/";

bool Digits(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

struct Param {
  const char* name;
  const char* value;  // the one value the service takes; null: any, "#": a number
};

// The parameters the service needs on each list, with the values it fixes.
// The floatview list is named with fewer: its format is the service's
// choice when none is asked for.
constexpr Param kCommon[] = {{"g_tk", "#"}, {"hostUin", "#"}, {"uin", "#"}, {"appid", "4"}};
constexpr Param kPaged[] = {{"inCharset", "utf-8"},
                            {"outCharset", "utf-8"},
                            {"source", "qzone"},
                            {"plat", "qzone"},
                            {"format", nullptr}};
constexpr Param kAlbums[] = {
    {"mode", "2"}, {"sortOrder", "1"}, {"pageStart", "#"}, {"pageNum", "#"}};
constexpr Param kPhotos[] = {{"topicId", nullptr}, {"pageStart", "#"}, {"pageNum", "#"},
                             {"mode", "0"},        {"noTopic", "0"},   {"skipCmtCount", "0"},
                             {"singleurl", "1"},   {"notice", "0"},    {"outstyle", "json"},
                             {"json_esc", "1"}};
constexpr Param kFloatview[] = {{"topicId", nullptr}, {"picKey", nullptr}, {"isFirst", "#"},
                                {"fupdate", "1"},     {"sortOrder", "1"},  {"prevNum", "#"},
                                {"postNum", "#"}};

template <size_t N>
void CheckParams(const httplib::Request& req, const Param (&params)[N],
                 std::vector<std::string>* misses) {
  for (const Param& p : params) {
    if (!req.has_param(p.name)) {
      misses->push_back(std::string("parameter: ") + p.name + " missing");
      continue;
    }
    const std::string value = req.get_param_value(p.name);
    const bool ok = p.value == nullptr            ? !value.empty()
                    : std::string(p.value) == "#" ? Digits(value)
                                                  : value == p.value;
    if (!ok) {
      misses->push_back(std::string("parameter: ") + p.name + "=" + value + ", wanted " +
                        (p.value == nullptr            ? "a value"
                         : std::string(p.value) == "#" ? "a number"
                                                       : p.value));
    }
  }
}

bool RefererNames(const std::string& referer, const std::string& uin) {
  const std::string base = kRefererBase;
  if (referer.compare(0, base.size(), base) != 0) return false;
  std::string rest = referer.substr(base.size());
  if (!rest.empty() && rest.back() == '/') rest.pop_back();
  return uin.empty() ? Digits(rest) : rest == uin;
}

}  // namespace

std::string UinNumber(const std::string& cookieValue) {
  size_t at = 0;
  if (at < cookieValue.size() && (cookieValue[at] == 'o' || cookieValue[at] == 'O')) ++at;
  while (at + 1 < cookieValue.size() && cookieValue[at] == '0') ++at;
  const std::string number = cookieValue.substr(at);
  return Digits(number) ? number : std::string();
}

std::vector<std::string> ListRequestMisses(const httplib::Request& req, ListKind kind) {
  std::vector<std::string> misses;
  CheckParams(req, kCommon, &misses);
  if (kind != ListKind::kFloatview) CheckParams(req, kPaged, &misses);
  if (kind == ListKind::kAlbums) CheckParams(req, kAlbums, &misses);
  if (kind == ListKind::kPhotos) CheckParams(req, kPhotos, &misses);
  if (kind == ListKind::kFloatview) CheckParams(req, kFloatview, &misses);
  const std::string format = req.get_param_value("format");
  if (req.has_param("format") && format != "json" && format != "jsonp") {
    misses.push_back("parameter: format=" + format + ", wanted json or jsonp");
  }

  const std::string cookies = req.get_header_value("Cookie");
  const std::string uinCookie = CookieOf(cookies, "uin");
  const std::string pSkey = CookieOf(cookies, "p_skey");
  if (uinCookie.empty()) misses.push_back("cookie: uin missing");
  if (pSkey.empty()) misses.push_back("cookie: p_skey missing");
  const std::string key = pSkey.empty() ? CookieOf(cookies, "skey") : pSkey;
  const std::string wanted = std::to_string(TimesThirtyThree(key, 5381));
  const std::string gTk = req.get_param_value("g_tk");
  if (gTk != wanted) {
    misses.push_back("g_tk: " + gTk + ", wanted " + wanted + " of " +
                     (pSkey.empty() ? "skey" : "p_skey"));
  }
  const std::string uin = req.get_param_value("uin");
  if (!uinCookie.empty() && UinNumber(uinCookie) != uin) {
    misses.push_back("uin: " + uin + " beside the cookie uin=" + uinCookie);
  }
  const std::string referer = req.get_header_value("Referer");
  if (!RefererNames(referer, uin) && !RefererNames(referer, req.get_param_value("hostUin"))) {
    misses.push_back("referer: '" + referer + "', wanted " + kRefererBase + uin);
  }
  return misses;
}

std::string PhotoRefererMiss(const httplib::Request& req, const std::string& owner) {
  const std::string referer = req.get_header_value("Referer");
  const std::string viewer = UinNumber(CookieOf(req.get_header_value("Cookie"), "uin"));
  const bool named = viewer.empty() ? RefererNames(referer, "")
                                    : RefererNames(referer, viewer) ||
                                          (!owner.empty() && RefererNames(referer, owner));
  if (named) {
    return {};
  }
  return "referer: '" + referer + "', wanted " + kRefererBase + (viewer.empty() ? "<uin>" : viewer);
}

}  // namespace qz::sim
