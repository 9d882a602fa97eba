// The QR-code login window: posted view operations, the owner-drawn code,
// giving up by the button, Escape or the close box.
#include "win/win_qr_dialog.h"

#include <algorithm>

#include "win/win_text.h"
#include "win/win_window.h"

namespace qz {
namespace {

constexpr UINT kCodeMessage = WM_APP + 11;   // lParam: new QrModules (size 0: none)
constexpr UINT kStateMessage = WM_APP + 12;  // lParam: new std::wstring
constexpr UINT kCloseMessage = WM_APP + 13;
constexpr int kQuietModules = 2;

}  // namespace

void DrawQrModules(HDC dc, const RECT& area, const QrModules& modules) {
  FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  if (modules.size <= 0) return;
  const int side = std::min(area.right - area.left, area.bottom - area.top);
  const int unit = std::max(1, side / (modules.size + 2 * kQuietModules));
  const int left = area.left + (area.right - area.left - unit * modules.size) / 2;
  const int top = area.top + (area.bottom - area.top - unit * modules.size) / 2;
  HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  for (int y = 0; y < modules.size; ++y) {
    for (int x = 0; x < modules.size; ++x) {
      if (!modules.at(x, y)) continue;
      const RECT module{left + x * unit, top + y * unit, left + (x + 1) * unit,
                        top + (y + 1) * unit};
      FillRect(dc, &module, black);
    }
  }
}

INT_PTR CALLBACK WinQrDialog::Proc(HWND dialog, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrW(dialog, DWLP_USER, l);
    return TRUE;
  }
  auto* self = reinterpret_cast<WinQrDialog*>(GetWindowLongPtrW(dialog, DWLP_USER));
  if (self == nullptr) return FALSE;
  switch (message) {
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(l);
      if (item->CtlID != kPicture) return FALSE;
      DrawQrModules(item->hDC, item->rcItem, self->modules_);
      return TRUE;
    }
    case WM_COMMAND:
      if ((LOWORD(w) == kGiveUp && HIWORD(w) == BN_CLICKED) || LOWORD(w) == IDCANCEL)
        self->giveUp();
      return TRUE;
    case kCodeMessage: {
      auto* modules = reinterpret_cast<QrModules*>(l);
      self->modules_ = std::move(*modules);
      delete modules;
      InvalidateRect(GetDlgItem(dialog, kPicture), nullptr, FALSE);
      return TRUE;
    }
    case kStateMessage: {
      auto* text = reinterpret_cast<std::wstring*>(l);
      SetDlgItemTextW(dialog, kState, text->c_str());
      delete text;
      return TRUE;
    }
    case kCloseMessage:
      ShowWindow(dialog, SW_HIDE);
      return TRUE;
    default:
      return FALSE;
  }
}

void WinQrDialog::giveUp() {
  if (cancel_) cancel_();
  SetDlgItemTextW(dialog_, kState, L"正在放弃登录......");
}

void WinQrDialog::showCode(const std::string& png) {
  if (dialog_ == nullptr) return;
  auto* modules = new QrModules;
  if (!QrModulesFromPng(png, modules)) *modules = QrModules{};
  if (!PostMessageW(dialog_, kCodeMessage, 0, reinterpret_cast<LPARAM>(modules))) delete modules;
}

void WinQrDialog::showState(const std::string& text) {
  if (dialog_ == nullptr) return;
  auto* wide = new std::wstring(WideFromUtf8(text));
  if (!PostMessageW(dialog_, kStateMessage, 0, reinterpret_cast<LPARAM>(wide))) delete wide;
}

void WinQrDialog::open() {
  if (dialog_ == nullptr) {
    dialog_ = CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1200),
                                 window_.handle(), &Proc, reinterpret_cast<LPARAM>(this));
    window_.addDialog(dialog_);
  }
  modules_ = QrModules{};
  InvalidateRect(GetDlgItem(dialog_, kPicture), nullptr, FALSE);
  SetDlgItemTextW(dialog_, kState, L"正在获取二维码......");
  ShowWindow(dialog_, SW_SHOW);
  SetForegroundWindow(dialog_);
}

void WinQrDialog::close() {
  if (dialog_ != nullptr) PostMessageW(dialog_, kCloseMessage, 0, 0);
}

}  // namespace qz
