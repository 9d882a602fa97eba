// Saving one photo: names by title or at random, never replacing a file,
// nothing left under a temporary name, names fitted to the file system; the
// one replacement there is (a larger form over a smaller) in one step.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <regex>
#include <set>

#include "download/file_digest.h"
#include "download/left_temporaries.h"
#include "download/photo_file.h"
#include "download/temp_file.h"
#include "tests/support/temp_dir.h"
#include "text/code_page.h"

namespace qz {
namespace {

using testing::ListFiles;
using testing::ReadFile;
using testing::TempDir;

std::string Save(const std::string& dir, const std::string& title, const std::string& bytes,
                 PhotoNaming naming) {
  std::string name, error;
  EXPECT_TRUE(SavePhotoFile(dir, title, bytes, naming, &name, &error)) << error;
  return LocalToUtf8(name);
}

TEST(SavePhotoFile, TitleNamesAndCollisions) {
  TempDir dir;
  EXPECT_EQ(Save(dir.path(), "T", "one", PhotoNaming::kByTitle), "T.JPG");
  std::string second = Save(dir.path(), "T", "two", PhotoNaming::kByTitle);
  EXPECT_TRUE(std::regex_match(second, std::regex("T_[0-9a-z]{5,8}\\.JPG"))) << second;
  EXPECT_EQ(ReadFile(dir.path() + "/T.JPG"), "one");  // not replaced
  EXPECT_EQ(ReadFile(dir.path() + "/" + second), "two");
  EXPECT_EQ(Save(dir.path(), "a/b:c", "x", PhotoNaming::kByTitle), "a_b_c.JPG");
  EXPECT_EQ(Save(dir.path(), "", "x", PhotoNaming::kByTitle), ".JPG");
  EXPECT_EQ(Save(dir.path(), "..", "x", PhotoNaming::kByTitle), "_.JPG");
  EXPECT_EQ(ListFiles(dir.path()).size(), 5u);  // no temporary file left
}

TEST(SavePhotoFile, RandomNamesNeverReplace) {
  TempDir dir;
  std::set<std::string> names;
  for (int i = 0; i < 200; ++i) {
    std::string name = Save(dir.path(), "ignored", std::to_string(i), PhotoNaming::kByRandomName);
    EXPECT_TRUE(std::regex_match(name, std::regex("[0-9a-z]{5,8}\\.JPG"))) << name;
    names.insert(name);
  }
  EXPECT_EQ(names.size(), 200u);
  EXPECT_EQ(ListFiles(dir.path()).size(), 200u);
}

TEST(SavePhotoFile, LongChineseTitleIsShortenedAtACharacter) {
  TempDir dir;
  std::string title;
  for (int i = 0; i < 300; ++i) title += "照";
  std::string name = Save(dir.path(), LocalText(title), "x", PhotoNaming::kByTitle);
  EXPECT_LE(name.size(), 255u);
  ASSERT_GT(name.size(), 4u + 3u);
  EXPECT_EQ(name.substr(name.size() - 4), ".JPG");
  std::string stem = name.substr(0, name.size() - 4);
  EXPECT_EQ(stem.size() % 3, 0u);  // whole UTF-8 characters of "照"
  EXPECT_EQ(title.compare(0, stem.size(), stem), 0);
}

TEST(SavePhotoFile, MissingFolderFailsWithAReason) {
  TempDir dir;
  std::string name, error;
  EXPECT_FALSE(SavePhotoFile(dir.path() + "/absent", "T", "x", PhotoNaming::kByTitle, &name, &error));
  EXPECT_FALSE(error.empty());
}

// The file is made with its first bytes: a folder gone by then fails the
// photo with the reason, and leaves nothing.
TEST(PhotoFile, FolderGoneBeforeTheFirstWriteFailsWithTheReason) {
  TempDir dir;
  std::string folder = dir.path() + "/album";
  ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
  PhotoFile file;
  std::string error;
  ASSERT_TRUE(file.open(folder, &error)) << error;
  ASSERT_TRUE(file.write("abc", 3));
  ASSERT_EQ(::rmdir(folder.c_str()), 0);
  SavedPhoto saved;
  EXPECT_FALSE(file.publish("T", PhotoNaming::kByTitle, &saved, &error));
  EXPECT_EQ(error.rfind("cannot create a file in the album folder: ", 0), 0u) << error;
  EXPECT_FALSE(file.diskFull());
  EXPECT_TRUE(ListFiles(dir.path()).empty());
}

// An album folder that is a link fails the photo with the reason; one made
// a link while the photo comes (before its file is made, or after) is not
// written through either: nothing lands where the link points.
TEST(PhotoFile, AnAlbumFolderThatIsALinkIsNotWrittenThrough) {
  // A large photo's file is made before it is complete, a small one's when
  // it is named.
  for (const std::string& body : {std::string(100u << 10, 'x'), std::string("small")}) {
    for (const bool linkedBefore : {true, false}) {
      SCOPED_TRACE(std::to_string(body.size()) + (linkedBefore ? " linked before" : " swapped"));
      TempDir dir, outside;
      const std::string folder = dir.path() + "/album";
      std::string error;
      PhotoFile file;
      if (linkedBefore) {
        ASSERT_EQ(::symlink(outside.path().c_str(), folder.c_str()), 0);
        EXPECT_FALSE(file.open(folder, &error));
        EXPECT_EQ(error, "the album folder is a symbolic link; not followed");
        EXPECT_TRUE(ListFiles(outside.path()).empty());
        continue;
      }
      ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
      ASSERT_TRUE(file.open(folder, &error)) << error;
      ASSERT_TRUE(file.write(body.data(), body.size()));
      ASSERT_EQ(::rename(folder.c_str(), (dir.path() + "/moved").c_str()), 0);
      ASSERT_EQ(::symlink(outside.path().c_str(), folder.c_str()), 0);
      SavedPhoto saved;
      EXPECT_FALSE(file.publish("T", PhotoNaming::kByTitle, &saved, &error));
      EXPECT_FALSE(file.replace("T.JPG", &saved, &error));
      EXPECT_TRUE(ListFiles(outside.path()).empty());
    }
  }
}

TEST(PhotoFile, ReplaceGoesOverTheOldFileInOneStep) {
  TempDir dir;
  ASSERT_EQ(Save(dir.path(), "T", "small", PhotoNaming::kByTitle), "T.JPG");
  ASSERT_EQ(Save(dir.path(), "U", "other", PhotoNaming::kByTitle), "U.JPG");
  // A reader of the old file keeps reading the old bytes: the name moved to
  // a new file, nothing was written over.
  int reader = ::open((dir.path() + "/T.JPG").c_str(), O_RDONLY);
  ASSERT_GE(reader, 0);
  PhotoFile file;
  std::string error;
  ASSERT_TRUE(file.open(dir.path(), &error)) << error;
  const std::string larger(200000, 'L');
  ASSERT_TRUE(file.write(larger.data(), larger.size()));
  SavedPhoto saved;
  ASSERT_TRUE(file.replace("T.JPG", &saved, &error)) << error;
  EXPECT_EQ(saved.name, "T.JPG");
  EXPECT_EQ(saved.size, larger.size());
  EXPECT_EQ(ReadFile(dir.path() + "/T.JPG"), larger);
  EXPECT_EQ(ReadFile(dir.path() + "/U.JPG"), "other");
  EXPECT_EQ(ListFiles(dir.path()), (std::vector<std::string>{"T.JPG", "U.JPG"}));
  char old[8] = {};
  EXPECT_EQ(::read(reader, old, sizeof old), 5);
  EXPECT_STREQ(old, "small");
  ::close(reader);
}

// The digest is taken from the bytes as they are written, in pieces across
// the file's writes, when asked for before them; a restarted body (a retry)
// counts from its new start.
TEST(PhotoFile, DigestIsOfTheBytesTheFileHolds) {
  TempDir dir;
  PhotoFile file;
  std::string error;
  ASSERT_TRUE(file.open(dir.path(), &error)) << error;
  file.takeDigest();
  std::string first(100000, 'x'), second(150001, '\0');
  first[0] = second[0] = '\xFF';
  for (size_t k = 1; k < second.size(); ++k) second[k] = static_cast<char>(k * 7 + k / 300);
  ASSERT_TRUE(file.write(first.data(), first.size()));
  ASSERT_TRUE(file.restart(&error)) << error;
  for (size_t at = 0; at < second.size(); at += 70001)
    ASSERT_TRUE(file.write(second.data() + at, std::min<size_t>(70001, second.size() - at)));
  FileDigest digest;
  ASSERT_TRUE(file.digest(&digest));
  SavedPhoto saved;
  ASSERT_TRUE(file.publish("D", PhotoNaming::kByTitle, &saved, &error)) << error;
  ASSERT_EQ(ReadFile(dir.path() + "/D.JPG"), second);
  FileDigest onDisk;
  ASSERT_TRUE(DigestOfFile(dir.path() + "/D.JPG", &onDisk));
  EXPECT_EQ(digest, onDisk);
  Sha256 hash;
  hash.update(second.data(), second.size());
  EXPECT_EQ(digest, hash.final());

  PhotoFile unhashed;  // a photo no unclaimed file may be has no digest
  ASSERT_TRUE(unhashed.open(dir.path(), &error)) << error;
  ASSERT_TRUE(unhashed.write(second.data(), second.size()));
  EXPECT_FALSE(unhashed.digest(&digest));
}

TEST(PhotoFile, AReplaceThatFailsLeavesTheOldOneAndNoTemporary) {
  TempDir dir;
  // The name is taken by a folder with a file in it: nothing can go over it.
  ASSERT_EQ(::mkdir((dir.path() + "/T.JPG").c_str(), 0755), 0);
  ASSERT_EQ(Save(dir.path() + "/T.JPG", "inside", "kept", PhotoNaming::kByTitle), "inside.JPG");
  {
    PhotoFile file;
    std::string error;
    ASSERT_TRUE(file.open(dir.path(), &error)) << error;
    ASSERT_TRUE(file.write("larger", 6));
    SavedPhoto saved;
    EXPECT_FALSE(file.replace("T.JPG", &saved, &error));
    EXPECT_EQ(error.rfind("cannot put the larger photo in place of the smaller one: ", 0), 0u)
        << error;
  }  // the photo's file is done with: its temporary name goes with it
  EXPECT_EQ(ListFiles(dir.path()), std::vector<std::string>{"T.JPG/inside.JPG"});
  EXPECT_EQ(ReadFile(dir.path() + "/T.JPG/inside.JPG"), "kept");
}

// Where the file system has no unnamed files, the named temporary file is
// moved over the old one.
TEST(ReplaceWithTemporary, ANamedTemporaryFileIsMovedOverTheOldOne) {
  TempDir dir;
  ASSERT_EQ(Save(dir.path(), "T", "small", PhotoNaming::kByTitle), "T.JPG");
  std::string tempPath = dir.path() + "/" + kTemporaryPrefix + "XXXXXX" + kTemporarySuffix;
  int fd = ::mkstemps(tempPath.data(), sizeof kTemporarySuffix - 1);
  ASSERT_GE(fd, 0);
  ASSERT_TRUE(WriteAll(fd, "larger", 6));
  ASSERT_TRUE(ReplaceWithTemporary(&fd, &tempPath, dir.path() + "/T.JPG"));
  EXPECT_TRUE(tempPath.empty());
  CloseTemporary(fd, tempPath);
  EXPECT_EQ(ListFiles(dir.path()), std::vector<std::string>{"T.JPG"});
  EXPECT_EQ(ReadFile(dir.path() + "/T.JPG"), "larger");
}

TEST(SavePhotoFile, FolderOutsideGbkKeepsEveryCharacter) {
  TempDir dir;
  std::string folder = dir.path() + "/照片😀사진";
  ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
  EXPECT_EQ(Save(Utf8ToLocal(folder), LocalText("标题"), "bytes", PhotoNaming::kByTitle), "标题.JPG");
  EXPECT_EQ(ReadFile(folder + "/标题.JPG"), "bytes");
}

}  // namespace
}  // namespace qz
