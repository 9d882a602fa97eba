// What the window shows beyond its controls: the whole progress text of
// status part 2 at any dpi, and Qt's stock buttons and folder picker in
// Chinese.
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

#include "app/main_window.h"
#include "app/status_line.h"
#include "app/translations.h"
#include "engine/engine.h"
#include "ui/engine_events.h"

namespace qz {
namespace {

bool HasChinese(const QString& text) {
  for (QChar c : text)
    if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF) return true;
  return false;
}

class StatusAndTextsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QVERIFY(InstallChineseTranslations()); }

  void progressTextStaysWhole_data() {
    QTest::addColumn<double>("dpi");
    QTest::addColumn<QString>("text");
    QTest::newRow("96 dpi, 2000") << 96.0 << QStringLiteral("2000/2000");
    QTest::newRow("96 dpi, 999999") << 96.0 << QStringLiteral("999999/999999");
    QTest::newRow("192 dpi, 999999") << 192.0 << QStringLiteral("999999/999999");
  }
  void progressTextStaysWhole() {
    QFETCH(double, dpi);
    QFETCH(QString, text);
    Engine engine;
    MainWindow window(engine, dpi);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    StatusLine* status = window.statusLine();
    status->setPart(kStatusProgress, text);
    status->setProgress(999999, 999999);
    QLabel* label = status->partLabel(kStatusProgress);
    QProgressBar* bar = status->progressBar();
    QVERIFY(bar->isVisible());

    // Where the label draws its text: left-aligned after the indent,
    // centred vertically in its contents.
    const QFontMetrics metrics(label->font());
    const QRect contents = label->contentsRect();
    const QSize textSize(metrics.horizontalAdvance(text), metrics.height());
    QVERIFY2(
        label->indent() + textSize.width() <= contents.width(),
        qPrintable(
            QStringLiteral("text %1 px in %2 px").arg(textSize.width()).arg(contents.width())));
    QRect textRect(contents.left() + label->indent(),
                   contents.top() + (contents.height() - textSize.height()) / 2, textSize.width(),
                   textSize.height());
    textRect.translate(label->pos());
    QVERIFY2(!bar->geometry().intersects(textRect),
             qPrintable(QStringLiteral("bar %1,%2 %3x%4 text %5,%6 %7x%8")
                            .arg(bar->x())
                            .arg(bar->y())
                            .arg(bar->width())
                            .arg(bar->height())
                            .arg(textRect.x())
                            .arg(textRect.y())
                            .arg(textRect.width())
                            .arg(textRect.height())));
    QVERIFY(bar->width() > 0 && bar->height() > 0);
  }

  void stockButtonsSpeakChinese() {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("信息"), QStringLiteral("x"),
                    QMessageBox::Ok | QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    for (auto which : {QMessageBox::Ok, QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}) {
      const QString text = box.button(which)->text();
      QVERIFY2(HasChinese(text), qPrintable(text));
    }
    QVERIFY(box.button(QMessageBox::Ok)->text().contains(QStringLiteral("确定")));
    QVERIFY(box.button(QMessageBox::Yes)->text().contains(QStringLiteral("是")));
    QVERIFY(box.button(QMessageBox::No)->text().contains(QStringLiteral("否")));
  }

  void folderPickerSpeaksChinese() {
    // Qt's own picker, as the offscreen platform and most desktops show it.
    QFileDialog dialog(nullptr, QStringLiteral("保存目录"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    const auto buttons = dialog.findChildren<QPushButton*>();
    QVERIFY(!buttons.isEmpty());
    for (QPushButton* button : buttons) {
      if (button->text().isEmpty()) continue;
      QVERIFY2(HasChinese(button->text()), qPrintable(button->text()));
    }
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
      if (label->text().isEmpty()) continue;
      QVERIFY2(HasChinese(label->text()), qPrintable(label->text()));
    }
  }
};

}  // namespace
}  // namespace qz

QTEST_MAIN(qz::StatusAndTextsTest)
#include "status_and_texts_test.moc"
