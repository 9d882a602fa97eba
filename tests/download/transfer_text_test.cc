// The bytes, speed and time left beside the photo counts.
#include <gtest/gtest.h>

#include "download/progress.h"
#include "text/code_page.h"

namespace qz {
namespace {

TEST(TransferText, BytesSpeedAndTimeLeft) {
  const struct {
    const char* name;
    Transfer t;
    const char* want;  // UTF-8
  } kCases[] = {
      {"start", {0, 0, 0, 0, 0, true}, "0 B, 0 B/s, 剩余 ?"},
      {"albums still opening", {3 << 20, 2, 30, 100, 30, true}, "3.0 MiB, 1.5 MiB/s, 剩余 ?"},
      // 30 photos in 2 s, 70 left: 4.7 s.
      {"estimate", {3 << 20, 2, 30, 100, 30, false}, "3.0 MiB, 1.5 MiB/s, 剩余 0:05"},
      // Photos saved before count as done but say nothing of the speed:
      // 10 fetched in 2 s, 50 left.
      {"saved before", {1536, 2, 50, 100, 10, false}, "1.5 KiB, 768 B/s, 剩余 0:10"},
      {"nothing fetched yet", {0, 1, 40, 100, 0, false}, "0 B, 0 B/s, 剩余 ?"},
      {"hours", {5ll << 30, 3600, 1000, 4000, 1000, false}, "5.0 GiB, 1.4 MiB/s, 剩余 3:00:00"},
      {"finished", {1024, 1, 10, 10, 10, false}, "1.0 KiB, 1.0 KiB/s, 剩余 0:00"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(LocalToUtf8(TransferText(c.t)), c.want) << c.name;
  }
}

}  // namespace
}  // namespace qz
