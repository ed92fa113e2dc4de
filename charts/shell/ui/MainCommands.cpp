// The main window's menu commands and command states: the handlers of the menu items, what
// UpdateCommandStates reads and how its flags reach the items and buttons, the menus' opening
// rules, printing, fonts, backup and the view commands over the active chart.
#include <algorithm>
#include <QAction>
#include <QFontDialog>
#include <QMdiArea>
#include <QMenu>
#include <QPrinter>
#include <QSettings>
#include <QToolButton>

#include "tools/reports/Setscomn.h"
#include "charts/shell/ui/AboutVX.h"
#include "core/services/AlertListService.h"
#include "charts/backup/ui/backupRestoreForm.h"
#include "charts/workspaces/ui/BuildWorkspacesForms.h"
#include "charts/panes/ui/VxChartBox.h"
#include "charts/panes/ui/ChartBoxAnalysisView.h"
#include "charts/window/ui/ChartChildWindow.h"
#include "charts/window/ui/SwingWindows.h"
#include "core/settings/Folders.h"
#include "core/ui/HelpService.h"
#include "charts/window/IndicatorMenus.h"
#include "core/services/IndicatorServices.h"
#include "tools/LineTool.h"
#include "charts/live/LiveDataPanel.h"
#include "charts/live/ui/LiveDataPanel.h"
#include "charts/shell/ui/VexorMainForm.h"
#include "tools/reports/Setscomn.h"
#include "charts/shell/ui/MainMenus.h"
#include "charts/shell/ui/MainToolButtons.h"
#include "core/services/MessagePrompt.h"
#include "core/ui/ModalDialog.h"
#include "charts/panes/ui/PriceAxes.h"
#include "charts/shell/ui/ScreenManager.h"
#include "core/swings/SwingsManager.h"
#include "charts/panes/ui/VxTimeStudyBox.h"
#include "charts/window/ui/TimeStudyManager.h"
#include "core/settings/Vxini.h"
#include "platform/ini/IniFile.h"

namespace vx {

namespace {

// The five overlay items, in the order of the check marks of the inputs.
struct TOverlayItem {
  TCmd Command;
  TOverlaySlot Slot;
  const char* ElementName;
};
constexpr TOverlayItem kOverlayItems[] = {
    {TCmd::OverlayKeltner, osTrueRangeMA, "trma"},
    {TCmd::OverlayMovingAverage, osMovingAverage, "ma"},
    {TCmd::OverlayVexicMA, osVexicMA, "vma"},
    {TCmd::OverlayMAPercent, osMAPercent, "maPercent"},
    {TCmd::OverlayBollinger, osBollinger, "bollinger"},
};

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

// ---- Handlers ----

void TVexorMainForm::InstallCommandHandlers() {
  TScreenManager& sm = *screenManager_;
  auto on = [this](TCmd c, std::function<void()> f) { SetCommandHandler(c, std::move(f)); };
  // File
  on(TCmd::PortfolioManager, [this] { PortfolioManagerCommand(); });
  on(TCmd::NewChart, [&sm] { sm.OpenChartDialog(); });
  on(TCmd::NewGroup, [&sm] {
    std::string folder;
    sm.ChooseGroupFolder(folder);
  });
  on(TCmd::PrintChart, [this] { PrintChartCommand(); });
  on(TCmd::PrintSetup, [this] { PrintSetupCommand(); });
  on(TCmd::Exit, [this] { close(); });
  // Edit
  on(TCmd::Undo, [&sm] { sm.UndoActiveWindow(); });
  // Workspaces
  on(TCmd::NewWorkspace, [&sm] { sm.NewWorkspace(); });
  on(TCmd::OpenWorkspace, [&sm] { sm.OpenWorkspaceDialog(); });
  on(TCmd::SaveWorkspace, [this, &sm] {
    sm.SaveWorkspaceCommand();
    UpdateCommandStates();
  });
  on(TCmd::SaveWorkspaceAs, [&sm] { sm.SaveWorkspaceAs(); });
  on(TCmd::CloseWorkspace, [&sm] { sm.CloseWorkspace(); });
  on(TCmd::DeleteWorkspace, [&sm] { sm.DeleteWorkspaceDialog(); });
  // The batch builders, each with the workspace manager choosing its group.
  on(TCmd::BuildFromPortfolio, [this, &sm] {
    TBuildWorkspacesForm builder(this);
    builder.ShowBuilder(&sm);
  });
  on(TCmd::BuildFromSymbolList, [this, &sm] {
    TBuildQuoteComWorkspacesForm builder(this);
    builder.ShowBuilder(&sm);
  });
  on(TCmd::Flipping, [this, &sm] {
    sm.FlippingEnabled() ? sm.DisableFlipping() : sm.EnableFlipping();
    UpdateCommandStates();
  });
  on(TCmd::FlipPrevious, [&sm] { sm.FlipPrevious(); });
  on(TCmd::FlipNext, [&sm] { sm.FlipNext(); });
  on(TCmd::TileHorizontal, [&sm] { sm.TileStandard(); });
  on(TCmd::TileVertical, [&sm] { sm.TileGrid(); });
  on(TCmd::Cascade, [&sm] { sm.Cascade(); });
  on(TCmd::ArrangeIcons, [&sm] { sm.ArrangeIcons(); });
  on(TCmd::OpenLastOnStartup, [this] { ToggleSetting("Open", "OpenLast", false); });
  // Chart
  for (int t = 0; t < 5; ++t) on(kBarTypeItems[t], [this, t] { SetBarType(t); });
  on(TCmd::LoadTemplate, [this] {
    if (TChartChildWindow* w = ActiveChartWindow()) w->LoadTemplateDialog();
    UpdateCommandStates();
  });
  on(TCmd::SaveTemplateAs, [this] {
    if (TChartChildWindow* w = ActiveChartWindow()) w->SaveTemplateDialog();
    UpdateCommandStates();
  });
  on(TCmd::LogScale, [this] { LogScaleCommand(); });
  on(TCmd::TrainingMode, [this] { TrainingModeCommand(); });
  // Commands of the active chart window, then the command states.
  auto chart = [this](TCmd c, void (TChartChildWindow::*command)()) {
    SetCommandHandler(c, [this, command] {
      if (TChartChildWindow* w = ActiveChartWithBars()) (w->*command)();
      UpdateCommandStates();
    });
  };
  chart(TCmd::Notes, &TChartChildWindow::EditNotes);
  chart(TCmd::CaptureGif, &TChartChildWindow::CaptureAsGif);
  on(TCmd::ViewBars, [this, &sm] {
    sm.ViewBarsOfActiveChart();
    UpdateCommandStates();
  });
  chart(TCmd::WhatIf, &TChartChildWindow::EditWhatIfPrices);
  chart(TCmd::MakeManualSwingFile, &TChartChildWindow::MakeManualSwingFile);
  chart(TCmd::LoadPrimarySwings, &TChartChildWindow::LoadPrimarySwings);
  chart(TCmd::UnloadPrimarySwings, &TChartChildWindow::UnloadPrimarySwings);
  chart(TCmd::LoadReferenceSwings, &TChartChildWindow::LoadReferenceSwings);
  chart(TCmd::UnloadReferenceSwings, &TChartChildWindow::UnloadReferenceSwings);
  chart(TCmd::EditSwingsWithMouse, &TChartChildWindow::ToggleSwingEditMode);
  // The rhythm-zone reports of the active chart window (the time zones in a new pane).
  on(TCmd::ReportTRZ, [this, &sm] {
    sm.ShowTimeRhythmZones(0);
    UpdateCommandStates();
  });
  on(TCmd::ReportPRZ, [this, &sm] {
    sm.ShowPriceRhythmZones();
    UpdateCommandStates();
  });
  // The swing files of the swings menu, saved by the swings manager while they are loaded.
  for (const bool primary : {true, false})
    for (const bool as : {false, true}) {
      const TCmd c = primary ? (as ? TCmd::SavePrimarySwingsAs : TCmd::SavePrimarySwings)
                             : (as ? TCmd::SaveReferenceSwingsAs : TCmd::SaveReferenceSwings);
      on(c, [this, primary, as] { SaveSwingFileCommand(primary, as); });
    }
  // Indicators
  for (const TOverlayItem& item : kOverlayItems) {
    const std::string name = item.ElementName;
    on(item.Command, [this, name] { OverlayCommand(name); });
  }
  // The pane indicators of the active chart window, each in a new pane.
  for (size_t i = 0; i < kPaneIndicatorMenuItems.size(); ++i) {
    const std::string name = kPaneIndicatorMenuItems[i].ElementName;
    on(kPaneIndicators[i], [this, name] {
      if (TChartChildWindow* w = ActiveChartWindow()) w->ShowIndicatorProperties(0, name);
      UpdateCommandStates();
    });
  }
  on(TCmd::ShowPriceValues, [this] {
    TProgramSettings& settings = services_.Settings;
    settings.ShowChartIndicatorValues = !settings.ShowChartIndicatorValues;
    WriteVXIniBool("options", "ShowChartIndicatorValues", settings.ShowChartIndicatorValues);
    for (TChartChildWindow* w : screenManager_->ChartWindows())
      w->ChartBox->ShowChartIndicatorValues = settings.ShowChartIndicatorValues;
    RefreshActiveChart();
    UpdateActions();
  });
  on(TCmd::ShowPaneValues, [this] {
    TProgramSettings& settings = services_.Settings;
    settings.ShowIndicatorValues = !settings.ShowIndicatorValues;
    WriteVXIniBool("options", "ShowIndicatorValues", settings.ShowIndicatorValues);
    RefreshActiveChart();
    UpdateActions();
  });
  // Tools
  on(TCmd::Backup, [this] { BackupCommand(); });
  SetBackupRunner(nullptr);
  on(TCmd::TradeScanner, [this] { TradeScannerCommand(); });
  on(TCmd::FontChart, [this] { FontCommand("chart font"); });
  on(TCmd::FontPriceLabels, [this] { FontCommand("price labels font"); });
  on(TCmd::FontPriceAxis, [this] { FontCommand("price axis font"); });
  on(TCmd::FontBarDate, [this] { FontCommand("Bar date font"); });
  on(TCmd::ShowAutoTimer, [this] {
    TProgramSettings& settings = services_.Settings;
    settings.SetTimerVisible(!settings.TimerVisible);
    for (TChartChildWindow* w : screenManager_->ChartWindows())
      w->AutoUpdateButton->setVisible(!w->IsLiveChart() && settings.TimerVisible);
    UpdateActions();
  });
  on(TCmd::AlertPopup, [this] {
    services_.Settings.PopUpAlerts = !services_.Settings.PopUpAlerts;
    services_.Settings.SavePopUpAlerts();
    UpdateActions();
  });
  // Help
  on(TCmd::HelpTopics, [] { ShowHelpContext(100); });
  on(TCmd::About, [this] {
    TAboutVX about(this);
    ExecModal(about);
  });
  // Actions of no menu
  on(TCmd::QuoteList, [this, &sm] {
    sm.ToggleQuoteListWindow();
    UpdateCommandStates();
  });
  on(TCmd::HideIndicators, [this] { HideIndicatorsCommand(); });
  for (int n = 1; n <= 4; ++n)
    on(static_cast<TCmd>(static_cast<int>(TCmd::PrimaryDegree1) + n - 1),
       [this, n] { SelectPrimaryDegree(n); });
  for (int n = 2; n <= 4; ++n)
    on(static_cast<TCmd>(static_cast<int>(TCmd::ReferenceDegree2) + n - 2),
       [this, n] { SelectReferenceDegree(n); });
  for (int b = 0; b < 5; ++b)
    on(static_cast<TCmd>(static_cast<int>(TCmd::WaveBand2) + b), [this, b] { ToggleWaveBand(b); });
  on(TCmd::EditPrimary, [this] {
    editPrimary_ = true;
    UpdateCommandStates();
  });
  on(TCmd::EditReference, [this] {
    editPrimary_ = false;
    UpdateCommandStates();
  });
  // The windows of the swing studies.
  if (IChartSwingWindows* swings = services_.SwingStudies) {
    on(TCmd::SwingTable, [this, swings] {
      if (TChartChildWindow* w = ActiveChartWithBars()) swings->RunSwingTable(this, *w->ChartBox);
    });
    on(TCmd::AnniversaryStatistics, [this, swings] {
      if (TChartChildWindow* w = ActiveChartWithBars())
        swings->RunAnniversaryStatistics(this, *w->ChartBox);
    });
    on(TCmd::CompareTwoSwings, [this, swings] {
      EndCurrentTool();
      swings->ShowCompareSwings(*this);
    });
    SetDeleteSwingsDialog([this, swings] { swings->RunDeleteSwingFiles(this); });
    SetWaveScanFactory([swings](TVexorMainForm& main) { return swings->CreateWaveScan(main); });
  }
}

void TVexorMainForm::SetDeleteSwingsDialog(std::function<void()> dialog) {
  deleteSwingsDialog_ = std::move(dialog);
  SetCommandHandler(
      TCmd::DeleteSwingFile,
      deleteSwingsDialog_ ? std::function<void()>([this] { DeleteSwingFileCommand(); }) : nullptr);
}

void TVexorMainForm::SetBackupRunner(std::function<void()> runner) {
  if (runner) {
    backupRunner_ = std::move(runner);
    return;
  }
  // The backup with its "Progress" window over this window.
  backupRunner_ = [this] {
    TQtBackupHost host(this);
    vx::BackupCommand(host);
  };
}

void TVexorMainForm::SetWaveScanFactory(std::function<QWidget*(TVexorMainForm&)> factory) {
  waveScanFactory_ = std::move(factory);
  SetCommandHandler(TCmd::EOWScanner, waveScanFactory_
                                          ? std::function<void()>([this] { EOWScannerCommand(); })
                                          : nullptr);
}

void TVexorMainForm::SetReportManagerDialog(std::function<void(QWidget*, int)> dialog) {
  reportManager_ = std::move(dialog);
  struct {
    TCmd Command;
    int Kind;
  } const reports[] = {
      {TCmd::ReportVXP, 0}, {TCmd::ReportFTB, 1}, {TCmd::ReportCTP, 2}, {TCmd::ReportCPP, 3}};
  for (const auto& r : reports) {
    const int kind = r.Kind;
    // The menus choose the kind (the manager reads it back as the last report) and a new pane.
    SetCommandHandler(r.Command, reportManager_ ? std::function<void()>([this, kind] {
                        lastReport_ = kind;
                        WriteLastReportType(kind);
                        ShowReportManager(0);
                      })
                                                : nullptr);
  }
}

// ---- Command states ----

bool TVexorMainForm::EditPrimary() const { return editPrimary_; }

TCommandInputs TVexorMainForm::GatherCommandInputs() const {
  TCommandInputs in;
  const TScreenManager& sm = *screenManager_;
  in.W = sm.HasWindows();
  in.F = sm.HasWorkspaceFile();
  in.T = ToolFormMode();
  in.EditPrimarySelected = editPrimary_;
  in.LastBarDisplay = sm.LastBarDisplay();
  in.Crosshair = CrosshairMode();
  in.Flipping = sm.FlippingEnabled();
  in.CanUndo = sm.CanUndoActiveWindow();
  in.OpenLast = IniFile(GetVXIniPath()).ReadBool("Open", "OpenLast", false);
  in.ShowChartIndicatorValues = services_.Settings.ShowChartIndicatorValues;
  in.ShowIndicatorValues = services_.Settings.ShowIndicatorValues;
  in.TimerVisible = services_.Settings.TimerVisible;
  in.AlertPopup = services_.Settings.PopUpAlerts;
  TVxChartBox* box = ActiveChartBox();
  if (!box) return in;
  in.ChartBoxActive = true;
  in.C = box->Chart != nullptr;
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
  for (const std::unique_ptr<IPriceOverlay>& o : box->Overlays) in.Overlays |= o != nullptr;
  for (int i = 0; i < 5; ++i) {
    const IPriceOverlay* o = box->Overlays[kOverlayItems[i].Slot].get();
    in.OverlayShown[i] = o && o->IsShowing();
  }
  for (int b = 0; b < 5; ++b) in.WaveBandShown[b] = box->WaveBands.IsSelected(b);
  if (TChartChildWindow* w = ActiveChartWindow(); w && w->ChartBox == box) {
    in.AutoUpdateDown = w->AutoUpdateButton->isChecked();
    in.IndicatorPanes = w->TimeStudyManager->HasIndicatorPanes();
    in.CppAnalysis = !w->CppColumn->isHidden() && w->CppColumn->Analysis != nullptr;
  }
  return in;
}

void TVexorMainForm::ApplyCommandStates(const TCommandStates& s, const TCommandInputs& in) {
  TMainMenus& m = *menus_;
  for (TCmd c : kAlwaysEnabled) m.SetEnabled(c, true);
  // 1, 2
  m.SetEnabled(TCmd::NewChart, s.NewChartButton);
  Menu(TMenuId::File)->menuAction()->setEnabled(s.FileMenu);
  Menu(TMenuId::Tools)->menuAction()->setEnabled(s.ToolsMenu);
  Menu(TMenuId::Chart)->menuAction()->setEnabled(s.ChartMenu);
  Menu(TMenuId::Indicators)->menuAction()->setEnabled(s.IndicatorsMenu);
  Menu(TMenuId::Statistics)->menuAction()->setEnabled(s.StatisticsMenu);
  // 3
  QAction* statistics = Menu(TMenuId::Statistics)->menuAction();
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
  Menu(TMenuId::Setups)->menuAction()->setEnabled(s.Setups);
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
  TrainingLabel->setVisible(s.TrainingButtons);
  // 17
  panStatus->setVisible(s.StatusBar && !fullScreen_);
  // 18
  m.SetEnabled(TCmd::SaveWorkspace, s.SaveWorkspace);
  m.SetEnabled(TCmd::SaveWorkspaceAs, s.SaveWorkspaceAs);
  m.SetEnabled(TCmd::CloseWorkspace, s.CloseWorkspace);
  // The pane indicators act on a chart window only.
  for (TCmd c : kPaneIndicators) m.SetEnabled(c, ActiveChartWindow() != nullptr);
  // The items of the Workspaces menu as its opening sets them.
  const TWorkspacesMenuStates ws = WorkspacesMenuStates(in);
  for (TCmd c : {TCmd::Cascade, TCmd::ArrangeIcons, TCmd::TileHorizontal, TCmd::TileVertical})
    m.SetEnabled(c, ws.WindowCommands);
  m.SetChecked(TCmd::Flipping, ws.Flipping.Checked);
  m.SetEnabled(TCmd::FlipNext, ws.FlipItems);
  m.SetEnabled(TCmd::FlipPrevious, ws.FlipItems);
}

void TVexorMainForm::UpdateActions() {
  if (menus_ && screenManager_) ApplyActionStates(GatherCommandInputs());
}

void TVexorMainForm::ApplyActionStates(const TCommandInputs& in) {
  actionStates_ = ComputeActionStates(in);
  const TActionStates& a = actionStates_;
  TMainMenus& m = *menus_;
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
      NewLiveChartEnabled(LiveDataPanel->IntervalText(), LiveDataPanel->SymbolText());
  m.SetEnabled(TCmd::LiveChart, liveChart);
  LiveDataPanel->NewLiveChartButton->setEnabled(Action(TCmd::LiveChart)->isEnabled());
  m.SetChecked(TCmd::Sorted, LiveDataPanel->SymbolsSorted());
  if (const IAlertList* alerts = AlertListOf()) {
    const QString caption = QString::fromStdString(AlertButtonCaption(alerts->HasDisconnected()));
    Action(TCmd::AlertList)->setText(caption + QLatin1Char('\t') +
                                     Action(TCmd::AlertList)->text().section(QLatin1Char('\t'), 1));
    if (AlistListButton) AlistListButton->setText(caption);
  }
  m.SetEnabled(TCmd::Backup, a.Backup);
  m.SetEnabled(TCmd::WhatIf, a.WhatIf);
  m.SetFlag(TCmd::HideIndicators, a.HideIndicators.Enabled, a.HideIndicators.Checked);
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

void TVexorMainForm::MenuOpening(TMenuId menu) {
  if (MenuEndsCrosshair(menu)) {
    // Ending the cross-hair: off when on, and the arrow in place of the cross-hair button.
    if (CrosshairMode())
      if (TChartChildWindow* w = ActiveChartWindow()) CrosshairCommand(*w);
    if (toolButtons_ && toolButtons_->Buttons().IsDown(TToolButton::CrossHair))
      toolButtons_->Buttons().Arrow();
  }
  switch (menu) {
    case TMenuId::File:
    case TMenuId::Statistics:
    case TMenuId::Tools:
    case TMenuId::Workspaces:
    case TMenuId::Chart:
    case TMenuId::Indicators:
      UpdateCommandStates();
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
    const int checked = CheckedBarType(in);
    if (checked >= 0)
      for (int t = 0; t < 5; ++t) menus_->SetChecked(kBarTypeItems[t], t == checked);
  } else if (menu == TMenuId::Indicators) {
    const std::array<bool, 5> checks = CheckedOverlays(in);
    for (int i = 0; i < 5; ++i) menus_->SetChecked(kOverlayItems[i].Command, checks[i]);
  }
}

// ---- Printing ----

void TVexorMainForm::PrintChartCommand() { screenManager_->PrintChartCommand(); }

void TVexorMainForm::PrintSetupCommand() { screenManager_->PrintSetupCommand(); }

// ---- Fonts ----

void TVexorMainForm::FontCommand(const std::string& section) {
  const TFontSettings stored = ReadFontSettings(section);
  QFont font(QString::fromStdString(stored.Name));
  font.setPointSize(std::max(1, stored.Size));
  font.setItalic(stored.Italic);
  font.setBold(stored.Bold);
  QFontDialog dialog(font, this);
  if (ExecModal(dialog) != QDialog::Accepted) return;
  const QFont chosen = dialog.selectedFont();
  IniFile ini(GetVXIniPath());
  ini.WriteString(section, "fontName", chosen.family().toStdString());
  ini.WriteInteger(section, "fontSize", chosen.pointSize());
  ini.WriteBool(section, "italic", chosen.italic());
  ini.WriteBool(section, "bold", chosen.bold());
  ini.UpdateFile();
  screenManager_->RefreshChartFonts();
}

// ---- Tools ----

void TVexorMainForm::BackupCommand() {
  // The root folder for the restorer, in the user's settings (the registry's place here).
  {
    QSettings registry(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Brenholt"),
                       QStringLiteral("VX"));
    registry.setValue(QStringLiteral("Path"), QString::fromStdString(GetRootFolder()));
    registry.sync();
  }
  std::string message;
  if (!screenManager_->CanBackup(message)) {
    ShowMessageBox(message);
    return;
  }
  if (backupRunner_) backupRunner_();
}

void TVexorMainForm::DeleteSwingFileCommand() {
  // Any chart window, not only the active pane: one behind the quote list may use the file.
  if (ActiveChartBox() || !screenManager_->ChartWindows().empty()) {
    ShowMessageBox("Cannot delete swings while any chart is open.");
    return;
  }
  if (deleteSwingsDialog_) deleteSwingsDialog_();
}

void TVexorMainForm::EOWScannerCommand() {
  if (!waveScan_ && waveScanFactory_) {
    waveScan_ = waveScanFactory_(*this);
    if (waveScan_ && waveScan_->parent() != this) {
      waveScan_->setParent(this, waveScan_->windowFlags() | Qt::Window);
    }
  }
  if (!waveScan_) return;
  waveScan_->show();
  waveScan_->raise();
  waveScan_->activateWindow();
}

void TVexorMainForm::ToggleSetting(const char* section, const char* key, bool defaultValue) {
  IniFile ini(GetVXIniPath());
  ini.WriteBool(section, key, !ini.ReadBool(section, key, defaultValue));
  ini.UpdateFile();
  UpdateActions();
}

// ---- Chart commands ----

TChartChildWindow* TVexorMainForm::ActiveChartWithBars() const {
  TChartChildWindow* w = ActiveChartWindow();
  return w && w->ChartBox && w->ChartBox->Chart ? w : nullptr;
}

void TVexorMainForm::RefreshActiveChart() { screenManager_->PaintActiveChart(); }

void TVexorMainForm::SetBarType(int barType) {
  TVxChartBox* box = ActiveChartBox();
  if (!box) return;
  box->State.SetBarType(barType);
  RefreshActiveChart();
  UpdateCommandStates();
}

void TVexorMainForm::SaveSwingFileCommand(bool primary, bool saveAs) {
  TVxChartBox* box = ActiveChartBox();
  TSwingsManager* swings = box ? box->Swings.get() : nullptr;
  if (swings && (primary ? swings->HasPrimary() : swings->HasReference())) {
    // A file never stored has no name to be saved under: it is named as by "Save As".
    if (saveAs || !(primary ? swings->IsPrimarySaved() : swings->IsReferenceSaved()))
      swings->Saving().SaveAsWithDialog(primary);
    else if (primary)
      swings->SavePrimary();
    else
      swings->SaveReference();
  }
  ShowSwingFiles();
  RefreshActiveChart();
  UpdateCommandStates();
}

void TVexorMainForm::TrainingModeCommand() {
  EndCurrentTool();
  if (TChartChildWindow* w = ActiveChartWithBars()) w->SetTrainingMode(!w->IsTraining());
  UpdateCommandStates();
}

void TVexorMainForm::LogScaleCommand() {
  TVxChartBox* box = ActiveChartBox();
  if (!box) return;
  box->LogScale = !box->LogScale;
  RefreshActiveChart();
  UpdateActions();
}

void TVexorMainForm::FullScreenSwitch() {
  fullScreen_ = !fullScreen_;
  const bool shown = !fullScreen_;
  TopControlBar->setVisible(shown);
  panStatus->setVisible(shown && states_.StatusBar);
  DocLeft->setVisible(shown);
  DocRight->setVisible(shown);
  for (TMenuId m :
       {TMenuId::File, TMenuId::Edit, TMenuId::Workspaces, TMenuId::Chart, TMenuId::Reports,
        TMenuId::Indicators, TMenuId::Statistics, TMenuId::Tools, TMenuId::Help})
    Menu(m)->menuAction()->setVisible(shown);
  if (ActiveChartBox()) screenManager_->RelayoutActiveChart();
  RefreshActiveChart();
}

void TVexorMainForm::TallerBars() {
  if (TChartChildWindow* w = ActiveChartWithBars()) {
    w->ChartBox->View.NarrowMargins();
    w->RepaintChart();
  }
}

void TVexorMainForm::ShorterBars() {
  if (TChartChildWindow* w = ActiveChartWithBars()) {
    // The margins fit in the main window's client height less the status bar and the top bar.
    const int limit = centralWidget()->height() -
                      (panStatus->isVisible() ? panStatus->height() : 0) -
                      (TopControlBar->isVisible() ? TopControlBar->height() : 0);
    w->ChartBox->View.WidenMarginsChecked(limit);
    w->RepaintChart();
  }
}

void TVexorMainForm::MoreBars(int bars) {
  if (TChartChildWindow* w = ActiveChartWithBars()) {
    w->ChartBox->View.ExtendLeft(bars);
    w->RepaintChart();
  }
}

void TVexorMainForm::FewerBars(int bars) {
  if (TChartChildWindow* w = ActiveChartWithBars()) {
    w->ChartBox->View.ShrinkLeft(bars);
    w->RepaintChart();
  }
}

void TVexorMainForm::ChartUp() {
  if (TChartChildWindow* w = ActiveChartWithBars()) {
    w->ChartBox->View.MoveChartUp();
    w->RepaintChart();
  }
}

void TVexorMainForm::ChartDown() {
  if (TChartChildWindow* w = ActiveChartWithBars()) {
    w->ChartBox->View.MoveChartDown();
    w->RepaintChart();
  }
}

void TVexorMainForm::ShiftBarsLeft() {
  if (TChartChildWindow* w = ActiveChartWithBars()) w->ScrollOneBar(false);
}

void TVexorMainForm::ShiftBarsRight() {
  if (TChartChildWindow* w = ActiveChartWithBars()) w->ScrollOneBar(true);
}

namespace {

// A display-state switch of the pane; the cross-hair comes off for the repaint and back after.
template <class Switch>
void SwitchAndRepaint(TChartChildWindow& w, Switch change) {
  TVxChartBox& box = *w.ChartBox;
  if (!change(box.State)) return;
  const bool cross = box.CrosshairDrawn;
  if (cross) box.HideCrosshair();
  w.RepaintChart();
  if (cross) box.DrawCrosshair();
}

}  // namespace

void TVexorMainForm::ToggleBars() {
  if (TChartChildWindow* w = ActiveChartWithBars())
    SwitchAndRepaint(*w, [](TVxState& s) {
      return s.SetBarsVisibility(s.BarsHidden() ? vsBarsShown : vsBarsHidden);
    });
}

void TVexorMainForm::ToggleSwings() {
  if (TChartChildWindow* w = ActiveChartWithBars())
    SwitchAndRepaint(*w, [](TVxState& s) {
      return s.SetSwingsVisibility(s.SwingsShown() ? vsSwingsHidden : vsSwingsShown);
    });
}

void TVexorMainForm::TrainingNextBar() {
  if (TChartChildWindow* w = ActiveChartWithBars(); w && w->IsTraining()) w->TrainingForward();
}

void TVexorMainForm::RangeFromMarker() {
  if (TChartChildWindow* w = ActiveChartWithBars()) {
    w->ChartBox->View.StartAtMarker();
    w->RepaintChart();
  }
}

void TVexorMainForm::RangeToMarker() {
  if (TChartChildWindow* w = ActiveChartWithBars()) {
    w->ChartBox->View.EndAtMarker();
    w->RepaintChart();
  }
}

void TVexorMainForm::ZoomInKey() {
  if (TChartChildWindow* w = ActiveChartWithBars()) {
    w->ChartBox->View.ZoomIn();
    w->RepaintChart();
  }
}

void TVexorMainForm::ZoomOutKey() {
  if (TChartChildWindow* w = ActiveChartWithBars()) {
    w->ChartBox->View.ZoomOut();
    w->RepaintChart();
  }
}

void TVexorMainForm::CycleRange() {
  if (TChartChildWindow* w = ActiveChartWithBars()) {
    w->ChartBox->View.CycleRange();
    w->RepaintChart();
  }
}

void TVexorMainForm::ToggleGrid() {
  if (TChartChildWindow* w = ActiveChartWindow()) {
    w->ChartBox->Grid = !w->ChartBox->Grid;
    w->RepaintChart();
  }
}

void TVexorMainForm::SelectPrimaryDegree(int degree) {
  TVxChartBox* box = ActiveChartBox();
  if (!box || !box->Swings) return;
  if (box->Swings->PrimaryDegree == degree)
    box->Swings->ClearPrimary();
  else
    box->Swings->SetPrimary(degree);
  RefreshActiveChart();
  UpdateCommandStates();
}

void TVexorMainForm::SelectReferenceDegree(int degree) {
  TVxChartBox* box = ActiveChartBox();
  if (!box || !box->Swings) return;
  if (box->Swings->ReferenceDegree == degree)
    box->Swings->ClearReference();
  else
    box->Swings->SetReference(degree);
  RefreshActiveChart();
  UpdateCommandStates();
}

void TVexorMainForm::ToggleWaveBand(int band) {
  if (TVxChartBox* box = ActiveChartBox()) {
    box->ToggleWaveBand(band);
    UpdateActions();
  }
}

void TVexorMainForm::HideIndicatorsCommand() {
  TVxChartBox* box = ActiveChartBox();
  if (!box) return;
  box->ShowOverlays = !box->ShowOverlays;
  RefreshActiveChart();
  UpdateActions();
}

void TVexorMainForm::ToggleIndicatorPanes() {
  TChartChildWindow* w = ActiveChartWindow();
  if (!w) return;
  w->ToggleAllPanes();
  w->RepaintChart();
}

void TVexorMainForm::ToggleTabbedPanes() {
  TChartChildWindow* w = ActiveChartWindow();
  if (!w) return;
  w->TogglePanesTabbed();
  w->RepaintChart();
}

void TVexorMainForm::EditPivotAtMarker(char command) {
  TVxChartBox* box = ActiveChartBox();
  if (!box) return;
  box->EditPivotAtMarker(command, editPrimary_);
  UpdateCommandStates();
  RefreshActiveChart();
}

void TVexorMainForm::OverlayCommand(const std::string& elementName) {
  if (const auto& dialog = IndicatorsOf(services_).OverlayDialog)
    dialog(elementName, ActiveChartBox(), this);
  RefreshActiveChart();
  UpdateCommandStates();
}

// ---- Services for the report windows ----

void TVexorMainForm::ShowReportManager(int paneIndex) {
  if (reportManager_) reportManager_(this, paneIndex);
}

// A pane's menu opens the manager for that pane, so a new report's histogram replaces its analysis.
void TVexorMainForm::ReportManagerCommand(int paneNumber) { ShowReportManager(std::max(0, paneNumber)); }

void TVexorMainForm::ShowSavedHistogram(int pane, int histogramNumber) {
  if (TChartChildWindow* w = ActiveChartWindow()) w->ShowStoredHistogramPane(pane, histogramNumber);
}

void TVexorMainForm::ShowCppLines(int histogramNumber) {
  TChartChildWindow* w = ActiveChartWindow();
  if (!w) return;
  if (LoadCppLines) LoadCppLines(*w, histogramNumber);
  w->RefitView();
  w->ArrangePanes();
}

TVxAnalysis* TVexorMainForm::ShowHistogramFromGrid(int pane, const IScoreGrid& grid,
                                                   int histogramNumber, int reportType) {
  TChartChildWindow* w = ActiveChartWindow();
  return w ? w->ShowHistogramPane(pane, grid, histogramNumber, reportType) : nullptr;
}

bool TVexorMainForm::PaneShowsHistogram(int histogramNumber) const {
  TChartChildWindow* w = ActiveChartWindow();
  return w && w->ShowsHistogram(histogramNumber);
}

TVxPriceStudyBox* TVexorMainForm::GetActiveCPPStudy() const {
  TChartChildWindow* w = ActiveChartWindow();
  return w ? w->CppColumn : nullptr;
}

QWidget* TVexorMainForm::GetActiveCPPGridForm() const {
  TChartChildWindow* w = ActiveChartWindow();
  return w && CppGridFormOf ? CppGridFormOf(*w) : nullptr;
}

}  // namespace vx
