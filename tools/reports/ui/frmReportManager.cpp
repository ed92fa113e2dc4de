/*
 * Chooses the kind of report and offers the histograms stored for the active chart and that kind.
 * Each change of kind goes into the report's model and reads the list again, so the list rows and
 * list_ stay in step. Making a report or loading a histogram closes the dialog first and then
 * hands over to the host or the report window; deleting leaves it open. The ways of closing meet
 * in done, which remembers the kind for the next time.
 */
#include "tools/reports/ui/frmReportManager.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "core/chart/Charts.h"
#include "core/services/MessagePrompt.h"
#include "core/settings/Vxdb.h"
#include "core/ui/HelpService.h"
#include "tools/reports/RunReportModel.h"
#include "tools/reports/Setscomn.h"
#include "tools/reports/ui/ReportHost.h"
#include "tools/reports/ui/frmRunReport.h"

namespace vx {

namespace {
const char* const kInUse = "This histogram is currently in use. Close the histogram window first.";
}  // namespace

TfrmReportManager::TfrmReportManager(QWidget* parent, IReportHost& host, TfrmRunReport& report,
                                     int paneIndex)
    : QDialog(parent), host_(host), report_(report), pane_(paneIndex) {
  setObjectName(QStringLiteral("frmReportManager"));
  setWindowTitle(QStringLiteral("Report  Manager"));
  auto* kinds = new QGroupBox(QStringLiteral("Choose report type:"), this);
  auto* kv = new QVBoxLayout(kinds);
  static const char* const captions[4] = {" &Vexic Time Projection", " Fib Time &Blitz",
                                          " Custom &Time Projection", " &Custom &Price Projection"};
  static const char* const names[4] = {"optVXP", "optFTB", "optCTP", "optCPP"};
  // The loop index is the kind's number from here on: it picks the button, is stored as the last
  // kind and goes to the report. Kind 3, the price projection, takes its own path in NewReport and
  // LoadHistogram.
  for (int k = 0; k < 4; ++k) {
    auto* b = new QRadioButton(QString::fromLatin1(captions[k]), kinds);
    b->setObjectName(QString::fromLatin1(names[k]));
    KindButtons[static_cast<size_t>(k)] = b;
    kv->addWidget(b);
    connect(b, &QRadioButton::toggled, this, [this, k](bool on) {
      // Changing the choice raises toggled twice, for the button going off and for the one going
      // on; only the second counts.
      if (on) SetReportKind(k);
    });
  }
  cmdNewReport = new QPushButton(QStringLiteral("Make a &New Report"), kinds);
  cmdNewReport->setDefault(true);
  kv->addWidget(cmdNewReport);

  auto* saved = new QGroupBox(QStringLiteral("Saved Histograms:"), this);
  auto* sv = new QVBoxLayout(saved);
  listStack_ = new QStackedWidget(saved);
  DBGrid1 = new QListWidget(listStack_);
  DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
  lblNoHistograms = new QLabel(QStringLiteral("There are currently no histograms for this chart."),
                               listStack_);
  lblNoHistograms->setWordWrap(true);
  lblNoHistograms->setAlignment(Qt::AlignCenter);
  listStack_->addWidget(DBGrid1);
  listStack_->addWidget(lblNoHistograms);
  LoadHistogramButton = new QPushButton(QStringLiteral("Load"), saved);
  deleteHistogramButton = new QPushButton(QStringLiteral("Delete"), saved);
  auto* sb = new QHBoxLayout;
  sb->addWidget(LoadHistogramButton);
  sb->addWidget(deleteHistogramButton);
  sv->addWidget(listStack_);
  sv->addLayout(sb);

  cmdClose = new QPushButton(QStringLiteral("Close"), this);
  cmdHelp = MakeHelpButton(this, kHelpContext);
  auto* top = new QHBoxLayout;
  top->addWidget(kinds);
  top->addWidget(saved, 1);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  bottom->addWidget(cmdClose);
  bottom->addWidget(cmdHelp);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(bottom);
  resize(470, 240);

  connect(cmdNewReport, &QPushButton::clicked, this, [this] { NewReport(); });
  connect(LoadHistogramButton, &QPushButton::clicked, this, [this] { LoadHistogram(); });
  connect(DBGrid1, &QListWidget::itemDoubleClicked, this, [this] { LoadHistogram(); });
  connect(deleteHistogramButton, &QPushButton::clicked, this, [this] { DeleteHistogram(); });
  connect(cmdClose, &QPushButton::clicked, this, [this] { reject(); });

  TReportChart chart;
  // Without an active chart the number stays 0 and the list is asked for under 0.
  if (host_.ActiveReportChart(chart) && chart.Chart) chartNo_ = chart.Chart->ChartNo;
  int kind = ReadLastReportType();
  // A remembered number outside 0 to 3 falls back to 0, since it indexes KindButtons next: a
  // stored 7 selects the first button.
  if (kind < 0 || kind > 3) kind = 0;
  KindButtons[static_cast<size_t>(kind)]->setChecked(true);
  SetReportKind(kind);
}

void TfrmReportManager::SetReportKind(int kind) {
  kind_ = kind;
  report_.Report.ReportKind = kind;
  RefreshList();
}

// Fills the list for the current chart and kind. Row n of the widget is list_[n], which loading
// and deleting rely on, so both must be filled together and in the same order.
void TfrmReportManager::RefreshList() {
  try {
    list_ = ListHistograms(chartNo_, kind_);
  } catch (const std::exception& e) {
    // If the read throws, list_ still holds the rows of the previous kind; they must go, or they
    // would be offered under the new one.
    list_.clear();
    ShowMessageBox(e.what());
  }
  DBGrid1->clear();
  for (const TSavedHistogram& h : list_) DBGrid1->addItem(QString::fromStdString(h.Name));
  const bool any = !list_.empty();
  // The first row is selected so that Load and Delete have something to act on at once.
  if (any) DBGrid1->setCurrentRow(0);
  listStack_->setCurrentWidget(any ? static_cast<QWidget*>(DBGrid1) : lblNoHistograms);
  LoadHistogramButton->setEnabled(any);
  deleteHistogramButton->setEnabled(any);
}

void TfrmReportManager::NewReport() {
  const int kind = kind_;
  // Hides the dialog and, through done, stores the kind before the next window opens.
  accept();
  if (kind == 3) {
    host_.StartCustomPriceProjection();
    return;
  }
  // This has to come before ShowReport, because showing the window reads the chart together with
  // its calendar days.
  host_.EnsureCalendarDays();
  report_.ShowReport(kind, pane_);
}

void TfrmReportManager::LoadHistogram() {
  const int row = DBGrid1->currentRow();
  // currentRow is -1 when nothing is selected.
  if (row < 0 || row >= static_cast<int>(list_.size())) return;
  const TSavedHistogram h = list_[static_cast<size_t>(row)];
  const int number = h.Number;
  const int kind = kind_;
  // A pane of no strokes would say nothing of why: the manager says it and stays open.
  if (kind != 3) {
    try {
      // Only the time kinds are checked for stored scores. An empty histogram or a failed read
      // returns before accept, so the user can pick another.
      if (StoredScoreCount(number) == 0) {
        ShowMessageBox(EmptyStoredHistogramMessage(h.Name));
        return;
      }
    } catch (const std::exception& e) {
      ShowMessageBox(e.what());
      return;
    }
  }
  accept();
  if (kind == 3) {
    host_.ShowCppLines(number);
    return;
  }
  host_.EnsureCalendarDays();
  host_.ShowSavedHistogram(pane_, number);
}

// Asks first, then refuses if a pane is showing the histogram at that moment, and only then
// deletes.
void TfrmReportManager::DeleteHistogram() {
  const int row = DBGrid1->currentRow();
  if (row < 0 || row >= static_cast<int>(list_.size())) return;
  const TSavedHistogram h = list_[static_cast<size_t>(row)];
  if (ShowMessageDialog("Are you sure you want to delete " + h.Name + "?", mtConfirmation,
                        mbYes | mbNo | mbSafeDefault) != mrYes)
    return;
  if (host_.PaneShowsHistogram(h.Number)) {
    ShowMessageBox(kInUse);
    return;
  }
  try {
    // The qualifier is needed: inside the class the plain name finds this method, which takes no
    // number.
    vx::DeleteHistogram(h.Number);
  } catch (const std::exception& e) {
    ShowMessageBox(e.what());
  }
  // Runs after a failed delete too, so the list shows what storage holds now.
  RefreshList();
}

// QDialog's accept and reject both end here, so the kind is remembered however the dialog is
// closed.
void TfrmReportManager::done(int result) {
  WriteLastReportType(kind_);
  QDialog::done(result);
}

}  // namespace vx
