// How the workspace windows come into the main window's document area: a chart window from the
// open-chart dialog, live, by its chart number or from its element of a workspace; the alert
// window and the quote list, each opened or closed again by its command. Each window gets the
// workspace manager and a tab; a chart window that fails to open is closed again.
#pragma once

#include <string>

namespace vx {

class TChartChildWindow;
class TScreenManager;
class TVexorMainForm;
class TVxMDIBaseForm;
class TWindowTabs;
struct TWorkspaceWindow;

class TWindowOpener {
 public:
  TWindowOpener(TVexorMainForm& main, TScreenManager& manager, TWindowTabs& tabs)
      : main_(main), manager_(manager), tabs_(tabs) {}
  TWindowOpener(const TWindowOpener&) = delete;
  TWindowOpener& operator=(const TWindowOpener&) = delete;

  // The open-chart dialog; on OK its chart in a new window (not live).
  void OpenChartDialog();
  bool OpenLiveChart(const std::string& symbol, const std::string& interval, bool allSessions);
  bool OpenChartNumber(int chartNumber, int degree);
  // A chart window read from its workspace element; false, with what could not be opened and
  // why in Why, when it cannot open (the window is closed again).
  bool OpenChartFromDocument(const TWorkspaceWindow& element, bool liveAllowed, std::string& why);
  // Closes the window when one is open (nullptr), else opens one and gives it a tab.
  TVxMDIBaseForm* ToggleAlertWindow();
  TVxMDIBaseForm* ToggleQuoteListWindow();

 private:
  TChartChildWindow* NewChartWindow();
  // Puts a window into the document area and gives it the workspace manager.
  void Adopt(TVxMDIBaseForm& window);
  // The chart window has opened: its tab, and the caption of the workspace.
  void AddChartWindow(TChartChildWindow& window);
  template <class T>
  T* FindWindowOf() const;
  // Closes the open window of the class (nullptr), else makes one, attached to what it shows,
  // and gives it a tab.
  template <class T, class Attach>
  TVxMDIBaseForm* ToggleWindow(Attach attach);

  TVexorMainForm& main_;
  TScreenManager& manager_;
  TWindowTabs& tabs_;
};

}  // namespace vx
