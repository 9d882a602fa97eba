// The Qt verification dialog, offscreen: layout, the 4-byte rule, a second
// attempt, a failed image request, and the code handed to the login thread.
#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <functional>

#include "login/login_service.h"
#include "login/qt/captcha_dialog.h"
#include "login/qt/qt_login_dialogs.h"
#include "tests/login/qt_login_front.h"
#include "tests/login/stub_service.h"
#include "tests/support/recording_front_end.h"
#include "text/code_page.h"
#include "web/endpoints.h"
#include "web/web_session.h"

namespace qz {
namespace {

using testing::kLoginNumberField;
using testing::kPasswordField;

std::string Png(int width, int height, QColor color) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(color);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes.toStdString();
}

}  // namespace

class CaptchaDialogTest : public QObject {
  Q_OBJECT

 private:
  /// Clicks "登 录"; user() runs inside the dialog's wait. A check that
  /// fails inside user() returns early: the wait is then ended here.
  void loginWith(std::function<void()> user) {
    window_.clearRecords();
    workersAtStart_ = login_.workersStarted();
    bool left = false;
    QTimer::singleShot(0, this, [this, user, &left] {
      user();
      left = dialog() != nullptr && dialog()->isVisible();
      if (left) login_.cancel();
    });
    login_.loginCommand(LoginRequestFrom(window_));
    QVERIFY2(!left, "the dialog was still waiting after the user's turn");
  }
  CaptchaDialog* dialog() const { return dialogs_.verificationDialog(); }
  void type(const QString& code) {
    QLineEdit* edit = dialog()->codeEdit();
    edit->clear();
    bool ascii = std::all_of(code.begin(), code.end(), [](QChar c) { return c.unicode() < 0x80; });
    if (ascii) {
      QTest::keyClicks(edit, code);
    } else {
      edit->insert(code);  // as an input method would; key clicks are ASCII only
    }
  }
  void press() { QTest::mouseClick(dialog()->confirmButton(), Qt::LeftButton); }
  std::string lastStatus(int part) {
    auto texts = window_.statusTexts(part);
    return texts.empty() ? std::string() : texts.back();
  }
  void waitForWorker() {
    // The worker has its code: it needs nothing of the window thread, and
    // every worker of this attempt has written its closing text.
    login_.waitForWorkers();
    auto texts = window_.statusTexts(kStatusActivity);
    QCOMPARE(static_cast<std::uint64_t>(
                 std::count(texts.begin(), texts.end(), LocalText("登录操作已经完毕......"))),
             login_.workersStarted() - workersAtStart_);
  }
  std::uint64_t workersAtStart_ = 0;

  testing::RecordingEvents window_;
  testing::StubService service_;
  WebSession web_;
  QtLoginDialogs dialogs_{{[this](const std::string& code) { login_.confirmCode(code); },
                           [this] { login_.cancel(); }}};
  LoginService login_{web_, testing::QtDialogReports(window_, dialogs_)};

 private slots:
  void initTestCase() {
    web_.setServiceOverride(service_.hostPort());
    window_.setEditText(kLoginNumberField, "10001");
    window_.setEditText(kPasswordField, "secret");
    service_.setLoginAnswer("登录成功");
  }

  void cleanupTestCase() { login_.waitForWorkers(); }

  void layoutOfTheWindow() {
    service_.setImage(Png(130, 53, Qt::red));
    bool checked = false;
    loginWith([&] {
      CaptchaDialog* d = dialog();
      QVERIFY(d->isVisible());
      QCOMPARE(d->windowTitle(), QString::fromUtf8("登录验证"));
      QCOMPARE(d->size(), QSize(141, 94));
      QVERIFY(!(d->windowFlags() & Qt::WindowCloseButtonHint));
      QVERIFY(!(d->windowFlags() & Qt::WindowSystemMenuHint));
      QVERIFY(d->parentWidget() == nullptr);
      QVERIFY(QApplication::activeModalWidget() == nullptr);  // other windows stay usable
      QCOMPARE(d->codeEdit()->geometry(), QRect(5, 63, 72, 24));
      QCOMPARE(d->codeEdit()->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
      QCOMPARE(d->confirmButton()->text(), QString::fromUtf8("确 定"));
      QCOMPARE(d->confirmButton()->geometry(), QRect(77, 63, 59, 24));
      QVERIFY(d->confirmButton()->isDefault());
      QVERIFY(d->picture() != nullptr);
      QCOMPARE(d->picture()->geometry(), QRect(5, 5, 130, 54));
      QCOMPARE(d->picture()->pixmap().size(), QSize(130, 53));
      QCOMPARE(d->picture()->pixmap().toImage().pixelColor(0, 0), QColor(Qt::red));
      // Neither Escape nor a close request ends it.
      QTest::keyClick(d, Qt::Key_Escape);
      d->close();
      QVERIFY(d->isVisible());
      type("abcd");
      QTest::keyClick(d->codeEdit(), Qt::Key_Return);  // Enter presses the default button
      checked = true;
    });
    QVERIFY(checked);
    QVERIFY(!dialog()->isVisible());
    waitForWorker();
  }

  void fourBytesCloseItAndStartOneWorker() {
    service_.setImage(Png(60, 30, Qt::green));
    std::uint64_t before = login_.workersStarted();
    loginWith([&] {
      type("abc");
      press();
      QVERIFY(dialog()->isVisible());
      QCOMPARE(login_.workersStarted(), before);
      type(QString::fromUtf8("验证"));  // 4 bytes in the local code page
      press();
    });
    QVERIFY(!dialog()->isVisible());
    QVERIFY(dialog()->picture() == nullptr);
    QCOMPARE(login_.workersStarted(), before + 1);
    waitForWorker();
    QCOMPARE(lastStatus(kStatusLogin), LocalText("已登录"));
    auto seen = service_.seen();
    QVERIFY(seen.back().target.find("&verifycode=" + LocalText("验证") + "&") != std::string::npos);
  }

  void secondAttemptShowsAnEmptyFieldAndTheNewImage() {
    CaptchaDialog* first = dialog();
    service_.setImage(Png(100, 40, Qt::blue));
    loginWith([&] {
      QCOMPARE(dialog(), first);  // hidden before, not destroyed
      QCOMPARE(dialog()->codeEdit()->text(), QString());
      QCOMPARE(dialog()->picture()->pixmap().size(), QSize(100, 40));
      QCOMPARE(dialog()->picture()->pixmap().toImage().pixelColor(5, 5), QColor(Qt::blue));
      type("wxyz");
      press();
    });
    waitForWorker();
  }

  void undecodableOrMissingImageLeavesTheAreaEmpty() {
    service_.setImage("not an image");
    loginWith([&] {
      QVERIFY(dialog()->isVisible());
      QVERIFY(dialog()->picture()->pixmap().isNull());
      type("abcd");
      press();
    });
    waitForWorker();
    service_.stop();  // the image request now fails
    loginWith([&] {
      QVERIFY(dialog()->isVisible());
      QVERIFY(dialog()->picture()->pixmap().isNull());
      type("abcd");
      press();
    });
    waitForWorker();
    QCOMPARE(lastStatus(kStatusLogin), LocalText("失败"));
  }
};

}  // namespace qz

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  qz::CaptchaDialogTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "captcha_dialog_test.moc"
