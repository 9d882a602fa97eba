// A photo body reaches its temporary file in the album folder while it is
// still arriving: memory does not hold whole photos.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "tests/badinput/badinput_run.h"
#include "tests/badinput/raw_service.h"

namespace qz {
namespace {

using testing::BadInputRun;
using testing::RawService;

constexpr size_t kChunk = 64 * 1024;
constexpr size_t kBody = 24u << 20;
// More than the loopback socket buffers can hold in flight, so that the
// client must have taken at least some MiB of it by then.
constexpr size_t kCheckAt = 16u << 20;

/// The largest file this process holds open below folder.
off_t LargestOpenFileBelow(const std::string& folder) {
  off_t largest = -1;
  DIR* fds = ::opendir("/proc/self/fd");
  if (fds == nullptr) return largest;
  while (dirent* e = ::readdir(fds)) {
    std::string fdPath = std::string("/proc/self/fd/") + e->d_name;
    char target[4096];
    ssize_t n = ::readlink(fdPath.c_str(), target, sizeof target - 1);
    if (n <= 0) continue;
    target[n] = '\0';
    struct stat st;
    if (std::string(target).rfind(folder + "/", 0) == 0 && ::stat(fdPath.c_str(), &st) == 0 &&
        S_ISREG(st.st_mode))
      largest = std::max(largest, st.st_size);
  }
  ::closedir(fds);
  return largest;
}

using StreamedBody = BadInputRun;

TEST_F(StreamedBody, PhotoBytesReachTheFileWhileArriving) {
  RawService service;
  std::atomic<off_t> seenOnDisk{-1};
  const std::string albumFolder = SaveFolder() + "/10001/a";
  service.onGet("/big.jpg", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content_provider(
        kBody, "image/jpeg", [&](size_t offset, size_t, httplib::DataSink& sink) {
          if (offset == kCheckAt) {
            // Wait (boundedly) until the bytes taken show up in a file.
            for (int i = 0; i < 500 && seenOnDisk.load() < (1 << 20); ++i) {
              seenOnDisk = LargestOpenFileBelow(albumFolder);
              std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
          }
          std::string chunk(kChunk, static_cast<char>('a' + offset / kChunk % 26));
          return sink.write(chunk.data(), chunk.size());
        });
  });
  service.serveOneAlbum({{"big", "/big.jpg"}});
  ASSERT_TRUE(service.start());
  ListAlbums(service.hostPort());
  Download();

  ExpectCalmEnd();
  EXPECT_EQ(run_.failed, 0);
  EXPECT_GE(seenOnDisk.load(), 1 << 20) << "the body was not in a file before it ended";
  std::string saved = testing::ReadFile(albumFolder + "/big.JPG");
  ASSERT_EQ(saved.size(), kBody);
  for (size_t at = 0; at < kBody; at += kChunk)
    ASSERT_EQ(saved[at], static_cast<char>('a' + at / kChunk % 26)) << at;
  EXPECT_EQ(StrayFiles(), std::vector<std::string>{});
}

}  // namespace
}  // namespace qz
