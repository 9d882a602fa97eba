// The common frame of the bad-input tests: list albums from some service,
// download rows into a fresh save folder, and check that the run ended
// calmly and wrote nothing outside its album folders.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/support/recording_front_end.h"
#include "tests/support/temp_dir.h"

namespace qz::testing {

class BadInputRun : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  /// Makes a front end whose engine sends the service requests to hostPort
  /// (with options_ otherwise) and lists the albums of 10001 on it.
  void ListAlbums(const std::string& hostPort);
  /// Downloads the given rows (all rows when empty) into saveFolder (UTF-8;
  /// SaveFolder() when empty); the result is kept in run_.
  void Download(std::vector<int> rows = {}, const std::string& saveFolder = "");

  /// qzalbum with args (program name left out), in this process on an
  /// engine made with options_ so that the test's retry policy and settings
  /// hold. Returns the exit status.
  int Qzalbum(std::vector<std::string> args);

  /// The run ended with "线程下载完毕......" and one "下载完毕!" message.
  void ExpectCalmEnd();
  /// The message of the run (UTF-8, "title|text"); empty when none.
  std::string Message();

  /// The save folder: two levels below the temporary folder, so that a name
  /// climbing out of it would still land where StrayFiles looks.
  std::string SaveFolder() const { return save_.path() + "/d1/d2"; }
  /// Files and folders under the temporary folder other than save/10001/<folder>/<name>.JPG
  /// and save/10001/下载失败清单.txt (paths relative to SaveFolder()).
  std::vector<std::string> StrayFiles();
  /// The photo files saved (.JPG, .PNG, ... .FLV), relative to SaveFolder().
  std::vector<std::string> SavedPhotos();
  /// The failure list's text (UTF-8); empty when none was written.
  std::string FailureList();

  /// What each engine is made with: the classic dialect and a short retry
  /// policy. A test changes it before ListAlbums or Qzalbum.
  EngineOptions options_;
  /// The front end of the last ListAlbums.
  std::optional<RecordingFrontEnd> ui_;
  AlbumListResult list_;  ///< the last ListAlbums's result
  DownloadResult run_;    ///< the last Download's result
  TempDir save_;
};

}  // namespace qz::testing
