// What the engine tells whoever shows it: the Qt window, the command line,
// the Windows dialog or a test recorder. Each front end implements
// EngineEvents once; the engine and the layers under it only ever write to
// it, and never read a control of a window.
//
// All texts are byte strings in the local code page.
//
// Threading: every operation may be called from any thread. Implementations
// carry the call out on their own thread where they need to; setStatus and
// setProgress must not make the caller wait for the window thread.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace qz {

/// Status bar parts.
enum StatusPart : int { kStatusLogin = 0, kStatusActivity = 1, kStatusProgress = 2 };

/// One row of the album table: name, type ("公开"...; empty when the list
/// names none), description, photo count, id.
struct AlbumRow {
  std::string name, type, description, count, id;
};

/// Longest text a cell of the album table gives back, in bytes: a selected
/// album's name and id are cut to it.
inline constexpr size_t kCellTextLimit = 259;
/// text cut to kCellTextLimit bytes (the cut may split a double-byte
/// character, as the window's cell read always did).
inline std::string CellText(const std::string& text) { return text.substr(0, kCellTextLimit); }

class EngineEvents {
 public:
  virtual ~EngineEvents() = default;
  /// Sets one status part. Asynchronous is fine: the latest text wins.
  virtual void setStatus(int part, const std::string& text) = 0;
  /// Download progress beside status part 2 (a bar in the window).
  virtual void setProgress(int done, int found) { (void)done, (void)found; }
  /// Bytes, speed and time left of the download (TransferText), given just
  /// before each setProgress; shown where it hides none of the status texts.
  virtual void setProgressDetail(const std::string& text) { (void)text; }
  /// One photo of the run was handled (any worker thread): saved when reason
  /// is empty, else failed for reason (plain English). Must not wait.
  virtual void photoHandled(const std::string& albumFolder, const std::string& title,
                            const std::string& reason) {
    (void)albumFolder, (void)title, (void)reason;
  }
  /// The album table: emptied when a retrieval starts, then one row per album.
  virtual void clearAlbums() = 0;
  virtual void addAlbum(const AlbumRow& row) = 0;
  /// A message box with one OK button and no owner; returns when dismissed.
  virtual void showMessage(const std::string& text, const std::string& title) = 0;
  /// A fatal runtime error of the web layer (local code page): the window
  /// shows its "ERROR" box, the command line prints it. Any thread.
  virtual void runtimeError(const std::string& message) = 0;
  /// Keeps the front end responsive (serving calls from other threads) while
  /// busy() is true; returns once it is false. Tests busy() before waiting.
  virtual void runEventsWhile(const std::function<bool()>& busy) = 0;
  /// What a runEventsWhile waits for may have changed (any thread, must not
  /// wait): a front end that sleeps there looks again at once.
  virtual void wake() {}
};

}  // namespace qz
