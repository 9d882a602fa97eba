// The main window's operations over arguments and the terminal.
//
// Edits hold what the command line gave; status texts are kept, messages
// and progress go to stderr (a bar when stderr is a terminal).
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>

#include "ui/front_end.h"
#include "ui/memory_album_table.h"

namespace qz {

class HeadlessWindow final : public MainWindowOps {
 public:
  HeadlessWindow();
  std::string editText(int id) override;
  void setEditText(int id, const std::string& text) override;
  void setStatus(int part, const std::string& text) override;
  void setProgress(int done, int found) override;
  int comboIndex() override;
  void showMessage(const std::string& text, const std::string& title) override;
  void runEventsWhile(const std::function<bool()>& busy) override;

  void setComboIndex(int index) { combo_ = index; }
  /// Whether progress is printed at all (off for listings, which save nothing).
  void showProgress(bool shown) { progressShown_ = shown; }
  /// The last text of a status part.
  std::string status(int part);
  /// Prints the final progress line (ends the bar's line).
  void finishProgress();

 private:
  void printProgress(int done, int found, bool final);

  std::mutex mutex_;
  std::map<int, std::string> edits_;
  std::string status_[3];
  std::atomic<int> combo_{0};
  bool terminal_;
  std::atomic<long long> lastPrintMs_{0};
  std::atomic<int> done_{0};
  std::atomic<int> found_{0};
  std::mutex printMutex_;
  bool barOpen_ = false;
  std::atomic<bool> progressShown_{true};
};

/// The command line keeps its album table in memory.
using HeadlessTable = MemoryAlbumTable;

}  // namespace qz
