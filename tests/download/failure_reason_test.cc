// A photo that cannot be saved fails with the system's own text of why: on
// Windows its message of the error (not an errno it was mapped to), on
// Linux strerror's; never the text of success.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "download/photo_file.h"
#include "facilities/system_error.h"
#include "text/code_page.h"

namespace qz {
namespace {

namespace fs = std::filesystem;

std::string Utf8(const std::u8string& text) { return std::string(text.begin(), text.end()); }

#ifdef _WIN32
// The system's error numbers, as its message ends: ERROR_FILE_NOT_FOUND,
// ERROR_PATH_NOT_FOUND, ERROR_DIRECTORY.
constexpr const char* kMissing[] = {"(Windows error 2)", "(Windows error 3)"};
constexpr const char* kNoFolder[] = {"(Windows error 267)"};
#else
constexpr const char* kMissing[] = {"No such file or directory"};
constexpr const char* kNoFolder[] = {"Permission denied", "Not a directory"};
#endif

template <size_t n>
bool EndsWithOneOf(const std::string& text, const char* const (&ends)[n]) {
  for (const char* end : ends) {
    if (text.ends_with(end)) return true;
  }
  return false;
}

TEST(FailureReasonTest, CarriesTheSystemsText) {
  const fs::path root =
      fs::temp_directory_path() / ("qz-reason-" + std::to_string(std::random_device{}()));
  ASSERT_TRUE(fs::create_directories(root / "gone"));
  { std::ofstream(root / "file") << "x"; }
  const std::string base = Utf8ToLocal(Utf8(root.generic_u8string()));
  const std::string success = SystemErrorText(0);

  // The album folder is missing, or is a file.
  std::string error;
  PhotoFile missing;
  EXPECT_FALSE(missing.open(base + "/missing", &error));
  EXPECT_TRUE(error.starts_with("cannot create a file in the album folder: ")) << error;
  EXPECT_TRUE(EndsWithOneOf(error, kMissing)) << error;
  EXPECT_EQ(error.find(success), std::string::npos) << error;

  PhotoFile file;
  EXPECT_FALSE(file.open(base + "/file", &error));
  EXPECT_TRUE(EndsWithOneOf(error, kNoFolder)) << error;

  // The folder goes after it was taken: the temporary file, made with the
  // first bytes written, cannot be.
  PhotoFile gone;
  ASSERT_TRUE(gone.open(base + "/gone", &error)) << error;
  fs::remove(root / "gone");
  ASSERT_TRUE(gone.write("abc", 3));
  SavedPhoto saved;
  EXPECT_FALSE(gone.publish("t", PhotoNaming::kByTitle, &saved, &error));
  EXPECT_TRUE(error.starts_with("cannot create a file in the album folder: ")) << error;
  EXPECT_TRUE(EndsWithOneOf(error, kMissing)) << error;
  EXPECT_EQ(error.find(success), std::string::npos) << error;
  fs::remove_all(root);
}

}  // namespace
}  // namespace qz
