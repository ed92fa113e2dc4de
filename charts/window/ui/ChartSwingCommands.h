// The chart window's swing commands (swing files made, loaded and unloaded, automatic swings,
// editing pivots with the mouse) and the price rhythm zone and custom price projection columns
// with their windows.
#pragma once

#include <memory>

#include "charts/window/ui/SwingWindows.h"

namespace vx {

class ICPPGridForm;
class TCPPGridForm;
class TChartChildWindow;
class TChartCppOwner;

class TChartSwingCommands {
 public:
  explicit TChartSwingCommands(TChartChildWindow& w);
  ~TChartSwingCommands();

  void MakeManualSwingFile();
  void SetupAutoSwings(bool showDialog);
  void LoadPrimarySwings();
  void LoadReferenceSwings();
  void UnloadPrimarySwings();
  void UnloadReferenceSwings();
  // Mouse mode 7: pivots are edited with the mouse (the cursor says which swings).
  void ToggleSwingEditMode();
  void EndSwingEditMode();
  // The windows of the swing studies the program gave (nullptr: none).
  IChartSwingWindows* SwingStudies() const;
  // The unsaved-swings question, asked only when the swings the command drops are unsaved: true
  // when the command may go on.
  bool ContinueWithUnsavedSwings(bool unsaved);

  void TogglePrzColumn();
  void ToggleCppColumn();
  void ShowPriceRhythmZones();
  void ShowTimeRhythmZones(int paneNumber);
  void ShowPrzDetail();
  void UpdateCpp();
  void ShowCppDetail();
  void CloseAnalysisWindows();
  void HideRhythmZoneWindows();
  // The custom price projection grid the projection tools of this window feed (made on first
  // need).
  ICPPGridForm& CppGrid();
  TCPPGridForm& CppGridForm();

 private:
  TChartChildWindow& w_;
  std::unique_ptr<IRhythmZoneWindow> przForm_, trzForm_;
  std::unique_ptr<TChartCppOwner> cppOwner_;
  std::unique_ptr<TCPPGridForm> cppGridForm_;
};

}  // namespace vx
