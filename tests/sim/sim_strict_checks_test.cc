// The substitute's checks of what a client sends: a table of list requests
// against the published token values (g_tk("test") = 2090756197,
// g_tk("abc123") = 1900538817), then a served exchange where a correct
// client logs no miss and each fault (bad g_tk, no Referer, another
// album's qq_photo_key, no key) is logged once.
#include <gtest/gtest.h>
#include <httplib.h>

#include <map>

#include "sim/current_tokens.h"
#include "sim/sim_server.h"
#include "sim/strict_checks.h"
#include "tests/sim/sim_test_util.h"

namespace qz {
namespace {

using sim::ListKind;
using Misses = std::vector<std::string>;

struct Case {
  const char* what;
  ListKind kind;
  std::map<std::string, std::string> params;   // changed ("" value: removed)
  std::map<std::string, std::string> cookies;  // changed ("" value: removed)
  const char* referer;                         // null: none
  Misses want;
};

std::map<std::string, std::string> BaseParams(ListKind kind) {
  std::map<std::string, std::string> p = {
      {"g_tk", "2090756197"}, {"hostUin", "10001"},   {"uin", "10001"},
      {"appid", "4"},         {"inCharset", "utf-8"}, {"outCharset", "utf-8"},
      {"source", "qzone"},    {"plat", "qzone"},      {"format", "json"}};
  if (kind == ListKind::kAlbums) {
    p.insert({{"mode", "2"}, {"sortOrder", "1"}, {"pageStart", "0"}, {"pageNum", "100"}});
  } else if (kind == ListKind::kPhotos) {
    p.insert({{"topicId", "s01"},
              {"pageStart", "0"},
              {"pageNum", "500"},
              {"mode", "0"},
              {"noTopic", "0"},
              {"skipCmtCount", "0"},
              {"singleurl", "1"},
              {"notice", "0"},
              {"outstyle", "json"},
              {"json_esc", "1"}});
  } else {
    p.insert({{"topicId", "s01"},
              {"picKey", "k"},
              {"isFirst", "1"},
              {"fupdate", "1"},
              {"sortOrder", "1"},
              {"prevNum", "0"},
              {"postNum", "100"}});
  }
  return p;
}

httplib::Request RequestOf(const Case& c) {
  httplib::Request req;
  std::map<std::string, std::string> params = BaseParams(c.kind);
  for (const auto& [name, value] : c.params) params[name] = value;
  for (const auto& [name, value] : params) {
    if (!value.empty()) req.params.emplace(name, value);
  }
  std::map<std::string, std::string> cookies = {{"uin", "o0000010001"}, {"p_skey", "test"}};
  for (const auto& [name, value] : c.cookies) cookies[name] = value;
  std::string header;
  for (const auto& [name, value] : cookies) {
    if (!value.empty()) header += name + "=" + value + "; ";
  }
  req.headers.emplace("Cookie", header);
  if (c.referer != nullptr) req.headers.emplace("Referer", c.referer);
  return req;
}

TEST(StrictChecks, ListRequestsAgainstTheServiceDemands) {
  const char* ref = "https://user.qzone.qq.com/10001";
  const Case cases[] = {
      {"as a browser sends it", ListKind::kPhotos, {}, {}, ref, {}},
      {"albums as sent", ListKind::kAlbums, {}, {}, ref, {}},
      {"floatview as sent", ListKind::kFloatview, {}, {}, ref, {}},
      {"floatview without format or charsets",
       ListKind::kFloatview,
       {{"format", ""}, {"inCharset", ""}, {"outCharset", ""}, {"source", ""}, {"plat", ""}},
       {},
       ref,
       {}},
      {"Referer with a slash, naming the owner",
       ListKind::kPhotos,
       {{"hostUin", "20002"}},
       {},
       "https://user.qzone.qq.com/20002/",
       {}},
      {"g_tk of an empty key",
       ListKind::kPhotos,
       {{"g_tk", "5381"}},
       {},
       ref,
       {"g_tk: 5381, wanted 2090756197 of p_skey"}},
      {"g_tk of skey beside p_skey",
       ListKind::kAlbums,
       {{"g_tk", "1900538817"}},
       {{"skey", "abc123"}},
       ref,
       {"g_tk: 1900538817, wanted 2090756197 of p_skey"}},
      {"skey alone, its g_tk",
       ListKind::kPhotos,
       {{"g_tk", "1900538817"}},
       {{"p_skey", ""}, {"skey", "abc123"}},
       ref,
       {"cookie: p_skey missing"}},
      {"skey alone, g_tk of another key",
       ListKind::kPhotos,
       {},
       {{"p_skey", ""}, {"skey", "abc123"}},
       ref,
       {"cookie: p_skey missing", "g_tk: 2090756197, wanted 1900538817 of skey"}},
      {"no uin cookie", ListKind::kFloatview, {}, {{"uin", ""}}, ref, {"cookie: uin missing"}},
      {"uin beside another cookie",
       ListKind::kPhotos,
       {{"uin", "10003"}, {"hostUin", "10003"}},
       {},
       "https://user.qzone.qq.com/10003",
       {"uin: 10003 beside the cookie uin=o0000010001"}},
      {"no Referer",
       ListKind::kPhotos,
       {},
       {},
       nullptr,
       {"referer: '', wanted https://user.qzone.qq.com/10001"}},
      {"the service address as Referer",
       ListKind::kAlbums,
       {},
       {},
       "http://127.0.0.1:8080/",
       {"referer: 'http://127.0.0.1:8080/', wanted https://user.qzone.qq.com/10001"}},
      {"no topicId", ListKind::kPhotos, {{"topicId", ""}}, {}, ref, {"parameter: topicId missing"}},
      {"no pageStart",
       ListKind::kAlbums,
       {{"pageStart", ""}},
       {},
       ref,
       {"parameter: pageStart missing"}},
      {"no picKey", ListKind::kFloatview, {{"picKey", ""}}, {}, ref, {"parameter: picKey missing"}},
      {"format xml",
       ListKind::kPhotos,
       {{"format", "xml"}},
       {},
       ref,
       {"parameter: format=xml, wanted json or jsonp"}},
      {"appid 5, pageNum not a number",
       ListKind::kPhotos,
       {{"appid", "5"}, {"pageNum", "x"}},
       {},
       ref,
       {"parameter: appid=5, wanted 4", "parameter: pageNum=x, wanted a number"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sim::ListRequestMisses(RequestOf(c), c.kind), c.want) << c.what;
  }
}

TEST(StrictChecks, PhotoReferer) {
  struct {
    const char *cookie, *referer;
    bool ok;
  } cases[] = {
      {"", "https://user.qzone.qq.com/12345", true},  // no cookie: any number
      {"uin=o0000010002", "https://user.qzone.qq.com/10002", true},
      {"uin=o0000010002", "https://user.qzone.qq.com/10001", true},  // the owner
      {"uin=o0000010002", "https://user.qzone.qq.com/10003", false},
      {"", "", false},
      {"", "http://127.0.0.1:5000/", false},
      {"", "https://user.qzone.qq.com/", false},
  };
  for (const auto& c : cases) {
    httplib::Request req;
    req.headers.emplace("Cookie", c.cookie);
    req.headers.emplace("Referer", c.referer);
    EXPECT_EQ(sim::PhotoRefererMiss(req, "10001").empty(), c.ok) << c.cookie << " " << c.referer;
  }
}

class StrictExchange : public ::testing::Test {
 protected:
  void SetUp() override {
    SimOptions options;
    options.corpus = SampleCorpus();
    options.photoPageSize = 2;
    sim_ = testing::StartServer(std::move(options));
    ASSERT_TRUE(sim_);
    client_ = std::make_unique<httplib::Client>("127.0.0.1", sim_->port());
    for (const auto& [name, value] : sim_->issueSession("10001")) {
      cookie_ += name + "=" + value + "; ";
      if (name == "p_skey") gTk_ = std::to_string(sim::TimesThirtyThree(value, 5381));
    }
  }

  std::string Photos(const std::string& album, int start, const std::string& gTk) {
    return "/proxy/domain/photo.qzone.qq.com/fcgi-bin/cgi_list_photo?g_tk=" + gTk +
           "&hostUin=10001&uin=10001&topicId=" + album +
           "&appid=4&inCharset=utf-8&outCharset=utf-8&source=qzone&plat=qzone&format=json"
           "&outstyle=json&json_esc=1&mode=0&noTopic=0&skipCmtCount=0&singleurl=1&notice=0"
           "&pageStart=" +
           std::to_string(start) + "&pageNum=500";
  }

  // The answer to target with cookie and Referer (none when empty).
  std::string Get(const std::string& target, const std::string& cookie,
                  const std::string& referer = "https://user.qzone.qq.com/10001") {
    httplib::Headers headers = {{"Cookie", cookie}};
    if (!referer.empty()) headers.emplace("Referer", referer);
    auto answer = client_->Get(target.c_str(), headers);
    EXPECT_TRUE(answer) << target;
    if (answer && answer->has_header("Set-Cookie")) {
      const std::string set = answer->get_header_value("Set-Cookie");
      lastKey_ = set.substr(0, set.find(';'));
    }
    return answer ? answer->body : std::string();
  }

  std::unique_ptr<SimServer> sim_;
  std::unique_ptr<httplib::Client> client_;
  std::string cookie_, gTk_, lastKey_;
};

TEST_F(StrictExchange, CorrectClientLogsNothingAndEachFaultOnce) {
  // As a browser would: album list, both pages of s01 with s01's key,
  // floatview, a photo with the Referer.
  Get("/proxy/domain/photo.qzone.qq.com/fcgi-bin/fcg_list_album_v3?g_tk=" + gTk_ +
          "&hostUin=10001&uin=10001&appid=4&inCharset=utf-8&outCharset=utf-8&source=qzone"
          "&plat=qzone&format=jsonp&mode=2&sortOrder=1&pageStart=0&pageNum=100",
      cookie_);
  Get(Photos("s01", 0, gTk_), cookie_);
  const std::string keyS01 = lastKey_;
  EXPECT_NE(Get(Photos("s01", 2, gTk_), cookie_ + keyS01).find("\"code\":0"), std::string::npos);
  Get("/proxy/domain/photo.qzone.qq.com/fcgi-bin/cgi_floatview_photo_list_v2?g_tk=" + gTk_ +
          "&hostUin=10001&uin=10001&topicId=s01&appid=4&inCharset=utf-8&outCharset=utf-8"
          "&source=qzone&plat=qzone&format=json&picKey=key-s01/1.jpg&isFirst=1&fupdate=1"
          "&sortOrder=1&prevNum=0&postNum=100",
      cookie_ + keyS01);
  Get("/photo/s01/1.jpg", "");
  ASSERT_EQ(sim_->stats().strictFailures, 0u) << sim_->stats().toText();

  // A bad g_tk (refused too), no Referer on a list and on a photo, then
  // the key of s02 on a later page of s01 (answered, but noted) and none.
  EXPECT_NE(Get(Photos("s01", 0, "5381"), cookie_).find("-3000"), std::string::npos);
  Get(Photos("s01", 0, gTk_), cookie_, "");
  Get("/photo/s01/2.jpg", cookie_, "");
  Get(Photos("s02", 0, gTk_), cookie_);
  const std::string keyS02 = lastKey_;
  EXPECT_NE(Get(Photos("s01", 2, gTk_), cookie_ + keyS02).find("\"code\":0"), std::string::npos);
  EXPECT_NE(Get(Photos("s01", 2, gTk_), cookie_).find("\"code\":-1"), std::string::npos);
  const SimStats stats = sim_->stats();
  EXPECT_EQ(stats.strictMisses,
            (std::vector<std::string>{
                "cgi_list_photo: g_tk: 5381, wanted " + gTk_ + " of p_skey",
                "cgi_list_photo: referer: '', wanted https://user.qzone.qq.com/10001",
                "/photo/s01/2.jpg: referer: '', wanted https://user.qzone.qq.com/10001",
                "cgi_list_photo: qq_photo_key: the key of album 10001/s02 sent for album 10001/s01",
                "cgi_list_photo: qq_photo_key: missing on a later page of album s01"}))
      << stats.toText();
  EXPECT_EQ(stats.strictFailures, 5u);
  EXPECT_NE(stats.toText().find("strict-failures 5\n"), std::string::npos);
}

// Photos of an album that was never listed in today's dialect are the
// classic dialect's: their Referer is not this dialect's to check.
TEST_F(StrictExchange, ClassicPhotosAreNotChecked) {
  Get("/photo/s02/1.jpg", "", "http://127.0.0.1/");
  EXPECT_EQ(sim_->stats().strictFailures, 0u);
}

}  // namespace
}  // namespace qz
