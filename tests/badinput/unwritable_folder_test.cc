// A save folder that cannot be written (its path runs through a regular
// file, which stops even root): every photo fails, is counted, and the
// completion message says so.
#include <gtest/gtest.h>

#include "sim/sim_server.h"
#include "tests/badinput/badinput_run.h"

namespace qz {
namespace {

using testing::BadInputRun;

using UnwritableFolder = BadInputRun;

TEST_F(UnwritableFolder, EveryPhotoFailsAndTheMessageSaysSo) {
  std::string file = save_.path() + "/file.txt";
  std::FILE* f = std::fopen(file.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fputs("not a folder", f);
  std::fclose(f);

  GenerateSpec want;
  want.albums = 2;
  want.photosPerAlbum = 4;
  SimOptions options;
  options.corpus = GenerateCorpus(want);
  SimServer sim(options);
  ASSERT_TRUE(sim.start());
  ListAlbums(sim.hostPort());
  ASSERT_EQ(ui_->table.rowCount(), 2);
  Download({}, file + "/sub");

  ExpectCalmEnd();
  EXPECT_EQ(run_.found, 8);
  EXPECT_EQ(run_.failed, 8);
  EXPECT_EQ(run_.handled, 8);
  EXPECT_NE(Message().find("有 8 张相片下载失败."), std::string::npos) << Message();
  EXPECT_EQ(ui_->window.lastStatus(kStatusProgress), "8/8");
  EXPECT_EQ(testing::ReadFile(file), "not a folder");
}

}  // namespace
}  // namespace qz
