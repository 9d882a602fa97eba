// ReadRegularFile: the bound holds on what is read, not on the size a file
// reports, and only a missing file is told apart as missing.
#include "frontend/bounded_file.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/temp_dir.h"

namespace qz {
namespace {

TEST(BoundedFile, ReadsUpToTheBoundAndNoFurther) {
  testing::TempDir dir;
  const std::string path = dir.path() + "/f";
  std::ofstream(path, std::ios::binary) << std::string(4096, 'x');
  std::string text, err;
  bool missing = true;
  ASSERT_TRUE(ReadRegularFile(path, 4096, &text, &err, &missing)) << err;
  EXPECT_EQ(text, std::string(4096, 'x'));
  EXPECT_FALSE(missing);

  text = "kept";
  EXPECT_FALSE(ReadRegularFile(path, 4095, &text, &err, &missing));
  EXPECT_EQ(err, "larger than 4095 bytes");
  EXPECT_EQ(text, "kept");
  EXPECT_FALSE(missing);

  // A file under /proc says it is empty and is not.
  EXPECT_FALSE(ReadRegularFile("/proc/self/maps", 16, &text, &err));
  EXPECT_EQ(err, "larger than 16 bytes");

  EXPECT_FALSE(ReadRegularFile(dir.path() + "/none", 4096, &text, &err, &missing));
  EXPECT_TRUE(missing);
  EXPECT_FALSE(ReadRegularFile(dir.path(), 4096, &text, &err, &missing));
  EXPECT_EQ(err, "not a regular file");
  EXPECT_FALSE(missing);
}

TEST(BoundedFile, BoundText) {
  EXPECT_EQ(BoundText(1024 * 1024), "1 MiB");
  EXPECT_EQ(BoundText(256 * 1024), "256 KiB");
  EXPECT_EQ(BoundText(1536), "1536 bytes");
}

}  // namespace
}  // namespace qz
