// The Qt login windows over a login service, wired as the window wires them
// to the engine: the service's dialog steps shown by QtLoginDialogs, its
// texts recorded, its waits a nested event loop that carries out the
// dialogs' queued updates before it returns.
#pragma once

#include <QEventLoop>
#include <QTimer>
#include <functional>
#include <string>

#include "login/login_service.h"
#include "login/qt/qt_login_dialogs.h"
#include "tests/support/recording_front_end.h"

namespace qz::testing {

/// The reports of a service whose dialogs are dialogs and whose texts go to
/// events; onState sees each QR-code state as the login thread reports it.
inline LoginReports QtDialogReports(
    RecordingEvents& events, QtLoginDialogs& dialogs,
    std::function<void(QrState, const std::string&)> onState = nullptr) {
  LoginReports reports = LoginReportsTo(events);
  reports.verificationImage = [&dialogs](const std::string& bytes) {
    dialogs.verificationImage(bytes);
  };
  reports.verificationEnded = [&dialogs] { dialogs.verificationEnded(); };
  reports.qrOpened = [&dialogs] { dialogs.qrLoginOpened(); };
  reports.qrCode = [&dialogs](const std::string& png) { dialogs.qrCode(png); };
  reports.qrState = [&dialogs, onState](QrState state, const std::string& text) {
    if (onState) onState(state, text);
    dialogs.qrState(text);
  };
  reports.qrClosed = [&dialogs] { dialogs.qrLoginClosed(); };
  reports.runEventsWhile = [&dialogs](const std::function<bool()>& busy) {
    if (busy()) {
      QEventLoop loop;
      QTimer timer;
      timer.setInterval(3);
      QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        if (!busy()) loop.quit();
      });
      timer.start();
      loop.exec();
    }
    dialogs.deliverQueued();
  };
  return reports;
}

}  // namespace qz::testing
