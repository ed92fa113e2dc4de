/*
 * Fills the left dock and the Fib price panel, makes the zoom-in and cut-off buttons, and answers
 * the tool code's questions about the main window's active chart. Clicks run a command of
 * buttons_, which holds this object as its host, and Refresh then copies the resulting state onto
 * the widgets. The host methods look up the active window or pane at each call and skip the work
 * when there is none. The zoom tool and the pane that draws its band are set together and dropped
 * together. The palettes are owned here but listed by bare pointer in the main window's tool
 * windows, so the destructor takes them out again.
 */
#include "tools/cpp/PriceHistogram.h"
#include "charts/shell/ui/MainToolButtons.h"
#include "tools/timetools/TimeTools.h"
#include "tools/timetools/ui/DateFileCountsForm.h"
#include "charts/window/ui/SwingWindows.h"

#include "charts/shell/ui/ControlBarLayout.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

#include "charts/panes/ui/VxChartBox.h"
#include "charts/window/ui/ChartChildWindow.h"
#include "tools/LineTool.h"
#include "charts/shell/ui/VexorMainForm.h"
#include "charts/shell/ui/MainViewButtons.h"
#include "charts/shell/ui/ViewButtonIcons.h"
#include "charts/tooldock/ui/ToolDock.h"
#include "objects/view/ZoomTool.h"
#include "charts/panes/ui/PriceAxes.h"
#include "core/services/ToolServices.h"
#include "tools/fibprice/ui/FibPriceForm.h"
#include "core/ui/ModalDialog.h"
#include "tools/DrawingTools.h"
#include "tools/labels/ui/frmAddText.h"
#include "tools/labels/ui/frmPivotLabels.h"
#include "tools/options/ui/ToolOptionDialogs.h"
#include "tools/ratiosets/ui/RatioOptionDialogs.h"

namespace vx {

namespace {

// The button is checkable, so Qt flips its check mark on a click before the clicked handler runs;
// the handlers must set the mark to the real state afterwards. Size and place are left to the view
// buttons.
QToolButton* DockButton(QWidget* parent, TDockButton which) {
  const TDockButtonInfo& info = DockButtonInfo(which);
  auto* b = new QToolButton(parent);
  b->setObjectName(QString::fromLatin1(info.Name));
  b->setToolTip(QString::fromLatin1(info.Hint));
  b->setCheckable(true);
  b->setAutoRaise(true);
  b->setIcon(DockButtonIcon(which));
  return b;
}

}  // namespace

TMainToolButtons::TMainToolButtons(TVexorMainForm& main)
    : QObject(&main), main_(main), buttons_(*this) {
  auto* left = new QVBoxLayout(main.DocLeft);
  left->setContentsMargins(0, 0, 0, 0);
  dock_ = new TToolDock(buttons_, main.DocLeft);
  left->addWidget(dock_);
  main.DocLeft->show();

  // Their places in the right dock come with the view buttons.
  zoomIn_ = DockButton(main.DocRight, TDockButton::ZoomIn);
  training_ = DockButton(main.DocRight, TDockButton::TrainingCutoff);
  // The command runs first and Refresh second: if zoom_ is still null after the command, Refresh
  // lifts the button that the click had just put down.
  connect(zoomIn_, &QToolButton::clicked, this, [this] {
    buttons_.ZoomIn();
    Refresh();
  });
  connect(training_, &QToolButton::clicked, this, [this] {
    buttons_.TrainingCutoff();
    Refresh();
  });

  fibPanel_ = new TFibPricePanel(buttons_, main.TopControlBar);
  // Before the live-data panel, which ends the bar.
  if (auto* row = dynamic_cast<TControlBarLayout*>(main.TopControlBar->layout()))
    row->insertWidget(row->count() - 1, fibPanel_);
  // A command from the dock or the panel refreshes both of them and the two right-dock buttons,
  // since one command can change what the others may do.
  connect(dock_, &TToolDock::CommandDone, this, [this] { Refresh(); });
  connect(fibPanel_, &TFibPricePanel::CommandDone, this, [this] { Refresh(); });
  buttons_.SetFibPriceRatioSections();
  // The floating palette of the Fib price tools: a window of its own over the main window.
  fibPrice_ = std::make_unique<TfrmFibPrice>(*this, &main);
  // The list holds a bare pointer; ownership stays with fibPrice_.
  main_.ToolWindows().FibPrice = fibPrice_.get();
  // The label palettes, floating over the main window as the Fib price palette.
  pivotLabels_ = std::make_unique<TfrmPivotLabels>(*this, &main);
  addText_ = std::make_unique<TfrmAddText>(*this, &main);
  main_.ToolWindows().PivotLabels = pivotLabels_.get();
  main_.ToolWindows().AddText = addText_.get();
  TToolFactories& factories = buttons_.Factories();
  RegisterDrawingTools(factories);
  RegisterTimeTools(factories);
  // The text tool takes the palette's text and font.
  factories.Register(TToolKind::AddText, [palette = addText_.get()](IToolPane& pane) {
    return palette->Model().MakeTool(pane);
  });
  TToolDialogs& dialogs = buttons_.Dialogs();
  RegisterDateCountsDialog(dialogs);
  RegisterRatioDialogs(dialogs);
  RegisterToolOptionDialogs(dialogs);
  // The first refresh has to come last: it uses the dock, the panel and both right-dock buttons.
  Refresh();
}

// The palettes are members and die after this body, so whatever still points at them is cut off
// here: the text tool's factory, which captured the bare palette pointer, and the entries of the
// tool windows. An entry is cleared only while it is this object's own, so a replacement put there
// by other code stays.
TMainToolButtons::~TMainToolButtons() {
  buttons_.Factories().Register(TToolKind::AddText, nullptr);  // before the palette goes
  TToolWindows& windows = main_.ToolWindows();
  if (windows.FibPrice == fibPrice_.get()) windows.FibPrice = nullptr;
  if (windows.PivotLabels == pivotLabels_.get()) windows.PivotLabels = nullptr;
  if (windows.AddText == addText_.get()) windows.AddText = nullptr;
}

// The zoom-in and cut-off buttons need an active chart and no tool-form mode. The zoom button's
// check mark comes from zoom_ itself; the cut-off button's mark is not touched here but set by
// SetTrainingButtonDown.
void TMainToolButtons::Refresh() {
  const TToolButtons::THints hints = buttons_.Hints();  // one read of the desk file
  dock_->Refresh(hints);
  fibPanel_->Refresh(hints);
  const bool chart = !buttons_.ToolFormMode() && main_.ActiveChartBox() != nullptr;
  zoomIn_->setEnabled(chart);
  training_->setEnabled(chart);
  zoomIn_->setChecked(zoom_ != nullptr);
}

// Does nothing without a zoom tool, so MakeZoomTool can call it unconditionally. The pane has to
// let go of the band before the tool is destroyed, because it was given the tool's bare pointer.
void TMainToolButtons::FreeZoomTool() {
  if (!zoom_) return;
  // The QPointer is null when the pane was destroyed first; then only the tool is left to drop.
  if (zoomPane_) {
    zoomPane_->SetZoomBand(nullptr);
    // Only a pane still in zoom mode goes back to the arrow; a mode chosen since then is kept.
    if (zoomPane_->State.MouseMode == mmZoom) zoomPane_->State.MouseMode = mmArrow;
    zoomPane_->update();
  }
  zoomPane_ = nullptr;
  zoom_.reset();
  Refresh();
}

// Changes the look only: no zoom tool is made or freed, and the next Refresh sets the mark from
// zoom_ again.
void TMainToolButtons::SetZoomInDown(bool down) { zoomIn_->setChecked(down); }

void TMainToolButtons::ShowCurrentToolPrompts() {
  const TLineTool* tool = CurrentLineTool().get();
  const TVxChartBox* box = main_.ActiveChartBox();
  // The tool must belong to the active box's own view and that box must be in drawing mode, so a
  // tool started on another chart does not write its prompts here.
  if (!tool || !box || tool->View != &box->View || box->State.MouseMode != mmDrawingTool) return;
  auto show = [](QLabel* l, const std::string& text) {
    if (text.empty()) return;
    l->setText(QString::fromStdString(text));
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, Qt::blue);
    l->setPalette(p);
  };
  show(main_.PrimarySwingsLabel, tool->Prompt1);
  show(main_.ReferenceSwingsLabel, tool->Prompt2);
}

// ---- IToolButtonsHost ----

TToolWindows& TMainToolButtons::ToolWindows() { return main_.ToolWindows(); }

// Gives a pane only when the active window holds the active box; if the two disagree, the caller
// gets null as if there were no chart.
IToolPane* TMainToolButtons::ActiveToolPane() {
  // Without an active pane the windows are not asked: a closing window clears the active pane
  // while its frame is already half gone.
  TVxChartBox* box = main_.ActiveChartBox();
  if (!box) return nullptr;
  TChartChildWindow* w = main_.ActiveChartWindow();
  return w && w->ChartBox == box ? &w->ToolPane() : nullptr;
}

bool TMainToolButtons::ActiveChartIsIntraday() const {
  const TVxChartBox* box = main_.ActiveChartBox();
  return box && box->IsIntraday();
}

bool TMainToolButtons::ActiveChartHasPrimarySwings() const {
  const TVxChartBox* box = main_.ActiveChartBox();
  // HasPrimarySwings is a callable that can be empty, so it is tested before it is called.
  return box && box->HasPrimarySwings && box->HasPrimarySwings();
}

void TMainToolButtons::SuppressChartPopup() {
  if (TChartChildWindow* w = main_.ActiveChartWindow()) w->SuppressPopup();
}

void TMainToolButtons::RestoreChartPopup() {
  if (TChartChildWindow* w = main_.ActiveChartWindow()) w->PostRestorePopup();
}

bool TMainToolButtons::CrosshairMode() const { return main_.CrosshairMode(); }

void TMainToolButtons::ToggleCrosshair() {
  if (TChartChildWindow* w = main_.ActiveChartWindow()) main_.CrosshairCommand(*w);
}

void TMainToolButtons::SetArrowCursor() {
  if (TVxChartBox* box = main_.ActiveChartBox()) box->setCursor(Qt::ArrowCursor);
}

void TMainToolButtons::RefreshActiveChart() {
  if (TChartChildWindow* w = main_.ActiveChartWindow()) w->RepaintChart();
}

void TMainToolButtons::RearrangeActiveChart() {
  if (TChartChildWindow* w = main_.ActiveChartWindow()) w->ArrangePanes();
}

void TMainToolButtons::SetTrainingButtonDown(bool down) { training_->setChecked(down); }

// Without an active box it returns before freeing anything, so an existing zoom tool stays. The
// mouse mode is not changed here.
void TMainToolButtons::MakeZoomTool() {
  TVxChartBox* box = main_.ActiveChartBox();
  if (!box) return;
  // The old tool must go first: freeing it after the new one is stored would clear the new band
  // and pane.
  FreeZoomTool();
  zoom_ = std::make_unique<TZoomTool>(box->View);
  zoomPane_ = box;
  zoom_->BandChanged = [box] { box->UpdateOverlays(); };
  box->SetZoomBand(zoom_.get());
  // Needed because FreeZoomTool's Refresh may just have lifted the button.
  zoomIn_->setChecked(true);
}

// While locked, the listed actions and all subwindows but the current one are disabled, which
// keeps the session on its chart: with three charts open, two are disabled.
void TMainToolButtons::SetSessionLocks(bool locked) {
  zoomIn_->setEnabled(!locked);
  training_->setEnabled(!locked);
  for (QAction* a :
       {main_.NewChartAction, main_.OpenWorkspaceAction, main_.SaveWorkspaceAction,
        main_.NewWorkspaceAction, main_.FlipPreviousAction, main_.FlipNextAction,
        main_.FileMenu->menuAction(), main_.TileHorizontalAction, main_.TileVerticalAction,
        main_.Menu(TMenuId::Chart)->menuAction(), main_.Menu(TMenuId::Indicators)->menuAction(),
        main_.Menu(TMenuId::Statistics)->menuAction(), main_.Menu(TMenuId::Tools)->menuAction(),
        main_.Action(TCmd::HideIndicators)})
    a->setEnabled(!locked);
  main_.ViewButtons().SetSessionLocks(locked);
  QMdiSubWindow* active = main_.MdiArea->currentSubWindow();
  for (QMdiSubWindow* sub : main_.MdiArea->subWindowList())
    sub->setEnabled(!locked || sub == active);
  // Refreshed directly and not through Refresh, which would set the two right-dock buttons again
  // by its own test.
  dock_->Refresh();
  fibPanel_->Refresh();
}

void TMainToolButtons::UpdateCommandStates() { main_.UpdateCommandStates(); }

// ---- IFibPriceHost ----

ICPPGridForm* TMainToolButtons::ActiveCPPGrid() {
  TChartChildWindow* w = main_.ActiveChartWindow();
  return w ? &w->CppGrid() : nullptr;
}

void TMainToolButtons::DisableDockButtons() {
  for (const TToolButtonInfo& info : ToolButtonTable()) dock_->Button(info.Button)->setEnabled(false);
  zoomIn_->setEnabled(false);
  training_->setEnabled(false);
}

bool TMainToolButtons::IsHotPivotsOn() const {
  const TVxChartBox* box = main_.ActiveChartBox();
  return box && box->IsHotPivotsOn();
}

// Runs the view button's own command, so the box, the button and the shown palettes change
// together.
void TMainToolButtons::HotPivotsClick() { main_.ViewButtons().HotPivots(); }

void TMainToolButtons::BeginToolFormSession() {
  buttons_.BeginToolFormSession();
  Refresh();
}

// The window test sits inside the callback: if the window does not match, the labels are still
// asked for, and only the undo snapshot and the modified mark are left out.
void TMainToolButtons::LabelPivotsNow(bool lows, bool highs) {
  TVxChartBox* box = main_.ActiveChartBox();
  if (!box) return;
  TChartChildWindow* w = main_.ActiveChartWindow();
  // The labels go back in one undo step, as a tool's drawing does.
  box->SwingEdits.AddPivotLabels(lows, highs, [w, box] {
    if (!w || w->ChartBox != box) return;
    w->SaveUndoSnapshot();
    w->Modified = true;
  });
}

void TMainToolButtons::EndToolFormSession() {
  buttons_.EndToolFormSession();
  Refresh();
}

void TMainToolButtons::ArrowClick() {
  buttons_.Arrow();
  Refresh();
}

void TMainToolButtons::ForgetSavedHistogram() {
  TChartChildWindow* w = main_.ActiveChartWindow();
  if (!w || !w->CppColumn) return;
  // The cast gives null for another kind of study or for none, and then nothing changes.
  if (auto* h = dynamic_cast<TPriceHistogram*>(w->CppColumn->Analysis.get())) h->HistogramNumber = -1;
}

void TMainToolButtons::RepaintPriceStudy() {
  TChartChildWindow* w = main_.ActiveChartWindow();
  if (w && w->CppColumn) w->CppColumn->update();
}

void TMainToolButtons::ClientOrigin(int& screenX, int& screenY) const {
  const QPoint p = main_.centralWidget()->mapToGlobal(QPoint(0, 0));
  screenX = p.x();
  screenY = p.y();
}

QWidget* TMainToolButtons::DialogOwner() const { return &main_; }

// Handlers of waiting events run before this returns and may change the active chart, so a caller
// should look it up again afterwards.
void TMainToolButtons::ProcessPendingEvents() { QApplication::processEvents(); }

void TMainToolButtons::CloseCompareSwingsForm() {
  if (IChartSwingWindows* windows = main_.Services().SwingStudies) windows->CloseCompareSwings();
}

}  // namespace vx
