// SavedPhotos: a photo counts as saved when its row names a file that is
// still there with that size, whether the archive's loader looked at its
// folder first or the question about the album did; a row of a smaller form
// is told apart from one of the whole.
#include "download/saved_photos.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "archive/archive_db.h"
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
}  // namespace qz
