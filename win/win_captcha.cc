// The verification dialog: the picture decoded by OleLoadPicture (JPEG, GIF,
// BMP), the code read from its field when the button is clicked.
#include "win/win_captcha.h"

// After windows.h, which they need.
#include <objidl.h>
#include <ocidl.h>
#include <olectl.h>

#include <cstring>

#include "win/win_text.h"
#include "win/win_window.h"

namespace qz {
namespace {

constexpr int kCodeEdit = 1102;
constexpr int kConfirmButton = 1103;

// A bitmap of the picture in bytes, or null.
HBITMAP DecodePicture(const std::string& bytes) {
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  if (memory == nullptr) return nullptr;
  std::memcpy(GlobalLock(memory), bytes.data(), bytes.size());
  GlobalUnlock(memory);
  IStream* stream = nullptr;
  if (CreateStreamOnHGlobal(memory, TRUE, &stream) != S_OK) {
    GlobalFree(memory);
    return nullptr;
  }
  IPicture* picture = nullptr;
  HRESULT loaded = OleLoadPicture(stream, static_cast<LONG>(bytes.size()), FALSE, IID_IPicture,
                                  reinterpret_cast<void**>(&picture));
  stream->Release();
  if (loaded != S_OK || picture == nullptr) return nullptr;
  OLE_HANDLE handle = 0;
  HBITMAP copy = nullptr;
  if (picture->get_Handle(&handle) == S_OK) {
    copy = static_cast<HBITMAP>(
        CopyImage(reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(handle)), IMAGE_BITMAP, 0, 0, 0));
  }
  picture->Release();
  return copy;
}

}  // namespace

INT_PTR CALLBACK WinCaptchaDialog::Proc(HWND dialog, UINT message, WPARAM w, LPARAM l) {
  // The dialog object rides in the dialog's user data from WM_INITDIALOG on.
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrW(dialog, DWLP_USER, l);
    return TRUE;
  }
  auto* self = reinterpret_cast<WinCaptchaDialog*>(GetWindowLongPtrW(dialog, DWLP_USER));
  if (message != WM_COMMAND || self == nullptr) return FALSE;
  if (LOWORD(w) == kConfirmButton && HIWORD(w) == 0 && self->confirm_) {
    std::wstring text(64, L'\0');
    text.resize(GetDlgItemTextW(dialog, kCodeEdit, text.data(), 64));
    self->confirm_(LocalFromWide(text));
  }
  return TRUE;
}

void WinCaptchaDialog::show(const std::string& bytes) {
  if (dialog_ == nullptr) {
    dialog_ = CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1100), nullptr, &Proc,
                                 reinterpret_cast<LPARAM>(this));
    window_.addDialog(dialog_);
  }
  SetDlgItemTextW(dialog_, kCodeEdit, L"");
  if (bitmap_ != nullptr) DeleteObject(bitmap_);
  bitmap_ = bytes.empty() ? nullptr : DecodePicture(bytes);
  if (picture_ == nullptr) {
    picture_ = CreateWindowExW(0, L"static", L"",
                               SS_BITMAP | SS_NOTIFY | WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 5,
                               5, 130, 54, dialog_, nullptr, GetModuleHandleW(nullptr), nullptr);
  }
  SendMessageW(picture_, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap_));
  ShowWindow(dialog_, SW_SHOW);
  SetFocus(GetDlgItem(dialog_, kCodeEdit));
}

void WinCaptchaDialog::end() {
  if (dialog_ == nullptr) return;
  if (picture_ != nullptr) DestroyWindow(picture_);
  picture_ = nullptr;
  ShowWindow(dialog_, SW_HIDE);
}

}  // namespace qz
