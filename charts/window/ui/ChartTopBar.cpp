// The chart window's top panel: the auto-update and freeze buttons, the margins and notes marks,
// the last bar's values and the live chart's bar count, placed left to right; the notes editor.
#include "charts/window/ui/ChartTopBar.h"

#include <QApplication>
#include <QLabel>
#include <QToolButton>

#include "charts/panes/ui/VxChartBox.h"
#include "charts/window/ChartWindowRules.h"
#include "charts/window/PaneLayout.h"
#include "charts/window/ui/ChartChildWindow.h"
#include "charts/window/ui/ChartDataFeed.h"
#include "charts/window/ui/Notes.h"
#include "charts/window/ui/ShellHost.h"
#include "core/chart/Charts.h"
#include "core/ui/ModalDialog.h"
#include "platform/canvas/QtColors.h"
#include "platform/ini/IniFile.h"
#include "core/settings/Folders.h"

namespace vx {

namespace {

// A TColor holds its bytes as blue, green, red: E8 is the blue part, with green and red at FF,
// which gives a pale yellow.
constexpr TColor kLastBarPanelColor = 0xE8FFFF;

// The parent owns the label. A null hint leaves it without a tool tip, as for the bar count.
QLabel* PanelLabel(QWidget* parent, const char* name, const char* hint) {
  auto* l = new QLabel(parent);
  l->setObjectName(QString::fromLatin1(name));
  if (hint) l->setToolTip(QString::fromLatin1(hint));
  return l;
}

}  // namespace

// Must run before the other methods, which use these widgets without null checks. The panel
// itself, the notes mark and the bar count panel start hidden.
void TChartTopBar::BuildTopPanel() {
  w_.TopPanel = new QWidget(&w_);
  w_.TopPanel->setAutoFillBackground(true);
  w_.TopPanel->setPalette(QApplication::palette());
  QFont small = w_.TopPanel->font();
  small.setPointSize(8);
  w_.TopPanel->setFont(small);

  w_.AutoUpdateButton = new QToolButton(w_.TopPanel);
  w_.AutoUpdateButton->setObjectName(QStringLiteral("AutoUpdateButton"));
  w_.AutoUpdateButton->setText(QString(QChar(0x2022)));  // the bullet
  w_.AutoUpdateButton->setCheckable(true);
  w_.AutoUpdateButton->setAutoRaise(true);
  w_.AutoUpdateButton->setToolTip(QStringLiteral("Auto Update"));
  QFont bullet = small;
  bullet.setPointSize(14);
  bullet.setBold(true);
  w_.AutoUpdateButton->setFont(bullet);
  // The clicked signal comes from a click and not from setChecked, so code that only sets the
  // button's state does not run the update command.
  QObject::connect(w_.AutoUpdateButton, &QToolButton::clicked, &w_,
                   [this] { w_.DataFeed().UpdateTimerActionExecute(); });
  w_.AutoUpdateButton->installEventFilter(&w_);

  w_.FreezeScaleButton = new QToolButton(w_.TopPanel);
  w_.FreezeScaleButton->setObjectName(QStringLiteral("FreezeScaleButton"));
  w_.FreezeScaleButton->setText(QStringLiteral(" F"));
  w_.FreezeScaleButton->setToolTip(QStringLiteral("Freeze Scale [F]"));
  w_.FreezeScaleButton->setCheckable(true);
  w_.FreezeScaleButton->setAutoRaise(true);
  QObject::connect(w_.FreezeScaleButton, &QToolButton::clicked, &w_, [this](bool down) {
    // The button is checkable, so down is its new state. Freezing changes nothing on screen;
    // releasing repaints, so that the chart is drawn with the scale free again.
    w_.ChartBox->FreezeScale = down;
    if (!down) w_.RepaintChart();
  });

  w_.ResetMargins = PanelLabel(w_.TopPanel, "ResetMargins", "Reset Margins");
  w_.ResetMargins->setText(QStringLiteral("R"));
  w_.ResetMargins->setAlignment(Qt::AlignCenter);
  w_.ResetMargins->setCursor(Qt::PointingHandCursor);
  // A QLabel has no clicked signal, so the window receives the mouse events of the R and N marks
  // through its event filter.
  w_.ResetMargins->installEventFilter(&w_);
  w_.HasNotesLabel = PanelLabel(w_.TopPanel, "HasNotesLabel", "Note");
  w_.HasNotesLabel->setText(QStringLiteral("N"));
  w_.HasNotesLabel->setAlignment(Qt::AlignCenter);
  w_.HasNotesLabel->setCursor(Qt::PointingHandCursor);
  w_.HasNotesLabel->installEventFilter(&w_);
  w_.HasNotesLabel->hide();

  w_.LastBarInfoPanel = new QWidget(w_.TopPanel);
  w_.LastBarInfoPanel->setObjectName(QStringLiteral("LastBarInfoPanel"));
  w_.LastBarInfoPanel->setAutoFillBackground(true);
  QPalette yellow = w_.LastBarInfoPanel->palette();
  yellow.setColor(QPalette::Window, QColorOfColor(kLastBarPanelColor));
  yellow.setColor(QPalette::WindowText, Qt::black);
  w_.LastBarInfoPanel->setPalette(yellow);
  w_.lastDate = PanelLabel(w_.LastBarInfoPanel, "lastDate", "Date (time) of last bar");
  w_.lastOpen = PanelLabel(w_.LastBarInfoPanel, "lastOpen", "Open of last bar");
  w_.lastHIgh = PanelLabel(w_.LastBarInfoPanel, "lastHIgh", "High of last bar");
  w_.lastLow = PanelLabel(w_.LastBarInfoPanel, "lastLow", "Low of last bar");
  w_.lastClose = PanelLabel(w_.LastBarInfoPanel, "lastClose", "Close of last bar");
  w_.lastChange = PanelLabel(w_.LastBarInfoPanel, "lastChange", "Change of last bar");

  w_.QuoteComPanel = new QWidget(w_.TopPanel);
  w_.QuoteComPanel->setObjectName(QStringLiteral("QuoteComPanel"));
  w_.BarCountLabel = PanelLabel(w_.QuoteComPanel, "BarCountLabel", nullptr);
  w_.AddBarsButton = new QToolButton(w_.QuoteComPanel);
  w_.AddBarsButton->setText(QStringLiteral("+ 50"));
  w_.AddBarsButton->setAutoRaise(true);
  // AddBarsAction must exist by now, because the connection is made to the object the pointer
  // holds at this moment.
  QObject::connect(w_.AddBarsButton, &QToolButton::clicked, w_.AddBarsAction, &QAction::trigger);
  w_.QuoteComPanel->hide();
  w_.TopPanel->hide();
}

void TChartTopBar::LayoutTopPanel() {
  const int h = kTopPanelHeight;
  w_.TopPanel->setGeometry(0, 0, w_.width(), h);
  int x = 0;
  auto place = [&](QWidget* w, int width) {
    // isHidden tests the widget's own flag, so the layout also comes out right while the whole top
    // panel is hidden. A hidden widget takes no room: with all four shown x ends at 16 + 20 + 14 +
    // 14 = 64, without the notes mark at 50.
    if (w->isHidden()) return;
    w->setGeometry(x, 0, width, h);
    x += width;
  };
  place(w_.AutoUpdateButton, 16);
  place(w_.FreezeScaleButton, 20);
  place(w_.ResetMargins, 14);
  place(w_.HasNotesLabel, 14);
  int right = w_.width();
  if (!w_.QuoteComPanel->isHidden()) {
    w_.BarCountLabel->adjustSize();
    // The live chart's part is as wide as its text plus 6 pixels and the 36 pixel button. A 60
    // pixel text in an 800 pixel window takes 66 + 36 = 102, so right becomes 698.
    const int bw = w_.BarCountLabel->width() + 6, aw = 36;
    w_.BarCountLabel->setGeometry(0, 0, bw, h);
    w_.AddBarsButton->setGeometry(bw, 0, aw, h);
    right -= bw + aw;
    w_.QuoteComPanel->setGeometry(right, 0, bw + aw, h);
  }
  // What is left goes to the last bar's values, 2 pixels after the marks: with x at 64 and right
  // at 698 the panel starts at 66 and is 632 wide. In a very narrow window the difference would be
  // negative, so the width stops at 0.
  w_.LastBarInfoPanel->setGeometry(x + 2, 0, std::max(0, right - x - 2), h);
}

void TChartTopBar::UpdateLastBarPanel() {
  // The order of this array is the order from left to right; widths and lefts below use the same
  // indexes.
  QLabel* labels[] = {w_.lastDate, w_.lastOpen,  w_.lastHIgh,
                      w_.lastLow,  w_.lastClose, w_.lastChange};
  TChart* chart = w_.ChartOf();
  // Without a chart or a real bar the texts are cleared, so no values of an earlier chart stay on
  // show.
  if (!chart || chart->GetRealBarCount() < 1) {
    for (QLabel* l : labels) l->clear();
    return;
  }
  // The count serves as the number of the last real bar, so future bars are not shown here.
  const int n = chart->GetRealBarCount();
  w_.lastDate->setText(QString::fromStdString(chart->GetBarLongDateText(n)));
  w_.lastHIgh->setText(QString::fromStdString(chart->GetHighText(n)));
  w_.lastLow->setText(QString::fromStdString(chart->GetLowText(n)));
  w_.lastClose->setText(QString::fromStdString(chart->GetCloseText(n)));
  w_.lastOpen->setText(QString::fromStdString(chart->GetOpenText(n)));
  const std::string change = chart->GetNetChangeText(n);
  w_.lastChange->setText(QString::fromStdString(change));
  // The colour is decided from the change text just shown, and the close takes the same one, so
  // the two always agree.
  const TColor c = LastBarChangeIsRed(change) ? clRed : clGreen;
  SetFontColor(w_.lastChange, c);
  SetFontColor(w_.lastClose, c);
  std::vector<int> widths;
  for (QLabel* l : labels) {
    // Each label is sized to its new text before it is measured; with old widths a longer price
    // would be cut off or overlap its neighbour.
    l->adjustSize();
    widths.push_back(l->width());
  }
  const std::vector<int> lefts = LastBarLabelLefts(widths);
  for (size_t i = 0; i < lefts.size(); ++i)
    labels[i]->setGeometry(lefts[i], 0, widths[i], kTopPanelHeight);
}

void TChartTopBar::EditNotes() {
  TNotesForm form(&w_);
  form.SetNotes(w_.Notes);
  // On Cancel the window's notes keep their old text, because the form's text is copied back only
  // on OK.
  if (ExecModal(form) == QDialog::Accepted) form.GetNotes(w_.Notes);
  w_.Modified = true;
  w_.HasNotesLabel->setVisible(!w_.Notes.empty());
  // Showing or hiding the N mark moves the start of the last bar's values by 14 pixels, so the
  // panel is laid out again.
  LayoutTopPanel();
}

void TChartTopBar::ShowTopPanelByOption() {
  // A window without a workspace manager reads the option from the file itself, and a missing
  // entry counts as shown.
  if (w_.ScreenManager)
    w_.ScreenManager->ApplyLastBarDisplay();
  else
    w_.SetTopPanelVisible(IniFile(GetVXIniPath()).ReadBool("Workspace", "Last bar display", true));
}

}  // namespace vx
