// BatchedWriteback: the saved photos of a run handed to the disk in batches.
//
// Workers report each small photo they saved (a large one starts its own
// writeback: PhotoFile); once enough has piled up since the last batch, a
// background thread asks the system to write out the save folder's file
// system. The end-of-run sync then finds little left, and no worker spends
// a system call per small photo on it: one request for hundreds of small
// files costs less than one per file, and it never holds up a worker. At
// most one request runs at a time; what arrives meanwhile waits for the
// next.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace qz {

class BatchedWriteback {
 public:
  /// Writes out what was saved below a folder (file-system path); the
  /// background thread calls it, with nothing locked.
  using Flush = void (*)(const std::string& folder);

  /// A batch is due after this many bytes or photos, whichever comes first.
  static constexpr std::uint64_t kBatchBytes = 4u << 20;
  static constexpr int kBatchPhotos = 256;

  explicit BatchedWriteback(Flush flush);
  ~BatchedWriteback();  ///< stops
  BatchedWriteback(const BatchedWriteback&) = delete;
  BatchedWriteback& operator=(const BatchedWriteback&) = delete;

  /// Takes the photos saved below folder (file-system path); the thread is
  /// made when the first batch is due.
  void start(const std::string& folder);
  /// One photo of `bytes` bytes was saved. Any thread; cheap until a batch
  /// is due.
  void saved(std::uint64_t bytes);
  /// Waits for the request under way, drops what was not requested yet (the
  /// caller's own sync covers it) and ends the thread.
  void stop();

  /// How many batches were requested since start (for tests).
  int batches() const;

 private:
  void loop();

  const Flush flush_;
  std::string folder_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::uint64_t bytes_ = 0;  // saved since the last batch
  int photos_ = 0;
  bool due_ = false;
  bool running_ = false;  // between start and stop
  bool stopping_ = false;
  int batches_ = 0;
  std::thread thread_;
};

}  // namespace qz
