// The main window: initialisation, command wiring, the cross-thread calls,
// the album table and the status bar.
#include "win/win_window.h"

#include <commctrl.h>

#include <thread>

#include "engine/engine.h"
#include "frontend/chinese_message.h"
#include "frontend/maker_site.h"
#include "frontend/thread_count_text.h"
#include "frontend/window_controls.h"
#include "ui/engine_requests.h"
#include "win/win_captcha.h"
#include "win/win_qr_dialog.h"
#include "win/win_save_folder.h"
#include "win/win_shell.h"
#include "win/win_text.h"

namespace qz {
namespace {

constexpr UINT kRunMessage = WM_APP + 1;     // lParam: std::function<void()>*
constexpr UINT kStatusMessage = WM_APP + 2;  // wParam: part, lParam: new std::wstring
constexpr UINT kProgressMessage = WM_APP + 3;  // wParam: done, lParam: found
constexpr UINT kDetailMessage = WM_APP + 4;    // lParam: new std::wstring
constexpr int kTableId = 1022;
constexpr int kProgressBarId = 1023;
constexpr int kDetailLineId = 1024;
constexpr int kBarGap = 4;  // px between part 2's text and the bar

std::wstring WindowText(HWND window) {
  int length = GetWindowTextLengthW(window);
  std::wstring text(length + 1, L'\0');
  text.resize(GetWindowTextW(window, text.data(), length + 1));
  return text;
}

// Pixels of a 96-dpi screen as pixels of the window's screen: the program is
// DPI aware (its manifest), so the system scales nothing made in pixels.
// GetDpiForWindow (Windows 10) where there is one, the system's DPI else.
int Scaled(HWND window, int pixels) {
  using DpiForWindow = UINT(WINAPI*)(HWND);
  static const auto dpiForWindow = reinterpret_cast<DpiForWindow>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  int dpi = dpiForWindow != nullptr ? static_cast<int>(dpiForWindow(window)) : 0;
  if (dpi == 0) {
    HDC screen = GetDC(nullptr);
    dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen != nullptr) ReleaseDC(nullptr, screen);
  }
  return MulDiv(pixels, dpi, 96);
}

void AddColumn(HWND table, int index, const wchar_t* heading, int width) {
  LVCOLUMNW column{};
  column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
  column.fmt = LVCFMT_LEFT;
  column.cx = Scaled(table, width);
  column.pszText = const_cast<wchar_t*>(heading);
  column.iSubItem = index;
  SendMessageW(table, LVM_INSERTCOLUMNW, index, reinterpret_cast<LPARAM>(&column));
}

HWND CreateAlbumTable(HWND dialog) {
  HWND table = CreateWindowExW(
      WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE | LVS_REPORT, Scaled(dialog, 5),
      Scaled(dialog, 190), Scaled(dialog, 495), Scaled(dialog, 121), dialog,
      reinterpret_cast<HMENU>(kTableId), GetModuleHandleW(nullptr), nullptr);
  SendMessageW(table, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT,
               LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
  HFONT font =
      CreateFontW(Scaled(dialog, 12), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET,
                  OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"宋体");
  SendMessageW(table, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  AddColumn(table, 0, L"相册名称", 80);
  AddColumn(table, 1, L"类型", 50);
  AddColumn(table, 2, L"相册简介", 220);
  AddColumn(table, 3, L"数量", 50);
  AddColumn(table, 4, L"id", 0);
  return table;
}

// The line of the transfer's bytes, speed and time left, between the table
// and the status bar, in the dialog's font.
HWND CreateDetailLine(HWND dialog) {
  HWND line = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX,
                              Scaled(dialog, 7), Scaled(dialog, 314), Scaled(dialog, 491),
                              Scaled(dialog, 15), dialog, reinterpret_cast<HMENU>(kDetailLineId),
                              GetModuleHandleW(nullptr), nullptr);
  SendMessageW(line, WM_SETFONT, SendMessageW(dialog, WM_GETFONT, 0, 0), TRUE);
  return line;
}

// The bar inside the status bar, placed by PlaceProgressBar; hidden until a
// run has found photos.
HWND CreateProgressBar(HWND status) {
  return CreateWindowExW(0, PROGRESS_CLASSW, L"", WS_CHILD | PBS_SMOOTH, 0, 0, 0, 0, status,
                         reinterpret_cast<HMENU>(kProgressBarId), GetModuleHandleW(nullptr),
                         nullptr);
}

// The bar takes the room right of part 2's text, as the Qt window's does,
// and shrinks as the counts grow, so that the whole text stays readable.
void PlaceProgressBar(HWND status, HWND bar) {
  RECT part;
  if (!SendMessageW(status, SB_GETRECT, kStatusProgress, reinterpret_cast<LPARAM>(&part))) return;
  const LRESULT length = SendMessageW(status, SB_GETTEXTLENGTHW, kStatusProgress, 0);
  std::wstring text(LOWORD(length) + 1, L'\0');
  SendMessageW(status, SB_GETTEXTW, kStatusProgress, reinterpret_cast<LPARAM>(text.data()));
  text.resize(LOWORD(length));
  SIZE extent{};
  HDC dc = GetDC(status);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(status, WM_GETFONT, 0, 0)));
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
  SelectObject(dc, old);
  ReleaseDC(status, dc);
  const int left = part.left + 2 * kBarGap + extent.cx;
  const int right = part.right - kBarGap;
  MoveWindow(bar, left, part.top + 2, right > left ? right - left : 0, part.bottom - part.top - 4,
             TRUE);
}

}  // namespace

WinWindow::WinWindow(Engine& engine)
    : engine_(engine),
      captcha_(std::make_unique<WinCaptchaDialog>(
          *this, [&engine](const std::string& code) { engine.confirmCode(code); })),
      qr_(std::make_unique<WinQrDialog>(*this, [&engine] { engine.cancelLogin(); })) {
  engine_.setFrontEnd(this);
}

WinWindow::~WinWindow() { engine_.setFrontEnd(nullptr); }

bool WinWindow::create(HINSTANCE instance) {
  thread_ = GetCurrentThreadId();
  dialog_ = CreateDialogParamW(instance, MAKEINTRESOURCEW(1000), nullptr, &Proc,
                               reinterpret_cast<LPARAM>(this));
  return dialog_ != nullptr;
}

INT_PTR CALLBACK WinWindow::Proc(HWND dialog, UINT message, WPARAM w, LPARAM l) {
  // The window object rides in the dialog's user data from WM_INITDIALOG on.
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrW(dialog, DWLP_USER, l);
    WinWindow& self = *reinterpret_cast<WinWindow*>(l);
    self.dialog_ = dialog;
    self.initialise();
    return TRUE;
  }
  auto* window = reinterpret_cast<WinWindow*>(GetWindowLongPtrW(dialog, DWLP_USER));
  if (window == nullptr) return FALSE;
  WinWindow& self = *window;
  switch (message) {
    case WM_COMMAND:
      if (HIWORD(w) == 0) self.command(LOWORD(w));
      return TRUE;
    case kRunMessage:
      (*reinterpret_cast<std::function<void()>*>(l))();
      return TRUE;
    case kStatusMessage: {
      std::wstring* text = reinterpret_cast<std::wstring*>(l);
      SendMessageW(self.status_, SB_SETTEXTW, w, reinterpret_cast<LPARAM>(text->c_str()));
      delete text;
      if (w == kStatusProgress) PlaceProgressBar(self.status_, self.bar_);
      return TRUE;
    }
    case kProgressMessage:
      self.showProgress(static_cast<int>(w), static_cast<int>(l));
      return TRUE;
    case kDetailMessage: {
      std::wstring* text = reinterpret_cast<std::wstring*>(l);
      SetWindowTextW(self.detail_, text->c_str());
      delete text;
      return TRUE;
    }
    default:
      return FALSE;
  }
}

void WinWindow::initialise() {
  SetWindowTextW(dialog_, WideFromUtf8(std::string(kProgramTitle) + "  " + kMakerSite).c_str());
  HICON icon = static_cast<HICON>(
      LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(129), IMAGE_ICON, 16, 16, 0));
  if (icon != nullptr)
    SendMessageW(dialog_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
  status_ = GetDlgItem(dialog_, kStatusBar);
  SetDlgItemTextW(dialog_, kSaveFolderEdit, DefaultSaveFolderWin().c_str());
  HWND combo = GetDlgItem(dialog_, kSaveModeCombo);
  SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"以标题名方式保存"));
  SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"以随机名方式保存"));
  SendMessageW(combo, CB_SETCURSEL, 0, 0);
  RECT client;
  GetClientRect(dialog_, &client);
  int edges[3] = {Scaled(dialog_, 60), Scaled(dialog_, 400), -1};
  SendMessageW(status_, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(edges));
  SendMessageW(status_, SB_SETTEXTW, kStatusLogin, reinterpret_cast<LPARAM>(L"未登录"));
  table_ = CreateAlbumTable(dialog_);
  detail_ = CreateDetailLine(dialog_);
  bar_ = CreateProgressBar(status_);
  std::thread(TrimWorkingSetForever).detach();
}

void WinWindow::command(int id) {
  // What a message all in English is about while the request goes.
  struct Doing {
    std::atomic<const char*>& what;
    Doing(std::atomic<const char*>& slot, const char* sentence) : what(slot) { what = sentence; }
    ~Doing() { what = kSomethingFailed; }
  };
  switch (id) {
    case kLoginButton: {
      Doing doing(whatFailed_, "登录没有完成");
      engine_.login(loginRequest());
      break;
    }
    case kQuitButton:
      QuitCommand(engine_);
      break;
    case kAlbumListButton: {
      Doing doing(whatFailed_, "相册列表无法获取");
      engine_.requestAlbumList(albumListRequest());
      break;
    }
    case kBrowseButton:
      SetDlgItemTextW(dialog_, kSaveFolderEdit, ChooseFolder(dialog_).c_str());
      break;
    case kDownloadButton: {
      Doing doing(whatFailed_, "下载没有完成");
      engine_.download(downloadRequest());
      break;
    }
    case IDCANCEL:
      CloseCommand(engine_);
      break;
    default:
      break;  // IDOK (Enter) does nothing
  }
}

void WinWindow::onWindowThread(const std::function<void()>& f) {
  if (GetCurrentThreadId() == thread_ || dialog_ == nullptr) {
    f();
    return;
  }
  SendMessageW(dialog_, kRunMessage, 0, reinterpret_cast<LPARAM>(&f));
}

bool WinWindow::pumpMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      return false;
    }
    bool handled = IsDialogMessageW(dialog_, &msg);
    for (size_t k = 0; !handled && k < dialogs_.size(); ++k) {
      handled = IsWindow(dialogs_[k]) && IsDialogMessageW(dialogs_[k], &msg);
    }
    if (!handled) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  return true;
}

void WinWindow::runEventsWhile(const std::function<bool()>& busy) {
  const bool windowThread = GetCurrentThreadId() == thread_;
  while (busy()) {
    if (!windowThread) {
      Sleep(10);
      continue;
    }
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    if (!pumpMessages()) return;
  }
  if (windowThread) pumpMessages();
}

void WinWindow::verificationImage(const std::string& bytes) {
  onWindowThread([&] { captcha_->show(bytes); });
}

void WinWindow::verificationEnded() {
  onWindowThread([&] { captcha_->end(); });
}

void WinWindow::qrLoginOpened() {
  onWindowThread([&] { qr_->open(); });
}

void WinWindow::qrCode(const std::string& png) { qr_->showCode(png); }

void WinWindow::qrState(QrState /*state*/, const std::string& text) { qr_->showState(text); }

void WinWindow::qrLoginClosed() { qr_->close(); }

std::string WinWindow::editText(int id) {
  std::string text;
  onWindowThread([&] { text = LocalFromWide(WindowText(GetDlgItem(dialog_, id))); });
  return text;
}

AlbumListRequest WinWindow::albumListRequest() { return {editText(kFriendNumberEdit)}; }

LoginRequest WinWindow::loginRequest() {
  return {editText(kLoginNumberEdit), editText(kPasswordEdit)};
}

DownloadRequest WinWindow::downloadRequest() {
  DownloadRequest request;
  request.account = editText(kFriendNumberEdit);
  for (int row : selectedRows())
    request.albums.push_back({cellText(row, 4), cellText(row, 0), factsOf(row)});
  request.saveFolder = editText(kSaveFolderEdit);
  // The count as typed: its leading digits (none: 0, which the run raises to 1).
  request.threads = ParseThreadCount(editText(kThreadCountEdit));
  onWindowThread([&] {
    const LRESULT index = SendDlgItemMessageW(dialog_, kSaveModeCombo, CB_GETCURSEL, 0, 0);
    request.naming = index == 1 ? PhotoNaming::kByRandomName : PhotoNaming::kByTitle;
  });
  request.metadata = metadata_;
  request.gallery = gallery_;
  return request;
}

void WinWindow::setStatus(int part, const std::string& text) {
  PostMessageW(dialog_, kStatusMessage, part,
               reinterpret_cast<LPARAM>(new std::wstring(WideFromLocal(text))));
}

void WinWindow::setProgress(int done, int found) {
  PostMessageW(dialog_, kProgressMessage, static_cast<WPARAM>(done), static_cast<LPARAM>(found));
}

void WinWindow::setProgressDetail(const std::string& text) {
  PostMessageW(dialog_, kDetailMessage, 0,
               reinterpret_cast<LPARAM>(new std::wstring(WideFromLocal(text))));
}

void WinWindow::showProgress(int done, int found) {
  if (found <= 0) {
    ShowWindow(bar_, SW_HIDE);
    return;
  }
  SendMessageW(bar_, PBM_SETRANGE32, 0, found);
  SendMessageW(bar_, PBM_SETPOS, done < 0 ? 0 : (done > found ? found : done), 0);
  PlaceProgressBar(status_, bar_);
  ShowWindow(bar_, SW_SHOWNA);
}

void WinWindow::showMessage(const std::string& text, const std::string& title) {
  MessageBoxW(nullptr, WideFromLocal(ChineseMessage(text, whatFailed_.load())).c_str(),
              WideFromLocal(ChineseMessage(title)).c_str(), MB_OK);
}

// The Qt window's box, in Chinese: a program of the window subsystem has no
// stderr a user would see.
void WinWindow::runtimeError(const std::string& message) {
  const std::wstring text = WideFromUtf8("运行时错误!\n\n") + WideFromLocal(ChineseMessage(message));
  MessageBoxW(nullptr, text.c_str(), WideFromUtf8("错误").c_str(), MB_OK | MB_ICONERROR);
}

void WinWindow::clearAlbums() {
  onWindowThread([&] {
    rowFacts_.clear();
    SendMessageW(table_, LVM_DELETEALLITEMS, 0, 0);
    UpdateWindow(table_);
  });
}

void WinWindow::addAlbum(const AlbumRow& album) {
  int row = -1;
  onWindowThread([&] {
    std::wstring wide = WideFromLocal(album.name);
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_IMAGE;
    item.iItem = static_cast<int>(SendMessageW(table_, LVM_GETITEMCOUNT, 0, 0));
    item.pszText = wide.data();
    row =
        static_cast<int>(SendMessageW(table_, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    // Rows are only ever appended: the facts keep the table's order.
    if (row >= 0) rowFacts_.push_back(album.facts);
  });
  setCell(row, 0, album.name);
  if (!album.type.empty()) setCell(row, 1, album.type);
  setCell(row, 2, album.description);
  setCell(row, 3, album.count);
  setCell(row, 4, album.id);
}

AlbumFacts WinWindow::factsOf(int row) {
  AlbumFacts facts;
  onWindowThread([&] {
    if (row >= 0 && row < static_cast<int>(rowFacts_.size())) facts = rowFacts_[row];
  });
  return facts;
}

void WinWindow::setCell(int row, int column, const std::string& text) {
  onWindowThread([&] {
    std::wstring wide = WideFromLocal(text);
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = wide.data();
    SendMessageW(table_, LVM_SETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
  });
}

std::vector<int> WinWindow::selectedRows() {
  std::vector<int> rows;
  onWindowThread([&] {
    int count = static_cast<int>(SendMessageW(table_, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < count; ++row) {
      if (SendMessageW(table_, LVM_GETITEMSTATE, row, LVIS_SELECTED) & LVIS_SELECTED)
        rows.push_back(row);
    }
  });
  return rows;
}

std::string WinWindow::cellText(int row, int column) {
  if (row < 0) return std::string();
  std::string text;
  onWindowThread([&] {
    wchar_t buffer[1024] = {};
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = buffer;
    item.cchTextMax = 1024;
    SendMessageW(table_, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
    text = LocalFromWide(buffer);
  });
  return CellText(text);
}

}  // namespace qz
