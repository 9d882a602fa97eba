// The main window's status bar (control 1020): three parts and a progress
// bar right of the text of part 2.
#pragma once

#include <QFrame>
#include <QString>

class QLabel;
class QProgressBar;

namespace qz {

class StatusLine final : public QFrame {
  Q_OBJECT

 public:
  /// Parts end at x = firstEdge and secondEdge (px); the last part runs to
  /// the widget's right edge.
  StatusLine(QWidget* parent, int firstEdge, int secondEdge);
  /// Sets one part's text (0, 1 or 2); other parts are ignored.
  void setPart(int part, const QString& text);
  /// Text of one part; empty for other parts.
  QString part(int part) const;
  /// The bar right of part 2's text: done of found; hidden while found <= 0.
  void setProgress(int done, int found);
  /// Bytes, speed and time left, as the bar's tooltip.
  void setProgressDetail(const QString& text);
  /// The progress bar (for tests and layout).
  QProgressBar* progressBar() const { return bar_; }
  /// The label of one part, 0 to 2 (for tests and layout).
  QLabel* partLabel(int part) const { return parts_[part]; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void layoutParts();
  void placeBar();
  QLabel* parts_[3];
  QProgressBar* bar_;
  int firstEdge_, secondEdge_;
};

}  // namespace qz
