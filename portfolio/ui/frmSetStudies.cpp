/*
 * Lets the user pick a portfolio, a date and the studies to look for, then runs the scan and opens
 * its results. The scan runs inside the event loop, one chart for each timer tick, so the window
 * can still react between charts. scanner_ holds the running scan from cmdScanClick until EndScan
 * moves it into last_. Stop and Close only set stop_, which ScanStep checks before it takes the
 * next chart. List rows and entries of studies_ share the same index throughout.
 */
#include "portfolio/ui/frmSetStudies.h"

#include <QCalendarWidget>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "core/services/MessagePrompt.h"
#include "core/studies/Studies.h"
#include "core/ui/HelpService.h"
#include "core/ui/ModalDialog.h"
#include "portfolio/PortfolioList.h"
#include "portfolio/Scanner.h"
#include "portfolio/ui/VXMessage.h"
#include "portfolio/ui/frmScanResults.h"
#include "studies/setups/ui/StudyOptionDialogs.h"

namespace vx {

namespace {

constexpr int kHelpContext = 4300;
constexpr int kFailureHelpContext = 2006;

QPushButton* Button(QWidget* parent, const char* name, const char* caption) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  b->setAutoDefault(false);
  return b;
}

TDateTime DateOf(const QDate& d) { return EncodeDate(d.year(), d.month(), d.day()); }

}  // namespace

// Build comes first because the other steps fill its widgets. A failure to read the stored date is
// shown as a message and leaves the calendar on today, as Build set it.
TfrmSetStudies::TfrmSetStudies(const TServices& Services, TPortfolioList& Portfolios,
                               QWidget* Parent)
    : QDialog(Parent),
      services_(Services),
      portfolios_(Portfolios),
      studies_(std::make_unique<TScanStudyList>(StudyOptionDialogs())) {
  setObjectName("frmSetStudies");
  setWindowTitle("VX Trade Scanner");
  Build();
  FillStudies();
  // The day of the last scan, kept between openings; today the first time.
  try {
    // The date is stored as days since 30 December 1899: 45292 is 1 January 2024. The cast drops
    // any part of a day, and 0 or less counts as no stored date.
    if (const double day = studies_->ReadScanDate(); day > 0)
      calDate->setSelectedDate(QDate(1899, 12, 30).addDays(static_cast<qint64>(day)));
  } catch (const std::exception& e) {
    ShowMessageBox(e.what());
  }
  UpdateCaption();
}

TfrmSetStudies::~TfrmSetStudies() {
  // Ends a scan that is still held when the dialog is destroyed; after EndScan scanner_ is empty
  // and nothing is done here.
  if (scanner_) scanner_->Finish();
}

void TfrmSetStudies::Build() {
  resize(720, 520);
  dgPortfolio = new QTableWidget(0, 1, this);
  dgPortfolio->setObjectName("dgPortfolio");
  dgPortfolio->setHorizontalHeaderLabels({"Portfolio Name"});
  dgPortfolio->verticalHeader()->hide();
  dgPortfolio->setEditTriggers(QAbstractItemView::NoEditTriggers);
  dgPortfolio->setSelectionBehavior(QAbstractItemView::SelectRows);
  dgPortfolio->setSelectionMode(QAbstractItemView::SingleSelection);
  dgPortfolio->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  dgPortfolio->horizontalHeader()->setStretchLastSection(true);
  calDate = new QCalendarWidget(this);
  calDate->setObjectName("calDate");
  calDate->setSelectedDate(QDate::currentDate());
  calDate->setGridVisible(true);

  lstStudies = new QListWidget(this);
  lstStudies->setObjectName("lstStudies");
  // customContextMenuRequested is sent only under this policy.
  lstStudies->setContextMenuPolicy(Qt::CustomContextMenu);
  lstStudies->setToolTip("Right-click a study for its options");

  cmdAll = Button(this, "cmdAll", "&All");
  cmdNone = Button(this, "cmdNone", "&None");
  cmdScan = Button(this, "cmdScan", "&Scan");
  cmdStop = Button(this, "cmdStop", "S&top");
  cmdHelp = Button(this, "cmdHelp", "Help");
  cmdCancel = Button(this, "cmdCancel", "Close");
  prgScan = new QProgressBar(this);
  prgScan->setObjectName("prgScan");
  lblProgress = new QLabel(this);
  lblProgress->setObjectName("lblProgress");
  cmdStop->hide();
  prgScan->hide();
  lblProgress->hide();

  auto* left = new QVBoxLayout;
  left->addWidget(new QLabel("Portfolio:", this));
  left->addWidget(dgPortfolio, 1);
  left->addWidget(new QLabel("Scan date:", this));
  left->addWidget(calDate);
  auto* right = new QVBoxLayout;
  right->addWidget(new QLabel("Set-ups to scan for:", this));
  right->addWidget(lstStudies, 1);
  auto* choose = new QHBoxLayout;
  choose->addWidget(cmdAll);
  choose->addWidget(cmdNone);
  choose->addStretch();
  right->addLayout(choose);
  auto* columns = new QHBoxLayout;
  columns->addLayout(left, 2);
  columns->addLayout(right, 3);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(lblProgress);
  bottom->addWidget(prgScan, 1);
  bottom->addWidget(cmdStop);
  bottom->addStretch();
  for (QPushButton* b : {cmdScan, cmdHelp, cmdCancel}) bottom->addWidget(b);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(columns, 1);
  layout->addLayout(bottom);

  connect(dgPortfolio, &QTableWidget::currentCellChanged, this, [this](int row) {
    portfolios_.SetCurrent(row);
    UpdateCaption();
  });
  connect(lstStudies, &QListWidget::itemChanged, this,
          [this](QListWidgetItem* item) { StudyChecked(lstStudies->row(item)); });
  connect(lstStudies, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { ShowStudyOptions(at); });
  // CheckAll changes only studies_; ShowChecks then carries the new marks to the list widget.
  connect(cmdAll, &QPushButton::clicked, this, [this] {
    studies_->CheckAll(true);
    ShowChecks();
  });
  connect(cmdNone, &QPushButton::clicked, this, [this] {
    studies_->CheckAll(false);
    ShowChecks();
  });
  connect(cmdScan, &QPushButton::clicked, this, [this] { cmdScanClick(); });
  connect(cmdStop, &QPushButton::clicked, this, [this] { cmdStopClick(); });
  connect(cmdHelp, &QPushButton::clicked, this, [] { ShowHelpContext(kHelpContext); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { reject(); });
  timer_ = new QTimer(this);
  // With an interval of 0 the timer fires as soon as the event loop has handled its waiting
  // events, so a click on Stop gets its turn between two charts.
  timer_->setInterval(0);
  connect(timer_, &QTimer::timeout, this, [this] { ScanStep(); });
}

void TfrmSetStudies::FillStudies() {
  // Setting the font or flags of a row sends itemChanged. Without the block StudyChecked would
  // read a mark that has not been set yet and store it as unchecked.
  const QSignalBlocker block(lstStudies);
  lstStudies->clear();
  for (const TScanItem& item : studies_->Items()) {
    auto* row = new QListWidgetItem(QString::fromStdString(item.Text), lstStudies);
    if (item.IsHeading()) {
      // A heading is no study: it has no check mark to set.
      QFont bold = row->font();
      bold.setBold(true);
      row->setFont(bold);
      // Enabled alone keeps the heading readable but neither selectable nor checkable.
      row->setFlags(Qt::ItemIsEnabled);
    } else {
      row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    }
  }
  ShowChecks();
}

// Copies the marks from studies_ to the widget and enables Scan only when at least one study is
// checked and no scan is running.
void TfrmSetStudies::ShowChecks() {
  {
    // Setting a mark sends itemChanged, which would lead back through StudyChecked into this
    // method. The blocker restores the earlier state when it ends, so a block held by FillStudies
    // stays in force.
    const QSignalBlocker block(lstStudies);
    for (int i = 0; i < studies_->Count(); ++i)
      if (!studies_->Item(i).IsHeading())
        lstStudies->item(i)->setCheckState(studies_->Item(i).Checked ? Qt::Checked
                                                                     : Qt::Unchecked);
  }
  cmdScan->setEnabled(studies_->CheckedCount() > 0 && !Scanning());
}

// Takes over a mark set by the user, then rewrites all marks from studies_, so that the widget
// shows what the list really holds.
void TfrmSetStudies::StudyChecked(int Row) {
  if (Row < 0 || Row >= studies_->Count()) return;
  studies_->SetChecked(Row, lstStudies->item(Row)->checkState() == Qt::Checked);
  ShowChecks();
}

// A right-click on empty space finds no item, and a heading has no options; both are ignored.
void TfrmSetStudies::ShowStudyOptions(const QPoint& Position) {
  QListWidgetItem* row = lstStudies->itemAt(Position);
  if (!row) return;
  const TScanItem& item = studies_->Item(lstStudies->row(row));
  if (item.IsHeading()) return;
  item.Study->EditOptions(this);
}

// Refills the table each time the dialog is shown, so portfolios changed while it was hidden
// appear.
void TfrmSetStudies::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  // Selecting the current row here must not be reported back to portfolios_ as a choice; the
  // caption is therefore updated by hand at the end.
  const QSignalBlocker block(dgPortfolio);
  dgPortfolio->setRowCount(int(portfolios_.Rows().size()));
  for (int i = 0; i < int(portfolios_.Rows().size()); ++i)
    dgPortfolio->setItem(i, 0, new QTableWidgetItem(QString::fromStdString(
                                   portfolios_.Rows()[std::size_t(i)].Name)));
  if (portfolios_.Current() >= 0) dgPortfolio->setCurrentCell(portfolios_.Current(), 0);
  UpdateCaption();
}

void TfrmSetStudies::UpdateCaption() {
  // The name is kept because EndScan needs it for the title of the results.
  portfolioName_ = portfolios_.CurrentName();
  setWindowTitle(QString::fromStdString("VX Trade Scanner - " + PortfolioCaption(portfolioName_)));
}

// Starts a scan. Settings that can't be stored only bring a message and the scan goes on, while a
// portfolio that can't be set ends the attempt. Until then the scanner is a local object and no
// widget has changed, so that early return has nothing to undo.
void TfrmSetStudies::cmdScanClick() {
  if (Scanning()) return;
  const int32_t barsUsed = studies_->ReadBarsUsed();
  try {
    studies_->WriteBarsUsed(barsUsed);
    studies_->WriteScanDate(DateOf(calDate->selectedDate()));
    studies_->WriteChecks();
  } catch (const std::exception& e) {
    ShowMessageBox(e.what());
  }
  auto scanner = std::make_unique<TScanner>(services_);
  try {
    if (studies_->CheckedCount() > 0) scanner->SetPortfolio(portfolios_.CurrentNo());
  } catch (const std::exception& e) {
    ShowMessageBox(e.what());
    return;
  }
  scanner->Begin(*studies_, barsUsed, DateOf(calDate->selectedDate()));
  scanner_ = std::move(scanner);
  stop_ = false;
  // QProgressBar shows a range of 0 to 0 as an endless busy display, so a scan without charts gets
  // a maximum of 1.
  prgScan->setRange(0, std::max(1, scanner_->ChartCount()));
  prgScan->setValue(0);
  for (QWidget* w : {static_cast<QWidget*>(prgScan), static_cast<QWidget*>(lblProgress),
                     static_cast<QWidget*>(cmdStop)})
    w->show();
  // The choices stay fixed during the scan: the scanner was started on studies_ itself, and
  // EndScan reads the date from the calendar again. Help and Close remain usable.
  for (QWidget* w : {static_cast<QWidget*>(cmdScan), static_cast<QWidget*>(cmdAll),
                     static_cast<QWidget*>(cmdNone), static_cast<QWidget*>(lstStudies),
                     static_cast<QWidget*>(dgPortfolio), static_cast<QWidget*>(calDate)})
    w->setEnabled(false);
  // Taken back in EndScan, which each started scan must reach for the cursor to return to normal.
  QGuiApplication::setOverrideCursor(Qt::BusyCursor);
  timer_->start();
}

// Handles one chart per tick. A stop request is seen before the next chart starts, so a chart
// already begun is always finished first.
void TfrmSetStudies::ScanStep() {
  if (!scanner_) return;
  if (stop_ || scanner_->Done()) {
    EndScan();
    return;
  }
  // Position counts from 0: at position 4 of 10 the label reads "Scanning 5 of 10". The name has
  // to be fetched before ScanNext, and the bar is set afterwards from the new position.
  const int k = scanner_->Position() + 1, n = scanner_->ChartCount();
  lblProgress->setText(QString("Scanning %1 of %2: %3")
                           .arg(k)
                           .arg(n)
                           .arg(QString::fromStdString(scanner_->NextChartName())));
  scanner_->ScanNext();
  prgScan->setValue(scanner_->Position());
}

void TfrmSetStudies::cmdStopClick() { stop_ = true; }

// Serves finished and stopped scans alike, so a stopped one still shows what it found. The timer
// is stopped and scanner_ emptied before any dialog opens, because a modal dialog runs its own
// event loop in which further ticks could arrive.
void TfrmSetStudies::EndScan() {
  timer_->stop();
  scanner_->Finish();
  last_ = std::move(scanner_);
  QGuiApplication::restoreOverrideCursor();
  for (QWidget* w : {static_cast<QWidget*>(prgScan), static_cast<QWidget*>(lblProgress),
                     static_cast<QWidget*>(cmdStop)})
    w->hide();
  for (QWidget* w : {static_cast<QWidget*>(cmdScan), static_cast<QWidget*>(cmdAll),
                     static_cast<QWidget*>(cmdNone), static_cast<QWidget*>(lstStudies),
                     static_cast<QWidget*>(dgPortfolio), static_cast<QWidget*>(calDate)})
    w->setEnabled(true);
  // The loop above enabled Scan without a condition; this sets it again from the number of checked
  // studies.
  ShowChecks();
  ShowFailures(this, "There were failures with the following files:", last_->Failures,
               kFailureHelpContext);
  TfrmScanResults results(this);
  results.lblSort->setText("Click column heading to sort on that column.");
  results.setWindowTitle(QString::fromStdString(
      ScanResultsCaption(portfolioName_, DateOf(calDate->selectedDate()))));
  results.SetResults(last_->Results);
  ExecModal(results);
}

// During a scan, closing only asks for a stop and the window stays open. The next tick ends the
// scan and shows its results, and a later close then goes through.
void TfrmSetStudies::reject() {
  if (Scanning()) {
    stop_ = true;
    return;
  }
  QDialog::reject();
}

}  // namespace vx
