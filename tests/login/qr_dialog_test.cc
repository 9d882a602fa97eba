// The QR-code login in the window's verification dialog, offscreen, against
// the substitute: the code shown, the state texts, success with the
// nickname, and giving up.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <mutex>

#include "catalogue/list_pacing.h"
#include "login/login_service.h"
#include "login/qr_login.h"
#include "login/qt/qr_login_dialog.h"
#include "login/qt/qt_login_dialogs.h"
#include "login/service_session.h"
#include "sim/sim_server.h"
#include "tests/login/qt_login_front.h"
#include "tests/support/recording_front_end.h"
#include "web/cookie_jar.h"
#include "web/endpoints.h"
#include "web/service_dialect.h"
#include "web/web_session.h"

namespace qz {

class QrDialogTest : public QObject {
  Q_OBJECT

 private:
  void startSim(int waitPolls) {
    SimOptions options;
    options.corpus = SampleCorpus();
    options.qrWaitPolls = waitPolls;
    sim_ = std::make_unique<SimServer>(std::move(options));
    QVERIFY(sim_->start());
    web_.setServiceOverride(sim_->hostPort());
  }

 private slots:
  void init() {
    web_.setDialect(ServiceDialect::kCurrent);
    login_.setQrTiming({20, 10000, 3});
    ClearCookies(web_);
    web_.setServiceSession({});
  }
  void cleanup() {
    if (sim_) sim_->stop();
  }

  void confirmedLoginShowsCodeStatesAndNickname() {
    startSim(2);
    login_.loginCommand({});  // returns when the login has ended
    QVERIFY(dialog() != nullptr);
    QVERIFY(!dialog()->isVisible());
    QVERIFY(!dialog()->picture()->pixmap().isNull());
    QCOMPARE(dialog()->state()->text(), QString::fromUtf8("登录成功: 演示用户"));
    // The label showed each of these before the last (queued in order).
    QCOMPARE(states(), (QStringList{QString::fromUtf8("请用手机QQ扫描二维码......"),
                                      QString::fromUtf8("二维码未失效,等待扫码......"),
                                      QString::fromUtf8("二维码未失效,等待扫码......"),
                                      QString::fromUtf8("已扫码,请在手机上确认......"),
                                      QString::fromUtf8("登录成功: 演示用户")}));
    QCOMPARE(ui_.window.lastStatus(kStatusLogin), std::string("已登录"));
    QCOMPARE(web_.serviceSession().uin, std::string("10002"));
  }

  void givingUpEndsTheLogin() {
    startSim(1000000);  // never scanned
    QTimer::singleShot(100, this, [this] {
      dialog()->giveUpButton()->click();
      QCOMPARE(dialog()->state()->text(), QString::fromUtf8("正在放弃登录......"));
    });
    login_.loginCommand({});
    QVERIFY(!dialog()->isVisible());
    QCOMPARE(dialog()->state()->text(), QString::fromUtf8("已放弃登录."));
    QCOMPARE(ui_.window.lastStatus(kStatusLogin), std::string("失败"));
    QCOMPARE(web_.serviceSession().uin, std::string());
  }

 private:
  QrLoginDialog* dialog() const { return dialogs_.qrDialog(); }
  QStringList states() {
    std::lock_guard<std::mutex> lock(mutex_);
    return texts_;
  }

  testing::RecordingFrontEnd ui_;
  std::mutex mutex_;
  QStringList texts_;  // every state the login reported, guarded by mutex_
  WebSession web_;
  QtLoginDialogs dialogs_{{[this](const std::string& code) { login_.confirmCode(code); },
                           [this] { login_.cancel(); }}};
  LoginService login_{web_, testing::QtDialogReports(ui_.window, dialogs_,
                                                     [this](QrState, const std::string& text) {
                                                       std::lock_guard<std::mutex> lock(mutex_);
                                                       texts_ << QString::fromStdString(text);
                                                     })};
  std::unique_ptr<SimServer> sim_;
};

}  // namespace qz

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  qz::QrDialogTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "qr_dialog_test.moc"
