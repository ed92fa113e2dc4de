// The main window's menu commands and command states: the handlers of the menu items, what
// UpdateCommandStates reads and how its flags reach the items and buttons, the menus' opening
// rules, printing, fonts, backup, the swing files and the report manager's commands.
#include "charts/shell/ui/MainCommands.h"

#include <QAction>
#include <QFontDialog>
#include <QMdiArea>
#include <QMenu>
#include <QPrinter>
#include <QSettings>
#include <QToolButton>
#include <algorithm>

#include "charts/backup/ui/backupRestoreForm.h"
#include "charts/live/LiveDataPanel.h"
#include "charts/live/ui/LiveDataPanel.h"
#include "charts/panes/ui/ChartBoxAnalysisView.h"
#include "charts/panes/ui/PriceAxes.h"
#include "charts/panes/ui/VxChartBox.h"
#include "charts/panes/ui/VxTimeStudyBox.h"
#include "charts/shell/ui/AboutVX.h"
#include "charts/shell/ui/MainMenus.h"
#include "charts/shell/ui/MainReports.h"
#include "charts/shell/ui/MainSetups.h"
#include "charts/shell/ui/MainToolButtons.h"
#include "charts/shell/ui/MainToolForms.h"
#include "charts/shell/ui/MainViewButtons.h"
#include "charts/shell/ui/MainViewCommands.h"
#include "charts/shell/ui/ScreenManager.h"
#include "charts/shell/ui/VexorMainForm.h"
#include "charts/window/IndicatorMenus.h"
#include "charts/window/ui/ChartChildWindow.h"
#include "charts/window/ui/SwingWindows.h"
#include "charts/window/ui/TimeStudyManager.h"
#include "charts/workspaces/ui/BuildWorkspacesForms.h"
#include "core/services/AlertListService.h"
#include "core/services/IndicatorServices.h"
#include "core/services/MessagePrompt.h"
#include "core/services/Services.h"
#include "core/settings/Folders.h"
#include "core/settings/Vxini.h"
#include "core/swings/SwingsManager.h"
#include "core/ui/HelpService.h"
#include "core/ui/ModalDialog.h"
#include "platform/ini/IniFile.h"
#include "tools/LineTool.h"
#include "tools/reports/Setscomn.h"

namespace vx {

namespace {

// The five overlay items, in the order of the check marks of the inputs.
struct TOverlayItem {
  TCmd Command;
  // Index into the chart box's Overlays, whose order need not be the menu's, so
  // GatherCommandInputs goes through this field and not through the table position.
  TOverlaySlot Slot;
  const char* ElementName;
};
// The loops over this table count to a literal 5 and use the position as the link:
// GatherCommandInputs fills OverlayShown[i] from entry i, and MenuOpening puts check i on entry i.
// Entry 3 is OverlayMAPercent, so OverlayShown[3] tells of the overlay in slot osMAPercent. An
// entry moved here must move in the rules that read those arrays too.
constexpr TOverlayItem kOverlayItems[] = {
    {TCmd::OverlayKeltner, osTrueRangeMA, "trma"},
    {TCmd::OverlayMovingAverage, osMovingAverage, "ma"},
    {TCmd::OverlayVexicMA, osVexicMA, "vma"},
    {TCmd::OverlayMAPercent, osMAPercent, "maPercent"},
    {TCmd::OverlayBollinger, osBollinger, "bollinger"},
};

// The position of a command is its bar type: the handler passes that index to SetBarType, and
// MenuOpening compares it with CheckedBarType. BarOHLC stands at 2, so choosing it calls
// SetBarType(2). Reordering the table would change the type an item sets.
constexpr TCmd kBarTypeItems[] = {TCmd::BarCandles, TCmd::BarLine, TCmd::BarOHLC, TCmd::BarColor,
                                  TCmd::BarColorByPeriod};

// Commands whose items no rule disables (their commands check what they need).
constexpr TCmd kAlwaysEnabled[] = {TCmd::NewGroup,
                                   TCmd::PrintSetup,
                                   TCmd::Exit,
                                   TCmd::NewWorkspace,
                                   TCmd::OpenWorkspace,
                                   TCmd::DeleteWorkspace,
                                   TCmd::BuildFromPortfolio,
                                   TCmd::BuildFromSymbolList,
                                   TCmd::Flipping,
                                   TCmd::LoadTemplate,
                                   TCmd::CaptureGif,
                                   TCmd::OverlayKeltner,
                                   TCmd::OverlayMovingAverage,
                                   TCmd::OverlayVexicMA,
                                   TCmd::OverlayMAPercent,
                                   TCmd::OverlayBollinger,
                                   TCmd::DeleteSwingFile,
                                   TCmd::KeyboardShortcuts,
                                   TCmd::Calendar,
                                   TCmd::EditSymbolHistory,
                                   TCmd::EOWScanner,
                                   TCmd::FontChart,
                                   TCmd::FontPriceLabels,
                                   TCmd::FontPriceAxis,
                                   TCmd::FontBarDate,
                                   TCmd::Colors,
                                   TCmd::HomePage,
                                   TCmd::HelpTopics,
                                   TCmd::About,
                                   TCmd::QuoteList,
                                   TCmd::AlertList,
                                   TCmd::HotLists,
                                   TCmd::NewQuoteGrid,
                                   TCmd::Sorted};

// The pane indicators of the Indicators menu.
constexpr TCmd kPaneIndicators[] = {TCmd::IndADX,          TCmd::IndDI,
                                    TCmd::IndTrendFilter,  TCmd::IndHVR,
                                    TCmd::IndMACD,         TCmd::IndMAOscillator,
                                    TCmd::IndOpenInterest, TCmd::IndROC,
                                    TCmd::IndRSI,          TCmd::IndSlowStochastics,
                                    TCmd::IndBandWidth,    TCmd::IndBandPosition,
                                    TCmd::IndVXOscillator, TCmd::IndVXStochastic,
                                    TCmd::IndVolume,       TCmd::IndFormula};

}  // namespace

// ---- Command states ----

// ---- Printing ----

// ---- Fonts ----

// ---- Tools ----

// ---- Chart commands ----

// ---- Services for the report windows ----

TMainCommands::TMainCommands(TVexorMainForm& main, TServices& services)
    : main_(main), services_(services) {}

TMainCommands::~TMainCommands() = default;

// What the command states say of the active chart, the workspace and the settings reaches the
// items, the docks' buttons and the actions; false while the main window is still being made
// or a floating tool window's session holds every command as it is (the session ends with a
// full update).
bool TMainCommands::UpdateCommandStates(TMainToolButtons* toolButtons,
                                        TMainViewButtons* viewButtons) {
  if (!ready_) return false;
  const TCommandInputs in = GatherCommandInputs();
  const std::optional<TCommandStates> s = ComputeCommandStates(in);
  if (!s) return false;
  states_ = *s;
  ApplyCommandStates(states_, in);
  // Either dock pointer may be null and is then passed over. The steps share one set of inputs, so
  // items, buttons and actions describe the same moment, even if ApplyCommandStates has changed
  // editPrimary_ since the inputs were gathered.
  if (toolButtons) toolButtons->Refresh();
  if (viewButtons) viewButtons->ApplyCommandStates(states_, in);
  ApplyActionStates(in);
  return true;
}

// Binds the commands group by group, then lets state updates through. The order against the
// setters matters: InstallToolCommands puts back the standard backup runner, and
// InstallSwingStudyCommands, when there are swing studies, sets the delete dialog and the wave
// scan factory, so a replacement for one of these has to be set afterwards. A report manager set
// beforehand stays, because InstallReportCommands fills that one in only when it is empty.
void TMainCommands::InstallCommandHandlers() {
  InstallFileCommands();
  InstallChartCommands();
  InstallIndicatorCommands();
  InstallToolCommands();
  InstallSwingStudyCommands();
  InstallReportCommands();
  ready_ = true;
}

void TMainCommands::On(TCmd command, std::function<void()> handler) {
  main_.SetCommandHandler(command, std::move(handler));
}

// The File, Edit and Workspaces menus.
void TMainCommands::InstallFileCommands() {
  // The handlers capture sm by reference, which binds them to the screen manager itself and not to
  // this local name, so they work after the method has returned, for as long as the manager lives.
  TScreenManager& sm = main_.ScreenManager();
  On(TCmd::PortfolioManager, [this] { main_.Setups().PortfolioManagerCommand(); });
  On(TCmd::NewChart, [&sm] { sm.OpenChartDialog(); });
  On(TCmd::NewGroup, [&sm] {
    std::string folder;
    sm.ChooseGroupFolder(folder);
  });
  On(TCmd::PrintChart, [this] { PrintChartCommand(); });
  On(TCmd::PrintSetup, [this] { PrintSetupCommand(); });
  On(TCmd::Exit, [this] { main_.close(); });
  // Edit
  On(TCmd::Undo, [&sm] { sm.UndoActiveWindow(); });
  // Workspaces
  On(TCmd::NewWorkspace, [&sm] { sm.NewWorkspace(); });
  On(TCmd::OpenWorkspace, [&sm] { sm.OpenWorkspaceDialog(); });
  On(TCmd::SaveWorkspace, [this, &sm] {
    sm.SaveWorkspaceCommand();
    main_.UpdateCommandStates();
  });
  On(TCmd::SaveWorkspaceAs, [&sm] { sm.SaveWorkspaceAs(); });
  On(TCmd::CloseWorkspace, [&sm] { sm.CloseWorkspace(); });
  On(TCmd::DeleteWorkspace, [&sm] { sm.DeleteWorkspaceDialog(); });
  // The batch builders, each with the workspace manager choosing its group.
  On(TCmd::BuildFromPortfolio, [this, &sm] {
    TBuildWorkspacesForm builder(&main_);
    builder.ShowBuilder(&sm);
  });
  On(TCmd::BuildFromSymbolList, [this, &sm] {
    TBuildQuoteComWorkspacesForm builder(&main_);
    builder.ShowBuilder(&sm);
  });
  On(TCmd::Flipping, [this, &sm] {
    sm.FlippingEnabled() ? sm.DisableFlipping() : sm.EnableFlipping();
    main_.UpdateCommandStates();
  });
  On(TCmd::FlipPrevious, [&sm] { sm.FlipPrevious(); });
  On(TCmd::FlipNext, [&sm] { sm.FlipNext(); });
  On(TCmd::TileHorizontal, [&sm] { sm.TileStandard(); });
  On(TCmd::TileVertical, [&sm] { sm.TileGrid(); });
  On(TCmd::Cascade, [&sm] { sm.Cascade(); });
  On(TCmd::ArrangeIcons, [&sm] { sm.ArrangeIcons(); });
  // The default false must match the one GatherCommandInputs reads with: while the key is absent
  // both take the setting as off, and the first choice of the item writes true.
  On(TCmd::OpenLastOnStartup, [this] { ToggleSetting("Open", "OpenLast", false); });
}

// The Chart menu and the swings pop-up menu.
void TMainCommands::InstallChartCommands() {
  TScreenManager& sm = main_.ScreenManager();
  for (int t = 0; t < 5; ++t)
    On(kBarTypeItems[t], [this, t] { main_.ViewCommands().SetBarType(t); });
  On(TCmd::LoadTemplate, [this] {
    if (TChartChildWindow* w = main_.ActiveChartWindow()) w->LoadTemplateDialog();
    main_.UpdateCommandStates();
  });
  On(TCmd::SaveTemplateAs, [this] {
    if (TChartChildWindow* w = main_.ActiveChartWindow()) w->SaveTemplateDialog();
    main_.UpdateCommandStates();
  });
  On(TCmd::LogScale, [this] { main_.ViewCommands().LogScaleCommand(); });
  On(TCmd::TrainingMode, [this] { main_.ViewCommands().TrainingModeCommand(); });
  // Commands of the active chart window, then the command states.
  auto chart = [this](TCmd c, void (TChartChildWindow::*command)()) {
    // The member pointer is captured by value, since the parameters of chart are gone by the time
    // the command runs. The window is looked up at each call, so the command acts on the chart
    // active then; when ActiveChartWithBars gives null, the command is skipped and the states are
    // still updated.
    main_.SetCommandHandler(c, [this, command] {
      if (TChartChildWindow* w = main_.ViewCommands().ActiveChartWithBars()) (w->*command)();
      main_.UpdateCommandStates();
    });
  };
  chart(TCmd::Notes, &TChartChildWindow::EditNotes);
  chart(TCmd::CaptureGif, &TChartChildWindow::CaptureAsGif);
  On(TCmd::ViewBars, [this, &sm] {
    sm.ViewBarsOfActiveChart();
    main_.UpdateCommandStates();
  });
  chart(TCmd::WhatIf, &TChartChildWindow::EditWhatIfPrices);
  chart(TCmd::MakeManualSwingFile, &TChartChildWindow::MakeManualSwingFile);
  chart(TCmd::LoadPrimarySwings, &TChartChildWindow::LoadPrimarySwings);
  chart(TCmd::UnloadPrimarySwings, &TChartChildWindow::UnloadPrimarySwings);
  chart(TCmd::LoadReferenceSwings, &TChartChildWindow::LoadReferenceSwings);
  chart(TCmd::UnloadReferenceSwings, &TChartChildWindow::UnloadReferenceSwings);
  chart(TCmd::EditSwingsWithMouse, &TChartChildWindow::ToggleSwingEditMode);
  // The rhythm-zone reports of the active chart window (the time zones in a new pane).
  On(TCmd::ReportTRZ, [this, &sm] {
    sm.ShowTimeRhythmZones(0);
    main_.UpdateCommandStates();
  });
  On(TCmd::ReportPRZ, [this, &sm] {
    sm.ShowPriceRhythmZones();
    main_.UpdateCommandStates();
  });
  // The swing files of the swings menu, saved by the swings manager while they are loaded.
  for (const bool primary : {true, false})
    for (const bool as : {false, true}) {
      // The two loops reach the four save items: primary false with as true, for example, gives
      // SaveReferenceSwingsAs. The handler takes copies of both flags, because the loop variables
      // end with each pass.
      const TCmd c = primary ? (as ? TCmd::SavePrimarySwingsAs : TCmd::SavePrimarySwings)
                             : (as ? TCmd::SaveReferenceSwingsAs : TCmd::SaveReferenceSwings);
      On(c, [this, primary, as] { SaveSwingFileCommand(primary, as); });
    }
}

// The Indicators menu.
void TMainCommands::InstallIndicatorCommands() {
  for (const TOverlayItem& item : kOverlayItems) {
    const std::string name = item.ElementName;
    On(item.Command, [this, name] { OverlayCommand(name); });
  }
  // The pane indicators of the active chart window, each in a new pane.
  for (size_t i = 0; i < kPaneIndicatorMenuItems.size(); ++i) {
    const std::string name = kPaneIndicatorMenuItems[i].ElementName;
    // Entry i of kPaneIndicatorMenuItems supplies the name and entry i of kPaneIndicators the
    // command, so the two lists must keep the same order, and kPaneIndicators must be at least as
    // long as the other, or the index would run past its end.
    On(kPaneIndicators[i], [this, name] {
      if (TChartChildWindow* w = main_.ActiveChartWindow()) w->ShowIndicatorProperties(0, name);
      main_.UpdateCommandStates();
    });
  }
  On(TCmd::ShowPriceValues, [this] {
    TProgramSettings& settings = services_.Settings;
    // The flag is set in three places: the program settings, the ini file and a copy in the chart
    // box of each chart window. Without the loop, windows already open would keep the old value.
    // Only the active chart is refreshed here; UpdateActions then brings the item's check mark in
    // line.
    settings.ShowChartIndicatorValues = !settings.ShowChartIndicatorValues;
    WriteVXIniBool("options", "ShowChartIndicatorValues", settings.ShowChartIndicatorValues);
    for (TChartChildWindow* w : main_.ScreenManager().ChartWindows())
      w->ChartBox->ShowChartIndicatorValues = settings.ShowChartIndicatorValues;
    main_.ViewCommands().RefreshActiveChart();
    UpdateActions();
  });
  On(TCmd::ShowPaneValues, [this] {
    TProgramSettings& settings = services_.Settings;
    settings.ShowIndicatorValues = !settings.ShowIndicatorValues;
    WriteVXIniBool("options", "ShowIndicatorValues", settings.ShowIndicatorValues);
    main_.ViewCommands().RefreshActiveChart();
    UpdateActions();
  });
}

// The Tools and Help menus and the actions of no menu.
void TMainCommands::InstallToolCommands() {
  TScreenManager& sm = main_.ScreenManager();
  On(TCmd::Backup, [this] { BackupCommand(); });
  SetBackupRunner(nullptr);
  On(TCmd::TradeScanner, [this] { main_.Setups().TradeScannerCommand(); });
  On(TCmd::FontChart, [this] { FontCommand("chart font"); });
  On(TCmd::FontPriceLabels, [this] { FontCommand("price labels font"); });
  On(TCmd::FontPriceAxis, [this] { FontCommand("price axis font"); });
  On(TCmd::FontBarDate, [this] { FontCommand("Bar date font"); });
  On(TCmd::ShowAutoTimer, [this] {
    TProgramSettings& settings = services_.Settings;
    settings.SetTimerVisible(!settings.TimerVisible);
    // A window's button shows only when both hold: the chart is not live and the timer is on. A
    // live chart's button therefore stays hidden whichever way the setting is turned.
    for (TChartChildWindow* w : main_.ScreenManager().ChartWindows())
      w->AutoUpdateButton->setVisible(!w->IsLiveChart() && settings.TimerVisible);
    UpdateActions();
  });
  On(TCmd::AlertPopup, [this] {
    services_.Settings.PopUpAlerts = !services_.Settings.PopUpAlerts;
    services_.Settings.SavePopUpAlerts();
    UpdateActions();
  });
  // Help
  On(TCmd::HelpTopics, [] { ShowHelpContext(100); });
  On(TCmd::About, [this] {
    TAboutVX about(&main_);
    ExecModal(about);
  });
  // Actions of no menu
  On(TCmd::QuoteList, [this, &sm] {
    sm.ToggleQuoteListWindow();
    main_.UpdateCommandStates();
  });
  On(TCmd::HideIndicators, [this] { main_.ViewCommands().HideIndicatorsCommand(); });
  // The degree commands are reached by adding to the value of the first, so the four must be
  // consecutive in TCmd: n = 3 gives PrimaryDegree1 + 2. The reference degrees start at 2 and
  // subtract 2 instead.
  for (int n = 1; n <= 4; ++n)
    On(static_cast<TCmd>(static_cast<int>(TCmd::PrimaryDegree1) + n - 1),
       [this, n] { main_.ViewCommands().SelectPrimaryDegree(n); });
  for (int n = 2; n <= 4; ++n)
    On(static_cast<TCmd>(static_cast<int>(TCmd::ReferenceDegree2) + n - 2),
       [this, n] { main_.ViewCommands().SelectReferenceDegree(n); });
  // Here the handler passes the offset itself: the command WaveBand2 + 0 toggles band 0, the same
  // index GatherCommandInputs gives to WaveBands.IsSelected.
  for (int b = 0; b < 5; ++b)
    On(static_cast<TCmd>(static_cast<int>(TCmd::WaveBand2) + b),
       [this, b] { main_.ViewCommands().ToggleWaveBand(b); });
  // The handler only states a wish: editPrimary_ goes into the inputs as EditPrimarySelected, the
  // rules decide, and ApplyCommandStates writes the outcome back, so the selection can end up
  // other than the one asked for.
  On(TCmd::EditPrimary, [this] {
    editPrimary_ = true;
    main_.UpdateCommandStates();
  });
  On(TCmd::EditReference, [this] {
    editPrimary_ = false;
    main_.UpdateCommandStates();
  });
}

// The windows of the swing studies, when the program has them.
void TMainCommands::InstallSwingStudyCommands() {
  // Without swing studies none of these handlers is bound here, and neither the delete dialog nor
  // the wave scan factory is set. The handlers hold the plain pointer, so the studies must live as
  // long as the commands can run.
  if (IChartSwingWindows* swings = services_.SwingStudies) {
    On(TCmd::SwingTable, [this, swings] {
      if (TChartChildWindow* w = main_.ViewCommands().ActiveChartWithBars())
        swings->RunSwingTable(&main_, *w->ChartBox);
    });
    On(TCmd::AnniversaryStatistics, [this, swings] {
      if (TChartChildWindow* w = main_.ViewCommands().ActiveChartWithBars())
        swings->RunAnniversaryStatistics(&main_, *w->ChartBox);
    });
    On(TCmd::CompareTwoSwings, [this, swings] {
      main_.EndCurrentTool();
      swings->ShowCompareSwings(main_, main_.ToolFormHost(), main_.ScreenManager());
    });
    SetDeleteSwingsDialog([this, swings] { swings->RunDeleteSwingFiles(&main_); });
    SetWaveScanFactory([swings](TVexorMainForm& main) {
      return swings->CreateWaveScan(main, main.ScreenManager(), main.Services());
    });
  }
}

// Stores the dialog and binds the command, or passes a null handler when the function is empty.
// The member is tested and not the parameter, which has been moved from by then. The bound handler
// goes through DeleteSwingFileCommand, so the check for open charts comes before the dialog.
void TMainCommands::SetDeleteSwingsDialog(std::function<void()> dialog) {
  deleteSwingsDialog_ = std::move(dialog);
  main_.SetCommandHandler(
      TCmd::DeleteSwingFile,
      deleteSwingsDialog_ ? std::function<void()>([this] { DeleteSwingFileCommand(); }) : nullptr);
}

// An empty runner puts back the standard backup, which is how InstallToolCommands sets the first
// one. BackupCommand makes its checks before it calls either kind.
void TMainCommands::SetBackupRunner(std::function<void()> runner) {
  if (runner) {
    backupRunner_ = std::move(runner);
    return;
  }
  // The backup with its "Progress" window over this window.
  backupRunner_ = [this] {
    TQtBackupHost host(&main_);
    // The vx:: is needed: inside this class the plain name would find the member BackupCommand,
    // which takes no host.
    vx::BackupCommand(host);
  };
}

// Binds or clears its command as SetDeleteSwingsDialog does. The factory is called when the
// scanner is opened and no window exists yet, so a factory set after that does not replace the
// window already made.
void TMainCommands::SetWaveScanFactory(std::function<QWidget*(TVexorMainForm&)> factory) {
  waveScanFactory_ = std::move(factory);
  main_.SetCommandHandler(
      TCmd::EOWScanner,
      waveScanFactory_ ? std::function<void()>([this] { EOWScannerCommand(); }) : nullptr);
}

// An empty dialog brings back the manager of the main window's reports, since
// InstallReportCommands fills an empty reportManager_. The handlers read the member when they run,
// through ShowReportManager, and not when they are bound.
void TMainCommands::SetReportManagerDialog(std::function<void(QWidget*, int)> dialog) {
  reportManager_ = std::move(dialog);
  InstallReportCommands();
}

// The report commands open the manager of the main window's reports unless a test gave another.
void TMainCommands::InstallReportCommands() {
  if (!reportManager_)
    reportManager_ = [this](QWidget*, int pane) {
      main_.ToolForms().Reports->ShowReportManager(pane);
    };
  struct {
    TCmd Command;
    int Kind;
  } const reports[] = {
      {TCmd::ReportVXP, 0}, {TCmd::ReportFTB, 1}, {TCmd::ReportCTP, 2}, {TCmd::ReportCPP, 3}};
  for (const auto& r : reports) {
    const int kind = r.Kind;
    // The menus choose the kind (the manager reads it back as the last report) and a new pane.
    On(r.Command, [this, kind] {
      lastReport_ = kind;
      WriteLastReportType(kind);
      ShowReportManager(0);
    });
  }
}

bool TMainCommands::EditPrimary() const { return editPrimary_; }

// Takes one snapshot for the rule functions and changes nothing itself. Program and workspace
// values come first, then those of the active chart box, then those of its window. A group is
// filled only when its object exists; for the rest the rules see the initial values of
// TCommandInputs.
TCommandInputs TMainCommands::GatherCommandInputs() const {
  TCommandInputs in;
  const TScreenManager& sm = main_.ScreenManager();
  in.W = sm.HasWindows();
  in.F = sm.HasWorkspaceFile();
  in.T = main_.ToolFormMode();
  in.EditPrimarySelected = editPrimary_;
  in.LastBarDisplay = sm.LastBarDisplay();
  in.Crosshair = main_.CrosshairMode();
  in.Flipping = sm.FlippingEnabled();
  in.CanUndo = sm.CanUndoActiveWindow();
  in.OpenLast = IniFile(GetVXIniPath()).ReadBool("Open", "OpenLast", false);
  in.ShowChartIndicatorValues = services_.Settings.ShowChartIndicatorValues;
  in.ShowIndicatorValues = services_.Settings.ShowIndicatorValues;
  in.TimerVisible = services_.Settings.TimerVisible;
  in.AlertPopup = services_.Settings.PopUpAlerts;
  TVxChartBox* box = main_.ActiveChartBox();
  if (!box) return in;
  in.ChartBoxActive = true;
  in.C = box->Chart != nullptr;
  // HasPrimarySwings is a callable member that may be unset, so it is tested before it is called;
  // unset counts as no primary swings.
  in.P = box->HasPrimarySwings && box->HasPrimarySwings();
  in.R = box->HasReferenceSwings();
  in.A = box->IsATRSwings();
  in.M = box->IsManualSwings();
  in.Periodicity = box->Periodicity();
  in.BarType = box->State.GetBarType();
  in.ThickBars = box->State.IsThickBars();
  in.Zoomed = box->State.IsZoomed();
  in.PrimaryModified = box->IsPrimaryModified();
  in.ReferenceModified = box->IsReferenceModified();
  in.MouseMode = box->State.MouseMode;
  in.Training = box->IsTraining;
  in.Live = box->IsLive;
  in.WhatIfBar = box->Chart && box->Chart->HasProvisionalBar();
  in.HotPivots = box->HotPivots;
  in.LogScale = box->LogScale;
  in.SwingsShown = box->State.SwingsShown();
  in.IndicatorsHidden = !box->ShowOverlays;
  if (box->Swings) {
    in.PrimaryDegree = box->Swings->PrimaryDegree;
    in.ReferenceDegree = box->Swings->ReferenceDegree;
  }
  // One filled slot is enough for Overlays, whether or not that overlay is showing. OverlayShown
  // below asks for more: an overlay that exists but is not showing leaves Overlays true and its
  // own entry false.
  for (const std::unique_ptr<IPriceOverlay>& o : box->Overlays) in.Overlays |= o != nullptr;
  for (int i = 0; i < 5; ++i) {
    const IPriceOverlay* o = box->Overlays[kOverlayItems[i].Slot].get();
    in.OverlayShown[i] = o && o->IsShowing();
  }
  for (int b = 0; b < 5; ++b) in.WaveBandShown[b] = box->WaveBands.IsSelected(b);
  // The active window and the active box are asked for separately. The window's values count only
  // when the box is its own; otherwise the inputs would mix two charts.
  if (TChartChildWindow* w = main_.ActiveChartWindow(); w && w->ChartBox == box) {
    in.AutoUpdateDown = w->AutoUpdateButton->isChecked();
    in.IndicatorPanes = w->TimeStudyManager->HasIndicatorPanes();
    // isHidden tells of the column's own setting, so a column set to show counts even while its
    // window is not on screen. It must also hold an analysis.
    in.CppAnalysis = !w->CppColumn->isHidden() && w->CppColumn->Analysis != nullptr;
  }
  return in;
}

// Carries the computed states to the menu items and to a few widgets of the main window. SetFlag
// passes an enabled state together with a check mark, for items that have both. As editPrimary_
// may change here, later code that needs the selection must read the member and not the inputs,
// which were gathered before.
void TMainCommands::ApplyCommandStates(const TCommandStates& s, const TCommandInputs& in) {
  TMainMenus& m = main_.Menus();
  for (TCmd c : kAlwaysEnabled) m.SetEnabled(c, true);
  // 1, 2
  m.SetEnabled(TCmd::NewChart, s.NewChartButton);
  // menuAction stands for the menu itself where it is shown, so disabling it bars the way to the
  // whole menu, whatever the states of its items.
  main_.Menu(TMenuId::File)->menuAction()->setEnabled(s.FileMenu);
  main_.Menu(TMenuId::Tools)->menuAction()->setEnabled(s.ToolsMenu);
  main_.Menu(TMenuId::Chart)->menuAction()->setEnabled(s.ChartMenu);
  main_.Menu(TMenuId::Indicators)->menuAction()->setEnabled(s.IndicatorsMenu);
  main_.Menu(TMenuId::Statistics)->menuAction()->setEnabled(s.StatisticsMenu);
  // 3
  QAction* statistics = main_.Menu(TMenuId::Statistics)->menuAction();
  statistics->setToolTip(QString::fromStdString(s.StatisticsHint));
  statistics->setStatusTip(QString::fromStdString(s.StatisticsHint));
  // 4-6
  m.SetEnabled(TCmd::PortfolioManager, s.PortfolioManager);
  m.SetEnabled(TCmd::TradeScanner, s.TradeScanner);
  m.SetEnabled(TCmd::SaveTemplateAs, s.SaveTemplateAs);
  m.SetEnabled(TCmd::PrintChart, s.PrintChart);
  // 7-10: the swings menu
  // Waits for the window that makes the swing file: without it the command would do nothing.
  m.SetEnabled(TCmd::MakeManualSwingFile, s.LoadPrimary && services_.SwingStudies);
  m.SetEnabled(TCmd::LoadPrimarySwings, s.LoadPrimary);
  m.SetEnabled(TCmd::UnloadPrimarySwings, s.UnloadPrimary);
  m.SetEnabled(TCmd::LoadReferenceSwings, s.LoadReference);
  m.SetEnabled(TCmd::UnloadReferenceSwings, s.UnloadReference);
  m.SetFlag(TCmd::EditPrimary, s.EditPrimary.Enabled, s.EditPrimary.Checked);
  // The selection the rules forced is the one the swing edits follow.
  editPrimary_ = s.EditPrimary.Checked;
  m.SetFlag(TCmd::EditReference, s.EditReference.Enabled, s.EditReference.Checked);
  editPrimary_ = s.EditPrimary.Checked;
  m.SetFlag(TCmd::EditSwingsWithMouse, s.EditSwingsWithMouse.Enabled,
            s.EditSwingsWithMouse.Checked);
  m.SetEnabled(TCmd::SavePrimarySwings, s.SavePrimary);
  m.SetEnabled(TCmd::SavePrimarySwingsAs, s.SavePrimaryAs);
  m.SetEnabled(TCmd::SaveReferenceSwings, s.SaveReference);
  m.SetEnabled(TCmd::SaveReferenceSwingsAs, s.SaveReferenceAs);
  // 11
  m.SetEnabled(TCmd::AnniversaryStatistics, s.AnniversaryStatistics);
  m.SetEnabled(TCmd::SwingTable, s.SwingTable);
  main_.Menu(TMenuId::Setups)->menuAction()->setEnabled(s.Setups);
  m.SetEnabled(TCmd::ViewBars, s.ViewBars);
  m.SetEnabled(TCmd::Notes, s.Notes);
  m.SetEnabled(TCmd::CompareTwoSwings, s.CompareTwoSwings);
  m.SetEnabled(TCmd::TimeBetweenDates, s.TimeBetweenDates);
  m.SetEnabled(TCmd::FuturePastDates, s.FuturePastDates);
  // 13
  m.SetEnabled(TCmd::BarOHLC, s.BarOHLC);
  m.SetEnabled(TCmd::BarCandles, s.BarCandles);
  m.SetEnabled(TCmd::BarColor, s.BarColor);
  m.SetEnabled(TCmd::BarLine, s.BarLine);
  m.SetEnabled(TCmd::BarColorByPeriod, s.BarColorByPeriod);
  // 16
  m.SetFlag(TCmd::TrainingMode, s.TrainingMode.Enabled, s.TrainingMode.Checked);
  main_.TrainingLabel->setVisible(s.TrainingButtons);
  // 17
  main_.panStatus->setVisible(s.StatusBar && !main_.ViewCommands().IsFullScreen());
  // 18
  m.SetEnabled(TCmd::SaveWorkspace, s.SaveWorkspace);
  m.SetEnabled(TCmd::SaveWorkspaceAs, s.SaveWorkspaceAs);
  m.SetEnabled(TCmd::CloseWorkspace, s.CloseWorkspace);
  // The pane indicators act on a chart window only.
  for (TCmd c : kPaneIndicators) m.SetEnabled(c, main_.ActiveChartWindow() != nullptr);
  // The items of the Workspaces menu as its opening sets them.
  const TWorkspacesMenuStates ws = WorkspacesMenuStates(in);
  for (TCmd c : {TCmd::Cascade, TCmd::ArrangeIcons, TCmd::TileHorizontal, TCmd::TileVertical})
    m.SetEnabled(c, ws.WindowCommands);
  // Only the check mark is set, because Flipping is one of kAlwaysEnabled.
  m.SetChecked(TCmd::Flipping, ws.Flipping.Checked);
  m.SetEnabled(TCmd::FlipNext, ws.FlipItems);
  m.SetEnabled(TCmd::FlipPrevious, ws.FlipItems);
}

// The lighter update: it applies the actions' own rules and leaves states_ and the swing selection
// alone. It does not ask ComputeCommandStates, so it goes through even when that would give no
// states and UpdateCommandStates would return false.
void TMainCommands::UpdateActions() {
  if (ready_) ApplyActionStates(GatherCommandInputs());
}

// Computes and keeps the action states, then hands them to the items. Both kinds of update end
// here: UpdateCommandStates with the inputs it already has, UpdateActions with fresh ones.
void TMainCommands::ApplyActionStates(const TCommandInputs& in) {
  actionStates_ = ComputeActionStates(in);
  const TActionStates& a = actionStates_;
  TMainMenus& m = main_.Menus();
  m.SetEnabled(TCmd::Undo, a.Undo.Enabled);
  m.SetFlag(TCmd::OpenLastOnStartup, a.OpenLast.Enabled, a.OpenLast.Checked);
  m.SetEnabled(TCmd::ReportVXP, a.ReportVXP);
  m.SetEnabled(TCmd::ReportFTB, a.ReportFTB);
  m.SetEnabled(TCmd::ReportCTP, a.ReportCTP);
  m.SetEnabled(TCmd::ReportCPP, a.ReportCPP);
  m.SetEnabled(TCmd::ReportTRZ, a.ReportTRZ);
  m.SetEnabled(TCmd::ReportPRZ, a.ReportPRZ);
  m.SetEnabled(TCmd::IntervalHighLow, a.IntervalHighLow);
  m.SetFlag(TCmd::LogScale, a.LogScale.Enabled, a.LogScale.Checked);
  m.SetFlag(TCmd::ShowPriceValues, a.ShowPriceValues.Enabled, a.ShowPriceValues.Checked);
  m.SetFlag(TCmd::ShowPaneValues, a.ShowPaneValues.Enabled, a.ShowPaneValues.Checked);
  m.SetFlag(TCmd::ShowAutoTimer, a.ShowAutoTimer.Enabled, a.ShowAutoTimer.Checked);
  m.SetFlag(TCmd::AlertPopup, a.AlertPopup.Enabled, a.AlertPopup.Checked);
  // The live-data panel: the live chart wants both texts; the alert list's caption tells of a
  // disconnected alert once the list exists.
  const bool liveChart =
      NewLiveChartEnabled(main_.LiveDataPanel->IntervalText(), main_.LiveDataPanel->SymbolText());
  m.SetEnabled(TCmd::LiveChart, liveChart);
  // The button copies the item's state, so the item has to be set first; in the other order the
  // button would show the state from before this update.
  main_.LiveDataPanel->NewLiveChartButton->setEnabled(main_.Action(TCmd::LiveChart)->isEnabled());
  m.SetChecked(TCmd::Sorted, main_.LiveDataPanel->SymbolsSorted());
  if (const IAlertList* alerts = main_.AlertListOf()) {
    const QString caption = QString::fromStdString(AlertButtonCaption(alerts->HasDisconnected()));
    // A tab splits an item's text into caption and shortcut text, and section from index 1 gives
    // what follows the first tab. Only the part before it is exchanged: "Old", tab, "Keys" becomes
    // the new caption, tab, "Keys".
    main_.Action(TCmd::AlertList)
        ->setText(caption + QLatin1Char('\t') +
                  main_.Action(TCmd::AlertList)->text().section(QLatin1Char('\t'), 1));
    if (main_.AlistListButton) main_.AlistListButton->setText(caption);
  }
  m.SetEnabled(TCmd::Backup, a.Backup);
  m.SetEnabled(TCmd::WhatIf, a.WhatIf);
  m.SetFlag(TCmd::HideIndicators, a.HideIndicators.Enabled, a.HideIndicators.Checked);
  // The array counts from 0 while the handlers pass the degree itself: PrimaryDegree[2] belongs to
  // the command that selects degree 3. In the loop after it, entry 0 is reference degree 2.
  for (int n = 0; n < 4; ++n)
    m.SetFlag(static_cast<TCmd>(static_cast<int>(TCmd::PrimaryDegree1) + n),
              a.PrimaryDegree[n].Enabled, a.PrimaryDegree[n].Checked);
  for (int n = 0; n < 3; ++n)
    m.SetFlag(static_cast<TCmd>(static_cast<int>(TCmd::ReferenceDegree2) + n),
              a.ReferenceDegree[n].Enabled, a.ReferenceDegree[n].Checked);
  for (int b = 0; b < 5; ++b)
    m.SetFlag(static_cast<TCmd>(static_cast<int>(TCmd::WaveBand2) + b), a.WaveBand[b].Enabled,
              a.WaveBand[b].Checked);
}

// Brings a menu up to date as it opens: the cross-hair is ended where the menu calls for it, then
// the states are updated, then the Chart and Indicators menus get their check marks from inputs
// gathered afresh. The cross-hair comes first because its mode is one of the inputs.
void TMainCommands::MenuOpening(TMenuId menu) {
  if (MenuEndsCrosshair(menu)) {
    // Ending the cross-hair: off when on, and the arrow in place of the cross-hair button.
    if (main_.CrosshairMode())
      if (TChartChildWindow* w = main_.ActiveChartWindow()) main_.CrosshairCommand(*w);
    // The button is looked at apart from the mode, so it is released even when the mode was
    // already off or no chart window is active.
    if (main_.ToolButtons().Buttons().IsDown(TToolButton::CrossHair))
      main_.ToolButtons().Buttons().Arrow();
  }
  switch (menu) {
    case TMenuId::File:
    case TMenuId::Statistics:
    case TMenuId::Tools:
    case TMenuId::Workspaces:
    case TMenuId::Chart:
    case TMenuId::Indicators:
      main_.UpdateCommandStates();
      break;
    case TMenuId::Edit:
    case TMenuId::Reports:
      // Items of the actions' own rules only: right whenever they show.
      UpdateActions();
      return;
    default:
      return;
  }
  const TCommandInputs in = GatherCommandInputs();
  if (menu == TMenuId::Chart) {
    // A negative result leaves the marks as they are. Otherwise the loop marks one item and clears
    // the other four: with 1, BarLine is checked and the rest are not.
    const int checked = CheckedBarType(in);
    if (checked >= 0)
      for (int t = 0; t < 5; ++t) main_.Menus().SetChecked(kBarTypeItems[t], t == checked);
  } else if (menu == TMenuId::Indicators) {
    const std::array<bool, 5> checks = CheckedOverlays(in);
    for (int i = 0; i < 5; ++i) main_.Menus().SetChecked(kOverlayItems[i].Command, checks[i]);
  }
}

void TMainCommands::PrintChartCommand() { main_.ScreenManager().PrintChartCommand(); }

void TMainCommands::PrintSetupCommand() { main_.ScreenManager().PrintSetupCommand(); }

// The section is both where the font is read from and where it is written to. The dialog starts
// from the stored font, and cancelling it returns before anything is written. The file is updated
// before RefreshChartFonts, so that a font read from it then is the new one.
void TMainCommands::FontCommand(const std::string& section) {
  const TFontSettings stored = ReadFontSettings(section);
  QFont font(QString::fromStdString(stored.Name));
  // QFont takes no point size of zero or less, so a stored 0 becomes 1.
  font.setPointSize(std::max(1, stored.Size));
  font.setItalic(stored.Italic);
  font.setBold(stored.Bold);
  QFontDialog dialog(font, &main_);
  if (ExecModal(dialog) != QDialog::Accepted) return;
  const QFont chosen = dialog.selectedFont();
  IniFile ini(GetVXIniPath());
  ini.WriteString(section, "fontName", chosen.family().toStdString());
  ini.WriteInteger(section, "fontSize", chosen.pointSize());
  ini.WriteBool(section, "italic", chosen.italic());
  ini.WriteBool(section, "bold", chosen.bold());
  ini.UpdateFile();
  main_.ScreenManager().RefreshChartFonts();
}

// The path is stored before the check, so even a refused backup leaves the current root folder in
// the user's settings. On refusal the text CanBackup put into message is shown and the runner is
// not called.
void TMainCommands::BackupCommand() {
  // The root folder for the restorer, in the user's settings (the registry's place here).
  {
    QSettings registry(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Brenholt"),
                       QStringLiteral("VX"));
    registry.setValue(QStringLiteral("Path"), QString::fromStdString(GetRootFolder()));
    // sync writes the value out now instead of at some later time, so it does not wait until the
    // backup is over.
    registry.sync();
  }
  std::string message;
  if (!main_.ScreenManager().CanBackup(message)) {
    ShowMessageBox(message);
    return;
  }
  if (backupRunner_) backupRunner_();
}

// An active chart box or a single chart window is enough to refuse; the dialog opens only when
// there is neither.
void TMainCommands::DeleteSwingFileCommand() {
  // Any chart window, not only the active pane: one behind the quote list may use the file.
  if (main_.ActiveChartBox() || !main_.ScreenManager().ChartWindows().empty()) {
    ShowMessageBox("Cannot delete swings while any chart is open.");
    return;
  }
  if (deleteSwingsDialog_) deleteSwingsDialog_();
}

// Keeps one wave scan window, made by the factory when first needed and brought to the front by
// later calls. When there is no factory, or it returns null, nothing is shown and the next call
// tries again.
void TMainCommands::EOWScannerCommand() {
  if (!waveScan_ && waveScanFactory_) {
    waveScan_ = waveScanFactory_(main_);
    if (waveScan_ && waveScan_->parent() != &main_) {
      // Without Qt::Window the widget would be embedded in the main window as a child; the flags
      // it already has are kept beside it. setParent also hides a widget, so the show below is
      // needed even if the factory had shown it.
      waveScan_->setParent(&main_, waveScan_->windowFlags() | Qt::Window);
    }
  }
  if (!waveScan_) return;
  waveScan_->show();
  waveScan_->raise();
  waveScan_->activateWindow();
}

// Flips a yes/no value that is read from the ini file each time, with defaultValue standing in
// while the key is absent. UpdateFile must come before UpdateActions, because GatherCommandInputs
// opens the file anew and would otherwise read it before the change was written out.
void TMainCommands::ToggleSetting(const char* section, const char* key, bool defaultValue) {
  IniFile ini(GetVXIniPath());
  ini.WriteBool(section, key, !ini.ReadBool(section, key, defaultValue));
  ini.UpdateFile();
  UpdateActions();
}

// Saves the primary or the reference side, provided it is loaded. With no chart box, no swings or
// nothing on that side, no file is saved, but the swing file display, the active chart and the
// command states are refreshed all the same.
void TMainCommands::SaveSwingFileCommand(bool primary, bool saveAs) {
  TVxChartBox* box = main_.ActiveChartBox();
  TSwingsManager* swings = box ? box->Swings.get() : nullptr;
  if (swings && (primary ? swings->HasPrimary() : swings->HasReference())) {
    // A file never stored has no name to be saved under: it is named as by "Save As".
    // Stored under a name, the side is another file: the workspace would reopen the one before.
    if (saveAs || !(primary ? swings->IsPrimarySaved() : swings->IsReferenceSaved())) {
      // Only a result above 0 leads to SwingsChanged; 0 or less leaves the box unnotified. The
      // plain saves below keep the stored name and do not call it.
      if (swings->Saving().SaveAsWithDialog(primary) > 0) box->SwingsChanged();
    } else if (primary)
      swings->SavePrimary();
    else
      swings->SaveReference();
  }
  main_.ShowSwingFiles();
  main_.ViewCommands().RefreshActiveChart();
  main_.UpdateCommandStates();
}

// The dialog may be unset, and then only the refresh is done. It is called with whatever chart box
// is active, null when there is none, so it has to cope with that. Its outcome is not looked at,
// which is why the chart is refreshed after every call.
void TMainCommands::OverlayCommand(const std::string& elementName) {
  if (const auto& dialog = IndicatorsOf(services_).OverlayDialog)
    dialog(elementName, main_.ActiveChartBox(), &main_);
  main_.ViewCommands().RefreshActiveChart();
  main_.UpdateCommandStates();
}

// The one way to the manager, used by the report commands with pane 0 and by ReportManagerCommand
// with a pane's own number.
void TMainCommands::ShowReportManager(int paneIndex) {
  if (reportManager_) reportManager_(&main_, paneIndex);
}

// A pane's menu opens the manager for that pane, so a new report's histogram replaces its analysis.
void TMainCommands::ReportManagerCommand(int paneNumber) {
  // A number below 0 becomes 0, the value the menus pass for a new pane: -1 asks for a new pane,
  // while 2 stays pane 2.
  ShowReportManager(std::max(0, paneNumber));
}

}  // namespace vx
