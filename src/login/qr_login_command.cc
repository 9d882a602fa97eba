// QrLoginCommand: the dialog on the window thread, the flow on a thread.
#include "login/qr_login_command.h"

#include <atomic>
#include <thread>

#include "text/code_page.h"
#include "ui/front_end.h"

namespace qz {
namespace {

std::atomic<QrDialogOps*> g_dialog{nullptr};
std::atomic<bool> g_running{false};

void LoginThread(QrDialogOps* dialog) {
  QrLoginResult result = RunQrLogin(*dialog);
  MainWindowOps& window = Window();
  window.setStatus(kStatusLogin, LocalText(result.ok ? "已登录" : "失败"));
  window.setStatus(kStatusActivity,
                   Utf8ToLocal(result.ok ? "登录成功: " + result.nickname : result.reason));
  dialog->close();
}

}  // namespace

void InstallQrDialog(QrDialogOps* dialog) { g_dialog.store(dialog); }

void QrLoginCommand() {
  QrDialogOps* dialog = g_dialog.load();
  bool idle = false;
  if (dialog == nullptr || !g_running.compare_exchange_strong(idle, true)) return;
  Window().setStatus(kStatusActivity, LocalText("正在登陆中......"));
  dialog->open();
  std::thread(LoginThread, dialog).detach();
  dialog->run();
  g_running = false;
}

}  // namespace qz
