/*
 * Lays out a grid of checkable buttons over a TPivotLabelsPalette and keeps them in step with it.
 * One index ties everything together: a button's place, caption, font, click and down state all
 * use the same i. A click goes to the model first, and Refresh() then sets the buttons from the
 * model, which alone decides what is down. Show and hide events open and close the model's
 * session, paired by session_.
 */
#include "tools/labels/ui/frmPivotLabels.h"

#include <QPushButton>
#include <QToolButton>

#include "core/ui/HelpService.h"
#include "core/ui/RollBar.h"
#include "platform/canvas/PainterCanvas.h"

namespace vx {

namespace {

constexpr int kButton = 30, kGap = 2, kMargin = 5;
// Five buttons, the four gaps between them and a margin on either side: 10 + 150 + 8 = 168.
constexpr int kWidth = 2 * kMargin + 5 * kButton + 4 * kGap;

// Where each button goes: nine rows of five, the three "or" buttons, then two rows of arrows
// with "Buy" and "Sell", and "?".
QRect Place(int i, int top) {
  auto cell = [&](int row, int col, int span = 1) {
    return QRect(kMargin + col * (kButton + kGap), top + row * (kButton + kGap),
                 span * kButton + (span - 1) * kGap, kButton);
  };
  // Five to a row: i = 7 gives row 1, column 2, so x = 5 + 2 * 32 = 69 and y = top + 32.
  if (i < 45) return cell(i / 5, i % 5);
  // Three wider buttons share the row: (168 - 10 - 4) / 3 = 51, placed at x = 5, 58 and 111. The
  // division rounds down, so the last one ends a pixel short of the margin.
  const int orWidth = (kWidth - 2 * kMargin - 2 * kGap) / 3;
  if (i < 48) {
    QRect r = cell(9, 0);
    r.moveLeft(kMargin + (i - 45) * (orWidth + kGap));
    r.setWidth(orWidth);
    return r;
  }
  if (i < 53) return cell(10, i - 48);   // arrows left, right, up, down, "Buy"
  if (i < 58) return cell(11, i - 53);   // arrows up-left ... down-right, "Sell"
  // Every index from 58 up lands on this one cell, so a further button in the table needs a place
  // of its own above.
  return cell(12, 0);                    // "?"
}

}  // namespace

TfrmPivotLabels::TfrmPivotLabels(ILabelPaletteHost& host, QWidget* parent)
    : QWidget(parent, Qt::Tool), model_(host) {
  setObjectName("frmPivotLabels");
  setWindowTitle("Pivot Labels");
  rollBar_ = new TVxRollBar(this);
  rollBar_->SetCaption("Labels");
  const int top = TRollBar::kBarHeight + kMargin;
  for (int i = 0; i < kPivotLabelButtons; ++i) {
    const TPivotLabelInfo& info = PivotLabelTable()[size_t(i)];
    auto* b = new QToolButton(this);
    b->setObjectName(info.Name);
    b->setText(QString::fromUtf8(info.Caption));
    b->setCheckable(true);
    QFont f = QtFontOf(PivotLabelFont(i));
    f.setPointSize(info.Arrow ? 11 : 9);
    b->setFont(f);
    b->setGeometry(Place(i, top));
    // A checkable button flips itself when clicked, before the model has had its say, so Refresh()
    // has to follow LabelClick(). The signal is clicked and not toggled because setChecked() in
    // Refresh() emits toggled and would call back into here.
    connect(b, &QToolButton::clicked, this, [this, i] {
      model_.LabelClick(i);
      Refresh();
    });
    buttons_[size_t(i)] = b;
  }
  // Thirteen rows of 32 put the bottom buttons 416 below top. The last row, 12, is shared by "?"
  // in its first cell and "Hot pivots" in the rest.
  const int bottom = top + 13 * (kButton + kGap);
  hotPivots_ = new QToolButton(this);
  hotPivots_->setObjectName("cmdHotPivots");
  hotPivots_->setText("Hot pivots");
  hotPivots_->setCheckable(true);
  hotPivots_->setGeometry(kMargin + kButton + kGap, top + 12 * (kButton + kGap),
                          kWidth - 2 * kMargin - kButton - kGap, kButton);
  connect(hotPivots_, &QToolButton::clicked, this, [this] {
    model_.HotPivotsClick();
    Refresh();
  });
  help_ = new QPushButton("Help", this);
  help_->setObjectName("cmdHelp");
  close_ = new QPushButton("Close", this);
  close_->setObjectName("cmdClose");
  const int half = (kWidth - 2 * kMargin - kGap) / 2;
  help_->setGeometry(kMargin, bottom, half, 23);
  close_->setGeometry(kMargin + half + kGap, bottom, half, 23);
  connect(help_, &QPushButton::clicked, this,
          [] { ShowHelpContext(TPivotLabelsPalette::kHelpContext); });
  // The model ends its work and the buttons follow before close() hides the window, which brings
  // Hidden() from hideEvent().
  connect(close_, &QPushButton::clicked, this, [this] {
    model_.CloseClick();
    Refresh();
    close();
  });
  setFixedSize(kWidth, bottom + 23 + kMargin);
  Refresh();
}

TfrmPivotLabels::~TfrmPivotLabels() = default;

// At most one button matches Down; a value that is no button's index lifts them all.
void TfrmPivotLabels::Refresh() {
  for (int i = 0; i < kPivotLabelButtons; ++i)
    buttons_[size_t(i)]->setChecked(model_.Down == i);
  hotPivots_->setVisible(model_.HotPivotsShown);
  hotPivots_->setChecked(model_.HotPivotsDown);
}

void TfrmPivotLabels::ShowAt(int screenX, int screenY) {
  move(screenX, screenY);
  show();
  raise();
}

void TfrmPivotLabels::RollDownIfLow() {
  if (rollBar_->IsRolledUp()) rollBar_->ToggleRollUp();
}

void TfrmPivotLabels::SetHotPivots(bool down) {
  model_.SetHotPivots(down);
  Refresh();
}

// Showing() may change the model, so Refresh() comes after it. It runs on each show event, also
// when the session is already open.
void TfrmPivotLabels::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!session_) {
    session_ = true;
    model_.Showing();
  }
  Refresh();
}

// Clears the flag before calling the model, so a hide event arriving during Hidden() does not end
// the session twice.
void TfrmPivotLabels::hideEvent(QHideEvent* event) {
  if (session_) {
    session_ = false;
    model_.Hidden();
  }
  QWidget::hideEvent(event);
}

}  // namespace vx
