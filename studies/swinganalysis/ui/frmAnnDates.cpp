/*
 * Shows a list of swing pivots as a sortable table and as a bar graph of counts per bin, in a
 * dialog that loads its data at the first show, not in the constructor. That show picks the
 * starting mode from the chart, reads the time range of intraday bars and fetches the pivots.
 * Later changes of mode, interval or closing bars end in Recompute, which counts, refills the
 * table and draws a new graph. ComputeTimeBins has to run before Recompute when the interval
 * changes, because the bin count is taken from its result.
 */
#include "core/ui/QtText.h"
#include "studies/swinganalysis/ui/frmAnnDates.h"
#include "core/ui/ControlHelpers.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QCursor>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStackedBarSeries>
#include <QTableWidget>
#include <QValueAxis>
#include <QVBoxLayout>
#include <algorithm>

#include "charts/window/ui/Printing.h"
#include "core/chart/Charts.h"
#include "core/services/MessagePrompt.h"
#include "core/settings/Folders.h"
#include "core/swings/SwingsManager.h"
#include "core/text/AxisTicks.h"
#include "core/ui/FileDialogs.h"
#include "core/ui/HelpService.h"
#include "platform/ini/IniFile.h"
#include "studies/swinganalysis/ui/SwingPrint.h"
#include "core/ui/PrintFile.h"

namespace vx {

namespace {

// Section and key are used both to read the box at the first show and to write it on a click, so
// the two places must keep the same names.
constexpr const char* kSection = "Ann Dates";
constexpr const char* kClosingBars = "Closing Bars";
constexpr int kAnnDatesHelp = 8040;
// The table's column widths in "X" widths.
constexpr int kWidths[10] = {4, 29, 10, 7, 10, 10, 7, 7, 10, 10};

}  // namespace

// Builds the widgets and connections without touching the pivots. list_ stays null until
// showEvent, which is why the methods below test it before use.
TfrmAnnDates::TfrmAnnDates(TSwingsManager& swings, const TChart* chart, QWidget* parent)
    : QDialog(parent), swings_(swings), chart_(chart) {
  setObjectName("frmAnnDates");
  lblPivotCount = new QLabel(this);
  lblPivotCount->setObjectName("lblPivotCount");
  // The chart has no parent until the view is given it and takes ownership. DrawChart later swaps
  // it for a new one.
  graph_ = new QChart;
  graph_->legend()->setAlignment(Qt::AlignTop);
  grfAnnDates = new QChartView(graph_, this);
  grfAnnDates->setObjectName("grfAnnDates");
  grfAnnDates->setMinimumHeight(260);
  // A child of the view rather than of the chart, so it outlives the chart swaps of DrawChart and
  // is placed in the view's own coordinates.
  lblHint = new QLabel(grfAnnDates);
  lblHint->setObjectName("lblHint");
  lblHint->setFrameShape(QFrame::Box);
  lblHint->setAutoFillBackground(true);
  lblHint->hide();
  // Mouse events of a graphics view arrive at its viewport, so a filter on the view itself would
  // miss the release that hides the hint.
  grfAnnDates->viewport()->installEventFilter(this);

  grdAnnDates = new QTableWidget(0, 10, this);
  grdAnnDates->setObjectName("grdAnnDates");
  QStringList headings;
  for (const char* h : kAnnTableHeadings) headings << h;
  grdAnnDates->setHorizontalHeaderLabels(headings);
  grdAnnDates->verticalHeader()->hide();
  grdAnnDates->setEditTriggers(QAbstractItemView::NoEditTriggers);
  const int x = QFontMetrics(grdAnnDates->font()).horizontalAdvance('X');
  for (int c = 0; c < 10; ++c) grdAnnDates->setColumnWidth(c, kWidths[c] * x);
  connect(grdAnnDates->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
    // A second click on the date heading reverses the order. The counts do not depend on the
    // order, so the table alone is refilled and the graph stays.
    if (c != 1) return;  // only the pivot date sorts
    FillTable(!ascending_);
    grdAnnDates->scrollToTop();
  });

  auto* group = new QGroupBox(this);
  DayofWeekRadioButton = new QRadioButton("Day of Week", group);
  TimeofDayRadioButton = new QRadioButton("Time of Day", group);
  MonthRadioButton = new QRadioButton("Month", group);
  lblInterval = new QLabel("Interval", group);
  BinMinutesEdit = new QSpinBox(group);
  BinMinutesEdit->setObjectName("BinMinutesEdit");
  // Zero is allowed so that the field can pass through it while a number is typed; the handler
  // below and ComputeTimeBins both keep the last positive interval.
  BinMinutesEdit->setRange(0, 1440);
  BinMinutesEdit->setValue(30);
  lblMinutes = new QLabel("minutes", group);
  ClosingBarsCheckBox = new QCheckBox("Closing Bars", group);
  auto* g = new QHBoxLayout(group);
  // The element type is spelled out because the widgets have different pointer types, from which
  // no common one would be deduced.
  for (QWidget* w : std::initializer_list<QWidget*>{DayofWeekRadioButton, TimeofDayRadioButton,
                                                    MonthRadioButton, lblInterval, BinMinutesEdit,
                                                    lblMinutes, ClosingBarsCheckBox})
    g->addWidget(w);
  g->addStretch();

  cmdPrintGraph = new QPushButton("Print &Graph", this);
  cmdPrintTable = new QPushButton("Print &Table", this);
  SaveToFileButton = new QPushButton("&Save as File", this);
  cmdHelp = new QPushButton("Help", this);
  cmdClose = new QPushButton("&Close", this);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(cmdPrintGraph);
  buttons->addWidget(cmdPrintTable);
  buttons->addWidget(SaveToFileButton);
  buttons->addStretch();
  buttons->addWidget(cmdHelp);
  buttons->addWidget(cmdClose);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblPivotCount);
  layout->addWidget(grfAnnDates, 3);
  layout->addWidget(grdAnnDates, 2);
  layout->addWidget(group);
  layout->addLayout(buttons);
  // Wide enough at its own size for every column of the table.
  int table = 2 * grdAnnDates->frameWidth() + grdAnnDates->verticalScrollBar()->sizeHint().width();
  for (int c = 0; c < 10; ++c) table += grdAnnDates->columnWidth(c);
  // Width is the larger of 820 and the table with both side margins and 4 pixels to spare; a table
  // of 900 with margins of 9 gives 922.
  resize(std::max(820, table + 2 * layout->contentsMargins().left() + 4), 640);

  // The buttons report through clicked, which setChecked does not emit, so the setup in showEvent
  // can tick a button without starting SetMode.
  connect(TimeofDayRadioButton, &QRadioButton::clicked, this, [this] { SetMode(amTimeOfDay); });
  connect(DayofWeekRadioButton, &QRadioButton::clicked, this, [this] { SetMode(amDayOfWeek); });
  connect(MonthRadioButton, &QRadioButton::clicked, this, [this] { SetMode(amMonth); });
  connect(BinMinutesEdit, &QSpinBox::valueChanged, this, [this](int v) {
    // Before the first show the start and end minutes are not yet read, so bins worked out here
    // would be meaningless.
    if (v <= 0 || !shown_) return;  // until a positive value is typed
    ComputeTimeBins();
    Recompute();
  });
  // The box changes the bin labels through Shift; neither the number of bins nor the counting
  // takes it as input. The choice is stored at each click and read back when a new dialog is first
  // shown.
  connect(ClosingBarsCheckBox, &QCheckBox::clicked, this, [this] {
    ComputeTimeBins();
    Recompute();
    IniFile ini(GetVXIniPath());
    ini.WriteBool(kSection, kClosingBars, ClosingBarsCheckBox->isChecked());
    ini.UpdateFile();
  });
  connect(SaveToFileButton, &QPushButton::clicked, this, [this] {
    const std::string path =
        ExecuteSaveFileDialog(this, GetExportFolder(), "Text files|*.txt", "txt", "");
    if (!path.empty()) SaveTable(path);
  });
  connect(cmdPrintGraph, &QPushButton::clicked, this, [this] { PrintGraph(); });
  connect(cmdPrintTable, &QPushButton::clicked, this, [this] { PrintTable(); });
  connect(cmdHelp, &QPushButton::clicked, this, [] { ShowHelpContext(kAnnDatesHelp); });
  connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);
}

TfrmAnnDates::~TfrmAnnDates() = default;

// Sets the dialog up once. The shown_ flag makes later shows keep the mode, the sort order and the
// pivots already loaded.
void TfrmAnnDates::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (shown_) return;
  shown_ = true;
  {
    const IniFile ini(GetVXIniPath());
    const QSignalBlocker block(ClosingBarsCheckBox);
    ClosingBarsCheckBox->setChecked(ini.ReadBool(kSection, kClosingBars, false));
  }
  mode_ = amMonth;
  // A missing chart or one without bars takes the same path as a chart that is not intraday:
  // months and weekdays, no times.
  const bool intraday = chart_ && chart_->BarList && chart_->IsIntraday();
  if (intraday) {
    binMinutes_ = 30;
    {
      // shown_ is already true here, so without the blocker a changed value would run the handler
      // and recompute before the time range below is known.
      const QSignalBlocker block(BinMinutesEdit);
      BinMinutesEdit->setValue(30);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{TimeofDayRadioButton, BinMinutesEdit,
                                                      lblInterval, lblMinutes})
      w->show();
    MonthRadioButton->hide();
    DayofWeekRadioButton->setChecked(true);
    // Ticking the button by code does not call SetMode, so the mode and the two enabled states are
    // set by hand to match it.
    mode_ = amDayOfWeek;
    BinMinutesEdit->setEnabled(false);
    ClosingBarsCheckBox->setEnabled(false);
    // Fills both minutes by reference. They and the bar interval must be in place before
    // ComputeTimeBins and before labels are made.
    chart_->BarList->GetTimeOfDayRange(startMinute_, endMinute_);
    barInterval_ = chart_->BarList->GetBarIntervalMinutes();
    ComputeTimeBins();
  } else {
    for (QWidget* w : std::initializer_list<QWidget*>{TimeofDayRadioButton, BinMinutesEdit,
                                                      lblInterval, lblMinutes})
      w->hide();
    ClosingBarsCheckBox->setEnabled(false);
    MonthRadioButton->show();
    MonthRadioButton->setChecked(true);
  }
  setWindowTitle(Q("Anniversary Statistics - " + swings_.GetPrimaryName() + " - [" +
                   (chart_ ? chart_->GetName() : std::string()) + "]"));
  // The list comes first, then the table order, which Recompute reuses through ascending_. If
  // creating the list throws, list_ stays null and later mode changes still work, with empty
  // counts.
  try {
    list_ = swings_.Measures().CreatePivotInfoList(0, false);
    FillTable(true);
    Recompute();
  } catch (const std::exception&) {
    // Nothing to show: the window stays empty.
  }
}

// The hint appears on a press and goes on the release, so it lasts while the button is held. The
// event is passed on, so the view still handles it.
bool TfrmAnnDates::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease) lblHint->hide();
  return QDialog::eventFilter(watched, event);
}

// Leaves the radio buttons alone, since they already show the mode when their clicks lead here.
// Recompute must come last: it reads the mode and the time bins set above it.
void TfrmAnnDates::SetMode(TAnnMode mode) {
  mode_ = mode;
  const bool time = mode == amTimeOfDay;
  BinMinutesEdit->setEnabled(time);
  ClosingBarsCheckBox->setEnabled(time);
  if (time) ComputeTimeBins();
  Recompute();
}

// Keeps binMinutes_ and timeBins_ in step; a zero in the field leaves the former interval in
// force. The vx:: is needed because this method hides the free function of the same name.
void TfrmAnnDates::ComputeTimeBins() {
  if (BinMinutesEdit->value() > 0) binMinutes_ = BinMinutesEdit->value();
  timeBins_ = vx::ComputeTimeBins(startMinute_, endMinute_, binMinutes_);
}

int TfrmAnnDates::BinCount() const { return AnnBinCount(mode_, timeBins_); }

int TfrmAnnDates::Shift() const {
  // Minutes added for labels by closing time: with 5-minute bars the shift is 4, without the tick
  // it is 0.
  return ClosingBarsCheckBox->isChecked() ? barInterval_ - 1 : 0;
}

std::vector<std::string> TfrmAnnDates::BinLabels() const {
  std::vector<std::string> labels;
  // Bins count from 1, unlike the returned vector, so the label of bin 1 stands at position 0.
  for (int i = 1; i <= BinCount(); ++i)
    labels.push_back(AnnBinLabel(mode_, i, startMinute_, binMinutes_, Shift()));
  return labels;
}

std::string TfrmAnnDates::BinHint(int index) const {
  // The graph reports bars from 0 while the counts use bins from 1: a click on the third bar
  // arrives as 2 and asks for bin 3.
  const int bin = index + 1;
  return AnnBinHint(counts_, bin, mode_, AnnBinLabel(mode_, bin, startMinute_, binMinutes_, Shift()));
}

// Brings the counts, table and graph in line with the current mode and bins. The counting takes
// the list's index range, not its items, so the sorting done by FillTable cannot alter it.
void TfrmAnnDates::Recompute() {
  counts_ = list_ ? CountPivots(swings_, list_->FirstIndex, list_->LastIndex, mode_, startMinute_,
                                binMinutes_, BinCount())
                  : TAnnCounts{};
  // Set here as well so that the empty counts of a missing list still carry the right number of
  // bins.
  counts_.BinCount = BinCount();
  FillTable(ascending_);
  DrawChart();
}

// Remembers the order for the next Recompute and sorts the list in place by the key of the mode.
// Without a list the row count of 0 empties the table.
void TfrmAnnDates::FillTable(bool ascending) {
  ascending_ = ascending;
  const int count = list_ ? list_->Count() : 0;
  lblPivotCount->setText(QString("Total pivots: %1").arg(count));
  grdAnnDates->setRowCount(count);
  if (!list_) return;
  list_->SortByTimeOfDay(mode_);
  for (int i = 0; i < count; ++i) {
    // The list itself stays ascending and is read from its end for the other direction: with 5
    // pivots, row 0 shows item 4 and row 4 shows item 0.
    const int item = ascending ? i : count - 1 - i;
    const std::vector<std::string> cells = AnnTableRow(list_->Info(item), chart_);
    for (int c = 0; c < 10; ++c) {
      auto* cell = new QTableWidgetItem(Q(cells[std::size_t(c)]));
      const Qt::Alignment a = c == 1                       ? Qt::AlignLeft
                              : c == 3 || c == 6 || c == 7 ? Qt::AlignHCenter
                                                           : Qt::AlignRight;
      cell->setTextAlignment(a | Qt::AlignVCenter);
      // The table takes ownership of the new cell and deletes the one it replaces, so refilling
      // does not pile up items.
      grdAnnDates->setItem(i, c, cell);
    }
  }
}

void TfrmAnnDates::DrawChart() {
  // A new chart for each drawing: axes taken out of a shown chart leave their labels behind.
  QChart* old = graph_;
  graph_ = new QChart;
  graph_->legend()->setAlignment(Qt::AlignTop);
  grfAnnDates->setChart(graph_);
  // setChart hands the former chart back to the caller, so it must be deleted here, and not before
  // the view has let go of it.
  delete old;
  const int bins = BinCount();
  const bool time = mode_ == amTimeOfDay;
  auto* totals = new QBarSet("Totals");
  auto* highs = new QBarSet("Highs");
  auto* lows = new QBarSet("Lows");
  totals->setColor(QColor(0x80, 0x80, 0x80));
  highs->setColor(QColor(0x00, 0x80, 0x00));
  lows->setColor(QColor(0xC0, 0x00, 0x00));
  auto* average = new QLineSeries;
  average->setName(Q(counts_.AverageTitle()));
  average->setColor(Qt::blue);
  QStringList categories;
  // Starting at 1 gives the value axis a height even when the bins are all zero.
  double top = 1;
  for (int i = 1; i <= bins; ++i) {
    // Bins is indexed from 1 here, and a bin beyond its end is drawn as zero instead of being
    // read.
    const TAnnBin b = i < int(counts_.Bins.size()) ? counts_.Bins[std::size_t(i)] : TAnnBin{};
    totals->append(b.Total);
    highs->append(b.Highs);
    lows->append(b.Lows);
    // Categories sit at 0, 1, 2 on the axis, so bin 1 gets its point at 0. Equal heights make a
    // level line.
    average->append(i - 1, counts_.Average());
    categories << Q(AnnBinLabel(mode_, i, startMinute_, binMinutes_, Shift()));
    top = std::max(top, double(time ? b.Highs + b.Lows : b.Total));
  }
  QAbstractBarSeries* series = nullptr;
  if (time) {
    // Lows stacked on highs; the totals are the stack.
    auto* stacked = new QStackedBarSeries;
    stacked->append(highs);
    stacked->append(lows);
    // A bar set belongs to a series only once appended; the totals are not used in this branch, so
    // nothing else would free them.
    delete totals;
    // Half a bin's share of the view in pixels, held to 5 to 30, then turned into a share of the
    // category. A view of 800 with 48 bins gives 8 pixels and 0.48; with 200 bins the minimum of 5
    // would give 1.25, cut to 0.9.
    const int width = bins > 0 ? std::clamp(grfAnnDates->width() / bins / 2, 5, 30) : 5;
    stacked->setBarWidth(std::min(0.9, width * bins / double(std::max(1, grfAnnDates->width()))));
    series = stacked;
  } else {
    auto* side = new QBarSeries;
    side->append(totals);
    side->append(highs);
    side->append(lows);
    series = side;
  }
  // Series and axes must both be in the chart before attachAxis can join them, hence the order
  // from here down.
  graph_->addSeries(series);
  graph_->addSeries(average);
  auto* x = new QBarCategoryAxis;
  x->append(categories);
  // Counts: whole-number ticks only, each labelled with its own value.
  const TWholeTicks ticks = WholeTicks(top * 1.1);
  auto* y = new QValueAxis;
  y->setRange(0, ticks.Max);
  y->setTickCount(ticks.Count);
  y->setMinorTickCount(0);
  y->setLabelFormat("%d");
  graph_->addAxis(x, Qt::AlignBottom);
  graph_->addAxis(y, Qt::AlignLeft);
  series->attachAxis(x);
  series->attachAxis(y);
  average->attachAxis(x);
  average->attachAxis(y);
  // In time mode the loop meets two sets, otherwise three, and a press on one of them gives the
  // same hint for its bin. The connections end with the old chart.
  for (QBarSet* set : series->barSets())
    connect(set, &QBarSet::pressed, this, [this](int index) { ShowHint(index); });
}

void TfrmAnnDates::ShowHint(int index) {
  lblHint->setText(Q(BinHint(index)));
  lblHint->adjustSize();
  const QPoint at = grfAnnDates->mapFromGlobal(QCursor::pos());
  int x = at.x() + 10;
  // The hint goes 10 pixels right of the cursor unless it would come too near the edge. In a view
  // of 800 with a hint of 150, a cursor at 600 puts it at 610, one at 640 puts it at 490.
  if (grfAnnDates->width() < at.x() + lblHint->width() + 25) x = at.x() - lblHint->width();
  lblHint->move(x, at.y());
  lblHint->show();
  lblHint->raise();
}

bool TfrmAnnDates::SaveTable(const std::string& path) {
  return ExportGridCsv(*grdAnnDates,
                       {std::begin(kAnnTableHeadings), std::end(kAnnTableHeadings)}, 10, path);
}

bool TfrmAnnDates::PrintGraph() {
  QPrinter& printer = ProgramPrinter();
  if (!RunPrintDialog(printer)) return false;
  const std::string range =
      list_ && !list_->Empty()
          ? list_->Info(0).ShortDateText() + "-" + list_->Info(list_->Count() - 1).ShortDateText()
          : std::string();
  // The view itself is printed, so the page has the mode and bins now on screen.
  return PrintOn(printer, [&] {
    PrintWidgetPage(printer, "Vexor Anniversary Dates Statistics", PrintFont("Arial", 14, true),
                    {{"Swing file name: ", swings_.GetPrimaryName()},
                     {"Chart name: ", chart_ ? chart_->GetName() : std::string()},
                     {"Date range: ", range},
                     {"Pivots used: ", std::to_string(list_ ? list_->Count() : 0)},
                     {"Date printed: ", DatePrintedText()}},
                    PrintFont("Arial", 12), *grfAnnDates);
    return true;
  });
}

bool TfrmAnnDates::PrintTable() {
  QPrinter& printer = ProgramPrinter();
  if (!RunPrintDialog(printer)) return false;
  TPrintedTable t;
  t.Title = "Vexor Anniversary Dates Statistics";
  t.TitleFont = PrintFont("Courier New", 13, true);
  const std::string range =
      list_ && !list_->Empty()
          ? list_->Info(0).ShortDateText() + "-" + list_->Info(list_->Count() - 1).ShortDateText()
          : std::string();
  t.Labels = {{"Swing file name: ", swings_.GetPrimaryName()},
              {"Chart name: ", chart_ ? chart_->GetName() : std::string()},
              {"Date range: ", range},
              {"Pivots used: ", std::to_string(list_ ? list_->Count() : 0)},
              {"Date printed: ", DatePrintedText()}};
  t.LabelFont = t.TableFont = PrintFont("Courier New", 10);
  t.HeadingsUnderlined = true;
  // Stops at half an inch plus 3, 18, 27, 32, 42, 51, 56, 63, 71 and 82 "X" widths.
  const double x = QFontMetrics(t.TableFont, &printer).horizontalAdvance('X') /
                   double(printer.logicalDpiX());
  // Stops count characters from the half-inch margin. If an X is a twelfth of an inch, the first
  // column starts at 0.75 and the table ends near 7.33 inches. Grid column 0 is left out.
  const int stops[] = {3, 18, 27, 32, 42, 51, 56, 63, 71, 82};
  for (int c = 1; c <= 9; ++c) {
    t.ColumnInches.push_back(0.5 + stops[c - 1] * x);
    t.Right.push_back(c != 1 && c != 3);
    t.Headings.push_back(kAnnTableHeadings[c]);
  }
  t.ColumnInches.push_back(0.5 + stops[9] * x);  // the last column's end
  t.Right.push_back(false);
  t.Headings.push_back("");
  // Rows come from the grid, so the page follows the order on screen.
  for (int r = 0; r < grdAnnDates->rowCount(); ++r) {
    t.Rows.push_back(CellTexts(*grdAnnDates, r, 1, 10));
  }
  // The qualified name reaches the free function that this method hides; a result of 0 is reported
  // as not printed.
  return PrintOn(printer, [&] { return vx::PrintTable(printer, t) > 0; });
}

}  // namespace vx
