// The status bar.
#include "app/status_line.h"

#include <algorithm>

#include <QFontMetrics>
#include <QLabel>
#include <QProgressBar>

namespace qz {
namespace {
// Shows three text parts side by side, with a progress bar over the free end of the last one. The
// bar's place depends on both the widget's size and the last text, so layoutParts runs on each
// resize and ends in placeBar, and setPart calls placeBar again for part 2. Progress changes only
// the bar's range, value and visibility.
constexpr int kBarGap = 4;  // px between the text and the bar
}  // namespace

StatusLine::StatusLine(QWidget* parent, int firstEdge, int secondEdge)
    : QFrame(parent), firstEdge_(firstEdge), secondEdge_(secondEdge) {
  for (QLabel*& label : parts_) {
    label = new QLabel(this);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setTextFormat(Qt::PlainText);
    label->setIndent(2);
  }
  // Created after the labels, the bar stacks above part 2 instead of behind it.
  bar_ = new QProgressBar(this);
  bar_->setTextVisible(false);
  bar_->hide();
  layoutParts();
}

void StatusLine::setPart(int part, const QString& text) {
  if (part < 0 || part >= 3) return;
  parts_[part]->setText(text);
  if (part == 2) placeBar();
}

QString StatusLine::part(int part) const {
  return part >= 0 && part < 3 ? parts_[part]->text() : QString();
}

void StatusLine::setProgress(int done, int found) {
  if (found <= 0) {
    bar_->hide();
    return;
  }
  bar_->setRange(0, found);
  // Clamped because QProgressBar ignores a value outside its range: 12 of 10 shows as 10.
  bar_->setValue(done < 0 ? 0 : (done > found ? found : done));
  bar_->show();
}

void StatusLine::setProgressDetail(const QString& text) { bar_->setToolTip(text); }

void StatusLine::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  layoutParts();
}

void StatusLine::layoutParts() {
  const int h = height(), w = width();
  parts_[0]->setGeometry(0, 0, firstEdge_, h);
  parts_[1]->setGeometry(firstEdge_, 0, secondEdge_ - firstEdge_, h);
  parts_[2]->setGeometry(secondEdge_, 0, w - secondEdge_, h);
  placeBar();
}

void StatusLine::placeBar() {
  // The bar takes the room right of part 2's text and shrinks as the counts
  // grow, so that the whole text stays readable.
  QLabel* label = parts_[2];
  // contentsRect is relative to the label, but the bar is the label's sibling, so the rectangle is
  // moved into the parent's coordinates.
  const QRect contents = label->contentsRect().translated(label->pos());
  const int textRight = contents.left() + label->indent() +
                        QFontMetrics(label->font()).horizontalAdvance(label->text());
  const int left = textRight + kBarGap;
  const int right = contents.right() - kBarGap / 2;
  // When the text is wider than the part, right - left is negative and the width becomes 0.
  bar_->setGeometry(left, 3, std::max(0, right - left), height() - 6);
}

}  // namespace qz
