// The QR-code login in qzalbum.exe's own dialog, under wine on a display,
// against a native qzalbum-sim that confirms a login after two polls
// (started by win_qr_dialog.py, its address in QZ_SIM): the code drawn
// module for module, the state texts, the status bar, giving up by the
// button, Escape and the close box, and a login after giving up. The login
// goes through the engine's requests with the window as its front end.
#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/engine_options.h"
#include "frontend/qr_modules.h"
#include "ui/engine_events.h"
#include "web/service_dialect.h"
#include "win/win_qr_dialog.h"
#include "win/win_text.h"
#include "win/win_window.h"

namespace qz {
namespace {

std::wstring ItemText(HWND dialog, int id) {
  wchar_t text[256] = {};
  GetDlgItemTextW(dialog, id, text, 256);
  return text;
}

/// Waits until the dialog's item shows text (read through the window
/// thread, which serves the read while it waits for the login); false when
/// it never does.
bool WaitForText(HWND dialog, int id, const std::wstring& text) {
  for (int i = 0; i < 2000; ++i) {
    if (ItemText(dialog, id) == text) return true;
    Sleep(5);
  }
  return false;
}

/// The window's QR-code dialog: the top-level window of this thread that
/// the main window owns and that has the dialog's give-up button.
HWND FindQrDialog(HWND owner) {
  struct Search {
    HWND owner, found;
  } search{owner, nullptr};
  EnumThreadWindows(
      GetWindowThreadProcessId(owner, nullptr),
      [](HWND window, LPARAM l) -> BOOL {
        auto* s = reinterpret_cast<Search*>(l);
        if (GetWindow(window, GW_OWNER) != s->owner ||
            GetDlgItem(window, WinQrDialog::kGiveUp) == nullptr)
          return TRUE;
        s->found = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

/// The window as the engine's front end, seen through a recorder: every
/// event goes on to the window; the codes and state texts of each QR-code
/// login and the outcomes of the logins are kept. With giveUp set, the
/// user gives up through the dialog once the first code is up and waiting
/// for a scan, before the login thread polls.
class RecordingFront final : public EngineEvents {
 public:
  explicit RecordingFront(WinWindow& window) : window_(window) {}

  void setStatus(int part, const std::string& text) override { window_.setStatus(part, text); }
  void setProgress(int done, int found) override { window_.setProgress(done, found); }
  void setProgressDetail(const std::string& text) override { window_.setProgressDetail(text); }
  void photoHandled(const std::string& albumFolder, const std::string& title,
                    const std::string& savedName, const std::string& reason) override {
    window_.photoHandled(albumFolder, title, savedName, reason);
  }
  void clearAlbums() override { window_.clearAlbums(); }
  void addAlbum(const AlbumRow& row) override { window_.addAlbum(row); }
  void showMessage(const std::string& text, const std::string& title) override {
    window_.showMessage(text, title);
  }
  void runtimeError(const std::string& message) override { window_.runtimeError(message); }
  void runEventsWhile(const std::function<bool()>& busy) override { window_.runEventsWhile(busy); }
  void wake() override { window_.wake(); }
  void loggedIn(const LoginResult& result) override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      results_.push_back(result);
    }
    window_.loggedIn(result);
  }
  void albumsListed(const AlbumListResult& result) override { window_.albumsListed(result); }
  void runFinished(const DownloadResult& result) override { window_.runFinished(result); }
  void verificationImage(const std::string& bytes) override { window_.verificationImage(bytes); }
  void verificationEnded() override { window_.verificationEnded(); }
  void qrLoginOpened() override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      pngs.clear();
      texts.clear();
    }
    window_.qrLoginOpened();
    // Opened on this (the window's) thread, so it is there now.
    if (dialog == nullptr) dialog = FindQrDialog(window_.handle());
  }
  void qrCode(const std::string& png) override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      pngs.push_back(png);
    }
    window_.qrCode(png);
  }
  void qrState(QrState state, const std::string& text) override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      texts.push_back(text);
    }
    window_.qrState(state, text);
    if (giveUp != nullptr && text == "请用手机QQ扫描二维码......") userGivesUp();
  }
  void qrLoginClosed() override { window_.qrLoginClosed(); }

  size_t loginsEnded() {
    std::lock_guard<std::mutex> lock(mutex_);
    return results_.size();
  }
  LoginResult lastResult() {
    std::lock_guard<std::mutex> lock(mutex_);
    return results_.empty() ? LoginResult{} : results_.back();
  }

  HWND dialog = nullptr;  // the QR-code dialog, found at its first opening
  void (*giveUp)(HWND dialog) = nullptr;
  std::string giveUpProblem;  // what went wrong with giving up (login thread)
  // Read once the login has ended.
  std::vector<std::string> pngs, texts;

 private:
  /// On the login thread, which waits meanwhile: once the window thread has
  /// shown the code and its state, giveUp, then until the dialog has taken
  /// it (its state says so).
  void userGivesUp() {
    if (!WaitForText(dialog, WinQrDialog::kState, L"请用手机QQ扫描二维码......")) {
      giveUpProblem = "the first state was never shown";
      return;
    }
    if (!IsWindowVisible(dialog)) giveUpProblem = "the dialog is not shown";
    giveUp(dialog);
    if (!WaitForText(dialog, WinQrDialog::kState, L"正在放弃登录......"))
      giveUpProblem = "the dialog did not take the giving up";
  }

  WinWindow& window_;
  std::mutex mutex_;
  std::vector<LoginResult> results_;  // guarded by mutex_
};

// The engine, the window and its recorder of the whole suite (one main
// window a process).
Engine* suiteEngine = nullptr;
WinWindow* suiteWindow = nullptr;
RecordingFront* suiteFront = nullptr;

std::wstring StatusPart(int part) {
  wchar_t text[256] = {};
  SendDlgItemMessageW(suiteWindow->handle(), 1020, SB_GETTEXTW, part,
                      reinterpret_cast<LPARAM>(text));
  return text;
}

/// The picture control as it paints itself: one bit a pixel, true for black.
struct Painted {
  int width = 0, height = 0;
  std::vector<bool> black;
  bool at(int x, int y) const { return black[static_cast<size_t>(y) * width + x]; }
};

Painted PaintPicture(HWND picture) {
  RECT client;
  GetClientRect(picture, &client);
  Painted painted;
  painted.width = client.right, painted.height = client.bottom;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = painted.width;
  info.bmiHeader.biHeight = -painted.height;  // top-down rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(dc, bitmap);
  std::memset(bits, 0x7f, static_cast<size_t>(painted.width) * painted.height * 4);  // grey
  SendMessageW(picture, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
  const auto* pixels = static_cast<const uint32_t*>(bits);
  for (int i = 0; i < painted.width * painted.height; ++i) {
    const uint32_t rgb = pixels[i] & 0xffffff;
    EXPECT_TRUE(rgb == 0 || rgb == 0xffffff) << "pixel " << i << " is neither black nor white";
    painted.black.push_back(rgb == 0);
  }
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  return painted;
}

class WinQrDialogTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const char* sim = std::getenv("QZ_SIM");
    ASSERT_NE(sim, nullptr) << "run by win_qr_dialog.py";
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    EngineOptions options;
    options.service = sim;
    options.dialect = ServiceDialect::kCurrent;
    options.qrTiming = {20, 10000, 3};
    suiteEngine = new Engine(options);
    suiteWindow = new WinWindow(*suiteEngine);
    ASSERT_TRUE(suiteWindow->create(GetModuleHandleW(nullptr)));
    // The recorder in front of the window, which made itself the front end.
    suiteFront = new RecordingFront(*suiteWindow);
    suiteEngine->setFrontEnd(suiteFront);
  }
  static void TearDownTestSuite() {
    if (suiteEngine != nullptr) suiteEngine->setFrontEnd(nullptr);
    delete suiteWindow;
    delete suiteEngine;
    delete suiteFront;
  }

  void SetUp() override {
    ASSERT_NE(suiteFront, nullptr);
    suiteFront->giveUp = nullptr;
  }

  /// One login by the button's request; returns when its outcome has come,
  /// with the texts posted meanwhile shown.
  LoginResult Login() {
    const size_t ended = suiteFront->loginsEnded();
    suiteEngine->login({});
    suiteWindow->runEventsWhile([ended] { return suiteFront->loginsEnded() == ended; });
    suiteWindow->pumpMessages();
    return suiteFront->lastResult();
  }

  void ExpectLoggedIn(const LoginResult& result) {
    EXPECT_TRUE(result.ok()) << result.problem;
    EXPECT_EQ(result.account, "10002");
    HWND dialog = suiteFront->dialog;
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(IsWindowVisible(dialog));
    EXPECT_EQ(ItemText(dialog, WinQrDialog::kState), L"登录成功: 演示用户");
    EXPECT_EQ(StatusPart(kStatusLogin), L"已登录");
    EXPECT_EQ(StatusPart(kStatusActivity), L"登录成功: 演示用户");
    EXPECT_EQ(suiteEngine->loggedInAccount(), "10002");
  }
};

TEST_F(WinQrDialogTest, ConfirmedLoginDrawsTheCodeAndReportsEachState) {
  ExpectLoggedIn(Login());
  const RecordingFront& front = *suiteFront;
  EXPECT_EQ(front.texts,
            (std::vector<std::string>{"请用手机QQ扫描二维码......", "二维码未失效,等待扫码......",
                                      "二维码未失效,等待扫码......", "已扫码,请在手机上确认......",
                                      "登录成功: 演示用户"}));

  // The picture shows the service's code: black modules on white, whole
  // pixels each, and a light quiet zone around them.
  ASSERT_EQ(front.pngs.size(), 1u);
  QrModules modules;
  ASSERT_TRUE(QrModulesFromPng(front.pngs[0], &modules));
  const Painted painted = PaintPicture(GetDlgItem(front.dialog, WinQrDialog::kPicture));
  int left = painted.width, top = painted.height, right = -1, bottom = -1;
  for (int y = 0; y < painted.height; ++y) {
    for (int x = 0; x < painted.width; ++x) {
      if (!painted.at(x, y)) continue;
      left = std::min(left, x), right = std::max(right, x);
      top = std::min(top, y), bottom = std::max(bottom, y);
    }
  }
  ASSERT_GE(right, 0) << "nothing drawn";
  const int unit = (right - left + 1) / modules.size;
  ASSERT_GE(unit, 1);
  EXPECT_EQ(right - left + 1, unit * modules.size);
  EXPECT_EQ(bottom - top + 1, unit * modules.size);
  EXPECT_GE(std::min({left, top, painted.width - 1 - right, painted.height - 1 - bottom}),
            2 * unit);
  int differences = 0;
  for (int my = 0; my < modules.size; ++my) {
    for (int mx = 0; mx < modules.size; ++mx) {
      for (int corner = 0; corner < 4; ++corner) {  // every pixel corner of the module
        const int x = left + mx * unit + (corner & 1) * (unit - 1);
        const int y = top + my * unit + (corner >> 1) * (unit - 1);
        differences += painted.at(x, y) != modules.at(mx, my);
      }
    }
  }
  EXPECT_EQ(differences, 0);
}

// Each way of giving up ends the login as failed and hides the dialog; a
// login after it starts afresh and succeeds.
TEST_F(WinQrDialogTest, GivingUpEndsTheLoginAndTheNextOneStartsAfresh) {
  struct Case {
    const char* name;
    void (*giveUp)(HWND dialog);
  };
  const Case cases[] = {
      {"button",
       [](HWND dialog) { SendMessageW(GetDlgItem(dialog, WinQrDialog::kGiveUp), BM_CLICK, 0, 0); }},
      {"Escape", [](HWND dialog) { PostMessageW(dialog, WM_KEYDOWN, VK_ESCAPE, 0); }},
      {"close box", [](HWND dialog) { PostMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Gives up once the code is up and waiting for a scan, before the first
    // poll (which the service would answer towards a confirmation).
    suiteFront->giveUp = c.giveUp;
    suiteFront->giveUpProblem.clear();
    const LoginResult gaveUp = Login();
    suiteFront->giveUp = nullptr;
    EXPECT_EQ(suiteFront->giveUpProblem, "");
    EXPECT_EQ(gaveUp.outcome, LoginOutcome::kFailed);
    EXPECT_EQ(gaveUp.problem, "已放弃登录.");
    HWND dialog = suiteFront->dialog;
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(IsWindowVisible(dialog));
    EXPECT_EQ(ItemText(dialog, WinQrDialog::kState), L"已放弃登录.");
    ASSERT_FALSE(suiteFront->texts.empty());
    EXPECT_EQ(suiteFront->texts.back(), "已放弃登录.");
    EXPECT_EQ(StatusPart(kStatusLogin), L"失败");
    EXPECT_EQ(suiteEngine->loggedInAccount(), "");

    ExpectLoggedIn(Login());
  }
}

}  // namespace
}  // namespace qz
