/*
 * A floating palette where the user picks which pivot combinations, pivot counts and drawn time
 * values go into a custom time projection, with the picks previewed on the active chart. Showing
 * it starts from a blank state: it takes the host's active pane and adds a group there for the
 * tools' lines. Clicks on the combination and pivot buttons redraw a second group, while the four
 * tool buttons install a drawing tool that works on the first. Done copies the button states into
 * the report's model before closing. Hiding, closing and destruction remove both groups, so no
 * later step may rely on them.
 */
#include "tools/reports/ui/frmCTPbuild.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/chart/Charts.h"
#include "core/services/MessagePrompt.h"
#include "core/settings/Vxrstate.h"
#include "core/ui/HelpService.h"
#include "core/ui/RollBar.h"
#include "objects/LineSet.h"
#include "objects/PaneObjects.h"
#include "objects/TimeLine.h"
#include "tools/LineTool.h"
#include "tools/reports/Setscomn.h"
#include "tools/reports/ui/ReportHost.h"
#include "tools/reports/ui/frmRunReport.h"

namespace vx {

namespace {

// The line of each combination: pivots A to B (numbered back from the marker), its colour.
struct TComboLine {
  int A, B;
  int32_t Color;  // $00BBGGRR
};
// The order is that of ComboButtons and ComboEnabled, one index for all three. Button 1, when
// checked, draws {4, 1, 0x008000}: a green line from pivot 4 to pivot 1.
constexpr TComboLine kComboLines[9] = {
    {2, 1, 0x800000}, {4, 1, 0x008000}, {6, 1, 0x0000FF}, {3, 2, 0xFF00FF}, {5, 4, 0x800080},
    {3, 1, 0x808000}, {4, 2, 0xFF0000}, {6, 2, 0x008080}, {6, 4, 0x000080}};
constexpr int32_t kSilver = 0xC0C0C0;
const char* const kAddQuestion = "Do you want to add this to the report?";

// The set kind a group-2 tool's right click edits.
int SetKindOfTool(int tag) { return tag == 2 ? skCT2 : tag == 3 ? skCT3 : tag == 4 ? skCTC : skCTT; }

// Right clicks reach the palette as a signal of their own.
class TRightClickFilter : public QObject {
 public:
  // The button watched is also the filter's parent, so the filter lives exactly as long as the
  // button.
  TRightClickFilter(QObject* parent, std::function<void()> onRight)
      : QObject(parent), onRight_(std::move(onRight)) {}
  // Returning true swallows the right press, so the button itself never reacts to it. Everything
  // else passes through, and left clicks still toggle the button.
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) {
      onRight_();
      return true;
    }
    return false;
  }

 private:
  std::function<void()> onRight_;
};

QToolButton* Toggle(QWidget* parent, const QString& text, const QString& name) {
  auto* b = new QToolButton(parent);
  b->setText(text);
  b->setObjectName(name);
  b->setCheckable(true);
  b->setMinimumWidth(24);
  return b;
}

}  // namespace

// Host and report are held by reference and must outlive the palette. Nothing is drawn here: the
// pane and its groups come with showEvent.
TfrmCTPbuild::TfrmCTPbuild(QWidget* parent, IReportHost& host, TfrmRunReport& report)
    : QWidget(parent, Qt::Tool), host_(host), report_(report) {
  setObjectName(QStringLiteral("frmCTPbuild"));
  setWindowTitle(QStringLiteral("Cust Time Proj."));
  RollBar = new TVxRollBar(this);
  RollBar->SetCaption(windowTitle());

  auto* group1 = new QWidget(this);
  group1->setObjectName(QStringLiteral("panGroup1"));
  auto* g1 = new QGridLayout(group1);
  g1->setSpacing(2);
  static const char* const names[9] = {"btnTR1", "btnTR3", "btnTR5", "btnATP1", "btnATP2",
                                       "btnCC",  "btnC",   "btnCDC", "btnDCC"};
  // The nine buttons fill a grid of three by three, row by row: i = 5 is btnCC in row 1, column 2.
  for (int i = 0; i < 9; ++i) {
    auto* b = Toggle(group1, QString::fromLatin1(TcrCombinations()[static_cast<size_t>(i)].Button),
                     QString::fromLatin1(names[i]));
    ComboButtons[static_cast<size_t>(i)] = b;
    g1->addWidget(b, i / 3, i % 3);
  }
  auto* counts = new QGridLayout;
  counts->setSpacing(2);
  counts->addWidget(new QLabel(QStringLiteral("TD:"), group1), 0, 0);
  counts->addWidget(new QLabel(QStringLiteral("CD:"), group1), 1, 0);
  // The pivots read from 7 on the left to 1 on the right (column 8 - p), but are stored at p - 1.
  // Pivot 7 stands in column 1 and is kept at index 6.
  for (int p = 7; p >= 1; --p) {
    auto* td = Toggle(group1, QString::number(p), QStringLiteral("btnTD%1").arg(p));
    auto* cd = Toggle(group1, QString::number(p), QStringLiteral("btnCD%1").arg(p));
    TDButtons[static_cast<size_t>(p - 1)] = td;
    CDButtons[static_cast<size_t>(p - 1)] = cd;
    counts->addWidget(td, 0, 8 - p);
    counts->addWidget(cd, 1, 8 - p);
  }
  g1->addLayout(counts, 3, 0, 1, 3);

  auto* group2 = new QWidget(this);
  group2->setObjectName(QStringLiteral("panGroup2"));
  auto* g2 = new QHBoxLayout(group2);
  g2->setSpacing(2);
  static const char* const tools[4] = {"Time2", "Time3", "CD Counts", "TD Counts"};
  for (int i = 0; i < 4; ++i) {
    // Tags run from 2 to 5, the tool's index plus 2; SetKindOfTool and ChooseTool both choose by
    // tag.
    const int tag = i + 2;
    auto* b = Toggle(group2, QString::fromLatin1(tools[i]), QStringLiteral("btnTool%1").arg(tag));
    b->setToolTip(QStringLiteral("Right click: edit its sets"));
    ToolButtons[static_cast<size_t>(i)] = b;
    g2->addWidget(b);
    // At most one tool button stays lit. Putting the others out with setChecked sends no clicked
    // signal, so this handler doesn't set itself off again.
    connect(b, &QToolButton::clicked, this, [this, tag, b](bool on) {
      for (QToolButton* other : ToolButtons)
        if (other != b) other->setChecked(false);
      if (on) ChooseTool(tag);
    });
    b->installEventFilter(new TRightClickFilter(b, [this, tag] {
      // The kind is stored before the editor is asked for, so that the Sets button later opens the
      // same kind.
      WriteLastSetKind(SetKindOfTool(tag));
      if (OnEditSets) OnEditSets(SetKindOfTool(tag));
    }));
  }

  cmdHotPivots = Toggle(this, QStringLiteral("Hot pivots"), QStringLiteral("cmdHotPivots"));
  cmdAll = new QPushButton(QStringLiteral("All"), this);
  cmdNone = new QPushButton(QStringLiteral("None"), this);
  cmdSets = new QPushButton(QStringLiteral("Sets"), this);
  cmdClear = new QPushButton(QStringLiteral("Clear"), this);
  cmdClear->setToolTip(QStringLiteral("Start over"));
  cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
  cmdCancel->setToolTip(QStringLiteral("Close without building report"));
  cmdDone = new QPushButton(QStringLiteral("Done"), this);
  cmdDone->setToolTip(QStringLiteral("Close and build report"));
  cmdHelp = MakeHelpButton(this, kHelpContext);
  auto* row1 = new QHBoxLayout;
  for (QWidget* w : {static_cast<QWidget*>(cmdHotPivots), static_cast<QWidget*>(cmdAll),
                     static_cast<QWidget*>(cmdNone), static_cast<QWidget*>(cmdSets)})
    row1->addWidget(w);
  auto* row2 = new QHBoxLayout;
  for (QPushButton* b : {cmdClear, cmdCancel, cmdDone, cmdHelp}) row2->addWidget(b);

  auto* layout = new QVBoxLayout(this);
  // The top margin leaves room for the roll bar, which is not part of the layout.
  layout->setContentsMargins(4, 4 + TRollBar::kBarHeight, 4, 4);
  layout->setSpacing(3);
  layout->addWidget(group1);
  layout->addWidget(group2);
  layout->addLayout(row1);
  layout->addLayout(row2);

  // Each array is passed as a pointer to its first button, and the address tells its length: nine
  // combinations, seven pivots. The signal is clicked, not toggled, so code that checks many
  // buttons with setChecked redraws once at its end, not once for each button.
  for (auto* list : {&ComboButtons[0], &TDButtons[0], &CDButtons[0]}) {
    const size_t n = list == &ComboButtons[0] ? 9 : 7;
    for (size_t i = 0; i < n; ++i)
      connect(list[i], &QToolButton::clicked, this, [this] {
        ReleaseGroup2();
        ShowSelection();
      });
  }
  connect(cmdAll, &QPushButton::clicked, this, [this] {
    for (auto* b : ComboButtons) b->setChecked(true);
    for (auto* b : TDButtons) b->setChecked(true);
    // The calendar-day pivots too where they are disabled: the report passes over them on charts
    // that are not daily.
    for (auto* b : CDButtons) b->setChecked(true);
    ReleaseGroup2();
    ShowSelection();
  });
  // Only the combinations and pivots are cleared; a lit tool button and the lines drawn with the
  // tools stay. Clear builds on this and drops those too.
  connect(cmdNone, &QPushButton::clicked, this, [this] {
    for (auto* list : {&ComboButtons[0], &TDButtons[0], &CDButtons[0]}) {
      const size_t n = list == &ComboButtons[0] ? 9 : 7;
      for (size_t i = 0; i < n; ++i) list[i]->setChecked(false);
    }
    ShowSelection();
  });
  // The click on None runs its handler at once, and that repaints before the drawn values are
  // gone. The ShowSelection at the end repaints without them. The values group is emptied but
  // kept, as the tools go on adding to it.
  connect(cmdClear, &QPushButton::clicked, this, [this] {
    cmdNone->click();
    ReleaseGroup2();
    report_.Report.ClearCustomTimeValues();
    if (values_) values_->Clear();
    ShowSelection();
  });
  connect(cmdSets, &QPushButton::clicked, this, [this] {
    if (OnEditSets) OnEditSets(ReadLastSetKind());
  });
  connect(cmdHotPivots, &QToolButton::clicked, this, [this] {
    host_.HotPivotsClick();
    // The click has already flipped the button by itself; the host's state has the last word.
    cmdHotPivots->setChecked(host_.IsHotPivotsOn());
  });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { close(); });
  connect(cmdDone, &QPushButton::clicked, this, [this] { Done(); });
}

// Besides removing the lines, this drops a current tool that was made with a reference to this
// palette.
TfrmCTPbuild::~TfrmCTPbuild() { FreeGroups(); }

// The order matters: the palette is placed and the report rolled up first, since
// MoveRolledReportClear compares the frames of both. FreeGroups comes before the new pane is
// taken, because it needs the old pane to remove the old groups and then forgets it.
void TfrmCTPbuild::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The window system shows the palette again when the main window is restored: what the user
  // chose and drew stays.
  if (event->spontaneous()) return;
  if (QWidget* main = parentWidget())
    move(main->geometry().left() + 10, main->geometry().top() + host_.ToolBarHeight() + 23);
  if (!report_.RollBar->IsRolledUp()) report_.RollBar->ToggleRollUp();
  MoveRolledReportClear();
  for (auto* list : {&ComboButtons[0], &TDButtons[0], &CDButtons[0]}) {
    const size_t n = list == &ComboButtons[0] ? 9 : 7;
    for (size_t i = 0; i < n; ++i) list[i]->setChecked(false);
  }
  ReleaseGroup2();
  report_.Report.ClearCustomTimeValues();
  FreeGroups();
  pane_ = host_.ActiveToolPane();
  if (pane_)
    values_ = static_cast<TLineSet*>(
        pane_->Objects().CustomTimeSet.Add(std::make_unique<TLineSet>(&pane_->Objects())));
  // Calendar-day counts need a daily chart. ToolButtons[2] is the CD Counts tool, tag 4.
  const bool daily = report_.Report.IsDailyChart();
  for (auto* b : CDButtons) b->setEnabled(daily);
  ToolButtons[2]->setEnabled(daily);
  cmdHotPivots->setChecked(host_.IsHotPivotsOn());
  ShowSelection();
}

// On a close this follows closeEvent, which has already freed the groups; the second FreeGroups
// then finds only null pointers.
void TfrmCTPbuild::hideEvent(QHideEvent* event) {
  // Minimising the main window hides the palette too; its lines stay on the chart meanwhile.
  if (!event->spontaneous()) FreeGroups();
  QWidget::hideEvent(event);
}

// Cancel and Done both end here. The report is unrolled if it is still rolled up, then put back
// where it stood before the palette moved it.
void TfrmCTPbuild::closeEvent(QCloseEvent* event) {
  ReleaseGroup2();
  FreeGroups();
  if (report_.RollBar->IsRolledUp()) report_.RollBar->ToggleRollUp();
  PutReportBack();
  report_.update();
  QWidget::closeEvent(event);
}

// Moves the rolled-up report only up or down, and only when it is visible and overlaps the
// palette. Both stored positions are cleared first, so without a move PutReportBack has nothing to
// undo.
void TfrmCTPbuild::MoveRolledReportClear() {
  reportHome_.reset();
  reportMovedTo_.reset();
  const QRect palette = frameGeometry();
  const QRect rolled = report_.frameGeometry();
  if (!report_.isVisible() || !rolled.intersects(palette)) return;
  // Just below the palette, or above it where the screen ends first: the bar stays at hand and
  // every button of the palette can be pressed.
  constexpr int kGap = 4;
  const QRect screen = this->screen()->availableGeometry();
  // QRect's bottom is the last row inside it, hence the + 1. A palette from 100 to 299 puts the
  // bar at 304; if 20 rows of bar would pass the screen's end, it goes to 100 - 4 - 20 = 76.
  int top = palette.bottom() + 1 + kGap;
  if (top + rolled.height() - 1 > screen.bottom()) top = palette.top() - kGap - rolled.height();
  reportHome_ = report_.pos();
  report_.move(report_.pos() + QPoint(0, top - rolled.top()));
  // Read back after the move, as PutReportBack compares against it to tell whether the user has
  // dragged the bar.
  reportMovedTo_ = report_.pos();
}

void TfrmCTPbuild::PutReportBack() {
  // A bar the user has dragged elsewhere meanwhile stays where the user put it.
  if (reportHome_ && report_.pos() == reportMovedTo_) report_.move(*reportHome_);
  reportHome_.reset();
  reportMovedTo_.reset();
}

// Can be called repeatedly, since every pointer is null afterwards. The tool goes first, then the
// groups. tool_ owns nothing and is only compared with the current tool, so a tool chosen
// elsewhere is left alone.
void TfrmCTPbuild::FreeGroups() {
  // A tool chosen here would go on drawing into the group freed below.
  if (tool_ && CurrentLineTool().get() == tool_) CurrentLineTool().reset();
  tool_ = nullptr;
  if (pane_) {
    TLineSet& custom = pane_->Objects().CustomTimeSet;
    if (selection_) custom.Remove(selection_);
    if (values_) custom.Remove(values_);
    pane_->Repaint();
  }
  selection_ = values_ = nullptr;
  pane_ = nullptr;
}

// Only puts the buttons out; the current line tool is not touched.
void TfrmCTPbuild::ReleaseGroup2() {
  for (QToolButton* b : ToolButtons) b->setChecked(false);
}

// Gives the date of a pivot counted back from the marker, with the bar's high for an 'H' pivot and
// its low otherwise. On false the outputs are left as they were, and the callers draw nothing.
bool TfrmCTPbuild::PivotPoint(int pivot, double& date, float& price) const {
  const TRunReportModel& r = report_.Report;
  const TChart* chart = r.Chart();
  const int32_t bar = TPivotsBack(r.ProjectionChart(), r.MarkerBar()).Bar(pivot);
  if (!chart || !chart->BarList || bar < 1) return false;
  const TBar b = chart->GetBar(bar);
  date = b.Date;
  price = r.PivotKindAt(bar) == 'H' ? b.High : b.Low;
  return true;
}

// Both pivots must exist, or the combination gets no line. Like DrawPivotBand it uses pane_ and
// selection_ unchecked, so it may be called only from ShowSelection, which sets them up.
void TfrmCTPbuild::DrawCombinationLine(int a, int b, int32_t color) {
  TChartPoint pa, pb;
  if (!PivotPoint(a, pa.Date, pa.Price) || !PivotPoint(b, pb.Date, pb.Price)) return;
  auto line = TTrend::CreateAt(&pane_->Objects(), pa);
  line->Point1 = pa;
  line->Point2 = pb;
  line->Extension = 0;
  line->Color = color;
  line->Width = 3;
  selection_->Add(std::move(line));
}

void TfrmCTPbuild::DrawPivotBand(int pivot) {
  TChartPoint p;
  if (!PivotPoint(pivot, p.Date, p.Price)) return;
  auto line = TTime::CreateAt(&pane_->Objects(), p);
  line->Point1 = p;
  line->Point2 = p;
  // The second point keeps the date and differs only in price, so the two define an upright line:
  // a pivot at 50 gives points at 50 and 150.
  line->Point2.Price = p.Price + 100;
  line->Extension = 2;
  line->Color = kSilver;
  line->Width = 21;
  selection_->Add(std::move(line));
}

// Rebuilds the whole selection group from the buttons instead of tracking changes, so it can be
// called after any of them. The lines in values_ lie in a group of their own and survive. A pivot
// checked under both TD and CD gets two bands in the same place.
void TfrmCTPbuild::ShowSelection() {
  if (!pane_) return;
  TLineSet& custom = pane_->Objects().CustomTimeSet;
  if (selection_) custom.Remove(selection_);
  selection_ = static_cast<TLineSet*>(custom.Add(std::make_unique<TLineSet>(&pane_->Objects())));
  for (size_t i = 0; i < 9; ++i)
    if (ComboButtons[i]->isChecked())
      DrawCombinationLine(kComboLines[i].A, kComboLines[i].B, kComboLines[i].Color);
  for (int p = 1; p <= 7; ++p)
    if (CDButtons[static_cast<size_t>(p - 1)]->isChecked()) DrawPivotBand(p);
  for (int p = 1; p <= 7; ++p)
    if (TDButtons[static_cast<size_t>(p - 1)]->isChecked()) DrawPivotBand(p);
  pane_->Repaint();
}

void TfrmCTPbuild::ChooseTool(int tag) {
  if (!pane_ || !values_) return;
  host_.SuppressChartPopup();
  host_.HideToolForms();
  host_.SetArrowCursor();
  // The previous tool is destroyed before the next one is built.
  CurrentLineTool().reset();
  std::unique_ptr<TLineTool> tool;
  switch (tag) {
    case 2:
      tool = std::make_unique<TTime2ForCustomPriceReportTool>(*pane_, *values_, *this);
      break;
    case 3:
      tool = std::make_unique<TTime3ForCustomPriceReportTool>(*pane_, *values_, *this);
      break;
    default:
      tool = std::make_unique<TTimeLineForCustomPriceReportTool>(*pane_, tag == 4 ? 8 : 9,
                                                                  *values_, *this);
      break;
  }
  // The plain pointer is taken before the move, which leaves the local one empty. FreeGroups needs
  // it to recognise this tool.
  tool_ = tool.get();
  CurrentLineTool() = std::move(tool);
  pane_->State().MouseMode = mmDrawingTool;
}

// A yes passes the bars and set kind to the report's model and leaves the line on the chart. Any
// other answer removes the line from the values group, so that the chart shows only what the
// report will use; without a drawn line there is nothing to remove.
void TfrmCTPbuild::OfferCustomTimeValue(int32_t firstBar, int32_t secondBar, int32_t fromBar,
                                        TLine* drawn, int setKind) {
  ReleaseGroup2();
  if (ShowMessageDialog(kAddQuestion, mtConfirmation, mbYes | mbNo) == mrYes) {
    report_.Report.AddCustomTimeValue(firstBar, secondBar, fromBar, setKind);
  } else if (values_ && drawn) {
    values_->Remove(drawn);
    if (pane_) pane_->Repaint();
  }
}

// The flags must be in the model before the table page is shown, and close comes last because it
// clears the palette's lines and unrolls the report.
void TfrmCTPbuild::Done() {
  TRunReportModel& r = report_.Report;
  for (size_t i = 0; i < 9; ++i) r.ComboEnabled[i] = ComboButtons[i]->isChecked();
  // Columns 3 to 9 hold pivots 7 to 1; columns 10 to 14 always take part.
  for (int column = 3; column <= 14; ++column) {
    // Column 3 is flag 0, pivot 7 and button index 6; column 9 is flag 6, pivot 1 and index 0.
    // From column 10 on the pivot would be 0 or less, so the column test must stand before the
    // button lookup to keep the index in range.
    const size_t flag = static_cast<size_t>(column - 3);
    const int pivot = 10 - column;
    r.TDPivotEnabled[flag] = column > 9 || TDButtons[static_cast<size_t>(pivot - 1)]->isChecked();
    r.CDPivotEnabled[flag] = column > 9 || CDButtons[static_cast<size_t>(pivot - 1)]->isChecked();
  }
  report_.ShowTablePage();
  close();
}

}  // namespace vx
