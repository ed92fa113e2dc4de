#pragma once
// The main window's menu commands and their states: the handlers of the menu items, the command
// states read from the active chart, the workspace and the settings and applied to the items and
// the docks' buttons, the menus' opening rules, and the commands of printing, fonts, backup, the
// swing files, the wave scan and the report manager.
#include <functional>
#include <string>

#include "charts/shell/CommandStates.h"
#include "charts/shell/MenuTable.h"

class QWidget;

namespace vx {

class TMainToolButtons;
class TMainViewButtons;
class TVexorMainForm;
struct TServices;

class TMainCommands {
 public:
  // Services: the program's; they give the swing studies' windows and the overlay dialogs.
  TMainCommands(TVexorMainForm& main, TServices& services);
  ~TMainCommands();

  // Every menu command's handler, once the menus exist; the states apply from then on.
  void InstallCommandHandlers();

  // ---- Command states ----
  // The flags to the items, then to the docks' buttons once they are made; false when nothing
  // was applied (the window still being made, or a tool window's session).
  bool UpdateCommandStates(TMainToolButtons* toolButtons, TMainViewButtons* viewButtons);
  // The update rules of the actions, also run by UpdateCommandStates.
  void UpdateActions();
  // What UpdateCommandStates reads, from the active chart, the workspace and the settings.
  TCommandInputs GatherCommandInputs() const;
  // The flags last applied (the tool docks and the live panel read them too).
  const TCommandStates& CommandStates() const { return states_; }
  const TActionStates& ActionStates() const { return actionStates_; }
  // The "Edit Primary" check of the swings menu (else "Edit Reference").
  bool EditPrimary() const;
  void MenuOpening(TMenuId menu);

  // ---- Commands of the menus ----
  // "Save Primary Swing File" and the other three of the swings menu.
  void SaveSwingFileCommand(bool primary, bool saveAs);
  void PrintChartCommand();
  void PrintSetupCommand();
  // The font dialog for a VX.INI font section; on OK its four keys are written and every chart
  // window applies its fonts again.
  void FontCommand(const std::string& section);
  void BackupCommand();
  void DeleteSwingFileCommand();
  void EOWScannerCommand();
  // Switches a VX.INI [section] key between true and false (the check marks follow).
  void ToggleSetting(const char* section, const char* key, bool defaultValue);
  // The overlay's option dialog on the active chart (the Indicators menu and the chart menu).
  void OverlayCommand(const std::string& elementName);

  // ---- What other windows give the commands (the program's own unless a test gives another) ----
  // The delete-swings dialog (prepared and modal); the Tools item runs it when no chart is open.
  void SetDeleteSwingsDialog(std::function<void()> dialog);
  // The backup itself, after the registry write and only without open windows: the program's
  // backup (the file dialog, the "Progress" window, the self-restoring file) unless another is
  // given; nullptr gives the program's back.
  void SetBackupRunner(std::function<void()> runner);
  // The end-of-wave scan window, made on first use and owned by the main window.
  void SetWaveScanFactory(std::function<QWidget*(TVexorMainForm&)> factory);
  QWidget* WaveScanWindow() const { return waveScan_; }
  // The report manager dialog for a selection value, shown modally over the owner; nullptr gives
  // the main window's reports' manager back.
  void SetReportManagerDialog(std::function<void(QWidget* owner, int paneIndex)> dialog);

  // ---- The report manager ----
  void ShowReportManager(int paneIndex);
  // A pane's menu opens the manager for that pane, so a new report's histogram replaces its
  // analysis.
  void ReportManagerCommand(int paneNumber);
  bool HasReportManager() const { return static_cast<bool>(reportManager_); }
  int LastReportKind() const { return lastReport_; }

 private:
  void On(TCmd command, std::function<void()> handler);
  void InstallFileCommands();
  void InstallChartCommands();
  void InstallIndicatorCommands();
  void InstallToolCommands();
  void InstallSwingStudyCommands();
  void InstallReportCommands();
  void ApplyCommandStates(const TCommandStates& s, const TCommandInputs& in);
  void ApplyActionStates(const TCommandInputs& in);

  TVexorMainForm& main_;
  TServices& services_;
  bool ready_ = false;  // the handlers installed: the menus and the workspace manager exist
  TCommandStates states_;
  TActionStates actionStates_;
  bool editPrimary_ = true;
  std::function<void()> deleteSwingsDialog_, backupRunner_;
  std::function<QWidget*(TVexorMainForm&)> waveScanFactory_;
  QWidget* waveScan_ = nullptr;
  std::function<void(QWidget*, int)> reportManager_;
  int lastReport_ = -1;
};

}  // namespace vx
