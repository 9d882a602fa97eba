// The engine's events on the terminal.
//
// Messages and progress go to stderr (a bar measured to the terminal when
// stderr is a terminal other than TERM=dumb, else plain count lines), as
// much as the verbosity asks. Status texts and the table's rows are not
// shown: the command line takes each outcome from its request's result.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "ui/engine_events.h"

namespace qz {

/// What the terminal does with the login's dialog events while --login
/// runs (unset hooks: nothing).
struct TerminalLoginView {
  std::function<void(const std::string& bytes)> verificationImage;
  std::function<void()> verificationEnded;
  std::function<void(const std::string& png)> qrCode;
  std::function<void(QrState state, const std::string& text)> qrState;
};

/// How much the command line prints on stderr.
enum class Verbosity { kQuiet, kNormal, kVerbose };

class TerminalEvents final : public EngineEvents {
 public:
  TerminalEvents();
  void setStatus(int, const std::string&) override {}
  void setProgress(int done, int found) override;
  void setProgressDetail(const std::string& text) override;
  void clearAlbums() override {}
  void addAlbum(const AlbumRow&) override {}
  /// Printed after the final progress line; in quiet mode a run's
  /// completion is held for printHeldCompletion.
  void showMessage(const std::string& text, const std::string& title) override;
  /// "Runtime Error!" and the message on stderr.
  void runtimeError(const std::string& message) override;
  /// In verbose mode one line per photo: the path of the file saved, or the
  /// title and the reason of a failure.
  void photoHandled(const std::string& albumFolder, const std::string& title,
                    const std::string& savedName, const std::string& reason) override;
  void runEventsWhile(const std::function<bool()>& busy) override;
  void wake() override;
  void loggedIn(const LoginResult& result) override;
  void verificationImage(const std::string& bytes) override;
  void verificationEnded() override;
  void qrCode(const std::string& png) override;
  void qrState(QrState state, const std::string& text) override;

  /// The login's dialogs while a login runs (null: none).
  void setLoginView(const TerminalLoginView* view) { loginView_ = view; }
  /// Runs login (which starts one login on the engine) and waits for the
  /// outcome the engine reports.
  LoginResult runLogin(const std::function<void()>& login);
  /// Called on the waiting thread each time a wait of runEventsWhile looks
  /// (a few times a second at least), until set empty; set it only while
  /// no wait runs.
  void setWaitHook(std::function<void()> hook) { waitHook_ = std::move(hook); }

  /// While held, the engine's messages are not printed: the result of the
  /// request that runs meanwhile (the album list) says it all.
  void setMessagesHeld(bool held) { messagesHeld_ = held; }
  /// Set before a command runs.
  void setVerbosity(Verbosity verbosity) { verbosity_ = verbosity; }
  Verbosity verbosity() const { return verbosity_; }
  /// Prints the final progress line (ends the bar's line) once per run.
  void finishProgress();
  /// Prints the completion message quiet mode held back (for a run that
  /// did not do all it was asked); nothing when none is held.
  void printHeldCompletion();

 private:
  void printProgress(int done, int found, bool final);
  /// Ends an open bar line; printMutex_ held.
  void closeBar();

  std::mutex mutex_;
  bool terminal_;
  std::atomic<long long> lastPrintMs_{0};
  std::atomic<int> done_{0};
  std::atomic<int> found_{0};
  std::mutex printMutex_;
  bool barOpen_ = false;        // guarded by printMutex_
  size_t barColumns_ = 0;       // guarded by printMutex_: columns of the bar's line drawn
  std::string heldCompletion_;  // guarded by printMutex_; UTF-8, its line feed included
  bool progressEnded_ = false;  // guarded by printMutex_
  Verbosity verbosity_ = Verbosity::kNormal;
  std::atomic<bool> messagesHeld_{false};
  std::function<void()> waitHook_;
  std::string detail_;  // guarded by mutex_; UTF-8
  std::mutex wakeMutex_;
  std::condition_variable woken_;
  std::atomic<const TerminalLoginView*> loginView_{nullptr};
  bool loginEnded_ = false;  // guarded by mutex_
  LoginResult login_;        // guarded by mutex_
};

}  // namespace qz
