/*
 * Lets the user choose the swings, pivots and discard from which price or time rhythm zones are
 * projected, and rebuilds the zone report after each change. The common base owns the shared
 * choices, the first and projection pivots, the marker listener and the tool session; the two
 * forms add their own controls and decide where the report goes. AttachChart has to run first,
 * since it finds the pivots that showing the form then uses. Showing starts the session and the
 * listener and builds a report, and hiding ends both but leaves the report on the chart.
 */
#include "studies/swinganalysis/ui/RhythmZoneForms.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "charts/panes/ui/VxChartBox.h"
#include "charts/panes/ui/ChartBoxCursors.h"
#include "charts/panes/ui/PriceAxes.h"
#include "charts/panes/ui/VxTimeStudyBox.h"
#include "charts/window/ui/ChartChildWindow.h"
#include "charts/window/ui/ShellHost.h"
#include "charts/window/ui/TimeStudyManager.h"
#include "core/swings/SwingsManager.h"
#include "core/text/ComUtils.h"
#include "core/ui/HelpService.h"
#include "core/ui/ModalDialog.h"
#include "core/ui/RollBar.h"
#include "studies/swinganalysis/PRZReport.h"
#include "studies/swinganalysis/RhythmZoneChoice.h"
#include "studies/swinganalysis/TRZReport.h"
#include "studies/swinganalysis/ui/frmZoneDetail.h"
#include "tools/ToolFormHost.h"

namespace vx {

namespace {

QRadioButton* Radio(QWidget* parent, const char* name, const char* text) {
  auto* r = new QRadioButton(QString::fromLatin1(text), parent);
  r->setObjectName(QString::fromLatin1(name));
  return r;
}

QGroupBox* Group(QWidget* parent, const char* title, std::initializer_list<QRadioButton*> buttons) {
  auto* g = new QGroupBox(QString::fromLatin1(title), parent);
  auto* l = new QVBoxLayout(g);
  for (QRadioButton* b : buttons) {
    // Radio buttons exclude their siblings under the same parent, so moving them into the box
    // makes each group a separate choice.
    b->setParent(g);
    l->addWidget(b);
  }
  return g;
}

}  // namespace

// ---- The common part ----

TRhythmZonesForm::TRhythmZonesForm(TChartChildWindow& owner, const QString& caption,
                                   const QString& projectFrom, int helpContext)
    : QWidget(&owner, Qt::Tool), owner_(owner), helpContext_(helpContext) {
  setWindowTitle(caption);
  RollBar = new TVxRollBar(this);
  RollBar->SetShowClose(false);
  RollBar->SetCaption(caption);
  // Rolled up, the chart takes the keys again.
  RollBar->OnAfterRollup = [this] { owner_.setFocus(); };

  // The base fills this box but does not place it. Each derived form puts it in its own layout,
  // together with cmdOk and cmdHelp.
  choiceBox_ = new QWidget(this);
  optAll = Radio(choiceBox_, "optAll", "Trading Range");
  optBull = Radio(choiceBox_, "optBull", "Bull");
  optBear = Radio(choiceBox_, "optBear", "Bear");
  optAll->setChecked(true);
  QGroupBox* swings = Group(choiceBox_, "Swings to use", {optAll, optBull, optBear});
  lblStartPivotDate = new QLabel(choiceBox_);
  lblStartPivotDate->setObjectName("lblStartPivotDate");
  lblProjectFromDate = new QLabel(choiceBox_);
  lblProjectFromDate->setObjectName("lblProjectFromDate");
  txtHighLowDiscard = new QSpinBox(choiceBox_);
  txtHighLowDiscard->setObjectName("txtHighLowDiscard");
  txtHighLowDiscard->setRange(0, 49);
  txtHighLowDiscard->setSuffix("%");
  // Set before valueChanged is connected below, because a redraw now would run while the derived
  // form does not exist yet.
  txtHighLowDiscard->setValue(10);
  auto* dates = new QGridLayout;
  dates->addWidget(new QLabel("Date of first pivot:", choiceBox_), 0, 0);
  dates->addWidget(lblStartPivotDate, 0, 1);
  dates->addWidget(new QLabel(projectFrom, choiceBox_), 1, 0);
  dates->addWidget(lblProjectFromDate, 1, 1);
  dates->addWidget(new QLabel("High-Low discard:", choiceBox_), 2, 0);
  dates->addWidget(txtHighLowDiscard, 2, 1);
  auto* l = new QVBoxLayout(choiceBox_);
  l->setContentsMargins(0, 0, 0, 0);
  l->addWidget(swings);
  l->addLayout(dates);

  cmdOk = new QPushButton("Ok", this);
  cmdHelp = new QPushButton("Help", this);
  // The clicked signal comes from the user only, not from setChecked, so radio buttons can be set
  // in code without a rebuild. The spin box's valueChanged also fires for setValue, which is why
  // showEvent needs building_.
  for (QRadioButton* b : {optAll, optBull, optBear})
    connect(b, &QRadioButton::clicked, this, [this] { ReadChoicesAndRedraw(); });
  connect(txtHighLowDiscard, &QSpinBox::valueChanged, this, [this] { ReadChoicesAndRedraw(); });
  connect(cmdOk, &QPushButton::clicked, this, [this] {
    ReadChoicesAndRedraw();
    Hide();
  });
  connect(cmdHelp, &QPushButton::clicked, this, [this] { ShowHelpContext(helpContext_); });
}

// If the form is destroyed while still shown, its own hideEvent no longer runs, so an open session
// is ended here. The listener goes first, so that no marker move reaches a form being torn down.
TRhythmZonesForm::~TRhythmZonesForm() {
  marker_.reset();
  if (session_)
    if (IToolFormHost* host = owner_.Host().ToolFormHost()) host->EndToolFormSession();
}

QWidget* TRhythmZonesForm::ChoiceBox() { return choiceBox_; }

TVxChartBox* TRhythmZonesForm::Box() const { return static_cast<TVxChartBox*>(box_.data()); }

// Gives null when there is no chart box or it has no swings. Callers ask again each time and check
// the result instead of keeping the pointer.
TSwingsManager* TRhythmZonesForm::Swings() const {
  TVxChartBox* box = Box();
  return box && box->Swings ? box->Swings.get() : nullptr;
}

void TRhythmZonesForm::AttachChart(TChartChildWindow& window, QWidget*) {
  box_ = window.ChartBox;
  TSwingsManager* swings = Swings();
  // Without swings or cursors there is nothing to project from, so attaching fails with an
  // exception, and the caller must not go on to show the form.
  if (!swings || !window.Cursors) throw ECreateError("Reference Pivots are not loaded");
  const TZonePivots pivots = AttachZonePivots(*swings, window.Cursors->Marker);
  FirstPivot = pivots.FirstPivot;
  ProjectionPivot = pivots.ProjectionPivot;
}

void TRhythmZonesForm::Show() {
  show();
  // Placed once shown: only then has it the size it keeps.
  if (!placed_) PlaceOverThePricePane();
  raise();
}

void TRhythmZonesForm::PlaceOverThePricePane() {
  TVxChartBox* box = Box();
  // While the pane is not visible placed_ stays false, so a later Show tries again. Once placed,
  // the form keeps whatever position the user gives it.
  if (!box || !box->isVisible()) return;
  placed_ = true;
  constexpr int kGap = 8;
  const QRect pane(box->mapToGlobal(QPoint(0, 0)), box->size());
  const QSize frame = frameGeometry().size();
  // A window taller than the pane rises above it rather than reach down to the time axis.
  move(std::max(pane.left(), pane.right() - frame.width() - kGap),
       std::min(pane.top() + kGap, pane.bottom() - frame.height() - kGap));
}

void TRhythmZonesForm::Hide() { hide(); }

void TRhythmZonesForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Spontaneous events come from the window system, as when a minimised window is restored. They
  // must not start the session again or reset the discard; hideEvent skips them likewise.
  if (event->spontaneous()) return;
  // The flag pairs each begin with one end, whether the end comes from hideEvent or from the
  // destructor.
  if (!session_)
    if (IToolFormHost* host = owner_.Host().ToolFormHost()) {
      host->BeginToolFormSession();
      session_ = true;
    }
  marker_ = owner_.ListenToMarker([this](int bar) { MarkerMoved(bar); });
  // The derived form prepares here, before the rebuild at the end; the price form notes whether
  // its column was visible.
  Shown();
  if (TSwingsManager* swings = Swings()) {
    lblStartPivotDate->setText(QString::fromStdString(ZonePivotDateText(*swings, FirstPivot)));
    lblProjectFromDate->setText(
        QString::fromStdString(ZonePivotDateText(*swings, ProjectionPivot)));
  }
  building_ = true;  // one build for the field's value below
  // Each showing starts again at 10%, while the radio choices are kept. Had the field been left at
  // 20, this would fire valueChanged and build twice without the flag; had it been 10, no signal
  // comes at all, so the call below is still needed.
  txtHighLowDiscard->setValue(10);
  building_ = false;
  ReadChoicesAndRedraw();
}

void TRhythmZonesForm::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  if (event->spontaneous()) return;
  marker_.reset();
  if (session_) {
    // Cleared before the host is called, so the destructor cannot end the same session twice.
    session_ = false;
    if (IToolFormHost* host = owner_.Host().ToolFormHost()) host->EndToolFormSession();
  }
}

TSwingsUsedKind TRhythmZonesForm::SwingsUsed() const {
  return optBear->isChecked() ? suBear : optBull->isChecked() ? suBull : suAll;
}

// Drops the old list first, so without swings no stale list is left and the count is 0. Both forms
// use the count to decide whether a zone can be built.
int32_t TRhythmZonesForm::BuildPivotList() {
  pivots_.reset();
  TSwingsManager* swings = Swings();
  if (!swings) return 0;
  pivots_ = std::make_unique<TPivotInfoList>(
      ZonePivotList(*swings, SwingsUsed(), FirstPivot, ProjectionPivot));
  return pivots_->Count();
}

void TRhythmZonesForm::MarkerMoved(int) {
  TSwingsManager* swings = Swings();
  if (!swings || !owner_.Cursors) return;
  // The bar passed in is not used; the position is read from the marker itself. When no pivot
  // results, the last projection pivot and its report stay. The first pivot does not move with the
  // marker.
  const std::optional<int32_t> p =
      MarkerProjectionPivot(*swings, owner_.Cursors->Marker, FirstPivot);
  if (!p) return;
  ProjectionPivot = *p;
  lblProjectFromDate->setText(QString::fromStdString(ZonePivotDateText(*swings, ProjectionPivot)));
  ReadChoicesAndRedraw();
}

// ---- Price ----

TfrmPriceRhythmZones::TfrmPriceRhythmZones(TChartChildWindow& owner)
    : TRhythmZonesForm(owner, "Price Rhythm Zones", "Project from date:", 8050) {
  setObjectName("frmPriceRhythmZones");
  optAltRange = Radio(this, "optAltRange", "Price range");
  optAltPct = Radio(this, "optAltPct", " % Change");
  optRetPct = Radio(this, "optRetPct", "% Change");
  optRetRange = Radio(this, "optRetRange", "Price range");
  optAltRange->setChecked(true);
  optRetRange->setChecked(true);
  QGroupBox* alternate = Group(this, "Alternate method", {optAltRange, optAltPct});
  QGroupBox* retracement = Group(this, "Retracement method", {optRetPct, optRetRange});
  cmdClosePrz = new QPushButton("Close PRZ", this);
  for (QRadioButton* b : {optAltRange, optAltPct, optRetPct, optRetRange})
    connect(b, &QRadioButton::clicked, this, [this] { ReadChoicesAndRedraw(); });
  connect(cmdClosePrz, &QPushButton::clicked, this, [this] { ClosePrz(); });

  auto* methods = new QHBoxLayout;
  methods->addWidget(alternate);
  methods->addWidget(retracement);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(cmdClosePrz);
  buttons->addStretch();
  buttons->addWidget(cmdOk);
  buttons->addWidget(cmdHelp);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6 + TRollBar::kBarHeight, 6, 6);
  layout->addWidget(ChoiceBox());
  layout->addLayout(methods);
  layout->addLayout(buttons);
}

// The state is noted before the column is shown. Afterwards the column no longer counts as hidden,
// and the first redraw would have no sign that the panes still need arranging.
void TfrmPriceRhythmZones::Shown() {
  columnWasVisible_ = owner_.PrzColumn && !owner_.PrzColumn->isHidden();
  if (owner_.PrzColumn) owner_.PrzColumn->show();
}

void TfrmPriceRhythmZones::ReadChoicesAndRedraw() {
  if (building_ || !owner_.PrzColumn) return;
  TVxPriceStudyBox& column = *owner_.PrzColumn;
  // The old report goes before the checks, so a choice that allows no zone leaves the column empty
  // instead of showing the previous zones.
  column.Analysis.reset();
  const uint8_t retracement = optRetPct->isChecked() ? 1 : 0;
  const uint8_t alternate = optAltPct->isChecked() ? 3 : 2;
  const bool wasHidden = column.isHidden();
  column.show();
  // Panes are arranged only when the column has just appeared, here or in Shown. Later redraws in
  // the same showing skip it.
  if (wasHidden || !columnWasVisible_) owner_.ArrangePanes();
  columnWasVisible_ = true;
  const int32_t listed = BuildPivotList();
  TSwingsManager* swings = Swings();
  if (swings && CanBuildZone(listed, FirstPivot, ProjectionPivot))
    column.Analysis = std::make_unique<TPRZReport>(
        owner_.AnalysisView(), *swings, SwingsUsed(), alternate, retracement,
        txtHighLowDiscard->value(), ProjectionPivot, FirstPivot, &column);
  // Needed without a new report too, to wipe the old zones off the screen.
  column.InvalidateContent();
}

// Unlike Ok, which leaves the column in view, this gives its space back to the chart.
void TfrmPriceRhythmZones::ClosePrz() {
  if (owner_.PrzColumn) owner_.PrzColumn->hide();
  owner_.ArrangePanes();
  Hide();
}

// ---- Time ----

TfrmTimeRhythmZones::TfrmTimeRhythmZones(TChartChildWindow& owner)
    : TRhythmZonesForm(owner, "Time Rhythm Zones", "Project from:", 8030) {
  setObjectName("frmTimeRhythmZones");
  cmdCancelTrz = new QPushButton("Cancel TRZ", this);
  cmdDetails = new QPushButton("Details...", this);
  connect(cmdCancelTrz, &QPushButton::clicked, this, [this] { CancelTrz(); });
  connect(cmdDetails, &QPushButton::clicked, this, [this] { ShowDetails(); });
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(cmdOk);
  buttons->addWidget(cmdCancelTrz);
  buttons->addWidget(cmdHelp);
  buttons->addWidget(cmdDetails);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6 + TRollBar::kBarHeight, 6, 6);
  layout->addWidget(ChoiceBox());
  layout->addLayout(buttons);
  // Replaces the handler set by the base: rolled up, this form hands the keys to the price pane
  // rather than to the chart window.
  RollBar->OnAfterRollup = [this] {
    if (box_) box_->setFocus();
  };
}

void TfrmTimeRhythmZones::AttachChart(TChartChildWindow& window, QWidget* pane) {
  // A widget of another kind gives null, and then redraws and Details do nothing.
  pane_ = dynamic_cast<TVxTimeStudyBox*>(pane);
  TRhythmZonesForm::AttachChart(window, pane);
}

TVxTimeStudyBox* TfrmTimeRhythmZones::Pane() const {
  return static_cast<TVxTimeStudyBox*>(pane_.data());
}

void TfrmTimeRhythmZones::ReadChoicesAndRedraw() {
  if (building_ || !Pane()) return;
  TVxTimeStudyBox& pane = *Pane();
  pane.Analysis.reset();
  const int32_t listed = BuildPivotList();
  TSwingsManager* swings = Swings();
  // Needs at least three listed pivots and a projection pivot three or more after the first: with
  // the first at 4, 6 is refused (4 < 4) and 7 accepted (4 < 5). Unlike the price column, the pane
  // is shown only when this holds.
  if (swings && listed > 2 && FirstPivot < ProjectionPivot - 2) {
    pane.show();
    owner_.ArrangePanes();
    pane.Analysis =
        std::make_unique<TTRZReport>(owner_.AnalysisView(), *swings, SwingsUsed(),
                                     txtHighLowDiscard->value(), ProjectionPivot, FirstPivot, &pane);
  }
  pane.InvalidateContent();
}

void TfrmTimeRhythmZones::CancelTrz() {
  if (Pane()) {
    owner_.ClosePane(Pane());
    owner_.ArrangePanes();
  }
  // The closed pane must not be used again, so later redraws return at once until AttachChart
  // supplies another.
  pane_ = nullptr;
  Hide();
}

void TfrmTimeRhythmZones::ShowDetails() {
  if (!Pane()) return;
  // The cast gives null both for an empty pane and for another kind of analysis, so Details opens
  // only over a time zone report.
  auto* report = dynamic_cast<TTRZReport*>(Pane()->Analysis.get());
  if (!report) return;
  TTimeRhythmZoneDetailForm form(this);
  form.AttachReport(*report);
  // Returns once the details are closed, so the local form lasts as long as it is on screen.
  ExecModal(form);
}

}  // namespace vx
