// Today's dialect in the forms --variant N picks, read back by plain HTTP
// requests and json-c (no client): flags, numbers, address escaping, the
// origin key, videos, lying and endless pages, HTML bodies, a failing
// floatview list; check_sig's redirect to the real success page; requests
// in absolute form with their real Host.
#include <gtest/gtest.h>
#include <httplib.h>
#include <json-c/json.h>

#include <memory>
#include <set>

#include "sim/current_tokens.h"
#include "sim/sim_server.h"
#include "sim/variant.h"
#include "tests/sim/sim_test_util.h"

namespace qz {
namespace {

constexpr char kFcgi[] = "/proxy/domain/photo.qzone.qq.com/fcgi-bin/";
constexpr char kSuccessPage[] = "https://qzs.qzone.qq.com/qzone/v5/loginsucc.html?para=izone";

std::string Common(const std::string& gTk, const std::string& format = "json") {
  return "g_tk=" + gTk +
         "&hostUin=10001&uin=10001&appid=4&inCharset=utf-8&outCharset=utf-8&source=qzone"
         "&plat=qzone&format=" +
         format;
}

std::string AlbumsTarget(const std::string& gTk) {
  return std::string(kFcgi) + "fcg_list_album_v3?" + Common(gTk) +
         "&mode=2&sortOrder=1&pageStart=0&pageNum=100";
}

std::string PhotosTarget(const std::string& gTk, const std::string& album, int start,
                         const std::string& format = "json") {
  return std::string(kFcgi) + "cgi_list_photo?" + Common(gTk, format) + "&topicId=" + album +
         "&mode=0&noTopic=0&skipCmtCount=0&singleurl=1&notice=0&outstyle=json&json_esc=1"
         "&pageStart=" +
         std::to_string(start) + "&pageNum=500";
}

std::string FloatviewTarget(const std::string& gTk, const std::string& album) {
  return std::string(kFcgi) + "cgi_floatview_photo_list_v2?" + Common(gTk) + "&topicId=" + album +
         "&picKey=key-" + album + "/1.jpg&isFirst=1&fupdate=1&sortOrder=1&prevNum=0&postNum=100";
}

// An owned json-c value.
using Json = std::unique_ptr<json_object, decltype(&json_object_put)>;

Json Parse(const std::string& text) {
  return Json(json_tokener_parse(text.c_str()), json_object_put);
}

json_object* Member(json_object* object, const char* name) {
  json_object* value = nullptr;
  return object != nullptr && json_object_object_get_ex(object, name, &value) ? value : nullptr;
}

json_type TypeOf(FlagForm form) {
  return form == FlagForm::kNumber   ? json_type_int
         : form == FlagForm::kString ? json_type_string
                                     : json_type_boolean;
}

// A value read as the service means it, whatever its JSON type.
long long NumberOf(json_object* value) {
  return value == nullptr ? -1
         : json_object_get_type(value) == json_type_string
             ? std::atoll(json_object_get_string(value))
             : json_object_get_int64(value);
}

// The viewer 10001 (owner of the sample albums) with a fresh session: its
// Cookie header and g_tk (the substitute's own hash33, checked against the
// published values in the strict-check tests).
struct Viewer {
  httplib::Headers headers;
  std::string gTk;
};

Viewer LogIn(SimServer& sim) {
  Viewer viewer;
  std::string cookie;
  for (const auto& [name, value] : sim.issueSession("10001")) {
    cookie += name + "=" + value + "; ";
    if (name == "p_skey") viewer.gTk = std::to_string(sim::TimesThirtyThree(value, 5381));
  }
  viewer.headers = {{"Cookie", cookie}, {"Referer", "https://user.qzone.qq.com/10001"}};
  return viewer;
}

class Variant : public ::testing::TestWithParam<uint64_t> {
 protected:
  void SetUp() override {
    SimOptions options;
    options.corpus = SampleCorpus();
    options.variant = GetParam();
    sim_ = testing::StartServer(std::move(options));
    ASSERT_TRUE(sim_);
    client_ = std::make_unique<httplib::Client>("127.0.0.1", sim_->port());
    viewer_ = LogIn(*sim_);
    v_ = PickVariant(GetParam());
  }

  std::string Get(const std::string& target, httplib::Headers headers = {}) {
    if (headers.empty()) headers = viewer_.headers;
    auto answer = client_->Get(target.c_str(), headers);
    EXPECT_TRUE(answer) << target;
    return answer ? answer->body : std::string();
  }

  // Page start of album's photo list, json; the qq_photo_key of page 0
  // goes with later pages.
  std::string PhotoPage(const std::string& album, int start) {
    httplib::Headers headers = viewer_.headers;
    if (start > 0) {
      auto first = client_->Get(PhotosTarget(viewer_.gTk, album, 0).c_str(), viewer_.headers);
      EXPECT_TRUE(first);
      if (!first) return {};
      const std::string set = first->get_header_value("Set-Cookie");
      headers = {{"Cookie", headers.find("Cookie")->second + set.substr(0, set.find(';'))},
                 {"Referer", "https://user.qzone.qq.com/10001"}};
    }
    return Get(PhotosTarget(viewer_.gTk, album, start), headers);
  }

  std::unique_ptr<SimServer> sim_;
  std::unique_ptr<httplib::Client> client_;
  Viewer viewer_;
  SimVariant v_;
};

TEST_P(Variant, FieldsInThePickedForms) {
  SCOPED_TRACE(v_.describe());
  // Album s01: 5 photos, n = 1..5 in shapes origin-only, url-only, small
  // with raw in the floatview list, raw, origin-only; photo 2 a video when
  // the variant has videos.
  const std::string text = PhotoPage("s01", 0);
  Json page = Parse(text);
  ASSERT_TRUE(page) << text;
  json_object* data = Member(page.get(), "data");
  json_object* list = Member(data, "photoList");
  ASSERT_NE(list, nullptr) << text;
  const size_t count = json_object_array_length(list);
  ASSERT_GE(count, 2u) << text;
  json_object* first = json_object_array_get_idx(list, 0);
  json_object* second = json_object_array_get_idx(list, 1);

  // Flags: on in the variant's form; off written in it or left out.
  json_object* originUpload = Member(first, "origin_upload");
  ASSERT_NE(originUpload, nullptr) << text;
  EXPECT_EQ(json_object_get_type(originUpload), TypeOf(v_.flags)) << text;
  EXPECT_EQ(NumberOf(originUpload) == 1 || json_object_get_boolean(originUpload), true);
  json_object* rawUpload = Member(first, "raw_upload");
  if (v_.omitOffFlags) {
    EXPECT_EQ(rawUpload, nullptr) << text;
  } else {
    ASSERT_NE(rawUpload, nullptr) << text;
    EXPECT_EQ(json_object_get_type(rawUpload), TypeOf(v_.flags)) << text;
  }
  const char* onForm[] = {"1", "\"1\"", "true"};
  if (v_.videos) {
    EXPECT_NE(text.find(std::string("\"is_video\":") + onForm[int(v_.videoFlag)]),
              std::string::npos)
        << text;
    json_object* video = Member(second, "video_info");
    ASSERT_NE(video, nullptr) << text;
    std::string address = json_object_get_string(Member(video, "download_url"));
    if (v_.addresses == AddressForm::kStrayBackslash) {
      EXPECT_NE(address.find("http:\\/\\/"), std::string::npos) << address;
      std::string clean;
      for (char c : address) {
        if (c != '\\') clean += c;
      }
      address = clean;
    }
    // Addresses name the service's own hosts; the path is answered here.
    const std::string prefix = "http://photovideo.photo.qq.com/";
    ASSERT_EQ(address.compare(0, prefix.size(), prefix), 0) << address;
    auto clip = client_->Get(address.substr(prefix.size() - 1).c_str(), viewer_.headers);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->get_header_value("Content-Type"), "video/mp4");
    EXPECT_EQ(clip->body.substr(4, 4), "ftyp");
  } else {
    EXPECT_EQ(text.find("download_url"), std::string::npos) << text;
    EXPECT_EQ(text.find(std::string("\"is_video\":") + onForm[int(v_.videoFlag)]),
              std::string::npos)
        << text;
  }

  // Numbers as numbers or strings, the same value.
  json_object* width = Member(first, "width");
  EXPECT_EQ(json_object_get_type(width), v_.numbersAsStrings ? json_type_string : json_type_int);
  EXPECT_EQ(NumberOf(width), 640);

  // origin_url or origin.
  EXPECT_EQ(Member(first, "origin") != nullptr, v_.originKeyIsOrigin) << text;
  EXPECT_EQ(Member(first, "origin_url") != nullptr, !v_.originKeyIsOrigin) << text;

  // Addresses: "\/" in the text, plain, or backslashes left after decoding.
  const std::string host = "b1.photo.store.qq.com";
  const std::string escaped = "\"http:\\/\\/" + host, plain = "\"http://" + host,
                    stray = "\"http:\\\\\\/\\\\\\/" + host;
  EXPECT_EQ(text.find(escaped) != std::string::npos, v_.addresses == AddressForm::kEscapedSlash);
  EXPECT_EQ(text.find(plain) != std::string::npos, v_.addresses == AddressForm::kPlain);
  EXPECT_EQ(text.find(stray) != std::string::npos, v_.addresses == AddressForm::kStrayBackslash);

  // The album list: total and allowAccess in the same forms.
  Json albums = Parse(Get(AlbumsTarget(viewer_.gTk)));
  json_object* sorted = Member(Member(albums.get(), "data"), "albumListModeSort");
  ASSERT_NE(sorted, nullptr);
  json_object* album = json_object_array_get_idx(sorted, 0);
  EXPECT_EQ(json_object_get_type(Member(album, "total")),
            v_.numbersAsStrings ? json_type_string : json_type_int);
  EXPECT_EQ(json_object_get_type(Member(album, "allowAccess")), TypeOf(v_.flags));

  // JSON or JSONP as asked, in every variant.
  const std::string jsonp = Get(PhotosTarget(viewer_.gTk, "s02", 0, "jsonp"));
  EXPECT_EQ(jsonp.compare(0, 11, "_Callback({"), 0) << jsonp;
  EXPECT_EQ(text.compare(0, 1, "{"), 0);
}

TEST_P(Variant, PagingAndFaultsAsPicked) {
  SCOPED_TRACE(v_.describe());
  const int page = v_.photoPage > 0 ? v_.photoPage : 500;
  Json first = Parse(PhotoPage("s01", 0));
  json_object* data = Member(first.get(), "data");
  const long long sent = json_object_array_length(Member(data, "photoList"));
  EXPECT_EQ(sent, std::min(page, 5));
  const long long inPage = NumberOf(Member(data, "totalInPage"));
  const long long inAlbum = NumberOf(Member(data, "totalInAlbum"));
  EXPECT_EQ(inPage, v_.paging == PagingForm::kLyingPage ? 2 * sent : sent);
  if (v_.paging == PagingForm::kShortAlbum) {
    EXPECT_EQ(inAlbum, 2);  // of 5
  } else if (v_.paging == PagingForm::kGrowing) {
    EXPECT_GT(inAlbum, sent);
  } else {
    EXPECT_EQ(inAlbum, 5);
  }

  // Far past the album's end: endless repeats the first page, growing
  // brings new keys, the others an empty page.
  Json late = Parse(PhotoPage("s01", 40));
  json_object* lateData = Member(late.get(), "data");
  json_object* lateList = Member(lateData, "photoList");
  ASSERT_NE(lateList, nullptr);
  const size_t lateCount = json_object_array_length(lateList);
  const std::string firstKey =
      lateCount > 0 ? json_object_get_string(Member(json_object_array_get_idx(lateList, 0), "lloc"))
                    : "";
  if (v_.paging == PagingForm::kEndless) {
    EXPECT_EQ(firstKey, "key-s01/1.jpg");
  } else if (v_.paging == PagingForm::kGrowing) {
    EXPECT_EQ(firstKey, "key-s01/41.jpg");
    EXPECT_GT(NumberOf(Member(lateData, "totalInAlbum")), 41);
    // Its photos answer, repeating the album's pictures.
    auto repeated = client_->Get("/photo/s01/41.jpg", viewer_.headers);
    ASSERT_TRUE(repeated);
    EXPECT_EQ(repeated->status, 200);
    // So do the videos it names there (42 % 5 == 2), as photo 2's video.
    auto clip = client_->Get("/video/s01/42.mp4", viewer_.headers);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->status, 200);
    EXPECT_EQ(clip->body, SimVideoBytes(SampleCorpus().accounts[0].albums[0].photos[1]));
  } else {
    EXPECT_EQ(lateCount, 0u);
  }

  // Photo 2 of each album answers an HTML page with status 200, or its JPEG.
  auto photo = client_->Get("/photo/s01/2.jpg", viewer_.headers);
  ASSERT_TRUE(photo);
  EXPECT_EQ(photo->status, 200);
  if (v_.htmlPhotos) {
    EXPECT_EQ(photo->get_header_value("Content-Type").compare(0, 9, "text/html"), 0);
    EXPECT_EQ(photo->body.compare(0, 6, "<html>"), 0);
  } else {
    EXPECT_EQ(photo->get_header_value("Content-Type"), "image/jpeg");
    EXPECT_EQ(photo->body.compare(0, 2, "\xFF\xD8"), 0);
  }
  auto plainPhoto = client_->Get("/photo/s01/1.jpg", viewer_.headers);
  ASSERT_TRUE(plainPhoto);
  EXPECT_EQ(plainPhoto->get_header_value("Content-Type"), "image/jpeg");

  // The floatview list: working, code -3000, or HTTP 403.
  auto floatview = client_->Get(FloatviewTarget(viewer_.gTk, "s01").c_str(), viewer_.headers);
  ASSERT_TRUE(floatview);
  EXPECT_EQ(floatview->status, v_.floatview == FloatviewForm::kHttp403 ? 403 : 200);
  if (v_.floatview != FloatviewForm::kHttp403) {
    Json answer = Parse(floatview->body);
    EXPECT_EQ(NumberOf(Member(answer.get(), "code")),
              v_.floatview == FloatviewForm::kCode3000 ? -3000 : 0)
        << floatview->body;
  }
}

// Variant 0 and enough others that every form is drawn at least once (see
// VariantPicks.EveryFormIsDrawn).
INSTANTIATE_TEST_SUITE_P(Numbers, Variant, ::testing::Range<uint64_t>(0, 16));

TEST(VariantPicks, PlainAtZeroRepeatableAndEveryFormDrawn) {
  const SimVariant plain = PickVariant(0);
  EXPECT_EQ(plain.flags, FlagForm::kNumber);
  EXPECT_EQ(plain.videoFlag, FlagForm::kBool);  // today's "is_video":false
  EXPECT_FALSE(plain.videos || plain.htmlPhotos || plain.omitOffFlags || plain.numbersAsStrings);
  EXPECT_EQ(plain.paging, PagingForm::kHonest);
  EXPECT_EQ(plain.floatview, FloatviewForm::kWorking);
  EXPECT_EQ(plain.photoPage, 0);

  std::set<std::string> drawn;
  for (uint64_t n = 1; n < 16; ++n) {
    const SimVariant v = PickVariant(n);
    EXPECT_EQ(v.describe(), PickVariant(n).describe());
    EXPECT_EQ(
        v.describe().compare(0, 9 + std::to_string(n).size(), "variant " + std::to_string(n) + ":"),
        0);
    drawn.insert(std::string("flags ") + FlagFormName(v.flags));
    drawn.insert(std::string("video ") + FlagFormName(v.videoFlag));
    drawn.insert(std::string("address ") + AddressFormName(v.addresses));
    drawn.insert(std::string("paging ") + PagingFormName(v.paging));
    drawn.insert(std::string("floatview ") + FloatviewFormName(v.floatview));
    if (v.videos) drawn.insert("videos");
    if (v.htmlPhotos) drawn.insert("html");
    if (v.omitOffFlags) drawn.insert("omit");
    if (v.numbersAsStrings) drawn.insert("strings");
    if (v.originKeyIsOrigin) drawn.insert("origin");
  }
  for (const char* form : {"flags number",
                           "flags string",
                           "flags bool",
                           "video number",
                           "video string",
                           "video bool",
                           "address escaped-slash",
                           "address plain",
                           "address stray-backslash",
                           "paging honest",
                           "paging lying-page",
                           "paging short-album",
                           "paging endless",
                           "paging growing",
                           "floatview working",
                           "floatview code-3000",
                           "floatview http-403",
                           "videos",
                           "html",
                           "omit",
                           "strings",
                           "origin"}) {
    EXPECT_TRUE(drawn.count(form)) << form << " is drawn by none of variants 1..15";
  }
}

// The QR login to its end over plain requests; check_sig answers 302 to the
// real success page (another host) with the session cookies, in every
// variant; a request for that page is a strict failure.
TEST(CheckSig, RedirectsToTheRealSuccessPageAndFollowingItIsAMiss) {
  for (uint64_t variant : {0, 4, 9}) {
    SCOPED_TRACE(variant);
    SimOptions options;
    options.corpus = SampleCorpus();
    options.variant = variant;
    options.qrWaitPolls = 0;
    auto sim = testing::StartServer(std::move(options));
    ASSERT_TRUE(sim);
    httplib::Client client("127.0.0.1", sim->port());
    auto show = client.Get("/ptqrshow?appid=549000912&e=2&l=M&s=3&d=72&v=4&t=0.5&daid=5");
    ASSERT_TRUE(show);
    const std::string set = show->get_header_value("Set-Cookie");
    const std::string qrsig = set.substr(6, set.find(';') - 6);
    std::string url;
    for (int poll = 0; poll < 3 && url.empty(); ++poll) {
      auto answer =
          client.Get(("/ptqrlogin?ptqrtoken=" + std::to_string(sim::TimesThirtyThree(qrsig, 0)) +
                      "&aid=549000912")
                         .c_str(),
                     {{"Cookie", "qrsig=" + qrsig}});
      ASSERT_TRUE(answer);
      const size_t at = answer->body.find("https://ptlogin2.qzone.qq.com/check_sig?");
      if (at != std::string::npos) url = answer->body.substr(at, answer->body.find('\'', at) - at);
    }
    ASSERT_FALSE(url.empty());
    const testing::RawExchange sig =
        testing::RawGetAs(sim->port(), url.substr(url.find("/check_sig")), "ptlogin2.qzone.qq.com");
    EXPECT_EQ(testing::StatusOf(sig), 302);
    EXPECT_EQ(testing::HeaderOf(sig, "Location"), kSuccessPage);
    for (const char* cookie : {"Set-Cookie: uin=o", "Set-Cookie: p_skey=", "Set-Cookie: skey="}) {
      EXPECT_NE(sig.received.find(cookie), std::string::npos) << sig.received;
    }
    EXPECT_EQ(sim->stats().strictFailures, 0u);

    // A client that follows it, in either request form.
    testing::RawGetAs(sim->port(), "/qzone/v5/loginsucc.html?para=izone", "qzs.qzone.qq.com");
    testing::RawGetAs(sim->port(), kSuccessPage, "qzs.qzone.qq.com");
    const SimStats stats = sim->stats();
    EXPECT_EQ(stats.strictFailures, 2u) << stats.toText();
    ASSERT_EQ(stats.strictMisses.size(), 2u);
    EXPECT_NE(stats.strictMisses[0].find("check_sig"), std::string::npos);
  }
}

// Requests are routed by path: in absolute form (as a proxy gets them) and
// with the real host names in Host.
TEST(Routing, AbsoluteTargetsAndRealHostNames) {
  SimOptions options;
  options.corpus = SampleCorpus();
  auto sim = testing::StartServer(std::move(options));
  ASSERT_TRUE(sim);
  const Viewer viewer = LogIn(*sim);
  const std::string headers = "Cookie: " + viewer.headers.find("Cookie")->second +
                              "\r\nReferer: https://user.qzone.qq.com/10001\r\n";
  const std::string target = PhotosTarget(viewer.gTk, "s01", 0);
  for (const std::string& form :
       {"https://h5.qzone.qq.com" + target, "http://user.qzone.qq.com" + target, target}) {
    const testing::RawExchange answer =
        testing::RawGetAs(sim->port(), form, "h5.qzone.qq.com", headers);
    EXPECT_EQ(testing::StatusOf(answer), 200) << form;
    EXPECT_NE(testing::BodyOf(answer).find("\"lloc\":\"key-s01\\/1.jpg\""), std::string::npos)
        << testing::BodyOf(answer);
  }
  const testing::RawExchange photo =
      testing::RawGetAs(sim->port(), "http://b12.photo.store.qq.com/photo/s01/1.jpg",
                        "b12.photo.store.qq.com", "Referer: https://user.qzone.qq.com/10001\r\n");
  EXPECT_EQ(testing::HeaderOf(photo, "Content-Type"), "image/jpeg");
  EXPECT_EQ(sim->stats().strictFailures, 0u) << sim->stats().toText();
}

}  // namespace
}  // namespace qz
