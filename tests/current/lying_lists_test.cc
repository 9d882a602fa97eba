// Photo lists whose counts lie, that never end, that repeat a key, whose
// floatview list fails, and albums listed side by side with a key each:
// served by a small stand-in whose pages the test writes, so that each
// shape is exactly the one named. Each ends with every photo saved or
// listed.
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

#include "engine/engine.h"
#include "tests/current/current_fixture.h"
#include "tests/support/http_test_server.h"
#include "text/code_page.h"

namespace qz::testing {
namespace {

/// One album of the stand-in.
struct Album {
  std::string id;
  int total = 0;  // the album list's total
  /// The data object of the photo-list page from start, and the Set-Cookie
  /// value of the answer (empty: none).
  std::function<std::string(int start)> page;
  /// The data object of the floatview page from picKey; empty: code -3000.
  std::function<std::string(const std::string& picKey)> floatview;
};

/// "{"lloc":KEY,"name":TITLE,...}" with the raw picture at /photo/PATH, or
/// only a small url when raw is false.
std::string Entry(const std::string& base, const std::string& key, const std::string& path,
                  bool raw = true) {
  const std::string address = base + "/photo/" + path;
  if (!raw)
    return R"({"lloc":")" + key + R"(","name":"t)" + path + R"(","url":")" + address +
           R"(-small","raw_upload":0})";
  return R"({"lloc":")" + key + R"(","name":"t)" + path + R"(","raw":")" + address +
         R"(","raw_upload":"1","is_video":false})";
}

std::string PhotoBytes(const std::string& path) { return "\x01picture " + path; }

std::string Page(const std::vector<std::string>& entries, long long inPage, long long inAlbum) {
  std::string list;
  for (const std::string& e : entries) list += (list.empty() ? "" : ",") + e;
  return "{\"photoList\":[" + list + "],\"totalInPage\":" + std::to_string(inPage) +
         ",\"totalInAlbum\":" + std::to_string(inAlbum) + "}";
}

/// The album-list, photo-list, floatview and photo requests of today's
/// service for account 10001, from the albums given.
class Stand {
 public:
  explicit Stand(std::vector<Album> albums) : albums_(std::move(albums)) {
    auto& s = server_.server();
    s.Get(R"(.*/fcg_list_album_v3)", [this](const httplib::Request&, httplib::Response& res) {
      std::string list;
      for (const Album& a : albums_) {
        list += (list.empty() ? "" : ",") + std::string(R"({"id":")") + a.id + R"(","name":")" +
                a.id + R"(","total":)" + std::to_string(a.total) + R"(,"priv":1,"allowAccess":1})";
      }
      res.set_content(R"({"code":0,"data":{"albumsInUser":)" + std::to_string(albums_.size()) +
                          R"(,"albumListModeSort":[)" + list + "]}}",
                      "application/json");
    });
    s.Get(R"(.*/cgi_list_photo)", [this](const httplib::Request& req, httplib::Response& res) {
      const Album* album = find(req);
      const int start = std::stoi(req.get_param_value("pageStart"));
      keyCheck(req, album, start == 0, &res);
      {
        std::lock_guard<std::mutex> lock(mutex_);
        ++pages_[album->id];
        requests_.push_back("list " + album->id + " " + std::to_string(start));
      }
      // A little time per page, so that the albums' pages interleave.
      std::this_thread::sleep_for(std::chrono::milliseconds(3));
      res.set_content(R"({"code":0,"data":)" + album->page(start) + "}", "application/json");
    });
    s.Get(R"(.*/cgi_floatview_photo_list_v2)",
          [this](const httplib::Request& req, httplib::Response& res) {
            const Album* album = find(req);
            keyCheck(req, album, false, &res);
            {
              std::lock_guard<std::mutex> lock(mutex_);
              ++floatviews_[album->id];
              requests_.push_back("floatview " + album->id + " " +
                                  req.get_param_value("picKey"));
            }
            const std::string data = album->floatview(req.get_param_value("picKey"));
            res.set_content(data.empty() ? R"({"code":-3000,"message":"no"})"
                                         : R"({"code":0,"data":)" + data + "}",
                            "application/json");
          });
    s.Get(R"(/photo/(.+))", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(PhotoBytes(req.matches[1]), "image/jpeg");
    });
  }
  bool start() { return server_.start(); }
  std::string hostPort() const { return server_.hostPort(); }
  std::string base() const { return server_.base(); }
  int pages(const std::string& id) {
    std::lock_guard<std::mutex> lock(mutex_);
    return pages_[id];
  }
  int floatviews(const std::string& id) {
    std::lock_guard<std::mutex> lock(mutex_);
    return floatviews_[id];
  }
  /// The photo-list ("list ALBUM START") and floatview ("floatview ALBUM
  /// PICKEY") requests, in the order they came.
  std::vector<std::string> requests() {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
  }
  /// Requests that sent no key, another album's key, or two keys.
  std::vector<std::string> wrongKeys() {
    std::lock_guard<std::mutex> lock(mutex_);
    return wrongKeys_;
  }

 private:
  const Album* find(const httplib::Request& req) const {
    for (const Album& a : albums_) {
      if (a.id == req.get_param_value("topicId")) return &a;
    }
    return &albums_.front();
  }
  // First pages issue the album's key (a new one each time); later ones
  // must send the one issued last for that album, alone.
  void keyCheck(const httplib::Request& req, const Album* album, bool first,
                httplib::Response* res) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (first) {
      const std::string key = "k-" + album->id + "-" + std::to_string(++issued_);
      keys_[album->id] = key;
      res->set_header("Set-Cookie", "qq_photo_key=" + key + "; Path=/");
      return;
    }
    const std::string cookie = req.get_header_value("Cookie");
    const std::string want = "qq_photo_key=" + keys_[album->id];
    const size_t at = cookie.find("qq_photo_key=");
    const bool alone =
        at != std::string::npos && cookie.find("qq_photo_key=", at + 1) == std::string::npos;
    const size_t end = cookie.find(';', at);
    if (!alone || cookie.substr(at, end == std::string::npos ? end : end - at) != want)
      wrongKeys_.push_back(album->id + " " + req.target + " sent [" + cookie + "]");
  }

  std::vector<Album> albums_;
  HttpTestServer server_;
  std::mutex mutex_;
  int issued_ = 0;                           // guarded by mutex_
  std::map<std::string, std::string> keys_;  // guarded by mutex_
  std::map<std::string, int> pages_;         // guarded by mutex_
  std::map<std::string, int> floatviews_;    // guarded by mutex_
  std::vector<std::string> wrongKeys_;       // guarded by mutex_
  std::vector<std::string> requests_;        // guarded by mutex_
};

class LyingLists : public CurrentDialect {
 protected:
  /// Starts the stand-in, logs in and lists its albums.
  void Start(std::vector<Album> albums) {
    stand_ = std::make_unique<Stand>(std::move(albums));
    ASSERT_TRUE(stand_->start());
    options_.service = stand_->hostPort();
    LoginWith("uin=o0010002; p_skey=abc");
    ListAlbums();
  }
  std::vector<std::string> Bytes(const std::string& album, int from, int to) {
    std::vector<std::string> bytes;
    for (int n = from; n <= to; ++n) bytes.push_back(PhotoBytes(album + "/" + std::to_string(n)));
    std::sort(bytes.begin(), bytes.end());
    return bytes;
  }
  std::string base() const { return stand_->base(); }
  const DownloadResult& run() { return run_; }
  /// The photos of the listed album id as the engine lists them for a
  /// download, nothing fetched.
  PhotoListResult ListPhotos(const std::string& id) {
    for (int row = 0; row < ui_->table.rowCount(); ++row) {
      if (ui_->table.cellText(row, 4) != id) continue;
      return ui_->engine.listPhotos("10001",
                                    {id, ui_->table.cellText(row, 0), ui_->table.facts(row)});
    }
    ADD_FAILURE() << "album " << id << " was not listed";
    return {};
  }

  std::unique_ptr<Stand> stand_;
};

/// The entries of photos from..to (from 1) of album id.
std::vector<std::string> Entries(const std::string& base, const std::string& id, int from, int to) {
  std::vector<std::string> entries;
  for (int n = from; n <= to; ++n) {
    const std::string path = id + "/" + std::to_string(n);
    entries.push_back(Entry(base, "key-" + path, path));
  }
  return entries;
}

TEST_F(LyingLists, PagesOfFiveThatSayTenLoseNothing) {
  std::string b;
  Start({{"a", 20,
          [&b](int start) {
            const int from = start + 1, to = std::min(start + 5, 20);
            return Page(from > 20 ? std::vector<std::string>{} : Entries(b, "a", from, to), 10, 20);
          },
          nullptr}});
  b = base();
  ASSERT_EQ(ui_->table.rowCount(), 1);
  const std::string failures = DownloadAll();
  EXPECT_EQ(Files("a"), Bytes("a", 1, 20));
  EXPECT_EQ(run().failed + run().albumsFailed, 0) << failures;
}

TEST_F(LyingLists, TotalInAlbumTooLowForTheAlbumLosesNothing) {
  std::string b;
  Start({{"a", 10,
          [&b](int start) {
            const int from = start + 1, to = std::min(start + 5, 10);
            return Page(from > 10 ? std::vector<std::string>{} : Entries(b, "a", from, to), 5, 3);
          },
          nullptr}});
  b = base();
  const std::string failures = DownloadAll();
  EXPECT_EQ(Files("a"), Bytes("a", 1, 10));
  EXPECT_EQ(run().failed + run().albumsFailed, 0) << failures;
}

TEST_F(LyingLists, TheSamePageWhateverTheStartEndsAndTheShortTotalIsReported) {
  std::string b;
  Start({{"a", 20, [&b](int) { return Page(Entries(b, "a", 1, 5), 5, 20); }, nullptr}});
  b = base();
  const std::string failures = DownloadAll();
  EXPECT_EQ(Files("a"), Bytes("a", 1, 5));
  EXPECT_EQ(stand_->pages("a"), 2);  // the second brings nothing new
  // Fewer photos than the album list says: reported, and the run failed.
  EXPECT_EQ(run().albumsShort, 1);
  EXPECT_EQ(run().albumsFailed, 1);
  EXPECT_NE(failures.find("相册 a: 服务列出 20 张, 取得 5 张"), std::string::npos) << failures;
  ASSERT_FALSE(ui_->window.messages().empty());
  const std::string message = ui_->window.messages().back();
  EXPECT_NE(message.find("相册 a: 服务列出 20 张, 取得 5 张"), std::string::npos) << message;
  EXPECT_EQ(message.find("相片列表无法获取"), std::string::npos) << message;
}

TEST_F(LyingLists, MorePhotosThanListedAreReportedButNoFailure) {
  std::string b;
  Start({{"a", 3,
          [&b](int start) {
            return Page(start > 0 ? std::vector<std::string>{} : Entries(b, "a", 1, 4), 4, 4);
          },
          nullptr}});
  b = base();
  const std::string failures = DownloadAll();
  EXPECT_EQ(Files("a"), Bytes("a", 1, 4));
  EXPECT_EQ(run().albumsFailed, 0);
  EXPECT_NE(failures.find("服务列出 3 张, 取得 4 张"), std::string::npos) << failures;
}

TEST_F(LyingLists, AListThatKeepsGrowingIsCutAndReported) {
  std::string b;
  // Each page five new photos, and a totalInAlbum always ahead.
  Start({{"a", 10,
          [&b](int start) { return Page(Entries(b, "a", start + 1, start + 5), 5, start + 10); },
          nullptr}});
  b = base();
  const std::string failures = DownloadAll();
  // Twice the two pages ten photos need, plus two: six pages, all saved.
  EXPECT_EQ(stand_->pages("a"), 6);
  EXPECT_EQ(Files("a"), Bytes("a", 1, 30));
  EXPECT_EQ(run().albumsFailed, 1);
  EXPECT_NE(failures.find("cut after 6 pages"), std::string::npos) << failures;
}

TEST_F(LyingLists, TwoPicturesUnderOneKeyAreBothSaved) {
  std::string b;
  Start({{"a", 3,
          [&b](int start) {
            if (start > 0) return Page({}, 0, 3);
            return Page({Entry(b, "same", "a/1"), Entry(b, "same", "a/2"), Entry(b, "same", "a/2"),
                         Entry(b, "same", "a/3")},
                        4, 3);
          },
          nullptr}});
  b = base();
  const std::string failures = DownloadAll();
  EXPECT_EQ(Files("a"), Bytes("a", 1, 3));
  EXPECT_EQ(run().failed + run().albumsFailed, 0) << failures;
}

// A photo-list page with damaged entries: one with a key, one without any,
// which totalInPage counts as a photo; a photo without an address.
TEST_F(LyingLists, DamagedAndUnusableEntriesAreListed) {
  std::string b;
  Start({{"a", 5,
          [&b](int start) {
            if (start > 0) return Page({}, 0, 5);
            std::vector<std::string> entries = Entries(b, "a", 1, 2);
            entries.push_back(R"({"lloc":"key-broken","name":undefined,"raw":"x"})");
            entries.push_back(R"({"name":"no key", undefined})");
            entries.push_back(R"({"lloc":"key-empty","name":"nothing to fetch"})");
            return Page(entries, 5, 5);
          },
          nullptr}});
  b = base();
  const std::string failures = DownloadAll();
  EXPECT_EQ(Files("a"), Bytes("a", 1, 2));
  EXPECT_EQ(run().failed, 3) << failures;
  EXPECT_NE(failures.find("photo key-broken:"), std::string::npos) << failures;
  EXPECT_NE(failures.find("names no key"), std::string::npos) << failures;
  EXPECT_NE(failures.find("photo key-empty: no picture address listed"), std::string::npos)
      << failures;
}

// Photos without a raw address, their floatview list failing every try:
// queued at the address known, marked reduced. Where the list works but
// names no raw, a photo is not reduced.
TEST_F(LyingLists, FailingFloatviewQueuesThePhotosReduced) {
  std::string b;
  auto page = [&b](const std::string& id) {
    return [&b, id](int start) {
      if (start > 0) return Page({}, 0, 3);
      return Page({Entry(b, "k1", id + "/1"), Entry(b, "k2", id + "/2", false),
                   Entry(b, "k3", id + "/3", false)},
                  3, 3);
    };
  };
  Start({{"fails", 3, page("fails"), [](const std::string&) { return std::string(); }},
         {"works", 3, page("works"), [&b](const std::string&) {
            return R"({"photos":[{"picKey":"k2","raw":")" + b +
                   R"(/photo/works/2"},)"
                   R"({"picKey":"k3","raw":""}],"last":true})";
          }}});
  b = base();
  ASSERT_EQ(ui_->table.rowCount(), 2);
  for (const std::string id : {"fails", "works"}) {
    SCOPED_TRACE(id);
    const PhotoListResult listed = ListPhotos(id);
    EXPECT_TRUE(listed.ok) << listed.error;  // a failing floatview list fails no album
    const std::vector<ListedPhoto>& photos = listed.photos;
    ASSERT_EQ(photos.size(), 3u);
    EXPECT_EQ(photos[0].address, b + "/photo/" + id + "/1");
    EXPECT_FALSE(photos[0].reduced);  // its raw was listed
    if (id == "fails") {
      EXPECT_EQ(stand_->floatviews(id), 2);  // the fixture's two tries
      EXPECT_EQ(photos[1].address, b + "/photo/fails/2-small");
      EXPECT_TRUE(photos[1].reduced);
      EXPECT_TRUE(photos[2].reduced);
    } else {
      EXPECT_EQ(photos[1].address, b + "/photo/works/2");
      EXPECT_FALSE(photos[1].reduced);
      EXPECT_EQ(photos[2].address, b + "/photo/works/3-small");
      EXPECT_FALSE(photos[2].reduced);  // the list worked and named no raw
    }
  }
}

// A floatview list that ends without naming a photo leaves that photo's
// largest picture unknown: it is queued reduced, like one a failing list
// did not reach.
TEST_F(LyingLists, PhotoTheFloatviewListLeavesOutIsReduced) {
  std::string b;
  Start({{"gap", 2,
          [&b](int start) {
            if (start > 0) return Page({}, 0, 2);
            return Page({Entry(b, "k1", "gap/1", false), Entry(b, "k2", "gap/2", false)}, 2, 2);
          },
          [&b](const std::string&) {
            return R"({"photos":[{"picKey":"k1","raw":")" + b + R"(/photo/gap/1"}],"last":1})";
          }}});
  b = base();
  const std::vector<ListedPhoto> photos = ListPhotos("gap").photos;
  ASSERT_EQ(photos.size(), 2u);
  EXPECT_EQ(photos[0].address, b + "/photo/gap/1");
  EXPECT_FALSE(photos[0].reduced);
  EXPECT_EQ(photos[1].address, b + "/photo/gap/2-small");
  EXPECT_TRUE(photos[1].reduced);
}

// Albums listed side by side: each later page and floatview request sends
// the key its own album's first page set, once.
TEST_F(LyingLists, EachAlbumSendsItsOwnPhotoKey) {
  std::string b;
  std::vector<Album> albums;
  for (const std::string id : {"a", "b", "c", "d"}) {
    albums.push_back(
        {id, 12,
         [&b, id](int start) {
           const int from = start + 1, to = std::min(start + 2, 12);
           return Page(
               from > 12
                   ? std::vector<std::string>{}
                   : std::vector<std::string>{Entry(b, "k" + std::to_string(from),
                                                    id + "/" + std::to_string(from), from % 2 == 0),
                                              Entry(b, "k" + std::to_string(to),
                                                    id + "/" + std::to_string(to), to % 2 == 0)},
               2, 12);
         },
         [&b, id](const std::string&) {
           std::string list;
           for (int n = 1; n <= 12; ++n)
             list += std::string(n > 1 ? "," : "") + R"({"picKey":"k)" + std::to_string(n) +
                     R"(","raw":")" + b + "/photo/" + id + "/" + std::to_string(n) + "\"}";
           return R"({"photos":[)" + list + R"(],"last":1})";
         }});
  }
  Start(std::move(albums));
  b = base();
  ASSERT_EQ(ui_->table.rowCount(), 4);
  const std::string failures = DownloadAll();
  for (const std::string id : {"a", "b", "c", "d"}) {
    EXPECT_EQ(Files(id), Bytes(id, 1, 12)) << id;
    EXPECT_EQ(stand_->pages(id), 6) << id;  // the sixth reaches totalInAlbum
    EXPECT_GE(stand_->floatviews(id), 1) << id;
  }
  EXPECT_EQ(stand_->wrongKeys(), std::vector<std::string>{});
  EXPECT_EQ(run().failed + run().albumsFailed, 0) << failures;
}

// An album of three pages of five whose photos but the first list no raw
// address, and a floatview list of four entries a page from the key asked
// (that key included). Reads the album's photos as the engine lists them;
// failAt: the picKey whose floatview page fails (empty: none).
class HeldByThePage : public LyingLists {
 protected:
  std::vector<ListedPhoto> List(const std::string& failAt) {
    Start({{"a", 15,
            [this](int start) {
              std::vector<std::string> entries;
              for (int n = start + 1; n <= std::min(start + 5, 15); ++n) {
                const std::string path = "a/" + std::to_string(n);
                entries.push_back(Entry(base_, "key-" + path, path, n == 1));
              }
              return Page(entries, static_cast<long long>(entries.size()), 15);
            },
            [this, failAt](const std::string& picKey) {
              if (picKey == failAt) return std::string();
              const int from = std::stoi(picKey.substr(picKey.rfind('/') + 1));
              std::string list;
              for (int n = from; n <= std::min(from + 3, 15); ++n) {
                list += std::string(n > from ? "," : "") + R"({"picKey":"key-a/)" +
                        std::to_string(n) + R"(","raw":")" + base_ + "/photo/a/" +
                        std::to_string(n) + "\"}";
              }
              return R"({"photos":[)" + list + "],\"last\":" + (from + 3 >= 15 ? "1" : "0") + "}";
            }}});
    base_ = base();
    const PhotoListResult listed = ListPhotos("a");
    EXPECT_TRUE(listed.ok) << listed.error;  // no album failed
    return listed.photos;
  }
  std::string Raw(int n) const { return base_ + "/photo/a/" + std::to_string(n); }
  std::string Small(int n) const { return Raw(n) + "-small"; }

  std::string base_;
};

// The floatview pages a photo-list page needs are read before the next
// photo-list page is asked for, each from the last key received, none
// twice: what waits for the floatview list is a page, not the album.
TEST_F(HeldByThePage, FloatviewPagesAreReadAsEachPhotoPageNeedsThem) {
  const std::vector<ListedPhoto> photos = List("");
  EXPECT_EQ(stand_->requests(),
            (std::vector<std::string>{"list a 0", "floatview a key-a/2", "list a 5",
                                      "floatview a key-a/5", "floatview a key-a/8", "list a 10",
                                      "floatview a key-a/11", "floatview a key-a/14"}));
  ASSERT_EQ(photos.size(), 15u);
  for (int n = 1; n <= 15; ++n) {
    EXPECT_EQ(photos[n - 1].address, Raw(n)) << n;  // in list order, each at its raw
    EXPECT_FALSE(photos[n - 1].reduced) << n;
  }
}

// A floatview page that fails on the second photo-list page: the photos
// the pages before named keep their raw address; those after are queued
// at the address listed, reduced, and the list is not asked again.
TEST_F(HeldByThePage, AFloatviewListFailingMidwayReducesOnlyThePhotosItDidNotReach) {
  const std::vector<ListedPhoto> photos = List("key-a/8");
  EXPECT_EQ(stand_->requests(),
            (std::vector<std::string>{"list a 0", "floatview a key-a/2", "list a 5",
                                      "floatview a key-a/5", "floatview a key-a/8",
                                      "floatview a key-a/8", "list a 10"}));
  ASSERT_EQ(photos.size(), 15u);
  for (int n = 1; n <= 15; ++n) {
    const bool reached = n <= 8;
    EXPECT_EQ(photos[n - 1].address, reached ? Raw(n) : Small(n)) << n;
    EXPECT_EQ(photos[n - 1].reduced, !reached) << n;
  }
}

}  // namespace
}  // namespace qz::testing
