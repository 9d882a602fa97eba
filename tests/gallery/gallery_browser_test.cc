// The pages in a real browser (Debian's chromium, headless): a large album
// whole in the page, hostile texts shown as text with nothing run or
// loaded, pictures loaded from the file system under the page's policy, and
// no request off the file system (a proxy on 127.0.0.1 records every one).
// The browser is part of the test set (scripts/install-deps installs it):
// without it these tests fail.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <regex>

#include "gallery/gallery.h"
#include "tests/gallery/album_fixture.h"
#include "tests/support/raw_server.h"
#include "tests/support/subprocess.h"
#include "tests/support/temp_dir.h"
#include "text/code_page.h"

namespace qz {
namespace {

using testing::FixtureAlbum;
using testing::Saved;

// Runs headless Chromium on generated gallery pages and judges them by four traces: the DOM it
// dumps, its log, its screenshots and the requests that reach a local proxy. The albums and their
// pages are written once for the whole suite and shared by the tests, while each test has a proxy
// of its own and so starts with no recorded requests. Most tests go through Run and then look at
// the output or at PageRequests; the viewer test starts a Python script instead. A control test
// shows that the proxy and the log do catch what the other tests expect to be absent.
constexpr int kLargeAlbum = 2000;

// QZ_CHROMIUM wins and is taken unchecked; otherwise the first executable of either name along
// PATH. Empty when there is none, which the callers turn into a test failure.
std::string Browser() {
  if (const char* own = std::getenv("QZ_CHROMIUM")) return own;
  const char* path = std::getenv("PATH");
  std::string dirs = path != nullptr ? path : "/usr/bin";
  // The last entry has no colon after it, so the end of the string stands in for one. With "/a:/b"
  // the entries start at 0 and 3, then from becomes 6, past the size of 5, and the loop ends.
  for (std::size_t from = 0; from <= dirs.size();) {
    std::size_t colon = dirs.find(':', from);
    if (colon == std::string::npos) colon = dirs.size();
    for (const char* name : {"chromium", "chromium-browser"}) {
      const std::string candidate = dirs.substr(from, colon - from) + "/" + name;
      if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    from = colon + 1;
  }
  return {};
}

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  // Matches are tag openings in practice: "<figure" does not count "</figure>", because the slash
  // comes between.
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The hosts the browser itself calls (its clock, updates, account); no page
// of ours names any host at all.
bool IsBrowsersOwn(const std::string& host) {
  // The whole host must match, and anything before a listed domain must end in a dot, so a longer
  // name that merely ends in the same letters still counts as a page's request.
  static const std::regex own(R"(^([a-z0-9-]+\.)*(google\.com|googleapis\.com|gvt1\.com|gstatic\.com)$)");
  return std::regex_match(host, own);
}

// The host a proxy request names: "CONNECT h:443 ..." or "GET http://h/...".
std::string HostOf(const std::string& request) {
  static const std::regex line(R"(^[A-Z]+ (?:[a-z]+://)?([^/:\s]+))");
  std::smatch m;
  const std::string first = testing::RequestLine(request);
  // A request line the pattern cannot read is returned whole, so it shows up among the page's
  // requests and fails the test instead of vanishing.
  return std::regex_search(first, m, line) ? m[1].str() : first;
}

// Three bytes a pixel, row after row from the top with no padding. Width and height stay 0 when
// the file could not be read.
struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
};

Picture ReadPng(const std::string& path) {
  Picture p;
  // libpng's simplified reader wants the structure zeroed and its version set before the first
  // call.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return p;
  // Set before the buffer is sized, since PNG_IMAGE_SIZE depends on the format. The file's pixels
  // are converted to RGB whatever they were stored as.
  image.format = PNG_FORMAT_RGB;
  p.rgb.resize(PNG_IMAGE_SIZE(image));
  // A failure here may leave the buffer partly filled, so an empty picture is returned and not p.
  if (!png_image_finish_read(&image, nullptr, p.rgb.data(), 0, nullptr)) return {};
  p.width = static_cast<int>(image.width);
  p.height = static_cast<int>(image.height);
  return p;
}

// Pixels near the colour (r, g, b).
int PixelsLike(const Picture& p, int r, int g, int b) {
  int n = 0;
  // Each channel may be off by up to 39, as JPEG coding and scaling shift colours a little: for
  // (0, 160, 0) green may be 121 to 199, red and blue at most 39.
  for (std::size_t i = 0; i + 2 < p.rgb.size(); i += 3)
    n += std::abs(p.rgb[i] - r) < 40 && std::abs(p.rgb[i + 1] - g) < 40 && std::abs(p.rgb[i + 2] - b) < 40;
  return n;
}

class GalleryBrowserTest : public ::testing::Test {
 protected:
  // Order matters: the folders and metadata come first, then each album's page, then the account's
  // page. GoogleTest calls this once before the first test, so the static members hold the result
  // for all of them.
  static void SetUpTestSuite() {
    dir_ = new testing::TempDir;
    account_ = dir_->path() + "/10001";
    ::mkdir(account_.c_str(), 0755);

    FixtureAlbum trip;
    trip.name = "旅行风景 🌅";
    trip.description = "2015 年夏天，海边和山上。";
    trip.created = "2015-06-01T12:30:00+08:00";
    trip.modified = "2016-01-02T09:00:00+08:00";
    trip.photos.push_back(Saved("海边日落.JPG", "海边日落", testing::SceneJpeg(960, 640, 7), "",
                                "2015-05-30T07:40:00+08:00"));
    trip.photos.push_back(Saved("蓝色的海.JPG", "蓝色的海", testing::SolidJpeg(800, 600, 0, 0, 255),
                                "一张全蓝的照片", "2015-05-30T08:00:00+08:00"));
    trip.photos.push_back(Saved("红旗 #1 ?50% a.GIF", "红旗 #1 ?50%", testing::RedGif(), "文件名里有 # ? % 和空格",
                                "2015-05-30T09:10:00+08:00"));
    // Five more landscapes bring the trip to eight photos. Their times alternate between two days:
    // i = 0 gives the 30th at 10:00, i = 3 the 31st at 13:00.
    const char* titles[] = {"山顶 ⛰️", "小镇早晨", "夜市 🏮", "雨后", "回家路上"};
    for (unsigned i = 0; i < 5; ++i)
      trip.photos.push_back(Saved(std::string(titles[i]) + ".JPG", titles[i],
                                  testing::SceneJpeg(960, 640, 11 + i), "",
                                  "2015-05-3" + std::to_string(i % 2) + "T1" + std::to_string(i) + ":00:00+08:00"));
    testing::WriteAlbumFolder(account_ + "/trip", trip);

    FixtureAlbum family;
    family.name = "家人";
    family.type = "好友";
    family.description = "过年回家";
    family.created = "2018-02-16T10:00:00+08:00";
    for (unsigned i = 0; i < 5; ++i)
      family.photos.push_back(Saved("家 " + std::to_string(i + 1) + ".JPG", "全家福 " + std::to_string(i + 1),
                                    testing::SceneJpeg(640, 960, 40 + i)));
    testing::WriteAlbumFolder(account_ + "/家人", family);

    FixtureAlbum hostile;
    // A plain name on purpose: several of the hostile texts try to set document.title, so finding
    // this title in the dumped page shows that none of them did.
    hostile.name = "hostile-album";
    for (const char* text : kHostile)
      hostile.photos.push_back(Saved("h" + std::to_string(hostile.photos.size()) + ".JPG", text,
                                     testing::SceneJpeg(200, 150, 3), text));
    hostile.description = kHostile[1];
    // In an account of its own, so that the first one's page stays one to show.
    ::mkdir(hostileAccount().c_str(), 0755);
    testing::WriteAlbumFolder(hostileAccount() + "/hostile", hostile);

    FixtureAlbum large;
    large.name = "两千张";
    // Made once and written for every photo, so the album is large in number but quick to build.
    const std::string small = testing::SolidJpeg(48, 36, 0, 160, 0);
    for (int n = 1; n <= kLargeAlbum; ++n)
      large.photos.push_back(Saved(std::to_string(n) + ".JPG", "照片 " + std::to_string(n), small));
    testing::WriteAlbumFolder(account_ + "/large", large);

    std::string err;
    for (const char* album : {"trip", "家人", "large"})
      ASSERT_TRUE(WriteAlbumGallery(LocalText(account_ + "/" + album), &err)) << err;
    ASSERT_TRUE(WriteAlbumGallery(LocalText(hostileAccount() + "/hostile"), &err)) << err;
    // After the albums' pages, because the covers on the account's page use the small pictures
    // made along with those.
    ASSERT_TRUE(WriteAccountGallery(LocalText(account_), &err)) << err;
  }
  static std::string hostileAccount() { return dir_->path() + "/20002"; }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }

  // Runs the browser on the page with extra options, every request through
  // the recording proxy; the browser's output.
  testing::CommandResult Run(const std::string& page, const std::vector<std::string>& options,
                             const std::string& fragment = "") {
    const std::string browser = Browser();
    // EXPECT and a return by hand, because the ASSERT macros return without a value and this
    // function has one.
    EXPECT_FALSE(browser.empty()) << "chromium is not installed (scripts/install-deps installs it)";
    if (browser.empty()) return {};
    // By default Chromium sends loopback addresses past the proxy; "<-loopback>" takes that
    // exception away, so such requests are recorded as well. Logging to stderr puts policy
    // refusals into the result's err. The virtual time budget lets the page's timers and scripts
    // run before the DOM or screenshot is taken.
    std::vector<std::string> argv = {
        browser, "--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
        "--no-default-browser-check", "--user-data-dir=" + dir_->path() + "/profile",
        "--disable-background-networking", "--disable-component-update", "--disable-sync",
        "--disable-extensions", "--disable-default-apps", "--no-pings",
        "--proxy-server=127.0.0.1:" + std::to_string(proxy_.port()),
        "--proxy-bypass-list=<-loopback>", "--enable-logging=stderr", "--log-level=0",
        "--virtual-time-budget=5000"};
    argv.insert(argv.end(), options.begin(), options.end());
    argv.push_back("file://" + page + fragment);
    testing::CommandResult result = testing::RunCommand(argv, {}, "", 120);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    return result;
  }

  // The hosts the pages asked for: none, the browser's own left out.
  std::vector<std::string> PageRequests() const {
    std::vector<std::string> hosts;
    // The record belongs to this test's proxy, so a test that runs the browser twice sees the
    // requests of both runs.
    for (const std::string& request : proxy_.requests())
      if (!IsBrowsersOwn(HostOf(request))) hosts.push_back(HostOf(request));
    return hosts;
  }

  // Kept outside the temporary folder, so the pictures can be looked at after the run. The result
  // of mkdir is ignored, as the folder may already exist.
  static std::string ScreenshotFolder() {
    const std::string folder = testing::BinaryPath("../gallery-screenshots");
    ::mkdir(folder.c_str(), 0755);
    return folder;
  }

  // Each text is used as both title and description, in the order given here. They try script, an
  // attribute break, closing tags, a script address, an event handler and a style import; the
  // network addresses are from ranges reserved for documentation.
  static inline const char* const kHostile[] = {
      "<script>document.title='pwned'</script>",
      "\"><img src=http://198.51.100.7/x.png onerror=\"document.title='pwned'\">",
      "</figcaption></figure></main><div id=injected>",
      "</script><script>document.title='pwned'</script>",
      "javascript:document.title='pwned'",
      "' autofocus onfocus='document.title=1",
      "<svg onload=\"document.title='pwned'\"><style>@import 'http://198.51.100.7/s.css'</style>",
  };
  static inline testing::TempDir* dir_ = nullptr;
  static inline std::string account_;
  // Forwards nothing: each request gets a 502, so no outside content can reach a page. As a plain
  // member it is made anew for each test.
  testing::RawServer proxy_{[](int fd, const std::string&) {
    testing::RawServer::WriteAll(fd, testing::RawServer::Answer(502, ""));
    return false;
  }};
};

TEST_F(GalleryBrowserTest, LargeAlbumHasEveryPhotoInItsOrder) {
  const testing::CommandResult run = Run(account_ + "/large/index.html", {"--dump-dom"});
  EXPECT_EQ(Count(run.out, "<figure class=\"tile\""), std::size_t(kLargeAlbum));
  std::size_t at = 0;
  for (int n = 1; n <= kLargeAlbum; ++n) {
    // The closing tag is part of the search, so "照片 1" is not found in "照片 10". Searching on from
    // the last hit makes a photo out of order fail.
    const std::string caption = ">照片 " + std::to_string(n) + "</span>";
    at = run.out.find(caption, at);
    ASSERT_NE(at, std::string::npos) << n;
  }
  EXPECT_NE(run.out.find("id=\"viewer\" hidden=\"\" data-ready=\"\""), std::string::npos)
      << "the viewer's script ran";
  EXPECT_EQ(PageRequests(), std::vector<std::string>{});
}

TEST_F(GalleryBrowserTest, LargeAlbumLoadsThePicturesNearTheViewOnly) {
  // A window of 8000 pixels: the tiles past the first screen's 60 that it
  // holds get their pictures, and show them; the far ones wait.
  const std::vector<std::string> tall = {"--window-size=900,8000"};
  const testing::CommandResult run = Run(account_ + "/large/index.html", {"--dump-dom", tall[0]});
  std::vector<int> loaded;
  // The space before src matters: an image that holds its address in an attribute such as data-src
  // is not counted as loaded.
  static const std::regex shown(R"re(id="p(\d+)"><a[^>]*><img class="pic"[^>]* src=)re");
  for (auto m = std::sregex_iterator(run.out.begin(), run.out.end(), shown); m != std::sregex_iterator(); ++m)
    loaded.push_back(std::stoi((*m)[1].str()));
  // If 60 tiles take some 3800 pixels, 8000 hold about 126. More than 100 shows that loading went
  // past the first 60; fewer than 400 of the 2000 shows that the far ones wait.
  ASSERT_GT(loaded.size(), 100u);
  EXPECT_LT(loaded.size(), 400u);
  // The loaded tiles must be 1, 2, 3 and so on with no gap, so a picture skipped in the middle of
  // the view fails here.
  for (std::size_t i = 0; i < loaded.size(); ++i) EXPECT_EQ(loaded[i], static_cast<int>(i + 1));

  const std::string shot = ScreenshotFolder() + "/gallery-large-tall.png";
  Run(account_ + "/large/index.html", {"--screenshot=" + shot, tall[0]});
  Picture picture = ReadPng(shot);
  // This has to stop the test on a mismatch: the erase below removes 4500 rows and would run past
  // the end of a smaller or unread picture.
  ASSERT_EQ(picture.height, 8000);
  // Below the 60 tiles of the first screen (some 3800 pixels).
  picture.rgb.erase(picture.rgb.begin(), picture.rgb.begin() + std::size_t(4500) * picture.width * 3);
  // 3500 rows of 900 pixels are left, 3,150,000 in all, so about a sixth must be green. Empty
  // tiles would not reach that.
  EXPECT_GT(PixelsLike(picture, 0, 160, 0), 500000);
}

TEST_F(GalleryBrowserTest, ViewerOpensOnAClickAndFollowsTheKeys) {
  // Clicks and keys through the browser's DevTools protocol (the script).
  const char* source = std::getenv("QZ_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  const std::string browser = Browser();
  ASSERT_FALSE(browser.empty()) << "chromium is not installed (scripts/install-deps installs it)";
  // The script's exit code is the verdict, and its output becomes the failure message. It gets a
  // profile folder apart from the one Run uses, but the same proxy.
  const testing::CommandResult run = testing::RunCommand(
      {"/usr/bin/python3", std::string(source) + "/tests/gallery/viewer_keys.py", browser,
       account_ + "/trip/index.html", dir_->path() + "/profile-viewer",
       "--proxy-server=127.0.0.1:" + std::to_string(proxy_.port()), "--proxy-bypass-list=<-loopback>"});
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_EQ(PageRequests(), std::vector<std::string>{});
}

TEST_F(GalleryBrowserTest, HostileTextsShowAsTextAndNothingRunsOrLoads) {
  const testing::CommandResult run = Run(hostileAccount() + "/hostile/index.html", {"--dump-dom"});
  const std::string& dom = run.out;
  ASSERT_NE(dom.find("<title>hostile-album</title>"), std::string::npos) << dom.substr(0, 2000);
  // Seven texts, so seven figures and eight images. A tag let through from any text would raise
  // one of the counts below.
  const std::size_t photos = std::size(kHostile);
  EXPECT_EQ(Count(dom, "<figure"), photos);
  EXPECT_EQ(Count(dom, "<img"), photos + 1);  // the small pictures, the viewer's
  EXPECT_EQ(Count(dom, "<script"), 1u);
  EXPECT_EQ(Count(dom, "<div"), 1u);  // the viewer
  EXPECT_EQ(Count(dom, "<svg"), 0u);
  EXPECT_EQ(Count(dom, "<style"), 1u);
  EXPECT_EQ(dom.find("id=\"injected\""), std::string::npos);
  // The dumped DOM is written out anew by the browser, which escapes angle brackets in text but
  // leaves the apostrophes bare, unlike the page's own file.
  EXPECT_NE(dom.find("<span class=\"title\">&lt;script&gt;document.title='pwned'&lt;/script&gt;</span>"),
            std::string::npos);
  EXPECT_NE(dom.find("<span class=\"text\">&lt;/figcaption&gt;&lt;/figure&gt;&lt;/main&gt;&lt;div id=injected&gt;</span>"),
            std::string::npos);
  EXPECT_NE(dom.find("id=\"viewer\" hidden=\"\" data-ready=\"\""), std::string::npos)
      << "the viewer's script ran";
  // An empty log is stricter than a blocked load: the policy would stop a hostile load, but
  // escaping should mean that none is even tried.
  EXPECT_EQ(run.err.find("Content Security Policy"), std::string::npos)
      << "nothing the policy had to refuse: " << run.err;
  EXPECT_EQ(PageRequests(), std::vector<std::string>{});
}

TEST_F(GalleryBrowserTest, ControlPagesShowWhatTheChecksSee) {
  // A page of the test's own that loads from the network, and in it one
  // whose policy refuses that: the proxy sees the first, the browser's log
  // names the second.
  const std::string page = dir_->path() + "/control.html";
  // The stream is a temporary, closed at the end of the statement, so the page is complete on disk
  // before the browser opens it.
  std::ofstream(page) << "<!doctype html><img src=\"http://198.51.100.7/probe.png\">"
                         "<iframe src=\"refused.html\"></iframe>";
  std::ofstream(dir_->path() + "/refused.html")
      << "<!doctype html><meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'\">"
         "<img src=\"http://198.51.100.8/refused.png\">";
  const testing::CommandResult run = Run(page, {"--dump-dom"});
  // Exact equality covers both halves: the open page's host is there, and the host in the refused
  // frame is not.
  EXPECT_EQ(PageRequests(), std::vector<std::string>{"198.51.100.7"});
  EXPECT_NE(run.err.find("Content Security Policy"), std::string::npos) << run.err;
}

TEST_F(GalleryBrowserTest, PagesShowTheirPicturesFromTheFileSystem) {
  const std::string shots = ScreenshotFolder();
  Run(account_ + "/index.html",
      {"--screenshot=" + shots + "/gallery-account.png", "--window-size=900,420", "--hide-scrollbars"});
  Run(account_ + "/trip/index.html",
      {"--screenshot=" + shots + "/gallery-album.png", "--window-size=900,640", "--hide-scrollbars"});
  const Picture accountShot = ReadPng(shots + "/gallery-account.png");
  const Picture albumShot = ReadPng(shots + "/gallery-album.png");
  // A screenshot that is missing or unreadable has width 0 and stops the test here.
  ASSERT_EQ(accountShot.width, 900);
  ASSERT_EQ(albumShot.width, 900);
  // The large album's cover, its green photo made small; in the trip's
  // page its blue photo made small and the red GIF whose name holds "#",
  // "?", "%" and spaces.
  EXPECT_GT(PixelsLike(accountShot, 0, 160, 0), 5000);
  EXPECT_GT(PixelsLike(albumShot, 0, 0, 255), 5000);
  // The GIF is a single pixel, so thousands of red ones mean that it was loaded by its escaped
  // name and stretched over its tile.
  EXPECT_GT(PixelsLike(albumShot, 255, 0, 0), 5000);
  EXPECT_EQ(PageRequests(), std::vector<std::string>{});
}

}  // namespace
}  // namespace qz
