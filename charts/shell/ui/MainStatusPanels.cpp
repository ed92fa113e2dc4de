/*
 * Builds the status bar's row of fields and the refusal line under it, and fills them from the
 * active chart. The labels are kept in the main window, while this part keeps the row's height and
 * the record of refusals. BuildStatusBar must run first, since the other methods use the labels
 * unchecked. Several methods write the same two swing panels, so their order decides what is seen:
 * swing files first, then a study's title, then the crosshair's date.
 */
#include "charts/shell/ui/MainStatusPanels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QVBoxLayout>

#include "charts/panes/ui/VxChartBox.h"
#include "charts/shell/MainWindowRules.h"
#include "charts/shell/ui/VexorMainForm.h"
#include "core/chart/Charts.h"
#include "core/swings/SwingsManager.h"
#include "tools/LineTool.h"

namespace vx {

namespace {

// Makes one sunken field at the right end of the row. The width is a minimum, so a longer text can
// widen the field. A null hint leaves the field without a tool tip.
QLabel* StatusPanel(QWidget* parent, QHBoxLayout* layout, const char* name, const char* hint,
                    int width) {
  auto* l = new QLabel(parent);
  l->setObjectName(QString::fromLatin1(name));
  if (hint) l->setToolTip(QString::fromLatin1(hint));
  l->setFrameShape(QFrame::StyledPanel);
  l->setFrameShadow(QFrame::Sunken);
  l->setMinimumWidth(width);
  layout->addWidget(l);
  return l;
}

// Changes the text colour in a copy of the label's palette and keeps its other colours. The colour
// stays until the next call, so a method that writes a shared panel sets it anew.
void SetTextColor(QLabel* l, const QColor& c) {
  QPalette p = l->palette();
  p.setColor(QPalette::WindowText, c);
  l->setPalette(p);
}

}  // namespace

void TMainStatusPanels::BuildStatusBar() {
  main_.panStatus = new QWidget(&main_);
  main_.panStatus->setObjectName(QStringLiteral("panStatus"));
  // The fields keep their widths in a row of their own: a window narrower than the row cuts it
  // at its right edge rather than squeezing the fields into each other.
  auto* fields = new QWidget(main_.panStatus);
  auto* row = new QHBoxLayout(fields);
  // Holds the row at its size hint, so the fields move along when a text needs more room instead
  // of being squeezed.
  row->setSizeConstraint(QLayout::SetFixedSize);
  row->setContentsMargins(2, 1, 2, 1);
  row->setSpacing(2);
  main_.TrainingLabel = StatusPanel(fields, row, "TrainingLabel", "Training mode", 14);
  main_.BarCountLabel = StatusPanel(fields, row, "BarCountLabel", "Visible bars", 70);
  main_.DateLabel = StatusPanel(fields, row, "DateLabel", "Date", 110);
  main_.OpenLabel = StatusPanel(fields, row, "OpenLabel", "Open", 64);
  main_.HighLabel = StatusPanel(fields, row, "HighLabel", "High", 64);
  main_.LowLabel = StatusPanel(fields, row, "LowLabel", "Low", 64);
  main_.CloseLabel = StatusPanel(fields, row, "CloseLabel", "Close", 64);
  main_.ChangeLabel = StatusPanel(fields, row, "ChangeLabel", "Change", 64);
  main_.RangeLabel = StatusPanel(fields, row, "RangeLabel", "Range", 56);
  main_.BarNumberLabel = StatusPanel(fields, row, "BarNumberLabel", "Bar Number", 44);
  main_.PrimarySwingsLabel = StatusPanel(fields, row, "PrimarySwingsLabel", "Primary Swings", 140);
  main_.ReferenceSwingsLabel =
      StatusPanel(fields, row, "ReferenceSwingsLabel", "Reference Swings", 140);
  fields->adjustSize();
  // Measured once and kept: ShowRefusalLine works out the height of the whole bar from it.
  panelsHeight_ = fields->sizeHint().height();
  // The line takes the width of the bar under the fields, which stay out of its layout: they
  // would hold the window at least as wide as their row.
  auto* lines = new QVBoxLayout(main_.panStatus);
  // The top margin equals the row's height, which puts the refusal line directly below the fields
  // although they are not in this layout.
  lines->setContentsMargins(4, panelsHeight_, 4, 1);
  main_.FeedRefusalLabel = new QLabel(main_.panStatus);
  main_.FeedRefusalLabel->setObjectName(QStringLiteral("FeedRefusalLabel"));
  // The Ignored width keeps a long refusal text from forcing the main window wider.
  main_.FeedRefusalLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  SetTextColor(main_.FeedRefusalLabel, QColor(160, 0, 0));
  main_.FeedRefusalLabel->hide();
  lines->addWidget(main_.FeedRefusalLabel);
  main_.panStatus->setFixedHeight(panelsHeight_);
  main_.panStatus->hide();
}

// Refusals told here and live refusals go into the same record, which decides the text; the line
// is then redrawn from it.
void TMainStatusPanels::ShowFeedRefusal(const std::string& text, bool inBox) {
  refusals_.Told(text, inBox);
  ShowRefusalLine();
}

void TMainStatusPanels::ShowLiveRefusal(const std::string& text) {
  refusals_.LiveRefused(text);
  ShowRefusalLine();
}

// Shows the record's present text, or hides the line when that is empty. The bar grows by the
// line's height and one pixel: with a row of 22 and a line of 15 it becomes 38, and without text
// it returns to 22. The tool tip repeats the text, as a narrow window can cut the line.
void TMainStatusPanels::ShowRefusalLine() {
  const QString line = QString::fromStdString(refusals_.Text());
  QLabel* label = main_.FeedRefusalLabel;
  label->setText(line);
  label->setToolTip(line);
  label->setVisible(!line.isEmpty());
  main_.panStatus->setFixedHeight(panelsHeight_ +
                                  (line.isEmpty() ? 0 : label->sizeHint().height() + 1));
}

void TMainStatusPanels::ShowVisibleBars(TVxChartBox& box) {
  // Any chart box may report a change of its view, but the panel belongs to the active one.
  if (&box == main_.ActiveChartBox())
    main_.BarCountLabel->setText(QString::fromStdString(box.View.VisibleBarsText()));
}

// The text borrows the primary swings panel and lasts until the next ShowSwingFiles, which puts
// back the panel's text, colour and hint.
void TMainStatusPanels::SetPriceText(const std::string& text) {
  main_.PrimarySwingsLabel->setText(QString::fromStdString(text));
  SetTextColor(main_.PrimarySwingsLabel, Qt::blue);
}

// Fills the fields for one bar of the active chart. It returns false when there is no chart; with
// a box but no chart, the visible bar count has been refreshed all the same.
bool TMainStatusPanels::ShowBar(int bar) {
  TVxChartBox* box = main_.ActiveChartBox();
  if (box) main_.BarCountLabel->setText(QString::fromStdString(box->View.VisibleBarsText()));
  TChart* chart = box ? box->GetChart() : nullptr;
  if (!chart) return false;
  main_.DateLabel->setText(QString::fromStdString(chart->GetDateText(bar)));
  const TPanelText number =
      BarNumberPanel(bar, chart->GetRealBarCount(), box->View.VisibleBarsText());
  // Bars past the last real one have no prices, so those fields are emptied while the date and bar
  // number are still shown. With 250 real bars, bar 250 shows its prices and bar 251 does not.
  if (bar > chart->GetRealBarCount()) {
    for (QLabel* l : {main_.HighLabel, main_.LowLabel, main_.CloseLabel, main_.ChangeLabel,
                      main_.RangeLabel, main_.OpenLabel})
      l->clear();
  } else {
    main_.HighLabel->setText(QString::fromStdString(chart->GetHighText(bar)));
    main_.LowLabel->setText(QString::fromStdString(chart->GetLowText(bar)));
    main_.CloseLabel->setText(QString::fromStdString(chart->GetCloseText(bar)));
    main_.ChangeLabel->setText(QString::fromStdString(chart->GetNetChangeText(bar)));
    main_.OpenLabel->setText(QString::fromStdString(chart->GetOpenText(bar)));
    main_.RangeLabel->setText(QString::fromStdString(chart->GetRangeText(bar)));
  }
  main_.BarNumberLabel->setText(QString::fromStdString(number.Text));
  main_.BarNumberLabel->setToolTip(QString::fromStdString(number.Hint));
  main_.TrainingLabel->setText(box->IsTraining ? QStringLiteral("T") : QString());
  // The three steps from here overwrite one another on purpose. The swing files reset both panels,
  // a study title then takes the reference panel, and in crosshair mode the bar's date takes the
  // primary one.
  ShowSwingFiles();
  ShowStudyTitle();
  if (main_.CrosshairMode()) {
    main_.PrimarySwingsLabel->setText(QString::fromStdString(chart->GetDateText(bar)));
    SetTextColor(main_.PrimarySwingsLabel, Qt::blue);
  }
  return true;
}

// Sets text, colour and hint together for both panels, which clears whatever a price text, study
// title or crosshair date left there. Red marks a swing file with changes, black one without.
void TMainStatusPanels::ShowSwingFiles() {
  TVxChartBox* box = main_.ActiveChartBox();
  auto show = [](QLabel* l, const std::string& name, bool modified, const char* hint) {
    l->setText(QString::fromStdString(name));
    SetTextColor(l, modified ? Qt::red : Qt::black);
    l->setToolTip(QString::fromLatin1(hint));
  };
  TSwingsManager* swings = box ? box->Swings.get() : nullptr;
  if (!swings) {
    show(main_.PrimarySwingsLabel, "", false, "Primary Swings");
    show(main_.ReferenceSwingsLabel, "", false, "Reference Swings");
    return;
  }
  // While the marker is shown on a chart with primary swings, the ratios at the marker's bar take
  // the place of the file name. They are always black, so a changed primary file is not marked
  // during that time.
  if (swings->HasPrimary() && box->State.IsMarkerShown() && box->Chart) {
    double r = 0, a = 0;
    swings->Measures().GetLastSwingRatios(swings->PrimaryDegree, box->MarkerBar, r, a);
    show(main_.PrimarySwingsLabel, MarkerRatiosText(r, a), false, "Ratios at marker position");
  } else {
    show(main_.PrimarySwingsLabel, swings->HasPrimary() ? swings->GetPrimaryName() : "",
         swings->IsPrimaryModified(), "Primary Swings");
  }
  show(main_.ReferenceSwingsLabel, swings->HasReference() ? swings->GetReferenceName() : "",
       swings->IsReferenceModified(), "Reference Swings");
}

// An empty status leaves the panel as it is, so ShowSwingFiles has to run first to remove an older
// title. The title also goes into the tool tip, where it can be read in full.
void TMainStatusPanels::ShowStudyTitle() {
  TVxChartBox* box = main_.ActiveChartBox();
  if (!box) return;
  const std::string text = box->StudyStatus();
  if (text.empty()) return;
  main_.ReferenceSwingsLabel->setText(QString::fromStdString(text));
  main_.ReferenceSwingsLabel->setToolTip(QString::fromStdString(text));
  SetTextColor(main_.ReferenceSwingsLabel, QColor(128, 0, 128));
}

}  // namespace vx
