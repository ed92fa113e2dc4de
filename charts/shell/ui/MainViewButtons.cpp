/*
 * Builds the right dock and the button panel of the top bar from their tables, connects each
 * button, and shows on them what the active chart allows. A button whose table entry names a
 * command mirrors that command's QAction; the others run code of their own and then call Done,
 * which has the main window work out the command states that ApplyCommandStates puts on the
 * buttons. While a tool session holds locked_, the code that enables a lockable button tests it
 * first, so a state update cannot undo the lock. For the day levels, calendar days and snap, the
 * button's check mark is itself the input that the command reads.
 */
#include "charts/shell/ui/MainViewButtons.h"

#include <QAction>
#include <QCursor>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "charts/window/ButtonRepeat.h"
#include "core/ui/DockColumnLayout.h"
#include "charts/panes/ui/VxChartBox.h"
#include "charts/shell/ui/ControlBarLayout.h"
#include "charts/window/ui/ChartChildWindow.h"
#include "charts/shell/LevelOptionDialogs.h"
#include "charts/shell/ui/VexorMainForm.h"
#include "charts/shell/ui/MainMenus.h"
#include "charts/shell/ui/MainToolButtons.h"
#include "charts/shell/ui/MainViewCommands.h"
#include "charts/shell/ui/ScreenManager.h"
#include "charts/tooldock/ToolButtons.h"
#include "core/services/ToolServices.h"
#include "charts/shell/ui/ViewButtonIcons.h"
#include "core/settings/Vxini.h"
#include "charts/window/ui/UpDownForm.h"
#include "core/ui/ModalDialog.h"
#include "tools/options/LevelOptionModels.h"
#include "tools/options/ui/LevelOptionForms.h"

namespace vx {

namespace {

using D = TDockButton;
using P = TPanelButton;

// In pixels: a 24-pixel icon in a 28-pixel button leaves 2 on each side.
constexpr int kDockButtonSize = 28;
constexpr int kPanelButtonHeight = 24;
// The main window's button-repeat timer as laid out; every press sets the repeat's interval.
constexpr int kRepeatTimerLayoutMs = 500;

// The hint is dereferenced, so it must not be null; an empty one gives no tooltip.
QToolButton* MakeButton(QWidget* parent, const char* name, const char* hint) {
  auto* b = new QToolButton(parent);
  b->setObjectName(QString::fromLatin1(name));
  if (*hint) b->setToolTip(QString::fromLatin1(hint));
  b->setAutoRaise(true);
  b->setFocusPolicy(Qt::NoFocus);  // the keys stay with the chart
  return b;
}

QFrame* Separator(QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setFrameShape(QFrame::VLine);
  line->setFrameShadow(QFrame::Sunken);
  line->setFixedWidth(5);
  return line;
}

// Buttons the floating tool windows disable while they work, besides the whole right dock.
constexpr P kLockedPanelButtons[] = {P::NewChart,         P::OpenWorkspace,  P::SaveWorkspace,
                                     P::NewWorkspace,     P::HideIndicators, P::PreviousDayLevels,
                                     P::DailyPivotLevels, P::ManualSwings,   P::AutoSwings,
                                     P::TileHorizontal,   P::TileVertical,   P::PreviousWorkspace,
                                     P::NextWorkspace};

// This test and the next compare enum values, so they hold only while the buttons of each range
// stand together in TPanelButton: one inserted between Primary1 and Reference4 would count as a
// degree button.
bool IsDegreeButton(P b) { return b >= P::Primary1 && b <= P::Reference4; }
bool IsWaveBandButton(P b) { return b >= P::WaveBand2 && b <= P::WaveBandC; }

// The wave bands of a price pane as their dialog edits them.
class TPaneWaveBands : public IWaveBandSelection {
 public:
  // Keeps a reference and no copy: a change made in the dialog goes straight into the pane's
  // bands, which must outlive this object.
  explicit TPaneWaveBands(TWaveBands& bands) : bands_(bands) {}
  bool IsPriceRangeSelected(int band, int range) const override {
    return bands_.IsPriceRangeSelected(band, range);
  }
  void SetPriceRangeSelected(int band, int range, bool on) override {
    bands_.SetPriceRangeSelected(band, range, on);
  }

 private:
  TWaveBands& bands_;
};

// Each entry returns true only when its dialog ended with OK; RightButton relies on that to decide
// what happens to the button. The two level dialogs ignore the box, while the wave bands have
// nothing to edit without one and return false.
void RegisterLevelDialogs(TLevelOptionsDialogs& dialogs) {
  dialogs.Register(TLevelOptionsDialog::PreviousDayLevels, [](QWidget* owner, TVxChartBox*) {
    TLastDayProjectionForm form(owner);
    return ExecModal(form) == QDialog::Accepted;
  });
  dialogs.Register(TLevelOptionsDialog::DailyPivotLevels, [](QWidget* owner, TVxChartBox*) {
    TDailyPivotLevelsForm form(owner);
    return ExecModal(form) == QDialog::Accepted;
  });
  dialogs.Register(TLevelOptionsDialog::WaveBands, [](QWidget* owner, TVxChartBox* box) {
    if (!box) return false;
    TPaneWaveBands bands(box->WaveBands);
    TWaveBandOptionsForm form(owner);
    return form.Execute(&bands) == QDialog::Accepted;
  });
}

}  // namespace

TMainViewButtons::TMainViewButtons(TVexorMainForm& main, TMainToolButtons& tools)
    : QObject(&main),
      main_(main),
      tools_(tools),
      timer_(std::make_unique<TQtRepeatTimer>(kRepeatTimerLayoutMs)),
      repeat_(std::make_unique<TButtonRepeat>(*timer_)) {
  // No button is held yet, so the repeat starts switched off.
  timer_->SetEnabled(false);
  BuildDock();
  BuildPanel();
  RegisterLevelDialogs(levelDialogs_);
  // Button reads the arrays that BuildDock and BuildPanel fill, so these pointers can be handed
  // out only after both.
  main_.PreviousDayProjectionButton = Button(P::PreviousDayLevels);
  main_.DailyPivotLevelsButton = Button(P::DailyPivotLevels);
  main_.LastBarInfoButton = Button(D::LastBarInfo);
}

// A button may still be held down when the window closes; this ends the press before the timer and
// the commands go.
TMainViewButtons::~TMainViewButtons() { repeat_->Release(); }

// ---- Building ----

void TMainViewButtons::BuildDock() {
  QWidget* dock = main_.DocRight;
  dock->setObjectName(QStringLiteral("DocRight"));
  // A low main window puts the buttons in more columns side by side.
  auto* column = new TDockColumnLayout(dock);
  column->setContentsMargins(2, 2, 2, 2);
  column->setSpacing(1);
  // The order of the table is the order of the buttons in the dock.
  for (const TDockButtonInfo& info : DockButtonTable()) {
    QToolButton* b = nullptr;
    // The zoom-in and cut-off buttons belong to the drawing tools; they take their places here.
    if (info.Button == D::ZoomIn) b = tools_.ZoomInButton();
    if (info.Button == D::TrainingCutoff) b = tools_.TrainingButton();
    // The two buttons taken over from the drawing tools already have a name, hint, icon and check
    // mode, so only the others are made here.
    if (!b) {
      b = MakeButton(dock, info.Name, info.Hint);
      b->setIcon(DockButtonIcon(info.Button));
      // Group 0 marks a plain push button; BindToAction may still change this for a button with a
      // command.
      b->setCheckable(info.Group != 0);
    }
    b->setFixedSize(kDockButtonSize, kDockButtonSize);
    b->setIconSize(QSize(24, 24));
    // MakeButton has done this for its own buttons; the two taken over still need it, or a click
    // would take the keys from the chart.
    b->setFocusPolicy(Qt::NoFocus);
    // Stored before Connect is called, because Connect finds the button through this array.
    dock_[static_cast<size_t>(info.Button)] = b;
    column->addWidget(b);
    Connect(info.Button);
  }
  Button(D::ZoomOut)->setEnabled(false);
  Button(D::SnapToBar)->setChecked(main_.Settings().UseSnap);
  dock->show();
}

void TMainViewButtons::BuildPanel() {
  panel1_ = new QWidget(main_.TopControlBar);
  panel1_->setObjectName(QStringLiteral("Panel1"));
  auto* row = new QHBoxLayout(panel1_);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(1);
  // The degree buttons and the two manual buttons each get a container of their own, so
  // ApplyCommandStates can show or hide a whole set with one call.
  degrees_ = new QWidget(panel1_);
  auto* degreeRow = new QHBoxLayout(degrees_);
  degreeRow->setContentsMargins(0, 0, 0, 0);
  degreeRow->setSpacing(1);
  manual_ = new QWidget(panel1_);
  auto* manualRow = new QHBoxLayout(manual_);
  manualRow->setContentsMargins(0, 0, 0, 0);
  manualRow->setSpacing(1);

  for (const TPanelButtonInfo& info : PanelButtonTable()) {
    QWidget* parent = IsDegreeButton(info.Button) ? degrees_
                      : info.Button == P::ManualPrimary || info.Button == P::ManualReference
                          ? manual_
                          : panel1_;
    QToolButton* b = MakeButton(parent, info.Name, info.Hint);
    panel_[static_cast<size_t>(info.Button)] = b;
    const QIcon icon = PanelButtonIcon(info.Button);
    if (*info.Caption) {
      const QString caption = QString::fromLatin1(info.Caption);
      b->setText(caption);
      QFont f = b->font();
      f.setBold(true);
      b->setFont(f);
      // Measured in the bold font the button uses, or the caption could be cut off. A caption 15
      // pixels wide gives a width of 23; one of 6 would give 14 and is raised to 18.
      const int text = QFontMetrics(f).horizontalAdvance(caption);
      b->setFixedSize(std::max(18, text + 8), kPanelButtonHeight);
    } else {
      b->setIcon(icon);
      b->setIconSize(QSize(20, 20));
      b->setFixedSize(kPanelButtonHeight, kPanelButtonHeight);
    }
    b->setCheckable(info.Group != 0);
    // A tool button's clicked signal answers only the left button, so right presses are caught in
    // eventFilter.
    if (info.RightButtonOptions) b->installEventFilter(this);
    // Must follow setCheckable, since BindToAction reads whether the button is checkable.
    if (info.Command) BindToAction(b, *info.Command);

    // The place in the row, with a separator between the groups.
    switch (info.Button) {
      case P::TileHorizontal:
      case P::PreviousWorkspace:
      case P::HideIndicators:
      case P::PreviousDayLevels:
      case P::ManualSwings:
      case P::AlertList:
        row->addWidget(Separator(panel1_));
        break;
      case P::WaveBand2: {
        row->addWidget(Separator(panel1_));
        auto* label = new QLabel(QStringLiteral("Wave Bands"), panel1_);
        label->setObjectName(QStringLiteral("WaveBandsLabel"));
        row->addWidget(label);
        break;
      }
      case P::Reference2:
        degreeRow->addWidget(Separator(degrees_));
        break;
      default:
        break;
    }
    if (parent == degrees_)
      degreeRow->addWidget(b);
    else if (parent == manual_)
      manualRow->addWidget(b);
    else
      row->addWidget(b);
    // Both containers go in right after this button, so panel buttons that come later in the table
    // stand to their right.
    if (info.Button == P::AutoSwings) {
      row->addWidget(degrees_);
      row->addWidget(manual_);
    }
  }
  // Hidden until the command states say that the chart uses manual swings.
  manual_->hide();

  // Qt has already flipped the check mark when clicked arrives, and the update reads it: down adds
  // the levels, up removes them.
  connect(Button(P::PreviousDayLevels), &QToolButton::clicked, this, [this] {
    UpdatePreviousDayLevels();
    Done();
  });
  connect(Button(P::DailyPivotLevels), &QToolButton::clicked, this, [this] {
    UpdateDailyPivotLevels();
    Done();
  });
  connect(Button(P::ManualSwings), &QToolButton::clicked, this, [this] { ManualSwingsMenu(); });
  // A left click passes false to make or toggle the swings; the right click reaches the same
  // method with true.
  connect(Button(P::AutoSwings), &QToolButton::clicked, this, [this] { AutoSwings(false); });
  connect(Button(P::ManualPrimary), &QToolButton::clicked, this, [this] { ManualPrimary(); });
  connect(Button(P::ManualReference), &QToolButton::clicked, this, [this] { ManualReference(); });

  if (auto* bar = dynamic_cast<TControlBarLayout*>(main_.TopControlBar->layout()))
    bar->insertWidget(0, panel1_);
}

// All held buttons share the one repeat_, which gets the command on the press and is stopped on
// the release. The command states are worked out again on release and not at each repeat, so a
// button does not change its state by this path while it is held.
void TMainViewButtons::Repeatable(TDockButton button, std::function<void()> command) {
  QToolButton* b = Button(button);
  connect(b, &QToolButton::pressed, this, [this, command] { repeat_->Press(command); });
  connect(b, &QToolButton::released, this, [this] {
    repeat_->Release();
    Done();
  });
  // These act once more on the click that ends the press.
  if (DockButtonInfo(button).Repeat == TRepeat::HeldAndClick)
    connect(b, &QToolButton::clicked, this, [command] { command(); });
}

void TMainViewButtons::Connect(TDockButton button) {
  const TDockButtonInfo& info = DockButtonInfo(button);
  QToolButton* b = Button(button);
  // A command in the table wins: the button follows its action and the switch below is not
  // reached.
  if (info.Command) {
    BindToAction(b, *info.Command);
    return;
  }
  // Wraps a command so that the states of all buttons are brought up to date after it.
  auto click = [this, b](std::function<void()> command) {
    connect(b, &QToolButton::clicked, this, [this, command] {
      command();
      Done();
    });
  };
  // The handlers below keep this reference, so the view commands must exist before the dock is
  // built and last as long as its buttons.
  TMainViewCommands& m = main_.ViewCommands();
  switch (button) {
    case D::ZoomIn:
    case D::TrainingCutoff:
      break;  // the drawing tools' buttons
    case D::ZoomOut:
      click([this] { UnZoom(); });
      break;
    case D::TallerBars:
      Repeatable(button, [&m] { m.TallerBars(); });
      break;
    case D::ShorterBars:
      Repeatable(button, [&m] { m.ShorterBars(); });
      break;
    case D::MoreBars:
      Repeatable(button, [&m] { m.MoreBars(2); });
      break;
    case D::FewerBars:
      Repeatable(button, [&m] { m.FewerBars(2); });
      break;
    case D::ShiftDown:
      Repeatable(button, [&m] { m.ChartDown(); });
      break;
    case D::ShiftUp:
      Repeatable(button, [&m] { m.ChartUp(); });
      break;
    case D::ShiftLeft:
      Repeatable(button, [&m] { m.ShiftBarsLeft(); });
      break;
    case D::ShiftRight:
      Repeatable(button, [&m] { m.ShiftBarsRight(); });
      break;
    case D::HotPivots:
      click([this] { HotPivots(); });
      break;
    case D::CalendarDays:
      click([this] { CalendarDays(); });
      break;
    case D::ThinBars:
      // The argument says whether the bars become thick, so the thin button passes false.
      click([this] { ThinBars(false); });
      break;
    case D::ThickBars:
      click([this] { ThinBars(true); });
      break;
    case D::ToggleBars:
      click([&m] { m.ToggleBars(); });
      break;
    case D::ToggleSwings:
      click([&m] { m.ToggleSwings(); });
      break;
    case D::LastBarInfo:
      click([this] { LastBarInfo(); });
      break;
    case D::TrainingNext:
      click([this] { main_.ScreenManager().AddTrainingBar(); });
      break;
    case D::TrainingPrevious:
      click([this] { main_.ScreenManager().RemoveTrainingBar(); });
      break;
    case D::SnapToBar:
      click([this] { SnapToBar(); });
      break;
    case D::WhatIf:
    case D::TrainingOff:
    case D::LogScale:
      break;  // bound to their actions
  }
}

// The action holds the state and the button only copies it, so a change made through the menu
// shows on the button too.
void TMainViewButtons::BindToAction(QToolButton* b, TCmd command) {
  QAction* a = main_.Action(command);
  // "Training &Mode" carries a check mark; its close button does not stay down.
  const bool mirrorsCheck = b->isCheckable() || a->isCheckable();
  if (command == TCmd::TrainingMode)
    b->setCheckable(false);
  else if (mirrorsCheck)
    b->setCheckable(true);
  // Kept so that SetSessionLocks can bring these buttons back from their actions.
  actionButtons_.push_back({b, a});
  // With the button as the context object, the connection ends when the button is destroyed.
  connect(a, &QAction::changed, b, [this, b, a] { ShowAction(b, a); });
  ShowAction(b, a);
  connect(b, &QToolButton::clicked, this, [this, b, a, command] {
    main_.Menus().Run(command);
    // The click has flipped a checkable button by itself. If the command left the action
    // unchanged, no changed signal comes, and this call puts the button back.
    ShowAction(b, a);
    Done();
  });
}

void TMainViewButtons::ShowAction(QToolButton* b, QAction* a) {
  // While locked, a right-dock button stays disabled even if its action is enabled; a panel button
  // that is not among the locked ones still follows its action.
  b->setEnabled(a->isEnabled() && !(locked_ && IsLocked(b)));
  if (b->isCheckable()) b->setChecked(a->isChecked());
}

// Every right-dock button counts, including the two that belong to the drawing tools, since
// BuildDock stored them in dock_ too. Of the panel only the listed buttons do.
bool TMainViewButtons::IsLocked(const QToolButton* b) const {
  for (QToolButton* d : dock_)
    if (d == b) return true;
  for (P p : kLockedPanelButtons)
    if (Button(p) == b) return true;
  return false;
}

void TMainViewButtons::Done() { main_.UpdateCommandStates(); }

// ---- States ----

void TMainViewButtons::ApplyCommandStates(const TCommandStates& s, const TCommandInputs& in) {
  // The lock wins over the computed state. The setChecked calls in this method emit no clicked
  // signal, so setting a mark here does not run a command.
  auto set = [this](QToolButton* b, bool enabled) { b->setEnabled(enabled && !locked_); };
  set(Button(D::ZoomOut), s.UnZoom);
  set(Button(D::TallerBars), s.TallerBars);
  set(Button(D::ShorterBars), s.ShorterBars);
  set(Button(D::MoreBars), s.MoreBars);
  set(Button(D::FewerBars), s.FewerBars);
  set(Button(D::ToggleBars), s.ToggleBars);
  set(Button(D::ToggleSwings), s.ToggleSwings);
  set(Button(D::ShiftUp), s.ShiftUp);
  set(Button(D::ShiftDown), s.ShiftDown);
  set(Button(D::ShiftLeft), s.ShiftLeft);
  set(Button(D::ShiftRight), s.ShiftRight);
  QToolButton* cd = Button(D::CalendarDays);
  cd->setVisible(s.CalendarDaysButton);
  set(cd, s.CalendarDaysButton);
  set(Button(D::HotPivots), s.HotPivotsButton.Enabled);
  Button(D::HotPivots)->setChecked(s.HotPivotsButton.Checked);
  set(Button(D::ThinBars), s.ThinButton.Enabled);
  set(Button(D::ThickBars), s.ThickButton.Enabled);
  // Without an active chart the two marks stay as they were.
  if (in.ChartBoxActive && in.C) {
    Button(D::ThinBars)->setChecked(s.ThinButton.Checked);
    Button(D::ThickBars)->setChecked(s.ThickButton.Checked);
  }
  set(Button(D::LastBarInfo), s.LastBarInfoButton.Enabled);
  Button(D::LastBarInfo)->setChecked(s.LastBarInfoButton.Checked);
  // The training buttons show while "Training &Mode" carries its check mark.
  for (D d : {D::TrainingNext, D::TrainingPrevious, D::TrainingCutoff, D::TrainingOff}) {
    Button(d)->setVisible(s.TrainingButtons);
    // The training-off button only gets its visibility here; whether it is enabled follows its
    // action through ShowAction.
    if (d != D::TrainingOff) set(Button(d), s.TrainingButtons);
  }
  set(Button(D::SnapToBar), s.SnapToBarButton);
  Button(D::SnapToBar)->setChecked(main_.Settings().UseSnap);

  set(Button(P::PreviousDayLevels), s.PdlButton);
  set(Button(P::DailyPivotLevels), s.DplButton);
  // The swing buttons have their own rules, worked out from the same inputs.
  const TSwingPanelStates sw = ComputeSwingPanelStates(in);
  auto flag = [&set](QToolButton* b, const TFlag& f) {
    set(b, f.Enabled);
    b->setChecked(f.Checked);
  };
  flag(Button(P::ManualSwings), sw.ManualSwings);
  flag(Button(P::AutoSwings), sw.AutoSwings);
  flag(Button(P::ManualPrimary), sw.ManualPrimary);
  flag(Button(P::ManualReference), sw.ManualReference);
  degrees_->setVisible(sw.DegreeButtonsVisible);
  manual_->setVisible(sw.ManualButtonsVisible);
}

void TMainViewButtons::SetSessionLocks(bool locked) {
  // Set before anything else, because ShowAction reads it below when the lock ends.
  locked_ = locked;
  if (locked) {
    for (QToolButton* b : dock_) b->setEnabled(false);
    for (P p : kLockedPanelButtons) Button(p)->setEnabled(false);
    return;
  }
  // The command states give the rest back when the session ends.
  for (const auto& [b, a] : actionButtons_) ShowAction(b, a);
}

// Sets this one button without a full pass over the command states; a session lock still keeps it
// disabled.
void TMainViewButtons::SetZoomOutEnabled(bool enabled) {
  Button(D::ZoomOut)->setEnabled(enabled && !locked_);
}

// Brings the buttons to the state kept in the given window's chart box. The window is passed on to
// the level updates, which would otherwise work on the active chart.
void TMainViewButtons::SyncWithChart(TChartChildWindow& window) {
  TVxChartBox* box = window.ChartBox;
  if (!box) return;
  const bool calendarDays = box->State.IsCalendarDays();
  QToolButton* cd = Button(D::CalendarDays);
  cd->setChecked(calendarDays);
  // The button shows only for a chart whose periodicity is 'D'.
  cd->setVisible(box->Chart && box->Periodicity() == 'D');
  tools_.Buttons().SetTimeCountsSection(calendarDays);
  // The mark has to be set before the update, which reads it to decide whether to add the levels.
  // When the chart's flag is off, only the button is lifted.
  Button(P::PreviousDayLevels)->setChecked(box->State.IsPrevDayLevels());
  if (box->State.IsPrevDayLevels()) UpdatePreviousDayLevels(&window);
  Button(P::DailyPivotLevels)->setChecked(box->State.IsDailyPivotLevels());
  if (box->State.IsDailyPivotLevels()) UpdateDailyPivotLevels(&window);
}

// ---- Commands ----

namespace {

// The active chart window holding a chart; nullptr otherwise.
TChartChildWindow* ChartWithBars(TVexorMainForm& main) {
  TChartChildWindow* w = main.ActiveChartWindow();
  return w && w->ChartBox && w->ChartBox->Chart ? w : nullptr;
}

}  // namespace

void TMainViewButtons::UpdatePreviousDayLevels(TChartChildWindow* window) {
  UpdateDayLevels(false, window);
}

void TMainViewButtons::UpdateDailyPivotLevels(TChartChildWindow* window) {
  UpdateDayLevels(true, window);
}

// Clears the levels and their flag first and adds them again only if the button is down, so
// changed options take effect and the same levels are not added twice. The flag in State and the
// levels in the box change together here. A null window means the active one, and that one must
// hold a chart.
void TMainViewButtons::UpdateDayLevels(bool pivots, TChartChildWindow* window) {
  TChartChildWindow* w = window ? window : ChartWithBars(main_);
  if (!w || !w->ChartBox) return;
  TVxChartBox& box = *w->ChartBox;
  if (pivots) {
    box.State.ClearDailyPivotLevels();
    box.ClearDailyPivotLevels();
  } else {
    box.State.ClearPrevDayLevels();
    box.ClearLastDayProjection();
  }
  // With pivots true and its button down, the daily pivot levels are added and flagged; with the
  // button up they stay cleared.
  if (Button(pivots ? P::DailyPivotLevels : P::PreviousDayLevels)->isChecked()) {
    if (pivots) {
      box.AddDailyPivotLevels();
      box.State.SetDailyPivotLevels();
    } else {
      box.AddLastDayProjection();
      box.State.SetPrevDayLevels();
    }
  }
  w->RepaintChart();
  w->ArrangePanes();
}

void TMainViewButtons::UnZoom() {
  TChartChildWindow* w = ChartWithBars(main_);
  if (!w) return;
  w->ChartBox->View.Unzoom();
  // Takes effect at once; after a click, Done then sets the button again from the command states.
  SetZoomOutEnabled(false);
  w->RepaintChart();
}

// The box's flag is the source and the button follows it, so the result is the same for a click,
// which flips the button first, and for a call from TMainToolButtons, which does not. Only
// palettes that are shown are told.
void TMainViewButtons::HotPivots() {
  TVxChartBox* box = main_.ActiveChartBox();
  if (!box) return;
  box->HotPivots = !box->HotPivots;
  Button(D::HotPivots)->setChecked(box->HotPivots);
  const TToolWindows& windows = main_.Services().ToolWindows;
  if (windows.FibPrice && windows.FibPrice->IsShown())
    windows.FibPrice->SetHotPivots(box->HotPivots);
  if (windows.PivotLabels && windows.PivotLabels->IsShown())
    windows.PivotLabels->SetHotPivots(box->HotPivots);
}

// Here the button's mark is the input. The chart's day count and the tool buttons' time-count
// section must switch together, or they would count in different days.
void TMainViewButtons::CalendarDays() {
  TChartChildWindow* w = ChartWithBars(main_);
  if (!w) return;
  const bool calendarDays = Button(D::CalendarDays)->isChecked();
  w->ChartBox->State.SetDayCount(calendarDays ? vsCalendarDays : vsTradingDays);
  tools_.Buttons().SetTimeCountsSection(calendarDays);
  w->RepaintChart();
}

void TMainViewButtons::ThinBars(bool thick) {
  TChartChildWindow* w = ChartWithBars(main_);
  if (!w) return;
  // The cast gives the second arm the type void, as a conditional with one void arm needs.
  thick ? w->ChartBox->State.SetThickBars() : static_cast<void>(w->ChartBox->State.SetThinBars());
  w->RepaintChart();
}

// Written to the settings file at once as well as to the running settings, from which
// ApplyCommandStates sets the mark again.
void TMainViewButtons::SnapToBar() {
  main_.Settings().UseSnap = Button(D::SnapToBar)->isChecked();
  WriteVXIniBool("options", "UseSnap", main_.Settings().UseSnap);
}

void TMainViewButtons::LastBarInfo() {
  TScreenManager& sm = main_.ScreenManager();
  sm.ToggleLastBarDisplay();
  // The screen manager keeps the on or off state, so the button shows what it reports and not the
  // click's own flip.
  Button(D::LastBarInfo)->setChecked(sm.LastBarDisplay());
}

// Done comes first so that the states are current when the menu opens; popup returns at once and
// does not wait for a choice.
void TMainViewButtons::ManualSwingsMenu() {
  // The button keeps showing what the chart uses; the menu's items show what they may do.
  Done();
  main_.SwingsPopupMenu->popup(QCursor::pos());
}

// With setup it always goes through the options. Otherwise a chart without ATR swings gets them,
// and one that has them toggles its swings: if the first left click leaves the chart with ATR
// swings, the next one goes to ToggleSwings.
void TMainViewButtons::AutoSwings(bool setup) {
  TChartChildWindow* w = ChartWithBars(main_);
  if (w) {
    if (setup)
      w->SetupAutoSwings(true);
    else if (!w->ChartBox->IsATRSwings())
      w->SetupAutoSwings(false);
    else
      main_.ViewCommands().ToggleSwings();
    w->RepaintChart();
  }
  // Runs without a chart window too, so the mark that the click flipped is set back by the command
  // states.
  Done();
}

// One button for both directions: it unloads the primary swings if the chart has them and loads
// them if not.
void TMainViewButtons::ManualPrimary() {
  if (TChartChildWindow* w = ChartWithBars(main_)) {
    TVxChartBox& box = *w->ChartBox;
    if (box.HasPrimarySwings && box.HasPrimarySwings())
      main_.ScreenManager().UnloadPrimarySwings();
    else
      w->LoadPrimarySwings();
  }
  Done();
}

void TMainViewButtons::ManualReference() {
  if (TChartChildWindow* w = ChartWithBars(main_)) {
    if (w->ChartBox->HasReferenceSwings())
      main_.ScreenManager().UnloadReferenceSwings();
    else
      w->LoadReferenceSwings();
  }
  Done();
}

// For the two level buttons, Cancel lifts the button and the update then removes the levels. OK
// leaves the mark alone, so the levels are drawn with the new options only if the button was
// already down. For buttons outside these cases only Done runs.
void TMainViewButtons::RightButton(TPanelButton button) {
  QWidget* owner = &main_;
  switch (button) {
    case P::PreviousDayLevels:
      if (!levelDialogs_.Run(TLevelOptionsDialog::PreviousDayLevels, owner,
                             main_.ActiveChartBox()))
        Button(button)->setChecked(false);
      UpdatePreviousDayLevels();
      break;
    case P::DailyPivotLevels:
      if (!levelDialogs_.Run(TLevelOptionsDialog::DailyPivotLevels, owner,
                             main_.ActiveChartBox()))
        Button(button)->setChecked(false);
      UpdateDailyPivotLevels();
      break;
    case P::AutoSwings:
      AutoSwings(true);
      // AutoSwings has called Done itself.
      return;
    default:
      if (IsWaveBandButton(button)) {
        TVxChartBox* box = main_.ActiveChartBox();
        if (box && levelDialogs_.Run(TLevelOptionsDialog::WaveBands, owner, box))
          main_.ViewCommands().RefreshActiveChart();
      }
      break;
  }
  Done();
}

// Handles right presses on the buttons whose table entry has options. Returning true keeps the
// press from the button itself; on a disabled button it is swallowed and no command runs. Other
// events go on to the base class.
bool TMainViewButtons::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
    for (const TPanelButtonInfo& info : PanelButtonTable()) {
      QToolButton* b = Button(info.Button);
      if (watched != b || !info.RightButtonOptions) continue;
      if (b->isEnabled()) RightButton(info.Button);
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace vx
