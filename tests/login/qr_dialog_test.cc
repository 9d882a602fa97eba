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
#include "login/service_session.h"
#include "sim/sim_server.h"
#include "tests/support/recording_front_end.h"
#include "web/cookie_jar.h"
#include "web/endpoints.h"
#include "web/service_dialect.h"
#include "web/web_session.h"

namespace qz {

/// The Qt dialog's operations, with every state the login reported kept.
class RecordingQrDialog final : public QrDialogOps {
 public:
  void showCode(const std::string& png) override { inner.showCode(png); }
  void showState(QrState state, const std::string& text) override {
    {
      std::lock_guard<std::mutex> lock(mutex);
      texts << QString::fromStdString(text);
    }
    inner.showState(state, text);
  }
  bool givenUp() override { return inner.givenUp(); }
  void open() override { inner.open(); }
  void run() override { inner.run(); }
  void close() override { inner.close(); }
  QrLoginDialog* dialog() const { return inner.dialog(); }

  QtQrDialogOps inner;
  std::mutex mutex;
  QStringList texts;
};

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
    QVERIFY(ops_.dialog() != nullptr);
    QVERIFY(!ops_.dialog()->isVisible());
    QVERIFY(!ops_.dialog()->picture()->pixmap().isNull());
    QCOMPARE(ops_.dialog()->state()->text(), QString::fromUtf8("登录成功: 演示用户"));
    // The label showed each of these before the last (queued in order).
    QCOMPARE(ops_.texts, (QStringList{QString::fromUtf8("请用手机QQ扫描二维码......"),
                                      QString::fromUtf8("二维码未失效,等待扫码......"),
                                      QString::fromUtf8("二维码未失效,等待扫码......"),
                                      QString::fromUtf8("已扫码,请在手机上确认......"),
                                      QString::fromUtf8("登录成功: 演示用户")}));
    QCOMPARE(ui_.window.lastStatus(kStatusLogin), std::string("已登录"));
    QCOMPARE(web_.serviceSession().uin, std::string("10002"));
  }

  void givingUpEndsTheLogin() {
    startSim(1000000);  // never scanned
    QTimer::singleShot(100, this, [this] { ops_.dialog()->giveUpButton()->click(); });
    login_.loginCommand({});
    QVERIFY(!ops_.dialog()->isVisible());
    QCOMPARE(ui_.window.lastStatus(kStatusLogin), std::string("失败"));
    QCOMPARE(web_.serviceSession().uin, std::string());
  }

 private:
  testing::RecordingFrontEnd ui_;
  RecordingQrDialog ops_;
  WebSession web_;
  LoginService login_{web_, nullptr, &ops_, LoginReportsTo(ui_.window)};
  std::unique_ptr<SimServer> sim_;
};

}  // namespace qz

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  qz::QrDialogTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "qr_dialog_test.moc"
