// The pages as files: an album's page from its folder's metadata, the
// account's page from every album folder in it, each written whole.
#include "gallery/gallery.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "text/code_page.h"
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

// Writes album folders into a temporary directory, generates their pages and checks the resulting
// HTML as plain text, with no browser. An album's page is built from the metadata in its folder,
// and the account's page from the album folders found below it, whether or not they have a page
// yet. The checks combine this count of substrings with searches that carry on from the last hit,
// which proves order as well as presence.
std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The texts a hostile service could give, each once as a title and once as
// a description.
const char* const kHostile[] = {
    "<script>document.title='pwned'</script>",
    "\"><img src=http://198.51.100.7/x onerror=\"document.title='pwned'\">",
    "</figcaption></figure></main><div id=injected>",
    "</script><script>document.title='pwned'</script>",
    "javascript:document.title='pwned'",
    "' onfocus='document.title=1' autofocus '",
};

TEST(GalleryTest, AlbumPageShowsEveryPhotoInOrderAndNoServiceTextAsMarkup) {
  testing::TempDir dir;
  // The space and the "#" in the folder's name show that paths on disk are used as they are,
  // without the escaping that addresses get.
  const std::string folder = dir.path() + "/相册 #1";
  FixtureAlbum album;
  album.name = "旅行 <风景>";
  album.description = kHostile[2];
  for (const char* text : kHostile)
    album.photos.push_back(Saved("p" + std::to_string(album.photos.size()) + ".JPG", text,
                                 SolidJpeg(64, 48, 0, 0, 255), text, "2015-05-30T08:00:00+08:00"));
  album.photos.push_back(Saved("a b#c?d%e.GIF", "odd name", testing::RedGif()));
  album.photos.push_back(Video("片 1.MP4", "clip"));
  album.photos.push_back(Lost("lost", "HTTP 404 <i>"));
  testing::WriteAlbumFolder(folder, album);

  std::string err;
  ASSERT_TRUE(WriteAlbumGallery(LocalText(folder), &err)) << err;
  const std::string page = ReadFile(folder + "/index.html");
  ASSERT_FALSE(page.empty());
  // The photos in the album's order, each one tile.
  std::size_t at = 0;
  for (std::size_t n = 1; n <= album.photos.size(); ++n) {
    // The closing quote keeps p1 from matching p10, and starting at the last hit makes a tile out
    // of order fail.
    const std::size_t next = page.find("id=\"p" + std::to_string(n) + "\"", at);
    ASSERT_NE(next, std::string::npos) << n;
    at = next;
  }
  EXPECT_EQ(Count(page, "<figure"), album.photos.size());
  // No text of the service reaches the page as it came.
  for (const char* text : kHostile) EXPECT_EQ(page.find(text), std::string::npos) << text;
  EXPECT_EQ(Count(page, "<script"), 1u);
  // The video has an element of its own and the lost photo has no image, so neither adds to the
  // count.
  EXPECT_EQ(Count(page, "<img"), 6u + 1u + 1u);  // the pictures, the GIF, the viewer's
  EXPECT_NE(page.find("&lt;/figcaption&gt;&lt;/figure&gt;&lt;/main&gt;&lt;div id=injected&gt;"),
            std::string::npos);
  // Files by escaped names; the small pictures where they were made.
  EXPECT_NE(page.find("href=\"a%20b%23c%3Fd%25e.GIF\""), std::string::npos);
  EXPECT_NE(page.find("src=\"%E7%89%87%201.MP4\""), std::string::npos);
  // Just the six JPEGs have small pictures; the GIF is shown from its own file.
  EXPECT_EQ(Count(page, "src=\".thumbs/"), 6u);
  EXPECT_NE(page.find("HTTP 404 &lt;i&gt;"), std::string::npos);
  EXPECT_NE(page.find("<video class=\"pic\" controls"), std::string::npos);
  // Nothing but the page and the small pictures added; no temporary left.
  std::vector<std::string> files = testing::ListEveryFile(folder);
  std::size_t thumbs = 0;
  for (const std::string& f : files) thumbs += f.rfind(".thumbs/", 0) == 0 ? 1 : 0;
  // Nine photos less the lost one are 8 files, the page and the metadata make 10, and six small
  // pictures make 16. A leftover temporary file would make it 17.
  EXPECT_EQ(files.size(), album.photos.size() - 1 + 2 + thumbs);
  EXPECT_EQ(thumbs, 6u);
}

TEST(GalleryTest, AlbumPageNeedsItsMetadata) {
  testing::TempDir dir;
  std::string err;
  EXPECT_FALSE(WriteAlbumGallery(LocalText(dir.path()), &err));
  EXPECT_NE(err.find("相册信息.json: cannot open"), std::string::npos) << err;
  // Cut off in the middle of an array: the file now opens but does not parse, so the second
  // failure has another reason than the first.
  std::ofstream(dir.path() + "/相册信息.json") << "{\"format\": 1, \"album\": [";
  EXPECT_FALSE(WriteAlbumGallery(LocalText(dir.path()), &err));
  EXPECT_NE(err.find("not JSON"), std::string::npos) << err;
  // The one file is the metadata just written. A failed call leaves no page behind, not even an
  // empty one.
  EXPECT_TRUE(testing::ListEveryFile(dir.path()).size() == 1) << "no page written";
}

TEST(GalleryTest, AccountPageHasEveryAlbumFolderOfThisRunAndEarlierOnes) {
  testing::TempDir dir;
  const std::string account = dir.path() + "/10001";
  ::mkdir(account.c_str(), 0755);
  FixtureAlbum now;
  now.name = "今天的 🌅";
  now.created = "2015-06-01T12:30:00+08:00";
  // The lost photo and the video come first, so the cover has to be found further on, in the third
  // entry.
  now.photos = {Lost("lost", "x"), Video("clip.MP4", ""),
                Saved("first.JPG", "", SolidJpeg(400, 300, 0, 0, 255))};
  testing::WriteAlbumFolder(account + "/b now", now);
  FixtureAlbum earlier;
  earlier.name = "<b>earlier</b>";
  // No album page is made for this folder, so it has no small pictures and its cover falls back to
  // the photo's own file.
  earlier.photos = {Saved("old #1.JPG", "", SolidJpeg(40, 30, 0, 255, 0))};
  testing::WriteAlbumFolder(account + "/a earlier", earlier);
  FixtureAlbum empty;
  empty.name = "空";
  testing::WriteAlbumFolder(account + "/c empty", empty);
  ::mkdir((account + "/d no metadata").c_str(), 0755);
  ::mkdir((account + "/e broken").c_str(), 0755);
  std::ofstream(account + "/e broken/相册信息.json") << "{";
  std::string err;
  ASSERT_TRUE(WriteAlbumGallery(LocalText(account + "/b now"), &err)) << err;

  ASSERT_TRUE(WriteAccountGallery(LocalText(account), &err)) << err;
  const std::string page = ReadFile(account + "/index.html");
  // Five folders, three figures: the one without metadata and the one whose metadata is broken are
  // passed over, and the call still succeeds.
  EXPECT_EQ(Count(page, "<figure"), 3u);
  const std::size_t a = page.find("href=\"a%20earlier/index.html\"");
  const std::size_t b = page.find("href=\"b%20now/index.html\"");
  const std::size_t c = page.find("href=\"c%20empty/index.html\"");
  ASSERT_NE(a, std::string::npos);
  ASSERT_NE(b, std::string::npos);
  ASSERT_NE(c, std::string::npos);
  // The folders were made in the order b, a, c, so the page's order does not come from when they
  // were written.
  EXPECT_LT(a, b);
  EXPECT_LT(b, c);
  // Covers: the small picture this run made, the earlier album's photo
  // itself; none for the empty one.
  EXPECT_NE(page.find("src=\"b%20now/.thumbs/"), std::string::npos);
  EXPECT_NE(page.find("src=\"a%20earlier/old%20%231.JPG\""), std::string::npos);
  EXPECT_NE(page.find("没有照片"), std::string::npos);
  EXPECT_NE(page.find("今天的 🌅"), std::string::npos);
  EXPECT_NE(page.find("&lt;b&gt;earlier&lt;/b&gt;"), std::string::npos);
  // Three photos listed, two saved: the video counts as saved, the lost one does not.
  EXPECT_NE(page.find("3 张，已保存 2"), std::string::npos);
  EXPECT_NE(page.find("创建 2015-06-01"), std::string::npos);
  // This page needs no script, so its policy can forbid script altogether.
  EXPECT_EQ(page.find("<script"), std::string::npos);
  EXPECT_NE(page.find("script-src 'none'"), std::string::npos);

  // A later run's page replaces this one whole.
  ::system(("rm -rf '" + account + "/a earlier'").c_str());
  ASSERT_TRUE(WriteAccountGallery(LocalText(account), &err)) << err;
  // One of the three folders is gone, and so is its figure: the page is built from the folders
  // present and takes nothing over from the page before.
  EXPECT_EQ(Count(ReadFile(account + "/index.html"), "<figure"), 2u);
}

TEST(GalleryTest, CompletionLineNamesTheAccountPage) {
  EXPECT_EQ(GalleryLine("/home/u/相册/10001/index.html"), "相册浏览页: /home/u/相册/10001/index.html");
}

}  // namespace
}  // namespace qz
