/*
 * Drives the report window: a set-up page for the range and the sets, and a results page with a
 * table, a histogram and a graph. Both work on one model, Report, which takes the choices and
 * holds the results; the widgets are refreshed from it after each change. Turning to the results
 * page is what starts a run, and a run that fails turns back to the set-up page. While the window
 * is shown it listens to the chart's marker and runs again when the results page is open or a pane
 * on the chart follows the report. ShowReport must set the kind and the pane before the window
 * shows, since showEvent prepares everything from them.
 */
#include "tools/reports/ui/frmRunReport.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "core/chart/Charts.h"
#include "core/services/MessagePrompt.h"
#include "core/ui/GridPrint.h"
#include "core/ui/ModalDialog.h"
#include "core/ui/Printing.h"
#include "core/ui/RollBar.h"
#include "core/ui/frmNewName.h"
#include "tools/reports/DefaultSets.h"
#include "tools/reports/ui/ReportHost.h"
#include "tools/reports/ui/ScoreGraphView.h"
#include "core/ui/PrintFile.h"

namespace vx {

namespace {
// $E8FFFF on navy: the rows that score 30 and more.
const QColor kHotBack(255, 255, 232);
const QColor kHotText(0, 0, 128);
constexpr int kHotScore = 30;
const char* const kSaveQuestion = "Do you want to save this histogram?";

// A column's first sort is ascending; each further click on it turns the order round.
bool NextSortAscending(std::map<int, bool>& ascending, int column) {
  // Each column keeps its own direction: clicks on column 2, column 1 and column 2 again give
  // ascending, ascending, descending.
  const auto it = ascending.find(column);
  const bool next = it == ascending.end() || !it->second;
  ascending[column] = next;
  return next;
}
}  // namespace

// ---- The table views' models ----

// Both views read the report as it stands; a run resets them.
class TReportViewModel : public QAbstractTableModel {
 public:
  TReportViewModel(TRunReportModel& report, QObject* parent)
      : QAbstractTableModel(parent), report_(report) {}
  // Carries no data itself: the report has already changed, and the reset makes the view ask for
  // its rows anew. It must follow every change of the table or the histogram, or the view goes on
  // with the old row count.
  void Reset() {
    beginResetModel();
    endResetModel();
  }

 protected:
  TRunReportModel& report_;
};

// Shows the report's table row for row, without a proxy between them. Sorting is done in the
// report, so a row number means the same in the model, the grid and the report.
class TReportTableModel : public TReportViewModel {
 public:
  using TReportViewModel::TReportViewModel;
  int rowCount(const QModelIndex& = {}) const override {
    return static_cast<int>(report_.Table().size());
  }
  int columnCount(const QModelIndex& = {}) const override { return 12; }
  QVariant headerData(int section, Qt::Orientation o, int role) const override {
    if (o != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= 12) return {};
    return QString::fromLatin1(TRunReportModel::TableCaptions()[static_cast<size_t>(section)]);
  }
  QVariant data(const QModelIndex& index, int role) const override {
    const size_t row = static_cast<size_t>(index.row());
    // An invalid index has row -1, which as a size_t becomes a huge number and is caught by the
    // same test.
    if (row >= report_.Table().size()) return {};
    const int c = index.column();
    // The first two columns are coloured in every row, the others only from a score of 30: a row
    // of 29 has two coloured cells, a row of 30 has all of them.
    const bool hot = report_.Table()[row].Score >= kHotScore || c <= 1;
    switch (role) {
      case Qt::DisplayRole:
        return QString::fromStdString(report_.TableCell(row, c));
      case Qt::TextAlignmentRole: {
        // PrintTable and PaintSummary repeat this list of centred columns; a change here belongs
        // there too.
        const bool centred = c == 1 || c == 2 || c == 3 || c == 5 || c == 7 || c == 9 || c == 10;
        return static_cast<int>((centred ? Qt::AlignHCenter : Qt::AlignRight) | Qt::AlignVCenter);
      }
      case Qt::BackgroundRole:
        return hot ? QVariant(kHotBack) : QVariant();
      case Qt::ForegroundRole:
        return hot ? QVariant(kHotText) : QVariant();
      default:
        return {};
    }
  }
};

// Shows the histogram's cells, which the report addresses as Cell(column, row) with the captions
// in row 0. The model leaves that row to the header, hence one row fewer here and the +1 in data.
class THistogramTableModel : public TReportViewModel {
 public:
  using TReportViewModel::TReportViewModel;
  int rowCount(const QModelIndex& = {}) const override { return report_.RowCount() - 1; }
  int columnCount(const QModelIndex& = {}) const override { return 4; }
  QVariant headerData(int section, Qt::Orientation o, int role) const override {
    if (o != Qt::Horizontal || role != Qt::DisplayRole) return {};
    return QString::fromStdString(report_.Cell(section, 0));
  }
  QVariant data(const QModelIndex& index, int role) const override {
    const int c = index.column();
    switch (role) {
      case Qt::DisplayRole:
        return QString::fromStdString(report_.Cell(c, index.row() + 1));
      case Qt::TextAlignmentRole:
        return static_cast<int>(
            (c == 0 ? Qt::AlignLeft : c == 1 ? Qt::AlignRight : Qt::AlignHCenter) |
            Qt::AlignVCenter);
      case Qt::BackgroundRole:
        return kHotBack;
      case Qt::ForegroundRole:
        return kHotText;
      case Qt::UserRole: {
        // What the captions sort by: the date and the score as numbers.
        const auto& rows = report_.Histogram();
        // Histogram() has no caption row, so unlike the cell text above it is indexed without the
        // +1.
        const size_t r = static_cast<size_t>(index.row());
        if (r >= rows.size()) return {};
        // Every column but the score sorts by its date. As text, 10 would come before 9.
        return c == 2 ? QVariant(rows[r].Score) : QVariant(rows[r].Date);
      }
      default:
        return {};
    }
  }
};

// ---- The window ----

// A tool window of the main window: above it, never above other programs' windows.
TfrmRunReport::TfrmRunReport(QWidget* parent, IReportHost* host)
    : QWidget(parent, Qt::Tool), host_(host) {
  setObjectName(QStringLiteral("frmRunReport"));
  RollBar = new TVxRollBar(this);
  RollBar->SetShowClose(false);
  // The models must exist before BuildTablePage, which hands them to the grids.
  tableModel_ = new TReportTableModel(Report, this);
  histogramModel_ = new THistogramTableModel(Report, this);

  Pages = new QTabWidget(this);
  auto* setup = new QWidget;
  auto* table = new QWidget;
  BuildSetupPage(setup);
  BuildTablePage(table);
  Pages->addTab(setup, QStringLiteral("&Setup"));
  Pages->addTab(table, QStringLiteral("&Table and Histogram"));

  cmdSave = new QPushButton(QStringLiteral("Save histogram"), this);
  LoadHistogramButton = new QPushButton(QStringLiteral("Save histogram and show below chart"), this);
  cmdPrint = new QPushButton(QStringLiteral("Print one page summary"), this);
  cmdPrintTable = new QPushButton(QStringLiteral("Print a long table"), this);
  cmdCancel = new QPushButton(QStringLiteral("Close"), this);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {cmdSave, LoadHistogramButton, cmdPrint, cmdPrintTable}) buttons->addWidget(b);
  buttons->addStretch();
  buttons->addWidget(cmdCancel);

  auto* layout = new QVBoxLayout(this);
  // The roll bar is not part of the layout, so the top margin leaves its height free.
  layout->setContentsMargins(4, 4 + TRollBar::kBarHeight, 4, 4);
  layout->addWidget(Pages, 1);
  layout->addLayout(buttons);
  resize(960, 660);

  // Connected after the pages were added: the first addTab raises currentChanged as well, and
  // PageChanged has no business during construction.
  connect(Pages, &QTabWidget::currentChanged, this, [this](int i) { PageChanged(i); });
  connect(cmdSave, &QPushButton::clicked, this, [this] { AskNameAndSaveHistogram(); });
  connect(LoadHistogramButton, &QPushButton::clicked, this, [this] { SaveAndShowHistogram(); });
  connect(cmdPrint, &QPushButton::clicked, this, [this] {
    QPrinter& printer = ProgramPrinter();
    if (!RunPrintDialog(printer)) return;
    // The lambda picks the overload that paints on this printer; PrintOn is given the message for
    // a failed print.
    PrintOn(printer, [&] { return PrintSummary(printer); }, "The summary could not be printed.");
  });
  connect(cmdPrintTable, &QPushButton::clicked, this, [this] { PrintTable(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { close(); });
  ShowOutputButtons(false);
}

// Hidden while whole: a shown window hidden as it goes asks its tables for their rows, and they
// read the report, which goes before the window does.
TfrmRunReport::~TfrmRunReport() { hide(); }

// Lays out the steps of the set-up page and connects them to Report. The usual pattern is that a
// widget passes its value to the model and is then filled from the model again, so it shows what
// was accepted and not what was entered.
void TfrmRunReport::BuildSetupPage(QWidget* page) {
  auto* v = new QVBoxLayout(page);
  auto* top = new QGridLayout;
  lblSwingFile = new QLabel(page);
  lblProjectFrom = new QLabel(page);
  top->addWidget(new QLabel(QStringLiteral("Swing file name:"), page), 0, 0);
  top->addWidget(lblSwingFile, 0, 1);
  top->addWidget(new QLabel(QStringLiteral("Project from pivot:"), page), 1, 0);
  top->addWidget(lblProjectFrom, 1, 1);
  top->setColumnStretch(1, 1);
  v->addLayout(top);

  auto* step1 = new QGroupBox(QStringLiteral("Step 1:  Set projection range, begin and end dates"), page);
  auto* g1 = new QGridLayout(step1);
  inpStart = new QSpinBox(step1);
  inpStart->setObjectName(QStringLiteral("inpStart"));
  inpStart->setRange(0, TRunReportModel::kMaxStart);
  inpLength = new QSpinBox(step1);
  inpLength->setObjectName(QStringLiteral("inpLength"));
  inpLength->setRange(TRunReportModel::kMinLength, TRunReportModel::kMaxLength);
  // Set before valueChanged is connected further down, so it does not come back as an edit.
  inpLength->setValue(Report.Length);
  // A typed number counts once it is entered, so that a start past the chart's end is refused
  // once and not at each of its digits.
  for (QSpinBox* box : {inpStart, inpLength}) box->setKeyboardTracking(false);
  lblBeginDate = new QLabel(step1);
  lblEndDate = new QLabel(step1);
  for (QLabel* l : {lblBeginDate, lblEndDate}) l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  g1->addWidget(new QLabel(QStringLiteral("Start  projection"), step1), 0, 0);
  g1->addWidget(inpStart, 0, 1);
  g1->addWidget(new QLabel(QStringLiteral("bars past the marker"), step1), 0, 2);
  g1->addWidget(new QLabel(QStringLiteral("Length of projection range in bars:"), step1), 1, 0);
  g1->addWidget(inpLength, 1, 1);
  g1->addWidget(new QLabel(QStringLiteral("Begin date:"), step1), 0, 3);
  g1->addWidget(lblBeginDate, 0, 4);
  g1->addWidget(new QLabel(QStringLiteral("End date:"), step1), 1, 3);
  g1->addWidget(lblEndDate, 1, 4);
  g1->setColumnStretch(4, 1);
  v->addWidget(step1);

  auto* step2 = new QGroupBox(QStringLiteral("Step 2: Select sets for reports"), page);
  auto* h2 = new QHBoxLayout(step2);
  auto* choose = new QGroupBox(QStringLiteral("Choose sets"), step2);
  auto* edit = new QGroupBox(QStringLiteral("Edit Sets"), step2);
  auto* gc = new QGridLayout(choose);
  auto* ge = new QVBoxLayout(edit);
  // Indexed by the kind's number, so it must stay in that order (TCR, CD, TD); the order on screen
  // is set separately by the array below.
  static const char* const editCaptions[kSetKindCount] = {
      "TCR - Time Cycle Ratio Sets",      "CD - Calendar Day Count Sets",
      "TD - Trading Day Count Sets",      "BLR - Fib Time Blitz Ratio Sets",
      "BLC - Fib Time Blitz CD Sets",     "BLT - Fib Time Blitz TD Sets",
      "CT2 - Custom Time2 Ratio Sets",    "CT3 - Custom Time3 Ratio Sets",
      "CTC - Custom Time CD Sets",        "CTT - Custom Time TD Sets"};
  // The choosers in the order the window lists them: TCR, TD, CD, then the rest.
  static const int order[kSetKindCount] = {skTCR, skTD, skCD, skBLR, skBLC,
                                           skBLT, skCT2, skCT3, skCTC, skCTT};
  int row = 0;
  for (int kind : order) {
    auto* list = new QComboBox(choose);
    list->setObjectName(QStringLiteral("cbo%1sets").arg(QString::fromLatin1(SetKindInfo(kind).Caption)));
    list->setMinimumWidth(170);
    SetLists[static_cast<size_t>(kind)] = list;
    gc->addWidget(new QLabel(QString::fromLatin1(SetKindInfo(kind).Caption), choose), row, 0);
    gc->addWidget(list, row++, 1);
    // One chooser and one edit button for each kind. activated is raised by the user's choice and
    // not by setCurrentIndex, so filling the lists does not choose sets.
    connect(list, &QComboBox::activated, this, [this, kind, list](int) {
      if (filling_) return;
      Report.ChooseSet(kind, list->currentText().toStdString());
      FillSetChoosers();
    });
    auto* b = new QPushButton(QString::fromLatin1(editCaptions[kind]), edit);
    b->setStyleSheet(QStringLiteral("text-align: left; padding: 1px 6px"));
    EditButtons[static_cast<size_t>(kind)] = b;
    ge->addWidget(b);
    connect(b, &QPushButton::clicked, this, [this, kind, list] {
      // The set shown and its kind are remembered before the editor is called, because it opens on
      // what is remembered. The choosers are filled again afterwards, as set files may have come
      // or gone.
      if (!list->currentText().isEmpty()) Report.ChooseSet(kind, list->currentText().toStdString());
      WriteLastSetKind(kind);
      if (OnEditSets) OnEditSets(kind);
      FillSetChoosers();
    });
  }
  auto* groups = new QVBoxLayout;
  lblGroups = new QLabel(QStringLiteral("Select Set Group"), step2);
  cboGroups = new QComboBox(step2);
  cboGroups->setObjectName(QStringLiteral("cboGroups"));
  for (const std::string& g : SetGroupNames()) cboGroups->addItem(QString::fromStdString(g));
  cmdDefaultSets = new QPushButton(QStringLiteral("Use VX default sets"), step2);
  groups->addWidget(lblGroups);
  groups->addWidget(cboGroups);
  groups->addWidget(cmdDefaultSets);
  groups->addStretch();
  h2->addWidget(choose);
  h2->addWidget(edit);
  h2->addLayout(groups);
  v->addWidget(step2);
  connect(cboGroups, &QComboBox::activated, this,
          [this](int) { SelectSetGroup(cboGroups->currentText().toStdString()); });
  // The button is a short cut to the group named "Default", by the same route as the list.
  connect(cmdDefaultSets, &QPushButton::clicked, this, [this] { SelectSetGroup("Default"); });

  grpCTP = new QGroupBox(QStringLiteral("Step 3:  Build a CTP Report"), page);
  auto* h3 = new QHBoxLayout(grpCTP);
  cmdBuildCTP = new QPushButton(QStringLiteral("Click to build a Custom Time Report..."), grpCTP);
  h3->addWidget(cmdBuildCTP);
  h3->addStretch();
  v->addWidget(grpCTP);
  v->addStretch();
  connect(cmdBuildCTP, &QPushButton::clicked, this, [this] {
    if (OnBuildCustomReport) OnBuildCustomReport();
  });
  // SetStart and SetLength return a text when they refuse a value and nothing when they take it;
  // RangeEdited shows either result.
  connect(inpStart, &QSpinBox::valueChanged, this,
          [this](int start) { RangeEdited(Report.SetStart(start)); });
  connect(inpLength, &QSpinBox::valueChanged, this,
          [this](int length) { RangeEdited(Report.SetLength(length)); });
}

// Builds the results page: labels on top, the table and the histogram side by side, then the graph
// and the score limit. The two grids sort in different ways, the table in the report and the
// histogram in a proxy.
void TfrmRunReport::BuildTablePage(QWidget* page) {
  auto* v = new QVBoxLayout(page);
  auto* labels = new QGridLayout;
  lblChart = new QLabel(page);
  lblTableSwingFile = new QLabel(page);
  lblTableProjectFrom = new QLabel(page);
  lblRange = new QLabel(page);
  labels->addWidget(new QLabel(QStringLiteral("Chart:"), page), 0, 0);
  labels->addWidget(lblChart, 0, 1);
  labels->addWidget(new QLabel(QStringLiteral("Swing file:"), page), 0, 2);
  labels->addWidget(lblTableSwingFile, 0, 3);
  labels->addWidget(new QLabel(QStringLiteral("Project from:"), page), 1, 0);
  labels->addWidget(lblTableProjectFrom, 1, 1);
  labels->addWidget(new QLabel(QStringLiteral("Range:"), page), 1, 2);
  labels->addWidget(lblRange, 1, 3);
  labels->setColumnStretch(3, 1);
  v->addLayout(labels);

  grdTable = new QTableView(page);
  grdTable->setObjectName(QStringLiteral("grdTable"));
  grdTable->setModel(tableModel_);
  grdTable->verticalHeader()->hide();
  grdTable->verticalHeader()->setDefaultSectionSize(18);
  grdTable->setSelectionBehavior(QAbstractItemView::SelectRows);
  static const int widths[12] = {0, 59, 64, 50, 82, 28, 82, 28, 82, 28, 32, 0};
  // Starts at 1 because column 0 gets its width below. Column 11 is hidden, and the printing loops
  // stop before it as well.
  for (int c = 1; c < 12; ++c) grdTable->setColumnWidth(c, widths[c]);
  grdTable->setColumnWidth(0, 90);
  grdTable->setColumnHidden(11, true);
  HistogramDataGrid = new QTableView(page);
  HistogramDataGrid->setObjectName(QStringLiteral("HistogramDataGrid"));
  // Sorting through a proxy leaves the report's own histogram order alone. A row of this grid must
  // therefore go through mapToSource before it can index the report, as SummaryHistogramRows does.
  auto* sorted = new QSortFilterProxyModel(this);
  sorted->setSourceModel(histogramModel_);
  sorted->setSortRole(Qt::UserRole);
  HistogramDataGrid->setModel(sorted);
  HistogramDataGrid->verticalHeader()->hide();
  HistogramDataGrid->verticalHeader()->setDefaultSectionSize(18);
  HistogramDataGrid->setColumnWidth(0, 40);
  HistogramDataGrid->setColumnWidth(1, 96);
  HistogramDataGrid->setColumnWidth(2, 45);
  HistogramDataGrid->setColumnHidden(3, true);
  HistogramDataGrid->setFixedWidth(200);
  auto* grids = new QHBoxLayout;
  grids->addWidget(grdTable, 1);
  grids->addWidget(HistogramDataGrid);
  v->addLayout(grids, 3);
  Graph = new TScoreGraphView(page);
  v->addWidget(Graph, 2);
  auto* scores = new QHBoxLayout;
  inpShowScoresAbove = new QSpinBox(page);
  inpShowScoresAbove->setObjectName(QStringLiteral("inpShowScoresAbove"));
  inpShowScoresAbove->setRange(0, 9999);
  cmdScoresOK = new QPushButton(QStringLiteral("OK"), page);
  scores->addWidget(new QLabel(QStringLiteral("Show scores above:"), page));
  scores->addWidget(inpShowScoresAbove);
  scores->addWidget(cmdScoresOK);
  scores->addStretch();
  v->addLayout(scores);

  Graph->OnBarClicked = [this](double date) { ShowTableFrom(date); };
  connect(cmdScoresOK, &QPushButton::clicked, this, [this] {
    // The limit is not passed on here; RunReport reads the field itself.
    if (Pages->currentIndex() == 1) RunAgain();
  });
  connect(grdTable->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
    // Clicks on the headers past column 4 do nothing. The report sorts its own rows, so the model
    // must be reset before the grid shows the new order.
    if (column > 4) return;
    const bool ascending = NextSortAscending(tableAscending_, column);
    Report.SortTable(column, ascending);
    tableModel_->Reset();
    grdTable->scrollToTop();
  });
  connect(HistogramDataGrid->horizontalHeader(), &QHeaderView::sectionClicked, this,
          [this](int column) {
            // Only the date and the score can be sorted by; the hidden column 3 and column 0 are
            // left out.
            if (column != 1 && column != 2) return;
            const bool ascending = NextSortAscending(histogramAscending_, column);
            HistogramDataGrid->model()->sort(column,
                                             ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
            HistogramDataGrid->scrollToTop();
          });
}

// ---- Showing ----

void TfrmRunReport::ShowReport(int reportKind, int paneIndex) {
  // Kind and pane are set first because showEvent reads them.
  Report.ReportKind = reportKind;
  Report.PaneIndex = paneIndex;
  // A visible window gets no showEvent from show(), so it is hidden first. That skips closeEvent,
  // so the tool session stays open across the two calls.
  if (isVisible()) hide();
  show();
  raise();
}

// Takes the active chart, its swings and the marker into Report and refreshes the labels. With
// markerBar given, that bar replaces the host's marker. If the host has no chart to give, Report
// and the swing file name stay as they were. The messages from SetChart are kept back until the
// labels are right.
void TfrmRunReport::ReadChart(std::optional<int> markerBar) {
  TReportChart chart;
  std::vector<std::string> held;
  if (host_ && host_->ActiveReportChart(chart)) {
    held = Report.SetChart(chart.Chart, chart.Swings, chart.CalendarDays,
                           markerBar ? *markerBar : chart.MarkerBar);
    swingFile_ = chart.SwingFileName;
  }
  const QString swingFile = QString::fromStdString(swingFile_);
  lblSwingFile->setText(swingFile);
  lblTableSwingFile->setText(swingFile);
  lblChart->setText(Report.Chart() ? QString::fromStdString(Report.Chart()->GetName()) : QString());
  // A field held to what the new projection point takes is said, as a typed one past it is,
  // with the window already showing the swings, the pivot and the fields it holds now.
  if (!held.empty()) {
    UpdateProjectionRange();
    for (const std::string& message : held) ShowMessageBox(message);
  }
}

// Starts a report afresh: old custom values go, the chart is read, then the widgets that depend on
// the kind are set. The chart must be read before UpdateProjectionRange, which shows the range
// from it.
void TfrmRunReport::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Shown again by the window system when the main window is restored: the report carries on.
  if (event->spontaneous()) return;
  // ShowReport can hide and show the window without closing it; the flag keeps the session from
  // being opened twice, and closeEvent ends it once.
  if (host_ && !sessionOpen_) {
    host_->BeginToolFormSession();
    sessionOpen_ = true;
  }
  Report.ClearCustomTimeValues();
  // Lets go of the pane drawn for the previous report, so that runs of this one do not redraw it.
  own_ = nullptr;
  Report.Unsaved = false;
  ReadChart();
  const QString caption = QString::fromStdString(ReportKindName(Report.ReportKind));
  RollBar->SetCaption(caption);
  setWindowTitle(caption);
  cboGroups->setVisible(Report.UsesGroupList());
  lblGroups->setVisible(Report.UsesGroupList());
  cboGroups->setCurrentIndex(0);
  cmdDefaultSets->setVisible(Report.UsesDefaultSetsButton());
  grpCTP->setVisible(Report.ReportKind == 2);
  // A root without sets gets the shipped ones.
  EnsureDefaultSets();
  // Comes after the default sets are ensured, so that newly written ones are already in the lists.
  FillSetChoosers();
  Pages->setCurrentIndex(0);
  // Needed besides setCurrentIndex(0), which raises no signal when the set-up page was already in
  // front.
  ShowOutputButtons(false);
  // The listener lasts as long as the token is kept; hideEvent and closeEvent let it go.
  markerToken_ = host_ ? host_->ListenToMarker([this](int bar) { MarkerMoved(bar); }) : nullptr;
  UpdateProjectionRange();
}

void TfrmRunReport::hideEvent(QHideEvent* event) {
  // When the window system hides the window, the listener stays. showEvent returns early for the
  // matching show and would not register it again.
  if (!event->spontaneous()) markerToken_.reset();
  QWidget::hideEvent(event);
}

// Asks about an unsaved histogram first. Cancel and Yes both keep the window open; any other
// answer goes on to take down the listener, the builder and the session, in that order.
void TfrmRunReport::closeEvent(QCloseEvent* event) {
  if (Report.Unsaved) {
    const int answer = ShowMessageDialog(kSaveQuestion, mtConfirmation, mbYes | mbNo | mbCancel);
    if (answer == mrCancel) {
      event->ignore();
      return;
    }
    if (answer == mrYes) {
      // The window stays: the user sees what was saved and closes again.
      AskNameAndSaveHistogram();
      event->ignore();
      return;
    }
  }
  markerToken_.reset();
  if (Builder && Builder->isVisible()) Builder->close();
  // Ends only a session that showEvent began, so the host sees the two calls in pairs.
  if (host_ && sessionOpen_) host_->EndToolFormSession();
  sessionOpen_ = false;
  QWidget::closeEvent(event);
}

// Lets the report work out names, selection and use for each kind, then copies them into the lists
// and buttons. Call it after anything that may change sets or choices.
void TfrmRunReport::FillSetChoosers() {
  filling_ = true;
  Report.FillSetChoosers();
  for (const TSetKindInfo& k : SetKindTable()) {
    const TSetChooser& c = Report.Choosers[static_cast<size_t>(k.Kind)];
    QComboBox* list = SetLists[static_cast<size_t>(k.Kind)];
    list->clear();
    for (const std::string& n : c.Names) list->addItem(QString::fromStdString(n));
    list->setCurrentIndex(c.Selected);
    list->setEnabled(c.Enabled);
    // The edit button follows its chooser, so a kind that is switched off can be neither chosen
    // nor edited.
    EditButtons[static_cast<size_t>(k.Kind)]->setEnabled(c.Enabled);
  }
  filling_ = false;
}

void TfrmRunReport::SelectSetGroup(const std::string& group) {
  Report.SelectSetGroup(group);
  FillSetChoosers();
}

void TfrmRunReport::RangeEdited(const std::optional<std::string>& refusal) {
  // The fields and dates are corrected before the message appears, so the user reads it beside the
  // values that now hold.
  UpdateProjectionRange();
  if (refusal) ShowMessageBox(*refusal);
}

// Works out the range in the report and writes it to both pages. Start and length flow back from
// the report into their fields, which is how a value the report did not take disappears from the
// screen.
void TfrmRunReport::UpdateProjectionRange() {
  Report.UpdateProjectionRange();
  // The fields show what the range is made of (a start held to the chart's end included).
  for (auto [box, value] : {std::pair{inpStart, Report.Start}, std::pair{inpLength, Report.Length}}) {
    // Without the blocker setValue would raise valueChanged and come back here through
    // RangeEdited. If the field says 60 and Report.Start is 40, the field goes to 40 without
    // another SetStart.
    const QSignalBlocker quiet(box);
    box->setValue(value);
  }
  const QString from = QString::fromStdString(Report.ProjectFromText());
  lblProjectFrom->setText(from);
  lblTableProjectFrom->setText(QStringLiteral(" ") + from);
  lblBeginDate->setText(QString::fromStdString(Report.BeginText()));
  lblEndDate->setText(QString::fromStdString(Report.EndText()));
  lblRange->setText(QStringLiteral(" ") + QString::fromStdString(Report.RangeText()));
}

// The marker moved, or the primary swings under it changed (it then stands on their last pivot,
// or on no bar when none is left): the swings are read again with it.
void TfrmRunReport::MarkerMoved(int bar) {
  // Must be read before ReadChart replaces the swings. The message below is only for the moment
  // the pivot is lost, not for each later move without one.
  const bool hadPivot = Report.HasProjectionPivot();
  ReadChart(bar);
  UpdateProjectionRange();
  // A pane that follows the report is kept up to date even while the set-up page is in front. In
  // this branch the run itself tells the user what is wrong.
  if (Pages->currentIndex() == 1 || (own_ && ownFollows_))
    RunAgain();
  else if (hadPivot && !Report.HasProjectionPivot())
    ShowMessageBox(kNoPrimarySwingsMessage);
}

// Opening page 1 runs the report, and the output buttons appear only if the run succeeded.
void TfrmRunReport::PageChanged(int index) {
  if (index == 1) {
    const bool ok = RunReport();
    // This calls PageChanged again with 0 before returning here; both calls leave the buttons
    // hidden.
    if (!ok) Pages->setCurrentIndex(0);
    ShowOutputButtons(ok);
  } else {
    ShowOutputButtons(false);
  }
}

void TfrmRunReport::ShowTablePage() {
  // Selecting the page that is already in front raises no signal, so the run has to be started
  // directly in that case.
  if (Pages->currentIndex() == 1)
    RunAgain();
  else
    Pages->setCurrentIndex(1);
}

void TfrmRunReport::RunAgain() {
  // A run that fails has said why; the set-up page takes the place of its empty table.
  if (!RunReport() && Pages->currentIndex() == 1) Pages->setCurrentIndex(0);
}

void TfrmRunReport::ShowOutputButtons(bool on) {
  for (QPushButton* b : {cmdSave, LoadHistogramButton, cmdPrint, cmdPrintTable}) b->setVisible(on);
}

// ---- The run ----

bool TfrmRunReport::RunReport() {
  // A chart reloaded or its swings edited since the window showed: read it again.
  ReadChart(Report.MarkerBar());
  // The limit is picked up at each run, so changing the field alone alters nothing on screen.
  Report.ShowScoresAbove = inpShowScoresAbove->value();
  UpdateProjectionRange();
  // The last run's table and bars go before this run says anything (no hit, a set it cannot
  // read): they would stand behind its message as if they were its result.
  Report.ClearRun();
  // Called on both sides of the run: here to empty the grids and the graph before a message can
  // appear, and below to show the result.
  ShowViews();
  const bool ok = Report.RunReport();
  ShowViews();
  // The pane that follows the report shows what this run left: nothing after a run that failed.
  if (own_ && ownFollows_ && host_)
    own_ = host_->ShowHistogram(own_, Report.PaneIndex, Report, -1, Report.ReportKind, "");
  // Callers use the result to decide whether the results page may stay in front.
  return ok;
}

// Brings both grids and the graph in line with the report. It runs after ClearRun and after the
// run, because each of them changes the rows the models read directly.
void TfrmRunReport::ShowViews() {
  tableModel_->Reset();
  histogramModel_->Reset();
  // Without a pivot to project from there is no range to date the graph by.
  const TProjectionRange r = Report.HasProjectionPivot() ? Report.Range() : TProjectionRange{};
  Graph->SetGraph(Report.Graph(), Report.ProjectionChart().Periodicity == 'I', r.Begin, r.End);
}

void TfrmRunReport::ShowTableFrom(double date) {
  // The rows are put in order of target date first, so that the dates after the clicked bar follow
  // below the row scrolled to. A negative row means there is none, and the grid stays where it is.
  Report.SortTableByTarget(true);
  tableModel_->Reset();
  const int row = Report.FirstRowOnOrAfter(date);
  if (row >= 0)
    grdTable->scrollTo(tableModel_->index(row, 0), QAbstractItemView::PositionAtTop);
}

// ---- Saving ----

int TfrmRunReport::AskNameAndSaveHistogram(std::string* name) {
  // Returns the stored number, or -1 when there is nothing to save, the dialog is cancelled, the
  // name is blank or saving fails. Callers must treat -1 as not saved.
  if (!Report.HasHistogramToSave()) {
    ShowMessageBox(kNothingToSaveMessage);
    return -1;
  }
  TfrmNewName dialog(this);
  dialog.SetupForHistogram(Report.Chart() ? Report.Chart()->ChartNo : 0, Report.ReportKind);
  if (ExecModal(dialog) != QDialog::Accepted) return -1;
  // Spaces at the ends are dropped, so a name of spaces alone counts as none and nothing is
  // stored.
  const std::string chosen = dialog.txtNewName->text().trimmed().toStdString();
  if (chosen.empty()) return -1;
  try {
    const int number = Report.SaveHistogram(chosen);
    // Set only after the save went through; in the other cases the caller's text is untouched.
    if (name) *name = chosen;
    return number;
  } catch (const std::exception& e) {
    ShowMessageBox(e.what());
    return -1;
  }
}

void TfrmRunReport::SaveAndShowHistogram() {
  // Runs again first, so that what is saved and shown belongs to the chart and sets as they are
  // now.
  if (!RunReport()) return;
  // AskNameAndSaveHistogram tests this too, but its -1 would not stop the pane from being shown
  // below.
  if (!Report.HasHistogramToSave()) {
    ShowMessageBox(kNothingToSaveMessage);
    return;
  }
  std::string name;
  // Cancelling the name does not end the method: number is then -1 and name empty, and the
  // histogram is shown as one that follows the report.
  const int number = AskNameAndSaveHistogram(&name);
  if (host_)
    own_ = host_->ShowHistogram(own_, Report.PaneIndex, Report, number, Report.ReportKind, name);
  // A pane named after a stored histogram shows that histogram, whatever the report runs next;
  // without a name it follows the report under the report's name.
  ownFollows_ = number < 0;
}

// Drops own_ if it is the given one, so that later runs do not pass it to the host again; any
// other leaves own_ alone.
void TfrmRunReport::ReleaseHistogram(TVxAnalysis* analysis) {
  if (analysis == own_) own_ = nullptr;
}

// ---- Printing ----

void TfrmRunReport::PrintTable() {
  QPrinter& printer = ProgramPrinter();
  if (!RunPrintDialog(printer)) return;
  TGridPrintJob job;
  job.Title = ReportKindName(Report.ReportKind);
  job.HeaderSize = 125;
  std::vector<std::string> captions;
  // The first 11 captions become row 0 of the job. The rows and the alignments below use the same
  // 11 columns, which leaves out the one hidden in the grid.
  for (int c = 0; c < 11; ++c) captions.push_back(TRunReportModel::TableCaptions()[static_cast<size_t>(c)]);
  job.Rows.push_back(captions);
  // Takes every row of the table in its present sort order, wherever the grid is scrolled.
  for (size_t r = 0; r < Report.Table().size(); ++r) {
    std::vector<std::string> row;
    for (int c = 0; c < 11; ++c) row.push_back(Report.TableCell(r, c));
    job.Rows.push_back(std::move(row));
  }
  for (int c = 0; c < 11; ++c) {
    const bool centred = c == 1 || c == 2 || c == 3 || c == 5 || c == 7 || c == 9 || c == 10;
    job.Alignments.push_back(centred ? TCellAlign::Centre : TCellAlign::Right);
  }
  PrintGridOn(printer, job);
}

// Lists the histogram rows from the first visible one to the end, in the order the grid shows, as
// row numbers for Report.Cell. If the top row is 5 and comes from source row 12, the list starts
// with 13, because row 0 of the cells is the caption.
std::vector<int> TfrmRunReport::SummaryHistogramRows() const {
  std::vector<int> rows;
  const auto* shown = static_cast<const QSortFilterProxyModel*>(HistogramDataGrid->model());
  // rowAt gives -1 when no row lies there, as in an empty grid; it is raised to 0.
  for (int r = std::max(0, HistogramDataGrid->rowAt(0)); r < shown->rowCount(); ++r)
    rows.push_back(shown->mapToSource(shown->index(r, 0)).row() + 1);
  return rows;
}

int TfrmRunReport::SummaryTableFirstRow() const { return std::max(0, grdTable->rowAt(0)); }

// Writes the same page to a PDF file by handing a PDF printer to the overload below.
bool TfrmRunReport::PrintSummary(const QString& pdfFile) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(pdfFile);
  return PrintOn(printer, [&] { return PrintSummary(printer); });
}

bool TfrmRunReport::PrintSummary(QPrinter& printer) {
  QPainter p;
  // A printer that cannot be started gives false before anything is painted.
  if (!p.begin(&printer)) return false;
  PaintSummary(p, printer.pageLayout().paintRectPixels(printer.resolution()).size(),
               printer.resolution());
  return p.end();
}

// Paints one page in printer dots. The graph reaches down to 40 % of the height, the labels and
// the histogram start at 43 %, and the table follows from 65 %. y is the text's baseline
// throughout, so each block moves it down by its own line height.
void TfrmRunReport::PaintSummary(QPainter& p, QSize page, int dotsPerInch) {
  const int W = page.width(), H = page.height();
  const int x0 = dotsPerInch / 2;
  QFont mono(QStringLiteral("Liberation Mono"), 10);
  p.setFont(mono);
  // Measured for the printer and not the screen, so that text widths fit the dots used for
  // positions.
  const QFontMetrics fm(mono, p.device());
  const int lh = fm.height();
  // The heading line.
  p.drawText(x0, lh, QStringLiteral("Vexor"));
  const QString title = QString::fromStdString(ReportKindName(Report.ReportKind));
  p.drawText((W - x0 - fm.horizontalAdvance(title)) / 2, lh, title);
  const QString now = QDateTime::currentDateTime().toString(QStringLiteral("M/d/yyyy h:mm:ss AP"));
  p.drawText(W - x0 - fm.horizontalAdvance(now), lh, now);
  // The graph, from a quarter inch down to 40 % of the page.
  Graph->Print(p, QRectF(QPointF(x0, dotsPerInch / 4.0), QPointF(W, H * 0.4)));
  // The labels and the sets.
  int y = H * 43 / 100;
  // The values start past the longest label plus some blanks; the labels are padded on the left so
  // that their colons line up in a fixed-width font.
  const int xv = x0 + fm.horizontalAdvance(QStringLiteral("SWING FILE:   "));
  const auto line = [&](const QString& label, const QString& value) {
    p.drawText(x0, y, label);
    p.drawText(xv, y, value);
    y += lh;
  };
  line(QStringLiteral("       Chart:"), lblChart->text());
  line(QStringLiteral("  Swing file:"), QString::fromStdString(swingFile_));
  line(QStringLiteral("Project From:"), QString::fromStdString(Report.ProjectFromText()));
  line(QStringLiteral("       Range:"), QString::fromStdString(Report.RangeText()));
  line(QStringLiteral("Scores above:"), QString::number(Report.ShowScoresAbove));
  y += lh;
  line(QStringLiteral("         Sets"), QString());
  // The sets in the order of the choosers on the set-up page. Kinds whose chooser is disabled are
  // skipped, so the list closes up and names only the sets in use.
  static const std::pair<int, const char*> labels[] = {
      {skTCR, "         TCR:"}, {skTD, "         BAR:"}, {skCD, "         CD :"},
      {skBLR, "         BLR:"}, {skBLC, "         BLC:"}, {skBLT, "         BLT:"},
      {skCT2, "         CT2:"}, {skCT3, "         CT3:"}, {skCTC, "         CTC:"},
      {skCTT, "         CTT:"}};
  for (const auto& [kind, label] : labels)
    if (SetLists[static_cast<size_t>(kind)]->isEnabled())
      line(QString::fromLatin1(label), SetLists[static_cast<size_t>(kind)]->currentText());
  // The histogram beside them.
  const int xh = W - x0 - fm.horizontalAdvance(QStringLiteral("WED  11/11/1111 00:00  SCORE"));
  const int dateRight = xh + fm.horizontalAdvance(QStringLiteral("WED  11/11/1111 00:00"));
  const int scoreCentre = dateRight + fm.horizontalAdvance(QStringLiteral("  SCORE")) / 2;
  // Its caption row, then its rows as the grid shows them (sorted as the user sorted it) from
  // the first one scrolled into view.
  y = H * 43 / 100;
  // Row 0 is the caption row. From row 1 the date is formatted from the number in Histogram()[r -
  // 1], while the other two texts come straight from the cells.
  const auto histogramRow = [&](int r) {
    p.drawText(xh, y, QString::fromStdString(Report.Cell(0, r)));
    const QString date = QString::fromStdString(
        r == 0 ? Report.Cell(1, 0)
               : TargetDateText(Report.Histogram()[static_cast<size_t>(r - 1)].Date));
    p.drawText(dateRight - fm.horizontalAdvance(date), y, date);
    const QString score = QString::fromStdString(Report.Cell(2, r));
    p.drawText(scoreCentre - fm.horizontalAdvance(score) / 2, y, score);
    y += lh;
  };
  histogramRow(0);
  for (const int r : SummaryHistogramRows()) {
    // Stops where the table's part of the page begins: on a page 6000 dots high, no row starts at
    // 3900 or below.
    if (y >= H * 65 / 100) break;
    histogramRow(r);
  }
  // The table to the bottom of the page.
  QFont small(QStringLiteral("Liberation Mono"), 9);
  p.setFont(small);
  const QFontMetrics fs(small, p.device());
  // A fifth of an inch under the histogram's limit: with 6000 dots of height at 600 to the inch,
  // 3900 + 120 = 4020.
  y = H * 65 / 100 + dotsPerInch / 5;
  int tableWidth = 0;
  for (int c = 0; c < 11; ++c) tableWidth += grdTable->columnWidth(c);
  // Stretches the grid's column widths to the space between the margins. Widths that add up to 625
  // on 4375 dots give a factor of 7, so a column of 59 takes 413. A total of 0 is not divided by.
  const double scale = tableWidth > 0 ? double(W - 2 * x0) / tableWidth : 1;
  // The caption row, then the rows from the first one scrolled into view.
  const int firstShown = SummaryTableFirstRow();
  // r is -1 for the captions, then jumps to the first visible row and counts up from there. The
  // row count is cast to int because -1 against an unsigned size would end the loop before the
  // captions.
  for (int r = -1; r < static_cast<int>(Report.Table().size()) && y < H;
       r = r < 0 ? firstShown : r + 1, y += fs.height()) {
    int x = x0;
    for (int c = 0; c < 11; ++c) {
      const int w = static_cast<int>(grdTable->columnWidth(c) * scale);
      const QString t = QString::fromStdString(
          r < 0 ? TRunReportModel::TableCaptions()[static_cast<size_t>(c)]
                : Report.TableCell(static_cast<size_t>(r), c));
      const bool centred = c == 1 || c == 2 || c == 3 || c == 5 || c == 7 || c == 9 || c == 10;
      const int tw = fs.horizontalAdvance(t);
      // Columns that are not centred end 4 dots short of the next one, so that neighbouring texts
      // do not touch.
      p.drawText(centred ? x + (w - tw) / 2 : x + w - tw - 4, y, t);
      x += w;
    }
  }
}

}  // namespace vx
