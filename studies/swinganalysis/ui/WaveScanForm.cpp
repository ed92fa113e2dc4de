/*
 * Scans the charts of a portfolio, or those of the open windows, for wave ends and lists the hits
 * in a grid that can be sorted, exported and printed. Showing the window reads the wave bounds and
 * fills the chart list; Scan then takes a snapshot of the choices and goes chart by chart,
 * appending hits to rows_ and to the grid. Events are served between charts, so Stop, closing and
 * even destruction of the window can happen in mid-scan, and the scanning, stop and close flags
 * coordinate this. Hidden grid columns carry what a click needs to open or raise the chart of a
 * hit.
 */
#include "core/ui/QtText.h"
#include "studies/swinganalysis/ui/WaveScanForm.h"
#include "core/ui/ControlHelpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "charts/panes/ui/VxChartBox.h"
#include "charts/window/ui/ChartChildWindow.h"
#include "charts/window/ui/OpenCharts.h"
#include "charts/window/ui/Printing.h"
#include "core/chart/Charts.h"
#include "core/services/MessagePrompt.h"
#include "core/settings/Folders.h"
#include "core/settings/Vxdb.h"
#include "core/ui/FileDialogs.h"
#include "core/ui/HelpService.h"
#include "core/ui/RollBar.h"
#include "platform/ini/IniFile.h"
#include "platform/table/DataSet.h"
#include "studies/setups/DayStudies.h"
#include "studies/swinganalysis/ui/SwingPrint.h"
#include "core/ui/PrintFile.h"

namespace vx {

namespace {

constexpr int kWaveScanHelp = 8060;
// The most bars loaded for each chart of a portfolio scan, counted from the latest; workspace
// charts are scanned as they are already loaded.
constexpr int kMaxScanBars = 15700;
// The result grid: chart, pattern, P/T, swing, date, the five waves, and three hidden columns.
constexpr int kResultColumns = 13;
const char* const kResultHeadings[kResultColumns] = {
    "Chart", "Pattern", "P/T", "Swing", "Date", "W2", "W3", "W4", "W5", "WC", "", "", ""};
// A width of 0 hides the column. Columns 5 to 9 are the waves, 11 holds the chart number and 12
// the degree; other code uses these positions as plain numbers, so a change of order must be
// carried through there too.
constexpr int kResultWidths[kResultColumns] = {160, 100, 35, 44, 150, 30, 30, 30, 30, 30, 0, 0, 0};
constexpr bool kSortable[kResultColumns] = {true,  false, false, true,  false, true, true,
                                            true,  true,  true,  true,  false, false};

// A read-only grid in which a click selects one whole row; the parent owns it.
QTableWidget* DataGrid(QWidget* parent, const QStringList& headings) {
  auto* g = new QTableWidget(0, headings.size(), parent);
  g->setHorizontalHeaderLabels(headings);
  g->verticalHeader()->hide();
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  g->setSelectionBehavior(QAbstractItemView::SelectRows);
  g->setSelectionMode(QAbstractItemView::SingleSelection);
  g->horizontalHeader()->setStretchLastSection(true);
  return g;
}

}  // namespace

TWaveScanForm::TWaveScanForm(QWidget& owner, IOpenCharts& charts, const TServices& services)
    : QWidget(&owner, Qt::Tool), charts_(charts), services_(services) {
  setObjectName("WaveScanForm");
  setWindowTitle("End of Wave Scan");
  RollBar = new TVxRollBar(this);
  RollBar->SetCaption(windowTitle());

  ByPortfolioButton = new QRadioButton("By Portfolio", this);
  ByWorkspaceButton = new QRadioButton("By Workspace", this);
  ByPortfolioButton->setChecked(true);
  PortfoliosGrid = DataGrid(this, {"Portfolio"});
  PortfoliosGrid->setObjectName("PortfoliosGrid");
  ChartsGrid = DataGrid(this, {"Chart", "Type"});
  ChartsGrid->setObjectName("ChartsGrid");
  WorkspaceList = new QListWidget(this);
  WorkspaceList->setObjectName("WorkspaceList");
  WorkspaceList->hide();

  auto* sets = new QGroupBox(this);
  auto* setGrid = new QGridLayout(sets);
  setGrid->addWidget(new QLabel("Auto", sets), 0, 0);
  for (int i = 0; i < 4; ++i) {
    AutoBoxes[i] = new QCheckBox(QString("Sw%1").arg(i + 1), sets);
    setGrid->addWidget(AutoBoxes[i], 0, i + 1);
  }
  setGrid->addWidget(new QLabel("Manual", sets), 1, 0);
  for (int i = 0; i < 3; ++i) {
    ManualBoxes[i] = new QCheckBox(QString("Ed%1").arg(i + 1), sets);
    setGrid->addWidget(ManualBoxes[i], 1, i + 1);
  }
  PriceBox = new QCheckBox("Price", sets);
  TimeBox = new QCheckBox("Time", sets);
  setGrid->addWidget(PriceBox, 2, 1);
  setGrid->addWidget(TimeBox, 2, 2);

  PatternList = new QListWidget(this);
  PatternList->setObjectName("PatternList");
  // The items must stay in the order of WavePatternKinds, because Choices turns an item's position
  // back into its kind. The study is made only to read its code for the text.
  for (TDayStudyKind kind : WavePatternKinds()) {
    auto* item = new QListWidgetItem(Q(MakeDayStudy(kind, 1)->Code), PatternList);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
  PatternList->setMaximumWidth(150);
  BarsBackEdit = new QSpinBox(this);
  BarsBackEdit->setObjectName("BarsBackEdit");
  BarsBackEdit->setRange(0, 9999);

  ResultsGrid = DataGrid(this, [] {
    QStringList h;
    for (const char* s : kResultHeadings) h << s;
    return h;
  }());
  ResultsGrid->setObjectName("ResultsGrid");
  // Takes back the stretching set by DataGrid, since the last column here is hidden; the chart
  // column takes up the spare width instead.
  ResultsGrid->horizontalHeader()->setStretchLastSection(false);
  for (int c = 0; c < kResultColumns; ++c) {
    if (kResultWidths[c] == 0)
      ResultsGrid->setColumnHidden(c, true);
    else
      ResultsGrid->setColumnWidth(c, kResultWidths[c]);
  }
  ResultsGrid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  // The wave boxes sit above their columns of the grid.
  auto* waves = new QWidget(this);
  waves->setObjectName("WaveBoxes");
  // The boxes are in no layout and are moved by hand, so the strip gets no height from them and
  // needs a fixed one.
  waves->setFixedHeight(22);
  const char* names[] = {"W2", "W3", "W4", "W5", "WC"};
  for (int w = 0; w < kWaveCount; ++w) {
    WaveBoxes[w] = new QCheckBox(waves);
    WaveBoxes[w]->setToolTip(names[w]);
    WaveBoxes[w]->setChecked(true);
  }

  ScanButton = new QPushButton("Scan", this);
  StopButton = new QPushButton("Stop", this);
  ExportButton = new QPushButton("Export", this);
  PrintButton = new QPushButton("Print", this);
  HelpButton = new QPushButton("Help", this);
  CloseButton = new QPushButton("Close", this);
  StopButton->setEnabled(false);
  ExportButton->setEnabled(false);
  ScanNote = new QLabel(this);
  ScanNote->setObjectName("ScanNote");

  auto* left = new QVBoxLayout;
  auto* modes = new QHBoxLayout;
  modes->addWidget(ByPortfolioButton);
  modes->addWidget(ByWorkspaceButton);
  left->addLayout(modes);
  left->addWidget(new QLabel("Portfolios", this));
  left->addWidget(PortfoliosGrid, 1);
  left->addWidget(new QLabel("Charts", this));
  left->addWidget(ChartsGrid, 2);
  left->addWidget(WorkspaceList, 2);
  auto* options = new QHBoxLayout;
  options->addWidget(sets);
  auto* patterns = new QVBoxLayout;
  patterns->addWidget(new QLabel("Bar Patterns", this));
  patterns->addWidget(PatternList);
  auto* back = new QHBoxLayout;
  back->addWidget(new QLabel("Bars back", this));
  back->addWidget(BarsBackEdit);
  patterns->addLayout(back);
  options->addLayout(patterns);
  auto* right = new QVBoxLayout;
  right->addLayout(options);
  right->addWidget(waves);
  right->addWidget(ResultsGrid, 1);
  right->addWidget(ScanNote);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {ScanButton, StopButton, ExportButton, PrintButton, HelpButton, CloseButton})
    buttons->addWidget(b);
  right->addLayout(buttons);
  auto* layout = new QHBoxLayout(this);
  // The roll bar is not part of the layout; the larger top margin keeps its strip free.
  layout->setContentsMargins(6, 6 + TRollBar::kBarHeight, 6, 6);
  layout->addLayout(left, 2);
  layout->addLayout(right, 5);
  resize(980, 560);

  for (QCheckBox* b : {AutoBoxes[0], AutoBoxes[1], AutoBoxes[2], AutoBoxes[3], ManualBoxes[0],
                       ManualBoxes[1], ManualBoxes[2], PriceBox, TimeBox})
    connect(b, &QCheckBox::toggled, this, [this] { EnableDisableScan(); });
  // The clicked signal comes from the user and not from setChecked, so ByPortfolio and ByWorkspace
  // can set their own button without being called again.
  connect(ByPortfolioButton, &QRadioButton::clicked, this, [this] { ByPortfolio(); });
  connect(ByWorkspaceButton, &QRadioButton::clicked, this, [this] { ByWorkspace(); });
  connect(PortfoliosGrid, &QTableWidget::currentCellChanged, this,
          [this](int row) { SelectPortfolio(row); });
  connect(ScanButton, &QPushButton::clicked, this, [this] { Scan(); });
  connect(StopButton, &QPushButton::clicked, this, [this] { Stop(); });
  connect(ExportButton, &QPushButton::clicked, this, [this] {
    const std::string path =
        ExecuteSaveFileDialog(this, GetExportFolder(), "csv files (*.csv)|*.csv", "csv", "");
    if (!path.empty()) Export(path);
  });
  connect(PrintButton, &QPushButton::clicked, this, [this] { Print(); });
  connect(HelpButton, &QPushButton::clicked, this, [] { ShowHelpContext(kWaveScanHelp); });
  connect(CloseButton, &QPushButton::clicked, this, [this] { close(); });
  connect(ResultsGrid, &QTableWidget::cellClicked, this,
          [this](int row, int column) { ResultClick(row + 1, column); });
  connect(ResultsGrid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
    if (c < 0 || c >= kResultColumns || !kSortable[c]) return;
    // A first click on a column sorts it ascending, and a further click on the same column turns
    // the order round.
    const Qt::SortOrder order = ResultsGrid->horizontalHeader()->sortIndicatorSection() == c &&
                                        ResultsGrid->horizontalHeader()->sortIndicatorOrder() ==
                                            Qt::AscendingOrder
                                    ? Qt::DescendingOrder
                                    : Qt::AscendingOrder;
    ResultsGrid->sortItems(c, order);
    ResultsGrid->horizontalHeader()->setSortIndicator(c, order);
  });
  EnableDisableScan();
}

TWaveScanForm::~TWaveScanForm() { stop_ = true; }

void TWaveScanForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A spontaneous show comes from the window system, as when a minimized window is restored; the
  // results must survive that. Only a show by the program starts afresh, and changed wave bounds
  // in the ini file take effect then.
  if (event->spontaneous()) return;
  ClearResults();
  bounds_ = ReadWaveBounds(IniFile(GetVXIniPath()));
  if (ByWorkspaceButton->isChecked())
    ByWorkspace();
  else
    ByPortfolio();
  PlaceWaveBoxes();
}

// During a scan this is reached from the event processing inside Scan, whose loop is still running
// on this object, so the close has to be put off.
void TWaveScanForm::closeEvent(QCloseEvent* event) {
  if (scanning_) {
    // The loop ends after the current chart; the window closes then.
    stop_ = true;
    closeWhenDone_ = true;
    event->ignore();
    return;
  }
  QWidget::closeEvent(event);
}

// Copies the state of the controls into a plain value, so a running scan does not see later
// clicks.
TWaveScanChoices TWaveScanForm::Choices() const {
  TWaveScanChoices c;
  for (int i = 0; i < 4; ++i) c.Auto[i] = AutoBoxes[i]->isChecked();
  for (int i = 0; i < 3; ++i) c.Manual[i] = ManualBoxes[i]->isChecked();
  c.Price = PriceBox->isChecked();
  c.Time = TimeBox->isChecked();
  for (int w = 0; w < kWaveCount; ++w) c.Waves[w] = WaveBoxes[w]->isChecked();
  for (int i = 0; i < PatternList->count(); ++i)
    if (PatternList->item(i)->checkState() == Qt::Checked)
      c.Patterns.push_back(WavePatternKinds()[std::size_t(i)]);
  c.BarsBack = BarsBackEdit->value();
  return c;
}

// Scanning is allowed when WaveScanHint has nothing to ask for; otherwise its text becomes the
// button's tool tip and the note.
void TWaveScanForm::EnableDisableScan() {
  const std::string hint = WaveScanHint(Choices());
  ScanButton->setEnabled(!scanning_ && hint.empty());
  ScanButton->setToolTip(Q(hint));
  // Keeps the "Scanning..." note while the loop runs; Scan calls this method again once it has
  // finished.
  if (scanning_) return;
  if (!hint.empty()) {
    ScanNote->setText(Q(hint));
    hintShown_ = true;
  } else if (hintShown_) {
    ScanNote->clear();
    hintShown_ = false;
  }
}

void TWaveScanForm::ByPortfolio() {
  ByPortfolioButton->setChecked(true);
  PortfoliosGrid->setEnabled(true);
  WorkspaceList->hide();
  ChartsGrid->show();
  PortfoliosGrid->setRowCount(0);
  try {
    DataSet portfolios = OpenTable("Portfols.cds");
    for (portfolios.First(); !portfolios.Eof(); portfolios.Next()) {
      const int row = PortfoliosGrid->rowCount();
      PortfoliosGrid->insertRow(row);
      auto* item = new QTableWidgetItem(Q(portfolios.FieldByName("Name").AsString()));
      item->setData(Qt::UserRole, portfolios.FieldByName("PortfolioNo").AsInteger());
      PortfoliosGrid->setItem(row, 0, item);
    }
  } catch (const std::exception&) {
    // No portfolio table: nothing to choose.
  }
  if (PortfoliosGrid->rowCount() > 0) {
    PortfoliosGrid->setCurrentCell(0, 0);
    SelectPortfolio(0);
  } else {
    // Without portfolios, row -1 sets number 0 and an empty name, and the chart list is filtered
    // by that number.
    SelectPortfolio(-1);
  }
}

void TWaveScanForm::SelectPortfolio(int row) {
  const QTableWidgetItem* item = row >= 0 ? PortfoliosGrid->item(row, 0) : nullptr;
  portfolioNo_ = item ? item->data(Qt::UserRole).toInt() : 0;
  portfolioName_ = item ? item->text().toStdString() : std::string();
  // The name set above is kept for the title of the printout.
  FillCharts(portfolioNo_);
}

void TWaveScanForm::FillCharts(int portfolioNo) {
  ChartsGrid->setRowCount(0);
  try {
    DataSet charts = OpenTable("Charts.cds");
    // The number is captured by value, so the filter does not depend on this function's parameter.
    charts.SetFilter([portfolioNo](DataSet& d) {
      return d.FieldByName("PortfolioNo").AsInteger() == portfolioNo;
    });
    for (charts.First(); !charts.Eof(); charts.Next()) {
      const int row = ChartsGrid->rowCount();
      ChartsGrid->insertRow(row);
      auto* name = new QTableWidgetItem(Q(charts.FieldByName("Name").AsString()));
      name->setData(Qt::UserRole, charts.FieldByName("ChartNo").AsInteger());
      ChartsGrid->setItem(row, 0, name);
      ChartsGrid->setItem(row, 1, new QTableWidgetItem(Q(charts.FieldByName("Type").AsString())));
    }
  } catch (const std::exception&) {
  }
}

void TWaveScanForm::ByWorkspace() {
  ByWorkspaceButton->setChecked(true);
  PortfoliosGrid->setEnabled(false);
  ChartsGrid->hide();
  WorkspaceList->show();
  WorkspaceList->clear();
  // Guarded pointers are kept because a window may be closed while it is listed; windows without a
  // chart are left out of both lists.
  windows_.clear();
  for (TChartChildWindow* w : charts_.ChartWindows()) {
    if (!w->ChartOf()) continue;
    windows_.emplace_back(w);
    WorkspaceList->addItem(Q(w->ChartOf()->GetName()));
  }
}

// The rows and the grid must be emptied together, since the grid's cells hold indexes into rows_.
void TWaveScanForm::ClearResults() {
  rows_.clear();
  ResultsGrid->setRowCount(0);
  ResultsGrid->horizontalHeader()->setSortIndicatorShown(false);
  PlaceWaveBoxes();
}

void TWaveScanForm::PlaceWaveBoxes() {
  // Left edge of column c: the grid's left plus 6 plus the widths (and lines) before it.
  int x = ResultsGrid->x() + 6 + 1;
  for (int c = 0; c < 5 + kWaveCount; ++c) {
    // x is counted in the form, while a box is placed inside its strip, which shares the grid's
    // left edge; hence the subtraction. With a chart column 160 wide, the first box lands at 7 +
    // 489 + 5 = 501 and the next, 30 + 1 further, at 532.
    if (c >= 5) WaveBoxes[c - 5]->move(x - ResultsGrid->x(), 2);
    x += ResultsGrid->columnWidth(c) + 1;
  }
}

// Returns false if a scan is already running or the window was destroyed during this one. It
// returns true otherwise, even for a scan that was stopped or failed.
bool TWaveScanForm::Scan() {
  // Events are served during the loop, so a second call can arrive before the first has returned.
  if (scanning_) return false;
  stop_ = false;
  scanning_ = true;
  ScanButton->setEnabled(false);
  StopButton->setEnabled(true);
  ExportButton->setEnabled(false);
  ClearResults();
  ScanNote->setText("Scanning...");
  hintShown_ = false;
  const TWaveScanChoices choices = Choices();
  bool finished = false;
  int done = 0;
  try {
    // The swing files of every chart, read once for the whole scan.
    const TSwingFileIndex files = ReadSwingFileIndex();
    TWaveScanner scanner(choices, bounds_, services_);
    // The window may go while events are served (the program ends): then nothing of it is
    // touched again.
    const QPointer<TWaveScanForm> self(this);
    // Runs after each chart, including a skipped one. The pointer is tested before AfterChart
    // because that is a member, and again at the end because the callback itself could destroy the
    // window. On false the caller must return at once without touching a member.
    auto between = [this, &done, &self] {
      ++done;
      QCoreApplication::processEvents();
      if (self && AfterChart) AfterChart(done);
      return bool(self);
    };
    if (ByWorkspaceButton->isChecked()) {
      ByWorkspace();
      // A copy, because an event served in the loop can run ByWorkspace, which rebuilds windows_.
      const std::vector<QPointer<TChartChildWindow>> windows = windows_;
      for (const QPointer<TChartChildWindow>& w : windows) {
        // A window closed while the scan ran is skipped.
        if (w && w->ChartOf()) {
          const std::size_t before = rows_.size();
          scanner.ScanChart(*w->ChartOf(), files, rows_);
          AddRows(before);
        }
        if (!between()) return false;
        if (stop_) break;
      }
    } else {
      // Read out of the grid before the loop for the same reason: choosing another portfolio in
      // mid-scan refills the grid.
      std::vector<std::pair<int, char>> charts;
      for (int r = 0; r < ChartsGrid->rowCount(); ++r) {
        const QString type = ChartsGrid->item(r, 1) ? ChartsGrid->item(r, 1)->text() : "D";
        charts.emplace_back(ChartsGrid->item(r, 0)->data(Qt::UserRole).toInt(),
                            type.isEmpty() ? 'D' : type.at(0).toLatin1());
      }
      for (const auto& [chartNo, type] : charts) {
        // Caught per chart, so one bad chart does not end the scan; it still counts in done.
        try {
          TBarListOptions options;
          options.RequestedPeriodicity = type;
          options.LoadMode = lmLastBars;
          options.MaxBars = kMaxScanBars;
          bool ok = false;
          // The chart lives for this pass only, so hits from a portfolio scan are later opened by
          // number and not through a chart pointer.
          TChart chart(chartNo, options, ok);
          if (ok) {
            const std::size_t before = rows_.size();
            scanner.ScanChart(chart, files, rows_);
            AddRows(before);
          }
        } catch (const std::exception&) {
          // A chart that cannot be loaded or scanned is skipped.
        }
        if (!between()) return false;
        if (stop_) break;
      }
    }
    // A stop during the last chart also counts as stopped, although no chart was left out. An
    // exception that leaves the loop keeps finished false as well.
    finished = !stop_;
  } catch (const std::exception& e) {
    ShowMessageBox(e.what());
  }
  scanning_ = false;
  StopButton->setEnabled(false);
  // Only a complete result list can be exported.
  ExportButton->setEnabled(finished);
  const std::string found = WaveScanDoneText(rows_.size(), done);
  ScanNote->setText(Q(finished ? found : "Scan stopped. " + found));
  EnableDisableScan();
  // Must come after scanning_ is reset, or closeEvent would refuse the close again.
  if (closeWhenDone_) {
    closeWhenDone_ = false;
    close();
  }
  return true;
}

// Appends the grid rows for the hits from index from onwards. If rows_ held 12 hits and a chart
// added 3, from is 12 and hits 12 to 14 are added.
void TWaveScanForm::AddRows(std::size_t from) {
  // The rows keep their chart only while its window lives (workspace scans).
  for (std::size_t i = from; i < rows_.size(); ++i) {
    const TWaveScanRow& r = rows_[i];
    const int row = ResultsGrid->rowCount();
    ResultsGrid->insertRow(row);
    const std::string cells[kResultColumns] = {
        r.Chart, r.Pattern, r.PriceTime, r.Swing, r.Date,
        r.Waves[0] ? "x" : "", r.Waves[1] ? "x" : "", r.Waves[2] ? "x" : "",
        r.Waves[3] ? "x" : "", r.Waves[4] ? "x" : "", "", std::to_string(r.ChartNo),
        std::to_string(r.Degree)};
    for (int c = 0; c < kResultColumns; ++c) {
      auto* item = new QTableWidgetItem(Q(cells[c]));
      if (c > 0) item->setTextAlignment(Qt::AlignCenter);
      // An "X" in any case is painted red.
      if (c > 0 && (cells[c] == "x" || cells[c] == "X")) item->setForeground(QColor(0xFF, 0, 0));
      // The index into rows_ travels with the cell, so a hit is still found after sorting has
      // changed the order of the grid.
      if (c == 11) item->setData(Qt::UserRole, qulonglong(i));
      ResultsGrid->setItem(row, c, item);
    }
  }
}

// Only a click on the chart column acts. Workspace hits bring their open window to the front,
// while portfolio hits open the chart by its number.
void TWaveScanForm::ResultClick(int row, int column) {
  if (column != 0 || row < 1 || row > ResultsGrid->rowCount()) return;
  const QTableWidgetItem* number = ResultsGrid->item(row - 1, 11);
  const QTableWidgetItem* degree = ResultsGrid->item(row - 1, 12);
  if (!number) return;
  if (ByWorkspaceButton->isChecked()) {
    const std::size_t i = std::size_t(number->data(Qt::UserRole).toULongLong());
    // Guards against an index that no longer fits the current list.
    if (i >= rows_.size()) return;
    // The chart of a window closed since the scan is not brought to the front.
    for (const QPointer<TChartChildWindow>& w : windows_)
      if (w && w->ChartOf() == rows_[i].ChartRef) {
        // The stored chart pointer is only compared with the charts of windows still open and
        // never followed here, so it may belong to a chart that is gone.
        charts_.BringChartToFront(w->ChartOf());
        return;
      }
    return;
  }
  const int d = degree ? degree->text().toInt() : 0;
  // A negative degree is passed on as 0.
  charts_.OpenChartNumber(number->text().toInt(), d < 0 ? 0 : d);
}

bool TWaveScanForm::Export(const std::string& path) {
  // The column count covers the hidden columns too, whose headings are empty.
  return ExportGridCsv(*ResultsGrid, {std::begin(kResultHeadings), std::end(kResultHeadings)},
                       kResultColumns, path);
}

// Prints the first ten columns in the grid's current order, leaving the hidden ones out. False
// means the print dialog was not accepted or no page was printed.
bool TWaveScanForm::Print() {
  QPrinter& printer = ProgramPrinter();
  if (!RunPrintDialog(printer)) return false;
  TPrintedTable t;
  t.Title = Q("Portfolio: " + portfolioName_);
  t.TitleFont = PrintFont("Arial", 12, true);
  t.LabelFont = t.TableFont = PrintFont("Arial", 9);
  double x = 0.5;
  for (int c = 0; c < 10; ++c) {
    t.ColumnInches.push_back(x);
    t.Right.push_back(false);
    t.Headings.push_back(kResultHeadings[c]);
    // Widths in pixels are turned into inches at 96 to the inch, with 8 pixels between columns.
    // The chart column stretches on the screen, so a fixed 200 is used for it: the stops run 0.5,
    // then 0.5 + 200/96 = 2.58, then 2.58 + 108/96 = 3.71.
    x += (c == 0 ? 200 : kResultWidths[c] + 8) / 96.0;
  }
  for (int r = 0; r < ResultsGrid->rowCount(); ++r) {
    t.Rows.push_back(CellTexts(*ResultsGrid, r, 0, 10));
  }
  return PrintOn(printer, [&] { return PrintTable(printer, t) > 0; });
}

}  // namespace vx
