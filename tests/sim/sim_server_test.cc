// The six requests of the service against an in-process SimServer: route,
// album list (GBK), photo list (both patterns), photo bytes, verification
// image and login with the session cookie that unlocks friends-only albums.
#include <gtest/gtest.h>
#include <httplib.h>

#include <regex>

#include "sim/jpeg_image.h"
#include "sim/login_digest.h"
#include "sim/sim_server.h"
#include "tests/sim/sim_test_util.h"

namespace qz {
namespace {

using testing::GbkToUtf8;

const char kTitlePattern[] =
    "<modifytime>[^\\s]*</modifytime>[\\s\\S]*?<name><!\\[CDATA\\[(.*?) "
    "\\]\\]></name>[\\s\\S]*?<origin>[^\\s]*</origin>";
const char kAddressPattern[] = "<origin_url><!\\[CDATA\\[(.*?) \\]\\]></origin_url>";

// Group 1 of every match of pattern (case-insensitive, as the program uses it).
std::vector<std::string> Captures(const std::string& text, const char* pattern) {
  const std::regex re(pattern, std::regex::ECMAScript | std::regex::icase);
  std::vector<std::string> found;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator();
       ++it) {
    found.push_back((*it)[1].str());
  }
  return found;
}

std::string LoginTarget(const std::string& host, const std::string& p, const std::string& code) {
  std::string encodedHost = host;
  encodedHost.replace(encodedHost.find(':'), 1, "%3A");
  return "/login?u=10001&p=" + p + "&verifycode=" + code + "&=on&aid=15000101&u1=http%3A%2F%2F" +
         encodedHost +
         "%2Fqzone%2Fv5%2Floginsucc.html%3Fpara%3Dizone&ptredirect=1&h=1&from_ui=1&dumy=&fp="
         "loginerroralert";
}

class SampleServer : public ::testing::Test {
 protected:
  void SetUp() override {
    SimOptions options;
    options.corpus = SampleCorpus();
    options.fixedCaptcha = "N5ZY";
    server_ = testing::StartServer(std::move(options));
    ASSERT_TRUE(server_);
    client_ = std::make_unique<httplib::Client>("127.0.0.1", server_->port());
  }

  // Logs in as 10001 with the digest computed offline (Python hashlib) for
  // password "qzalbum" and code "N5ZY"; returns the session cookie pair.
  std::string LogIn() {
    auto image = client_->Get("/getimage?aid=15000101&uin=10001");
    EXPECT_TRUE(image && image->status == 200);
    auto answer = client_->Get(
        LoginTarget(server_->hostPort(), "8251880F4F491EF54338D350FCA00F18", "n5zy").c_str());
    EXPECT_TRUE(answer);
    if (!answer) return {};
    EXPECT_NE(answer->body.find("登录成功"), std::string::npos);
    std::string cookie;
    for (size_t i = 0; i < answer->get_header_value_count("Set-Cookie"); ++i) {
      const std::string set = answer->get_header_value("Set-Cookie", i);
      EXPECT_NE(set.find("; Path=/"), std::string::npos);
      if (!cookie.empty()) cookie += "; ";
      cookie += set.substr(0, set.find(';'));
    }
    return cookie;
  }

  std::unique_ptr<SimServer> server_;
  std::unique_ptr<httplib::Client> client_;
};

TEST_F(SampleServer, RouteNamesItselfAsBothHosts) {
  auto answer = client_->Get("/GetRoute?UIN=10001");
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 200);
  const std::string host = "127.0.0.1:" + std::to_string(server_->port());
  EXPECT_NE(answer->body.find("<p>" + host + "</p>"), std::string::npos) << answer->body;
  EXPECT_NE(answer->body.find("<nu>" + host + "</nu>"), std::string::npos);
  EXPECT_EQ(server_->stats().route, 1u);
}

TEST_F(SampleServer, AlbumListIsGbkWithBlankBeforeCdataEnd) {
  const std::string address = "http://" + server_->hostPort() + "/10001/16";
  auto answer = client_->Get("/10001/16", {{"Referer", address}});
  ASSERT_TRUE(answer);
  // GBK bytes of the first album's name and description from Python's codec.
  EXPECT_NE(answer->body.find("<name><![CDATA[\xc2\xc3\xd0\xd0\xb7\xe7\xbe\xb0 ]]></name>"),
            std::string::npos);
  EXPECT_NE(answer->body.find("\xc8\xa5\xc4\xea\xcf\xc4\xcc\xec\xb5\xc4\xc2\xc3\xd0\xd0 ]]>"),
            std::string::npos);
  const std::string text = GbkToUtf8(answer->body);
  ASSERT_FALSE(text.empty());
  const SimCorpus sample = SampleCorpus();
  for (const SimAlbum& album : sample.accounts[0].albums) {
    const bool listed = text.find("<id>" + album.id + "</id>") != std::string::npos;
    EXPECT_EQ(listed, album.priv != "4") << album.id;  // friends only needs the cookie
    if (!listed) continue;
    EXPECT_NE(text.find("<name><![CDATA[" + album.name + " ]]></name>"), std::string::npos);
    EXPECT_NE(text.find("<desc><![CDATA[" + album.desc + " ]]></desc>"), std::string::npos);
    EXPECT_NE(text.find("<priv>" + album.priv + "</priv>"), std::string::npos);
    EXPECT_NE(text.find("<total>" + std::to_string(album.photos.size()) + "</total>"),
              std::string::npos);
  }
  const auto requests = server_->requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].target, "/10001/16");
  EXPECT_EQ(requests[0].referer, address);
  EXPECT_EQ(requests[0].host, server_->hostPort());
}

TEST_F(SampleServer, UnknownAccountAndPathsGiveNothing) {
  auto albums = client_->Get("/99999/16");
  ASSERT_TRUE(albums);
  EXPECT_EQ(albums->body.find("<priv>"), std::string::npos);
  auto list = client_->Get("/cgi-bin/common/cgi_view_album?uin=10001&refer=portal&albumid=zz");
  ASSERT_TRUE(list);
  EXPECT_EQ(list->body.find("<origin_url>"), std::string::npos);
  for (const char* path : {"/nothing", "/photo/s01/0.jpg", "/photo/s01/99.jpg", "/photo/s01/x"}) {
    auto answer = client_->Get(path);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 404) << path;
  }
}

TEST_F(SampleServer, PhotoListMatchesBothPatternsAndServesTheBytes) {
  const SimCorpus sample = SampleCorpus();
  const SimAlbum& album = sample.accounts[0].albums[0];
  auto list = client_->Get(
      ("/cgi-bin/common/cgi_view_album?uin=10001&refer=portal&albumid=" + album.id).c_str());
  ASSERT_TRUE(list);
  const auto titles = Captures(list->body, kTitlePattern);
  const auto addresses = Captures(list->body, kAddressPattern);
  ASSERT_EQ(titles.size(), album.photos.size());
  ASSERT_EQ(addresses.size(), album.photos.size());
  for (size_t i = 0; i < titles.size(); ++i) {
    EXPECT_EQ(GbkToUtf8(titles[i]), album.photos[i].title);
    const std::string expected = "http://" + server_->hostPort() + "/photo/" + album.id + "/" +
                                 std::to_string(i + 1) + ".jpg";
    EXPECT_EQ(addresses[i], expected);
    auto photo = client_->Get(expected.substr(expected.find("/photo/")).c_str());
    ASSERT_TRUE(photo);
    EXPECT_EQ(photo->status, 200);
    EXPECT_EQ(photo->get_header_value("Content-Type"), "image/jpeg");
    EXPECT_EQ(photo->get_header_value("Content-Length"), std::to_string(photo->body.size()));
    EXPECT_EQ(photo->body, SimPhotoBytes(album.photos[i]));
  }
}

TEST(SimServer, TrickyTitlesSurviveBothPatterns) {
  SimOptions options;
  options.corpus = testing::SmallCorpus(1, 20, 2000, true);
  options.photoBase = "http://127.0.0.1:9/base/";
  auto server = testing::StartServer(options);
  ASSERT_TRUE(server);
  httplib::Client client("127.0.0.1", server->port());
  auto list = client.Get("/cgi-bin/common/cgi_view_album?uin=10001&refer=portal&albumid=g1");
  ASSERT_TRUE(list);
  const auto titles = Captures(list->body, kTitlePattern);
  const auto addresses = Captures(list->body, kAddressPattern);
  const auto& photos = options.corpus.accounts[0].albums[0].photos;
  ASSERT_EQ(titles.size(), photos.size());
  ASSERT_EQ(addresses.size(), photos.size());
  for (size_t i = 0; i < photos.size(); ++i) {
    // An empty title decodes to empty text, which GbkToUtf8 also returns on failure.
    EXPECT_EQ(GbkToUtf8(titles[i]), photos[i].title) << i;
    EXPECT_EQ(addresses[i], "http://127.0.0.1:9/base/g1/" + std::to_string(i + 1) + ".jpg");
  }
}

TEST_F(SampleServer, VerificationImageIs130x54Jpeg) {
  auto image = client_->Get("/getimage?aid=15000101&uin=10001");
  ASSERT_TRUE(image);
  EXPECT_EQ(image->get_header_value("Content-Type"), "image/jpeg");
  int w = 0, h = 0;
  ASSERT_TRUE(sim::DecodeJpegSize(image->body, &w, &h));
  EXPECT_EQ(w, 130);
  EXPECT_EQ(h, 54);
  EXPECT_EQ(server_->captchaCode("10001"), "N5ZY");
}

TEST_F(SampleServer, LoginUnlocksFriendsOnlyAlbum) {
  const SimCorpus sample = SampleCorpus();
  const SimAlbum* friends = nullptr;
  for (const SimAlbum& album : sample.accounts[0].albums) {
    if (album.priv == "4") friends = &album;
  }
  ASSERT_TRUE(friends);
  const std::string listPath =
      "/cgi-bin/common/cgi_view_album?uin=10001&refer=portal&albumid=" + friends->id;
  const std::string photoPath = "/photo/" + friends->id + "/1.jpg";
  EXPECT_EQ(client_->Get(photoPath.c_str())->status, 403);
  EXPECT_TRUE(Captures(client_->Get(listPath.c_str())->body, kAddressPattern).empty());

  const std::string cookie = LogIn();
  ASSERT_NE(cookie.find("qz_session="), std::string::npos);
  const httplib::Headers withCookie = {{"Cookie", cookie}};
  EXPECT_NE(client_->Get("/10001/16", withCookie)->body.find("<id>" + friends->id + "</id>"),
            std::string::npos);
  EXPECT_EQ(Captures(client_->Get(listPath.c_str(), withCookie)->body, kAddressPattern).size(),
            friends->photos.size());
  auto photo = client_->Get(photoPath.c_str(), withCookie);
  EXPECT_EQ(photo->status, 200);
  EXPECT_EQ(photo->body, SimPhotoBytes(friends->photos[0]));
  EXPECT_EQ(client_->Get(photoPath.c_str(), {{"Cookie", "qz_session=forged"}})->status, 403);

  const SimStats stats = server_->stats();
  EXPECT_EQ(stats.login, 1u);
  EXPECT_EQ(stats.loginOk, 1u);
  EXPECT_EQ(stats.forbidden, 2u);
  const auto requests = server_->requests();
  EXPECT_EQ(requests.back().cookie, "qz_session=forged");
}

TEST_F(SampleServer, LoginFailures) {
  const struct {
    const char* name;
    bool image;          // an image was requested first
    const char* p;       // digest sent
    const char* code;    // code sent
    const char* answer;  // part of the answer
  } kCases[] = {
      // P for password "-" and code "N5ZY" (Python hashlib): a wrong password.
      {"wrong password", true, "63CEEB765460846F307F66A080235D48", "N5ZY", "密码不正确"},
      {"wrong code", true, "8251880F4F491EF54338D350FCA00F18", "ABCD", "验证码不正确"},
      {"no image", false, "8251880F4F491EF54338D350FCA00F18", "N5ZY", "验证码不正确"},
      {"lower-case digest", true, "8251880f4f491ef54338d350fca00f18", "N5ZY", "密码不正确"},
      {"empty digest", true, "", "N5ZY", "密码不正确"},
  };
  for (const auto& c : kCases) {
    if (c.image) client_->Get("/getimage?aid=15000101&uin=10001");
    auto answer = client_->Get(LoginTarget(server_->hostPort(), c.p, c.code).c_str());
    ASSERT_TRUE(answer) << c.name;
    EXPECT_EQ(answer->body.find("登录成功"), std::string::npos) << c.name;
    EXPECT_NE(answer->body.find(c.answer), std::string::npos) << c.name;
    EXPECT_FALSE(answer->has_header("Set-Cookie")) << c.name;
  }
  // A code serves one attempt: the right digest after a failure needs a new image.
  auto replay = client_->Get(
      LoginTarget(server_->hostPort(), "8251880F4F491EF54338D350FCA00F18", "N5ZY").c_str());
  EXPECT_EQ(replay->body.find("登录成功"), std::string::npos);
  EXPECT_EQ(server_->stats().loginOk, 0u);
}

TEST(SimServer, DrawnCodesChangePerImageAndTheLatestCounts) {
  SimOptions options;
  options.corpus = SampleCorpus();
  auto server = testing::StartServer(options);
  ASSERT_TRUE(server);
  httplib::Client client("127.0.0.1", server->port());
  client.Get("/getimage?aid=15000101&uin=10001");
  const std::string first = server->captchaCode("10001");
  client.Get("/getimage?aid=15000101&uin=10001");
  const std::string second = server->captchaCode("10001");
  ASSERT_EQ(first.size(), 4u);
  ASSERT_EQ(second.size(), 4u);
  EXPECT_NE(first, second);
  EXPECT_TRUE(std::regex_match(second, std::regex("[A-Z2-9]{4}")));
  // The digest of the reference implementation, itself checked against Python.
  auto stale = client.Get(
      LoginTarget(server->hostPort(), sim::ExpectedLoginDigest("qzalbum", first), first).c_str());
  EXPECT_EQ(stale->body.find("登录成功"), std::string::npos);
  client.Get("/getimage?aid=15000101&uin=10001");
  const std::string code = server->captchaCode("10001");
  auto fresh = client.Get(
      LoginTarget(server->hostPort(), sim::ExpectedLoginDigest("qzalbum", code), code).c_str());
  EXPECT_NE(fresh->body.find("登录成功"), std::string::npos);
}

TEST(SimServer, PhotoListHostAndPortOptions) {
  SimOptions options;
  options.corpus = testing::SmallCorpus(1, 1, 100);
  options.photoListHost = "127.0.0.1:8080";
  auto server = testing::StartServer(options);
  ASSERT_TRUE(server);
  httplib::Client client("127.0.0.1", server->port());
  auto route = client.Get("/GetRoute?UIN=10001");
  EXPECT_NE(route->body.find("<nu>127.0.0.1:8080</nu>"), std::string::npos);
  EXPECT_NE(route->body.find("<p>" + server->hostPort() + "</p>"), std::string::npos);

  SimOptions same;
  same.port = server->port();  // taken
  SimServer second(same);
  EXPECT_FALSE(second.start());
  EXPECT_FALSE(server->start());  // already started
}

}  // namespace
}  // namespace qz
