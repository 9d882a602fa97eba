// The corpora: the sample account, generated corpora and exported photos.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "sim/jpeg_image.h"
#include "sim/sim_server.h"
#include "tests/sim/sim_test_util.h"

namespace qz {
namespace {

// Counts code points by skipping UTF-8 continuation bytes, those of the form 10xxxxxx: "重复" is six
// bytes, of which two are counted. Expects valid UTF-8.
size_t CountCharacters(const std::string& utf8) {
  size_t n = 0;
  for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
  return n;
}

TEST(SampleCorpus, AccountAlbumsAndViewablePhotos) {
  const SimCorpus corpus = SampleCorpus();
  ASSERT_EQ(corpus.accounts.size(), 1u);
  const SimAccount& account = corpus.accounts[0];
  EXPECT_EQ(account.number, "10001");
  EXPECT_EQ(account.password, "qzalbum");
  ASSERT_GE(account.albums.size(), 3u);
  // A multiset, since the checks at the end are on how many albums carry each value.
  std::multiset<std::string> privs;
  for (const SimAlbum& album : account.albums) {
    privs.insert(album.priv);
    EXPECT_FALSE(album.photos.empty()) << album.id;
    for (const SimPhoto& photo : album.photos) {
      const std::string bytes = SimPhotoBytes(photo);
      int w = 0, h = 0;
      ASSERT_TRUE(sim::DecodeJpegSize(bytes, &w, &h)) << photo.title;
      EXPECT_EQ(w, 640);
      EXPECT_EQ(h, 480);
      EXPECT_GT(bytes.size(), 10u * 1024) << photo.title;
      EXPECT_LT(bytes.size(), 200u * 1024) << photo.title;
    }
  }
  EXPECT_EQ(privs.count("4"), 1u);
  EXPECT_EQ(privs.count("2"), 1u);
  EXPECT_GE(privs.count("1"), 1u);
}

TEST(GenerateCorpus, SizesAreExactAndBytesRepeatPerSeed) {
  // The sizes below 8192 are checked for length and repetition only; from 8192 on, the bytes must
  // also decode as a JPEG and differ from those of the photo before.
  for (uint64_t size : {0ull, 1ull, 100ull, 8192ull, 65541ull, 102400ull, 300000ull}) {
    // Two corpora built separately from the same arguments: equal bytes show that a photo's
    // content follows from its inputs and not from which corpus object it sits in.
    const SimCorpus a = testing::SmallCorpus(2, 3, size);
    const SimCorpus b = testing::SmallCorpus(2, 3, size);
    const SimPhoto& photo = a.accounts[0].albums[1].photos[2];
    const std::string bytes = SimPhotoBytes(photo);
    EXPECT_EQ(bytes.size(), size);
    EXPECT_EQ(bytes, SimPhotoBytes(b.accounts[0].albums[1].photos[2])) << size;
    if (size >= 8192) {
      int w = 0, h = 0;
      EXPECT_TRUE(sim::DecodeJpegSize(bytes, &w, &h)) << size;  // padded, still a JPEG
      EXPECT_NE(bytes, SimPhotoBytes(a.accounts[0].albums[1].photos[1]));
    }
  }
}

TEST(GenerateCorpus, TwentyThousandPhotosInOneAlbum) {
  const SimCorpus corpus = testing::SmallCorpus(1, 20000, 8192);
  ASSERT_EQ(corpus.accounts[0].albums.size(), 1u);
  EXPECT_EQ(corpus.accounts[0].albums[0].photos.size(), 20000u);
  EXPECT_EQ(corpus.accounts[0].albums[0].photos[19999].size, 8192u);
  // A photo carries its size, and SimPhotoBytes makes the content on request. Held in memory, this
  // corpus would take 20000 * 8192 = 163,840,000 bytes.
  EXPECT_FALSE(corpus.accounts[0].albums[0].photos[0].bytes);  // not held
}

TEST(GenerateCorpus, TrickyTitlesCoverTheNamingRules) {
  const SimCorpus corpus = testing::SmallCorpus(1, 20, 1024, true);
  // Repeated titles must stay countable for the last check; a plain set would fold them into one.
  std::multiset<std::string> titles;
  for (const SimPhoto& photo : corpus.accounts[0].albums[0].photos) titles.insert(photo.title);
  bool slash = false, colon = false, backslash = false, control = false, longTitle = false;
  // The flags gather over all titles, so one title may set several of them and no order is
  // assumed.
  for (const std::string& title : titles) {
    slash |= title.find('/') != std::string::npos;
    colon |= title.find(':') != std::string::npos;
    backslash |= title.find('\\') != std::string::npos;
    // The unsigned type matters: where char is signed, each byte of a Chinese character would be
    // negative and count as below 0x20.
    for (unsigned char c : title) control |= c < 0x20 || c == 0x7F;
    // Measured in characters, not bytes: 100 Chinese characters already take 300 bytes and must
    // not pass for a long title.
    longTitle |= CountCharacters(title) >= 300;
  }
  EXPECT_TRUE(slash && colon && backslash && control && longTitle);
  EXPECT_GE(titles.count(""), 1u);
  EXPECT_GE(titles.count(".."), 1u);
  EXPECT_GE(titles.count("重复的标题"), 2u);
}

TEST(ExportPhotos, WritesEveryPhotoUnderAlbumIdAndNumber) {
  char dir[] = "/tmp/qzsim-export-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const SimCorpus corpus = testing::SmallCorpus(2, 3, 5000);
  ASSERT_TRUE(ExportPhotos(corpus, dir));
  for (const SimAlbum& album : corpus.accounts[0].albums) {
    for (size_t i = 0; i < album.photos.size(); ++i) {
      const std::string path =
          std::string(dir) + "/" + album.id + "/" + std::to_string(i + 1) + ".jpg";
      std::ifstream file(path, std::ios::binary);
      std::stringstream bytes;
      bytes << file.rdbuf();
      // An unwritten file reads as "", which differs from the 5000 bytes wanted, so a photo left
      // out of the export fails here.
      EXPECT_EQ(bytes.str(), SimPhotoBytes(album.photos[i])) << path;
      std::remove(path.c_str());
    }
    rmdir((std::string(dir) + "/" + album.id).c_str());
  }
  rmdir(dir);
  // procfs lets nobody create folders, root included, so the export fails here whichever user runs
  // the test.
  EXPECT_FALSE(ExportPhotos(corpus, "/proc/no-such-place/x"));
}

}  // namespace
}  // namespace qz
