// The fixture of the end-to-end tests of today's dialect: the substitute
// in-process, the engine switched to the dialect with short waits, and a
// recording front end.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "login/qr_login.h"
#include "sim/sim_server.h"
#include "tests/support/recording_front_end.h"
#include "tests/support/temp_dir.h"

namespace qz::testing {

class CurrentDialect : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  /// Starts the substitute with options (the sample corpus when empty) and
  /// makes the front end, its engine asking it.
  void StartSim(SimOptions options);
  /// Makes the front end afresh, its engine asking hostPort.
  void UseService(const std::string& hostPort);
  /// The session cookies of viewer as a Cookie header string.
  std::string SessionHeader(const std::string& viewer = "10002");
  /// Makes the front end afresh, its engine logged in with the cookie text
  /// (the service as before); fails the test when refused.
  void LoginWith(const std::string& cookieText);
  /// Lists the albums of the sample account 10001 (the result in list_).
  void ListAlbums();
  /// Selects every row and downloads (the result in run_); the failure
  /// list's text, or empty.
  std::string DownloadAll(const std::string& names = "0");
  /// The bytes of every file of an album folder, sorted.
  std::vector<std::string> Files(const std::string& albumName);
  /// The bytes of every photo of an album of the corpus, sorted.
  std::vector<std::string> Expected(const std::string& albumId);

  /// The QR-code login polling fast.
  QrLoginTiming qrTiming_{5, 5000, 3};
  /// What the engine is made with: today's dialect, short waits.
  EngineOptions options_;
  std::unique_ptr<SimServer> sim_;
  SimCorpus corpus_;
  /// Made by StartSim, UseService or LoginWith: after the service, gone
  /// before it.
  std::optional<RecordingFrontEnd> ui_;
  AlbumListResult list_;  ///< the last ListAlbums's result
  DownloadResult run_;    ///< the last DownloadAll's result
  TempDir save_;
};

}  // namespace qz::testing
