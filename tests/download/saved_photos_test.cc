// SavedPhotos: a photo counts as saved when its row names a file that is
// still there with that size, whether the archive's loader looked at its
// folder first or the question about the album did; a row of a smaller form
// is told apart from one of the whole.
#include "download/saved_photos.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "archive/archive_db.h"
#include "download/file_digest.h"
#include "tests/support/temp_dir.h"

namespace qz {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

std::string Key(const std::string& folder, int n) {
  return "http://h/" + folder + "/" + std::to_string(n) + ".jpg";
}

/// An account folder with photos in album folders "A" (count photos) and
/// "B" (10), each saved and recorded with 100 + n bytes.
class SavedPhotosTest : public ::testing::Test {
 protected:
  void SetUp() override {
    account_ = dir_.path() + "/10001";
    std::vector<ArchiveRow> rows;
    for (const auto& [folder, count] : {std::pair<std::string, int>{"A", 1500}, {"B", 10}}) {
      fs::create_directories(account_ + "/" + folder);
      for (int n = 0; n < count; ++n) {
        std::string name = std::to_string(n) + ".JPG";
        std::ofstream(account_ + "/" + folder + "/" + name, std::ios::binary)
            << std::string(100 + n, 'x');
        rows.push_back({"id" + folder, Key(folder, n), folder, name, 100 + n, 1700000000});
      }
    }
    ArchiveDb db;
    std::string err;
    ASSERT_TRUE(db.open(account_ + "/" + ArchiveFileName(), 100, &err)) << err;
    ASSERT_TRUE(db.write(rows, &err)) << err;
  }

  /// Whole: saved as its list named it.
  static std::vector<bool> Whole(const std::vector<SavedForm>& forms) {
    std::vector<bool> whole;
    for (SavedForm form : forms) whole.push_back(form == SavedForm::kWhole);
    return whole;
  }

  static std::vector<std::string> Keys(const std::string& folder, int count) {
    std::vector<std::string> keys;
    for (int n = 0; n < count; ++n) keys.push_back(Key(folder, n));
    return keys;
  }

  TempDir dir_;
  std::string account_;
};

TEST_F(SavedPhotosTest, OnlyPhotosWithTheirFileOfTheirSizeCountAsSaved) {
  // Gone and changed files all over folder A, which is looked at by several
  // threads; B is asked about at the same time.
  std::vector<bool> wantA(1500, true);
  for (int n = 0; n < 1500; n += 97) {
    fs::remove(account_ + "/A/" + std::to_string(n) + ".JPG");
    wantA[n] = false;
  }
  std::ofstream(account_ + "/A/1234.JPG", std::ios::binary | std::ios::trunc) << "changed";
  wantA[1234] = false;
  std::vector<std::string> keysA = Keys("A", 1500);
  keysA.push_back(Key("A", 5000));  // no row
  keysA.push_back("");              // no identity
  wantA.push_back(false);
  wantA.push_back(false);
  std::vector<bool> wantB(10, true);
  fs::remove(account_ + "/B/3.JPG");
  wantB[3] = false;

  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    SavedPhotos saved;
    saved.begin(account_, true, false);
    std::vector<bool> b;
    std::thread other([&] { b = Whole(saved.savedOf("idB", account_ + "/B", Keys("B", 10))); });
    EXPECT_EQ(Whole(saved.savedOf("idA", account_ + "/A", keysA)), wantA);
    other.join();
    EXPECT_EQ(b, wantB);
    EXPECT_EQ(saved.end(), "");
  }
}

TEST_F(SavedPhotosTest, WithoutSkippingNothingCountsAsSaved) {
  SavedPhotos saved;
  saved.begin(account_, false, false);
  EXPECT_EQ(saved.savedOf("idB", account_ + "/B", Keys("B", 10)),
            std::vector<SavedForm>(10, SavedForm::kNone));
  saved.end();
}

TEST_F(SavedPhotosTest, RowsOfASmallerFormNameTheirFileWhateverItsSize) {
  // Photos 7, 8, 9 of B saved smaller; 8's file is gone, 9's is of another
  // size (its larger form went in before its row was written).
  {
    std::vector<ArchiveRow> rows;
    for (int n : {7, 8, 9}) {
      rows.push_back({"idB", Key("B", n), "B", std::to_string(n) + ".JPG", 100 + n, 1700000000,
                      true});
    }
    ArchiveDb db;
    std::string err;
    ASSERT_TRUE(db.open(account_ + "/" + ArchiveFileName(), 100, &err)) << err;
    ASSERT_TRUE(db.write(rows, &err)) << err;
  }
  fs::remove(account_ + "/B/8.JPG");
  std::ofstream(account_ + "/B/9.JPG", std::ios::binary | std::ios::trunc) << "larger, now";
  SavedPhotos saved;
  saved.begin(account_, true, false);
  std::vector<SavedForm> want(10, SavedForm::kWhole);
  want[7] = SavedForm::kSmaller;
  want[8] = SavedForm::kNone;
  want[9] = SavedForm::kSmaller;
  EXPECT_EQ(saved.savedOf("idB", account_ + "/B", Keys("B", 10)), want);
  std::string name;
  EXPECT_TRUE(saved.smallerFile(account_ + "/B", Key("B", 7), &name));
  EXPECT_EQ(name, "7.JPG");
  EXPECT_FALSE(saved.smallerFile(account_ + "/B", Key("B", 6), &name));  // whole
  EXPECT_FALSE(saved.smallerFile(account_ + "/B", Key("B", 50), &name));  // no row
  EXPECT_FALSE(saved.smallerFile(account_ + "/A", Key("B", 7), &name));   // another folder
  EXPECT_EQ(saved.end(), "");
}

}  // namespace
// Files no row names, of one size but of other bytes: a fetched photo takes
// over only the one that holds its bytes, and each file is claimed once; a
// photo of bytes no file holds takes none, and one of a size no file has is
// not even asked for its digest. Photos need digests while some file is
// unclaimed.
TEST(SavedPhotosCopies, OnlyTheFileOfTheSameBytesIsClaimed) {
  TempDir dir;
  const std::string account = dir.path() + "/10001", album = account + "/C";
  fs::create_directories(album);
  const std::string bytesA(5000, 'a'), bytesB = std::string(4999, 'a') + "b";
  for (const auto& [name, bytes] : {std::pair<std::string, std::string>{"a.JPG", bytesA},
                                    {"b.JPG", bytesB},
                                    {"twin.JPG", bytesB},
                                    {"short.JPG", "ab"}}) {
    std::ofstream(album + "/" + name, std::ios::binary) << bytes;
  }
  SavedPhotos saved;
  saved.begin(account, true, false);
  ASSERT_EQ(saved.savedOf("idC", album, {"k1"}), std::vector<SavedForm>{SavedForm::kNone});
  EXPECT_TRUE(saved.mayClaim(album));

  int asked = 0;
  auto claim = [&](const std::string& bytes, std::string* name) {
    auto mine = [&](FileDigest* digest) {
      ++asked;
      Sha256 hash;
      hash.update(bytes.data(), bytes.size());
      *digest = hash.final();
      return true;
    };
    return saved.claimCopy(album, bytes.size(), std::string(), mine, name);
  };
  std::string first, second, name;
  ASSERT_TRUE(claim(bytesB, &first));
  ASSERT_TRUE(claim(bytesB, &second));  // the other file of these bytes
  EXPECT_EQ(std::set<std::string>({first, second}), std::set<std::string>({"b.JPG", "twin.JPG"}));
  EXPECT_FALSE(claim(bytesB, &name));  // both claimed already
  EXPECT_FALSE(claim(std::string(5000, 'c'), &name));
  EXPECT_EQ(asked, 4);
  EXPECT_FALSE(claim("abc", &name));  // no file of 3 bytes
  EXPECT_EQ(asked, 4);
  ASSERT_TRUE(claim(bytesA, &name));
  EXPECT_EQ(name, "a.JPG");
  EXPECT_TRUE(saved.mayClaim(album));
  ASSERT_TRUE(claim("ab", &name));
  EXPECT_EQ(name, "short.JPG");
  EXPECT_FALSE(saved.mayClaim(album));  // every file claimed: none to hash for
  saved.end();
}

// DigestOfFile is the SHA-256 of the file's bytes however many reads they
// take, and fails on a file that cannot be read.
TEST(FileDigest, IsTheSha256OfTheFile) {
  TempDir dir;
  const std::string path = dir.path() + "/f";
  for (size_t length : {size_t(0), size_t(1), size_t(65536), size_t(200001)}) {
    std::string bytes(length, '\0');
    for (size_t k = 0; k < length; ++k) bytes[k] = static_cast<char>(k * 131 + k / 977);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    Sha256 hash;
    hash.update(bytes.data(), bytes.size());
    FileDigest digest;
    ASSERT_TRUE(DigestOfFile(path, &digest)) << length;
    EXPECT_EQ(digest, hash.final()) << length;
  }
  FileDigest none;
  EXPECT_FALSE(DigestOfFile(dir.path() + "/missing", &none));
}

}  // namespace qz
