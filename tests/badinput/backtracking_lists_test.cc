// Album and photo lists built to make the patterns backtrack: the parsers
// finish (a generous bound guards against a hang, it is no speed goal), and
// the well-formed entries before a hostile tail are kept.
#include <gtest/gtest.h>

#include <chrono>

#include "catalogue/album_entry.h"
#include "download/photo_list.h"

namespace qz {
namespace {

std::string Repeat(const std::string& unit, size_t times) {
  std::string s;
  s.reserve(unit.size() * times);
  for (size_t i = 0; i < times; ++i) s += unit;
  return s;
}

std::string Fill(const std::string& unit, size_t bytes) {
  return Repeat(unit, bytes / unit.size() + 1);
}

const std::string kGoodPhoto =
    "<pic><modifytime>2012-01-01</modifytime><name><![CDATA[t ]]></name><origin>1</origin>"
    "<origin_url><![CDATA[http://h/p.jpg ]]></origin_url></pic>\n";
const std::string kGoodAlbum =
    "<album><name><![CDATA[n ]]></name><priv>1</priv><desc><![CDATA[d ]]></desc>"
    "<total>1</total><id>i</id></album>\n";

struct HostileList {
  const char* name;
  std::string tail;
};

std::vector<HostileList> HostileTails() {
  return {
      {"modifytime without name", Repeat("<modifytime>x</modifytime>", 200000)},
      {"open name CDATA, 5 MB", Fill("<name><![CDATA[", 5u << 20)},
      {"open name CDATA on one line", "<name><![CDATA[" + std::string(5u << 20, 'a')},
      {"names without origin",
       Repeat("<modifytime>x</modifytime><name><![CDATA[a ]]></name>", 100000)},
      {"names without blank", Repeat("<modifytime>x</modifytime><name><![CDATA[a]]></name>"
                                     "<origin>x</origin>",
                                     60000)},
      {"origin never closed",
       Repeat("<modifytime>x</modifytime><name><![CDATA[a ]]></name><origin>", 80000)},
      {"open origin_url", Fill("<origin_url><![CDATA[http://x", 4u << 20)},
      {"open priv, desc, total, id", Fill("<priv><desc><![CDATA[<total><id>", 4u << 20)},
      {"nested lazy runs", Repeat("<modifytime></modifytime>\n<name><![CDATA[ \n]]></name>"
                                  "<origin>\n",
                                  60000)},
  };
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

constexpr double kHangGuardSeconds = 60;  // generous: sanitizer builds run far slower

TEST(BacktrackingLists, ParsersFinishOnHostileLists) {
  for (const HostileList& c : HostileTails()) {
    auto start = std::chrono::steady_clock::now();
    std::vector<AlbumEntry> albums = ParseAlbumList(c.tail);
    PhotoList photos = ParsePhotoList(c.tail);
    EXPECT_LT(Seconds(start), kHangGuardSeconds) << c.name;
    EXPECT_TRUE(albums.empty()) << c.name;
    EXPECT_EQ(photos.titleCount, 0u) << c.name;
  }
}

// A hostile tail after good entries must not take the good ones with it:
// three photos and three albums come first in every list.
TEST(BacktrackingLists, GoodEntriesBeforeAHostileTailAreKept) {
  const std::string good = Repeat(kGoodAlbum + kGoodPhoto, 3);
  for (const HostileList& c : HostileTails()) {
    auto start = std::chrono::steady_clock::now();
    std::vector<AlbumEntry> albums = ParseAlbumList(good + c.tail);
    PhotoList photos = ParsePhotoList(good + c.tail);
    EXPECT_LT(Seconds(start), kHangGuardSeconds) << c.name;
    ASSERT_GE(albums.size(), 3u) << c.name;
    EXPECT_EQ(albums[2].name, "n") << c.name;
    EXPECT_EQ(albums[2].id, "i") << c.name;
    EXPECT_EQ(photos.titleCount, 3u) << c.name;
    ASSERT_GE(photos.addressCount, 3u) << c.name;
    ASSERT_GE(photos.photos.size(), 3u) << c.name;
    EXPECT_EQ(photos.photos[2].title, "t") << c.name;
    EXPECT_EQ(photos.photos[2].address, "http://h/p.jpg") << c.name;
  }
}

}  // namespace
}  // namespace qz
