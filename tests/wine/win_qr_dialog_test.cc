// The QR-code login in qzalbum.exe's own dialog, under wine on a display,
// against two native qzalbum-sim (QZ_SIM_CONFIRM confirms after two polls,
// QZ_SIM_SILENT is never scanned; started by win_qr_dialog.py): the code
// drawn module for module, the state texts, the status bar, giving up by
// the button, Escape and the close box, and a login after giving up.
#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <algorithm>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/engine.h"
#include "login/login_service.h"
#include "login/qr_login.h"
#include "frontend/qr_modules.h"
#include "ui/engine_events.h"
#include "web/cookie_jar.h"
#include "web/service_dialect.h"
#include "web/web_session.h"
#include "win/win_qr_dialog.h"
#include "win/win_text.h"
#include "win/win_window.h"

namespace qz {
namespace {

/// The Windows dialog's operations, with every code and state the login
/// reported kept.
class RecordingQrDialog final : public QrDialogOps {
 public:
  void showCode(const std::string& png) override {
    {
      std::lock_guard<std::mutex> lock(mutex);
      pngs.push_back(png);
    }
    inner.showCode(png);
  }
  void showState(QrState state, const std::string& text) override {
    {
      std::lock_guard<std::mutex> lock(mutex);
      texts.push_back(text);
    }
    inner.showState(state, text);
  }
  bool givenUp() override { return inner.givenUp(); }
  void open() override {
    {
      std::lock_guard<std::mutex> lock(mutex);
      pngs.clear();
      texts.clear();
    }
    inner.open();
  }
  void run() override { inner.run(); }
  void close() override { inner.close(); }

  bool saw(const std::string& text) {
    std::lock_guard<std::mutex> lock(mutex);
    for (const std::string& t : texts)
      if (t == text) return true;
    return false;
  }

  explicit RecordingQrDialog(WinWindow& window) : inner(window) {}

  WinQrDialog inner;
  std::mutex mutex;
  std::vector<std::string> pngs, texts;
};

std::wstring ItemText(HWND dialog, int id) {
  wchar_t text[256] = {};
  GetDlgItemTextW(dialog, id, text, 256);
  return text;
}

// The engine and the window of the whole suite (one main window a process).
Engine* suiteEngine = nullptr;
WinWindow* suiteWindow = nullptr;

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
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    suiteEngine = new Engine;
    suiteWindow = new WinWindow(*suiteEngine);
    ASSERT_TRUE(suiteWindow->create(GetModuleHandleW(nullptr)));
  }
  static void TearDownTestSuite() {
    suiteEngine->setLoginDialogs(nullptr, nullptr);
    delete suiteWindow;
    delete suiteEngine;
  }

  void SetUp() override {
    ASSERT_NE(std::getenv("QZ_SIM_CONFIRM"), nullptr) << "run by win_qr_dialog.py";
    ASSERT_NE(std::getenv("QZ_SIM_SILENT"), nullptr) << "run by win_qr_dialog.py";
    suiteEngine->setLoginDialogs(nullptr, &ops_);
    web_.setDialect(ServiceDialect::kCurrent);
    suiteEngine->loginService().setQrTiming({20, 10000, 3});
    ClearCookies(web_);
    web_.setServiceSession({});
  }

  /// One login by the button's command; returns when it has ended,
  /// with the texts posted meanwhile shown.
  void Login(const char* sim) {
    web_.setServiceOverride(std::getenv(sim));
    suiteEngine->login({});
    suiteWindow->pumpMessages();
  }

  void ExpectLoggedIn() {
    HWND dialog = ops_.inner.handle();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(IsWindowVisible(dialog));
    EXPECT_EQ(ItemText(dialog, WinQrDialog::kState), L"登录成功: 演示用户");
    EXPECT_EQ(StatusPart(kStatusLogin), L"已登录");
    EXPECT_EQ(StatusPart(kStatusActivity), L"登录成功: 演示用户");
    EXPECT_EQ(web_.serviceSession().uin, "10002");
  }

  void TearDown() override { suiteEngine->setLoginDialogs(nullptr, nullptr); }

  RecordingQrDialog ops_{*suiteWindow};
  WebSession& web_ = suiteEngine->web();
};

TEST_F(WinQrDialogTest, ConfirmedLoginDrawsTheCodeAndReportsEachState) {
  Login("QZ_SIM_CONFIRM");
  ExpectLoggedIn();
  EXPECT_EQ(ops_.texts,
            (std::vector<std::string>{"请用手机QQ扫描二维码......", "二维码未失效,等待扫码......",
                                      "二维码未失效,等待扫码......", "已扫码,请在手机上确认......",
                                      "登录成功: 演示用户"}));

  // The picture shows the service's code: black modules on white, whole
  // pixels each, and a light quiet zone around them.
  ASSERT_EQ(ops_.pngs.size(), 1u);
  QrModules modules;
  ASSERT_TRUE(QrModulesFromPng(ops_.pngs[0], &modules));
  const Painted painted = PaintPicture(GetDlgItem(ops_.inner.handle(), WinQrDialog::kPicture));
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
    ClearCookies(web_);
    web_.setServiceSession({});
    // Gives up once the code is up and waiting for a scan.
    std::thread user([this, &c] {
      for (int i = 0; i < 1000 && !ops_.saw("请用手机QQ扫描二维码......"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      HWND dialog = ops_.inner.handle();
      for (int i = 0; i < 1000 && !IsWindowVisible(dialog); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      c.giveUp(dialog);
    });
    Login("QZ_SIM_SILENT");
    user.join();
    HWND dialog = ops_.inner.handle();
    EXPECT_FALSE(IsWindowVisible(dialog));
    EXPECT_EQ(ItemText(dialog, WinQrDialog::kState), L"已放弃登录.");
    EXPECT_EQ(ops_.texts.back(), "已放弃登录.");
    EXPECT_EQ(StatusPart(kStatusLogin), L"失败");
    EXPECT_EQ(web_.serviceSession().uin, "");

    Login("QZ_SIM_CONFIRM");
    ExpectLoggedIn();
  }
}

}  // namespace
}  // namespace qz
