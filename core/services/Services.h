// What the parts of the program ask of parts above them: the windows, series and lists an upper
// layer implements for a lower one. The program makes one services object at start, refuses to
// start while a service is missing, and hands it down: the main window passes it to each chart
// window, the window to its panes, the panes to their swings and chart objects. Tests make their
// own with the services they need. A part made without one (NoServices) goes without: a question
// is answered Cancel, a series is not had, a channel is not fitted.
//
// A new service: a member below and its line in Missing(), then the program's main() fills it.
#pragma once

#include <string>
#include <vector>

#include "core/services/RegressionFit.h"
#include "core/services/ToolWindows.h"
#include "core/settings/ProgramSettings.h"

namespace vx {

class IAlertListMaker;
class IChartSwingWindows;
class IFormulaList;
class TATRSeriesProvider;
class TConvertSwingsDialog;
class TQuoteStatusWindow;
class TStudyCatalogue;
struct TIndicatorServices;
class TSwingFileNameDialog;
class TSwingUpdateWindow;

struct TServices {
  // ---- Settings ----
  // The program-wide options of VX.INI, read once at start (the defaults until then).
  TProgramSettings Settings;

  // ---- Quote service ----
  // The single connection-status window, whose client the live charts and the quote list use.
  TQuoteStatusWindow* QuoteStatus = nullptr;

  // ---- Swings ----
  // The program's single swing-update window, which asks for the update rule of a swing file.
  TSwingUpdateWindow* SwingUpdate = nullptr;
  // The new-name dialog that asks under which name a swing file is stored.
  TSwingFileNameDialog* SwingFileName = nullptr;
  // The "Swing updates" question before automatic swings become manual ones.
  TConvertSwingsDialog* ConvertSwings = nullptr;
  // The average true range of the automatic swings' finder (the indicator library's).
  TATRSeriesProvider* ATRSeries = nullptr;
  // The windows of the swing studies the chart and main windows open: the swing dialogs, the
  // rhythm zones, the swing table, the anniversary statistics, the comparison of two swings and
  // the end-of-wave scan.
  IChartSwingWindows* SwingStudies = nullptr;

  // ---- Indicators ----
  // The least-squares line of the regression channels.
  TRegressionFit RegressionFit;
  // The analyses, overlays and option dialogs of the indicators as the chart windows make them.
  const TIndicatorServices* Indicators = nullptr;

  // ---- Formulas and studies ----
  // The default formulas ("formulas.xml") behind the chart menu's "Alerts", and the user's own
  // ("MyAlerts.xml") behind "My Alerts".
  IFormulaList* Formulas = nullptr;
  IFormulaList* MyAlerts = nullptr;
  // The set-up studies of the "Setups" menu, by class name.
  const TStudyCatalogue* Studies = nullptr;
  // The alert list the main window makes once it has started (optional: without it the main
  // window keeps a list that only records what it is handed).
  IAlertListMaker* Alerts = nullptr;

  // ---- Tool windows ----
  // The floating tool windows, made by the main window when it starts (so no start-up check).
  TToolWindows ToolWindows;

  // The name of each service that is not there, in the order above (the settings and the tool
  // windows always are).
  std::vector<std::string> Missing() const {
    std::vector<std::string> missing;
    const auto check = [&missing](const char* name, bool there) {
      if (!there) missing.emplace_back(name);
    };
    check("QuoteStatus", QuoteStatus != nullptr);
    check("SwingUpdate", SwingUpdate != nullptr);
    check("SwingFileName", SwingFileName != nullptr);
    check("ConvertSwings", ConvertSwings != nullptr);
    check("ATRSeries", ATRSeries != nullptr);
    check("SwingStudies", SwingStudies != nullptr);
    check("RegressionFit", static_cast<bool>(RegressionFit));
    check("Indicators", Indicators != nullptr);
    check("Formulas", Formulas != nullptr);
    check("MyAlerts", MyAlerts != nullptr);
    check("Studies", Studies != nullptr);
    return missing;
  }
};

// The services of a part made without any: every one missing.
const TServices& NoServices();

}  // namespace vx
