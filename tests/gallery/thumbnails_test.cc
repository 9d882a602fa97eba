// The small pictures of an album folder: made once, reused, remade when a
// photo changes, turned upright, and none for what is no readable JPEG.
#include "gallery/thumbnails.h"

#include <gtest/gtest.h>

#include <fstream>

#include "gallery/album_record.h"
#include "sim/jpeg_image.h"
#include "tests/gallery/album_fixture.h"
#include "tests/support/temp_dir.h"

namespace qz {
namespace {

using testing::FixtureAlbum;
using testing::Lost;
using testing::Saved;
using testing::Video;
using testing::ReadFile;
using testing::SolidJpeg;

AlbumRecord Read(const std::string& folder) {
  AlbumRecord record;
  std::string error;
  EXPECT_TRUE(ReadAlbumRecord(folder + "/相册信息.json", &record, &error)) << error;
  return record;
}

void ExpectSize(const std::string& path, int width, int height) {
  int w = 0, h = 0;
  ASSERT_TRUE(sim::DecodeJpegSize(ReadFile(path), &w, &h)) << path;
  EXPECT_EQ(w, width) << path;
  EXPECT_EQ(h, height) << path;
}

// The JPEG with an EXIF segment naming orientation after its start.
std::string WithOrientation(const std::string& jpeg, unsigned orientation) {
  std::string exif = std::string("Exif\0\0", 6) + "MM" + std::string("\0\x2a\0\0\0\x08\0\x01\x01\x12\0\x03\0\0\0\x01\0", 17) +
                     char(orientation) + std::string("\0\0\0\0\0\0", 6);
  const std::size_t length = exif.size() + 2;
  return jpeg.substr(0, 2) + "\xFF\xE1" + char(length >> 8) + char(length & 0xFF) + exif + jpeg.substr(2);
}

TEST(ThumbnailsTest, MadeOnceThenReusedAndRemadeWhenThePhotoChanges) {
  testing::TempDir dir;
  const std::string folder = dir.path() + "/相册";
  FixtureAlbum album;
  album.name = "相册";
  album.photos = {
      Saved("wide.JPG", "wide", SolidJpeg(1920, 1080, 0, 0, 255)),
      Saved("tall.jpeg", "tall", SolidJpeg(600, 1200, 0, 255, 0)),
      Saved("small.jpg", "small", SolidJpeg(100, 80, 255, 0, 0)),
      Video("clip.MP4", "clip"),
      Lost("lost", "HTTP 404"),
      Saved("flag.GIF", "flag", testing::RedGif()),
  };
  testing::WriteAlbumFolder(folder, album);

  ThumbnailCount first;
  const std::vector<std::string> made = PrepareThumbnails(folder, Read(folder), &first);
  ASSERT_EQ(made.size(), 6u);
  EXPECT_EQ(first.made, 3);
  EXPECT_EQ(first.failed, 0);
  for (std::size_t i : {3u, 4u, 5u}) EXPECT_EQ(made[i], "") << i;
  for (std::size_t i : {0u, 1u, 2u}) EXPECT_EQ(made[i].rfind(".thumbs/", 0), 0u) << made[i];
  ExpectSize(folder + "/" + made[0], 360, 202);
  ExpectSize(folder + "/" + made[1], 180, 360);
  ExpectSize(folder + "/" + made[2], 100, 80);  // never made larger

  ThumbnailCount second;
  EXPECT_EQ(PrepareThumbnails(folder, Read(folder), &second), made);
  EXPECT_EQ(second.made, 0);
  EXPECT_EQ(second.reused, 3);
  EXPECT_EQ(ExistingThumbnail(folder, Read(folder), 1), made[1]);

  // Another photo under the first one's name: a new small picture, the old
  // one removed.
  std::ofstream(folder + "/wide.JPG", std::ios::binary) << SolidJpeg(800, 800, 9, 9, 9);
  ThumbnailCount third;
  const std::vector<std::string> again = PrepareThumbnails(folder, Read(folder), &third);
  EXPECT_NE(again[0], made[0]);
  EXPECT_EQ(third.made, 1);
  EXPECT_EQ(third.removed, 1);
  ExpectSize(folder + "/" + again[0], 360, 360);
  const std::vector<std::string> left = testing::ListFiles(folder + "/.thumbs");
  EXPECT_EQ(left.size(), 3u);
}

TEST(ThumbnailsTest, ManyMadeAtOnceEachOfItsOwnPhoto) {
  // Enough photos for several threads; each of its own width.
  testing::TempDir dir;
  FixtureAlbum album;
  for (int i = 0; i < 64; ++i)
    album.photos.push_back(Saved(std::to_string(i) + ".JPG", "", SolidJpeg(100 + i, 50, i, 0, 0)));
  testing::WriteAlbumFolder(dir.path() + "/a", album);
  ThumbnailCount count;
  const auto made = PrepareThumbnails(dir.path() + "/a", Read(dir.path() + "/a"), &count);
  EXPECT_EQ(count.made, 64);
  for (int i = 0; i < 64; ++i) ExpectSize(dir.path() + "/a/" + made.at(i), 100 + i, 50);
  EXPECT_EQ(testing::ListFiles(dir.path() + "/a/.thumbs").size(), 64u);
}

TEST(ThumbnailsTest, TurnedUprightAsTheExifOrientationSays) {
  testing::TempDir dir;
  FixtureAlbum album;
  album.photos = {
      Saved("right.JPG", "", WithOrientation(SolidJpeg(800, 400, 50, 50, 50), 6)),
      Saved("half.JPG", "", WithOrientation(SolidJpeg(800, 400, 50, 50, 50), 3)),
  };
  testing::WriteAlbumFolder(dir.path() + "/a", album);
  ThumbnailCount count;
  const auto made = PrepareThumbnails(dir.path() + "/a", Read(dir.path() + "/a"), &count);
  ExpectSize(dir.path() + "/a/" + made.at(0), 180, 360);
  ExpectSize(dir.path() + "/a/" + made.at(1), 360, 180);
}

TEST(ThumbnailsTest, NoneForWhatIsNoReadablePicture) {
  testing::TempDir dir;
  const std::string whole = SolidJpeg(640, 480, 1, 2, 3);
  FixtureAlbum album;
  album.photos = {
      Saved("garbage.JPG", "", "this is no JPEG at all"),
      Saved("empty.JPG", "", ""),
      Saved("cut.JPG", "", whole.substr(0, 300)),
      Saved("good.JPG", "", whole),
  };
  testing::WriteAlbumFolder(dir.path() + "/a", album);
  ThumbnailCount count;
  const auto made = PrepareThumbnails(dir.path() + "/a", Read(dir.path() + "/a"), &count);
  EXPECT_EQ(made.at(0), "");
  EXPECT_EQ(made.at(1), "");
  EXPECT_EQ(count.made + count.failed, 4);
  EXPECT_NE(made.at(3), "");
  // Whatever a cut photo gives is a whole JPEG or nothing.
  if (!made[2].empty()) {
    int w = 0, h = 0;
    EXPECT_TRUE(sim::DecodeJpegSize(ReadFile(dir.path() + "/a/" + made[2]), &w, &h));
  }
}

}  // namespace
}  // namespace qz
