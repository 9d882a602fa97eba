// A front end for tests: records status texts and messages, answers edits
// from a map, keeps the album table in memory. Thread-safe.
#pragma once

#include <array>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "ui/front_end.h"
#include "ui/memory_album_table.h"

namespace qz::testing {

class RecordingWindow final : public MainWindowOps {
 public:
  std::string editText(int id) override;
  void setEditText(int id, const std::string& text) override;
  void setStatus(int part, const std::string& text) override;
  void setProgress(int done, int found) override;
  int comboIndex() override;
  void showMessage(const std::string& text, const std::string& title) override;
  void runEventsWhile(const std::function<bool()>& busy) override;

  void setComboIndex(int index);
  /// Every text written to a status part, in order (UTF-8).
  std::vector<std::string> statusHistory(int part);
  std::string lastStatus(int part);  // UTF-8
  /// Messages shown, as "title|text" in UTF-8.
  std::vector<std::string> messages();

 private:
  std::mutex mutex_;
  std::map<int, std::string> edits_;
  std::array<std::vector<std::string>, 3> statuses_;
  std::vector<std::string> messages_;
  int combo_ = 0;
};

class RecordingTable final : public MemoryAlbumTable {
 public:
  using MemoryAlbumTable::select;
  void select(std::initializer_list<int> rows) {
    for (int row : rows) MemoryAlbumTable::select(row);
  }
  /// A cell in UTF-8.
  std::string cell(int row, int column);
};

/// A recording window and table installed as the front end for one test.
struct RecordingFrontEnd {
  RecordingFrontEnd() { InstallFrontEnd(&window, &table); }
  RecordingWindow window;
  RecordingTable table;
};

}  // namespace qz::testing
