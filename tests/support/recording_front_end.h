// A front end for tests: an engine of its own whose events are recorded
// (status texts, messages, album rows); fields held as a window would hold
// them, read into the requests when the test "clicks". Thread-safe.
#pragma once

#include <array>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "login/login_service.h"
#include "ui/engine_events.h"

namespace qz::testing {

/// Control ids of the fields a test fills, as the window numbers them.
enum TestField : int {
  kLoginNumberField = 1004,
  kPasswordField = 1005,
  kFriendNumberField = 1010,
  kSaveFolderField = 1014,
  kThreadCountField = 1021,
};

/// The album table as the events filled it, with a selection.
class RecordingTable {
 public:
  void clear();
  void add(const AlbumRow& row);
  int rowCount();
  /// Selects rows as a user would; rows that do not exist are ignored.
  void select(std::initializer_list<int> rows);
  void select(int row);
  std::vector<int> selectedRows();
  /// A cell as the table gives it back (cut to kCellTextLimit bytes; local
  /// code page); empty for a row or column that does not exist.
  std::string cellText(int row, int column);
  /// A cell in UTF-8.
  std::string cell(int row, int column);
  /// What the listing gave with a row (empty facts for a row that does not
  /// exist).
  AlbumFacts facts(int row);

 private:
  std::mutex mutex_;
  std::vector<std::array<std::string, 5>> rows_;
  std::vector<AlbumFacts> facts_;
  std::set<int> selected_;
};

/// Records every event. Status texts are kept per part (UTF-8) and in
/// order with their part (local code page); messages likewise.
class RecordingEvents final : public EngineEvents {
 public:
  explicit RecordingEvents(RecordingTable* table = nullptr) : table_(table) {}

  /// The fields a test fills (local code page), by window control id.
  std::string editText(int id);
  void setEditText(int id, const std::string& text);
  void setComboIndex(int index);
  int comboIndex();

  void setStatus(int part, const std::string& text) override;
  void clearAlbums() override;
  void addAlbum(const AlbumRow& row) override;
  void showMessage(const std::string& text, const std::string& title) override;
  void runtimeError(const std::string& message) override;
  void runEventsWhile(const std::function<bool()>& busy) override;

  /// Every text written to a status part, in order (UTF-8).
  std::vector<std::string> statusHistory(int part);
  std::string lastStatus(int part);  // UTF-8
  /// Every status write, in order, as (part, text) in the local code page.
  std::vector<std::pair<int, std::string>> statuses();
  /// The texts written to one part, in order (local code page).
  std::vector<std::string> statusTexts(int part);
  /// Messages shown, as "title|text" in UTF-8.
  std::vector<std::string> messages();
  /// Message boxes shown, as (text, title) in the local code page.
  std::vector<std::pair<std::string, std::string>> messageBoxes();
  /// Runtime errors reported, in order (local code page).
  std::vector<std::string> runtimeErrors();
  void clearRecords();

 private:
  RecordingTable* table_;
  std::mutex mutex_;
  std::map<int, std::string> edits_;
  int combo_ = 0;
  std::vector<std::pair<int, std::string>> statuses_;
  std::vector<std::pair<std::string, std::string>> messages_;
  std::vector<std::string> runtimeErrors_;
};

/// The login request as the window makes it at a click: fields 1004 and 1005.
LoginRequest LoginRequestFrom(RecordingEvents& events);
/// A login service's texts into events: status parts and message boxes.
LoginReports LoginReportsTo(RecordingEvents& events);

/// Options of a test's engine: the classic dialect (the one most tests
/// serve), its service at hostPort (empty: the public hosts).
EngineOptions ClassicEngine(const std::string& hostPort = "");

/// An engine of its own (with its own web session) and a recording front
/// end, for one test.
struct RecordingFrontEnd {
  explicit RecordingFrontEnd(const EngineOptions& options = ClassicEngine());
  ~RecordingFrontEnd();

  /// The requests as the window would make them from the fields and the
  /// table's selection at a click.
  AlbumListRequest albumListRequest();
  DownloadRequest downloadRequest();
  /// Whether downloadRequest asks for the gallery (off: the messages stay as
  /// they were compared before it).
  bool gallery = false;
  LoginRequest loginRequest() { return LoginRequestFrom(window); }
  /// The album list of the friend-number field, on this thread.
  AlbumListResult listAlbums() { return engine.listAlbums(albumListRequest()); }
  /// A download of the selected rows, on this thread.
  DownloadResult download() { return engine.download(downloadRequest()); }

  RecordingTable table;
  RecordingEvents window{&table};
  Engine engine;  // after the recorder: gone before it
};

}  // namespace qz::testing
